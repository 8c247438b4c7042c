/*
 * Checks how the paste dialog turns the set of available formats into enabled and preselected
 * choices, and how the user's choice comes back. Formats go in through SetFormats and out through
 * GetFormats. The checked button counts only once OK is clicked; until then the chosen format
 * stays what it was. The buttons are clicked directly, without showing the dialog.
 */
#include "editors/ui/dlg_paste_data.h"

#include "foundation/program/language_table.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace {

using D = TdlgPasteData;

class PasteDataDialog : public ::testing::Test {
protected:
    PasteDataDialog() { EnsureQApplication(); }
    // The table has to be loaded before a test builds its dialog, which takes its texts from it.
    void SetUp() override { ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH))); }
};

} // namespace

// Until formats are set both choices are disabled, so nothing can be picked that the caller has
// not offered.
TEST_F(PasteDataDialog, StartsWithNothingChosenAndItsTextsFromTheLanguageFile) {
    D dialog;
    EXPECT_EQ(dialog.objectName(), "dlgPasteData");
    EXPECT_EQ(dialog.windowTitle(), "Paste");
    EXPECT_EQ(dialog.rdoBmp->text(), "As picture (bitmap)");
    EXPECT_EQ(dialog.rdoWmf->text(), "As graphic (metafile)");
    EXPECT_EQ(dialog.cmdCancel->text(), "Cancel");
    EXPECT_FALSE(dialog.rdoBmp->isEnabled());
    EXPECT_FALSE(dialog.rdoWmf->isEnabled());
    EXPECT_EQ(dialog.GetFormats().Available, 0u);
    EXPECT_EQ(dialog.GetFormats().Chosen, 0u);
}

// The metafile is preselected whenever it is available, also when a bitmap is offered beside it;
// the bitmap is preselected only when it stands alone.
TEST_F(PasteDataDialog, TheAvailableKindsEnableAndPreselectTheirChoices) {
    struct Case {
        uint32_t available;
        bool bmpEnabled, wmfEnabled, bmpChecked, wmfChecked;
        uint32_t chosen;
    } cases[] = {
        {D::kBitmap | D::kMetafile, true, true, false, true, D::kMetafile},
        {D::kBitmap, true, false, true, false, D::kBitmap},
        {D::kMetafile, false, true, false, true, D::kMetafile},
    };
    for (const Case& c : cases) {
        D dialog;
        dialog.SetFormats({c.available, 0});
        EXPECT_EQ(dialog.rdoBmp->isEnabled(), c.bmpEnabled) << c.available;
        EXPECT_EQ(dialog.rdoWmf->isEnabled(), c.wmfEnabled) << c.available;
        EXPECT_EQ(dialog.rdoBmp->isChecked(), c.bmpChecked) << c.available;
        EXPECT_EQ(dialog.rdoWmf->isChecked(), c.wmfChecked) << c.available;
        // The chosen format went in as 0, so the value read below comes from the preselected
        // button by way of OK. The available set must come back unchanged.
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetFormats().Chosen, c.chosen) << c.available;
        EXPECT_EQ(dialog.GetFormats().Available, c.available);
    }
}

TEST_F(PasteDataDialog, OkTakesTheCheckedChoiceAndCancelKeepsThePreviousOne) {
    D dialog;
    dialog.SetFormats({D::kBitmap | D::kMetafile, 0});
    dialog.rdoBmp->setChecked(true);
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetFormats().Chosen, 0u);
    // The bitmap button is still checked after the cancel, so OK now takes it. The later switch to
    // the metafile is cancelled and leaves the bitmap chosen.
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.GetFormats().Chosen, D::kBitmap);
    dialog.rdoWmf->setChecked(true);
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.GetFormats().Chosen, D::kBitmap);
}

TEST_F(PasteDataDialog, HelpAsksForItsTopic) {
    D dialog;
    std::vector<int> topics;
    // The dialog passes its topic number to this callback, so the test can record the request
    // without opening any help.
    dialog.OnHelp = [&](int context) { topics.push_back(context); };
    dialog.cmdHelp->click();
    EXPECT_EQ(topics, std::vector<int>{4008});
}
