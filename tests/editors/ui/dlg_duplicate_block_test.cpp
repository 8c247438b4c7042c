/*
 * Drives the duplicate-block dialog through its widgets and checks what it hands to its apply
 * callback, which messages it shows and what it stores as preferences. Each test gets a new
 * dialog, with the language table, the settings folders and the message hook in place before it is
 * built. A valid count reaches the callback and the preferences; an invalid one ends in a message
 * only.
 */
#include "editors/ui/dlg_duplicate_block.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "platform/settings/registry.h"
#include "qt_app.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The dialog with the English texts, preferences of the test's own and a hook that records
// every message and every application.
class DuplicateBlockDialog : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is created.
    DuplicateBlockDialog() { EnsureQApplication(); }
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
        platform::SetRegistryFolders(user.path(), system.path());
        SetMessageBoxHook([this](const MessageBoxRequest& request) {
            messages.push_back(request);
            // The hook answers at once in place of a real message box, which would wait for a
            // user.
            return IDOK;
        });
        owned = std::make_unique<TdlgDuplicateBlock>();
        owned->OnApply = [this](int32_t count, int32_t position) {
            applied.emplace_back(count, position);
        };
    }
    // The dialog goes first, while the table and the hook it may use are still there. The hook
    // captures this fixture and must not stay set after the test.
    void TearDown() override {
        owned.reset();
        SetMessageBoxHook(nullptr);
        platform::SetRegistryFolders("", "");
        FreeLanguageTable();
    }

    TempFolder user, system;
    std::unique_ptr<TdlgDuplicateBlock> owned;
    std::vector<MessageBoxRequest> messages;
    std::vector<std::pair<int32_t, int32_t>> applied;
};

TEST_F(DuplicateBlockDialog, CaptionsComeFromTheLanguageTable) {
    EXPECT_EQ(owned->windowTitle(), "Duplicate block");
    EXPECT_EQ(owned->cboAddMode->count(), 2);
    EXPECT_EQ(owned->cboAddMode->itemText(0), "At the end of the strip");
    // Qt marks a button's shortcut letter with an ampersand, so it is taken out before the text is
    // compared.
    EXPECT_EQ(owned->cmdOK->text().remove(QChar(u'&')), "Apply");
    EXPECT_TRUE(owned->cmdOK->isDefault());
    EXPECT_TRUE(owned->cmdHelp->isHidden());
}

// Block 4 is current in both rounds, but appending reports -1 in its place. The dialog stays
// usable after the first click, and the preferences hold the values of the last one.
TEST_F(DuplicateBlockDialog, AppendGivesMinusOneAndInsertTheCurrentBlock) {
    owned->SetParams(3, 4, TdlgDuplicateBlock::kAppend);
    owned->cmdOK->click();
    owned->cboAddMode->setCurrentIndex(TdlgDuplicateBlock::kInsert);
    owned->edtCount->setText("2");
    owned->cmdOK->click();
    EXPECT_EQ(applied, (std::vector<std::pair<int32_t, int32_t>>{{3, -1}, {2, 4}}));
    EXPECT_TRUE(messages.empty());
    TDPrefDuplicateBlock stored{0, 0};
    ASSERT_TRUE(ReadPrefDuplicateBlock(stored));
    EXPECT_EQ(stored.nCount, 2);
    EXPECT_EQ(stored.nAddMode, TdlgDuplicateBlock::kInsert);
}

// Position -1 means there is no current block to insert after, so the requested insert mode gives
// way to append and the list is locked.
TEST_F(DuplicateBlockDialog, WithoutCurrentBlockTheListStaysAtAppend) {
    owned->SetParams(5, -1, TdlgDuplicateBlock::kInsert);
    EXPECT_EQ(owned->cboAddMode->currentIndex(), TdlgDuplicateBlock::kAppend);
    EXPECT_FALSE(owned->cboAddMode->isEnabled());
    owned->Apply();
    EXPECT_EQ(applied, (std::vector<std::pair<int32_t, int32_t>>{{5, -1}}));
}

// Each bad text gives one message, four in all, and leaves the preferences unwritten, so reading
// them fails. The count is set back to 1 before every try. The upper limit itself, 50, is
// accepted.
TEST_F(DuplicateBlockDialog, ACountOutsideOneToFiftyIsReportedAndNothingApplied) {
    for (const char* bad : {"0", "51", "abc", ""}) {
        owned->SetParams(1, 0, TdlgDuplicateBlock::kAppend);
        owned->edtCount->setText(bad);
        owned->Apply();
    }
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(messages.size(), 4u);
    TDPrefDuplicateBlock stored{7, 7};
    EXPECT_FALSE(ReadPrefDuplicateBlock(stored));
    owned->edtCount->setText("50");
    owned->Apply();
    EXPECT_EQ(applied, (std::vector<std::pair<int32_t, int32_t>>{{50, -1}}));
}

TEST_F(DuplicateBlockDialog, CloseEndsWithItsOwnResult) {
    owned->show();
    owned->cmdClose->click();
    EXPECT_EQ(owned->result(), TdlgDuplicateBlock::kResultClose);
    EXPECT_TRUE(applied.empty());
}

} // namespace
