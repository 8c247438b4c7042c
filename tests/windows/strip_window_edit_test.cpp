// The strip window's font and paste commands, and the Enter key on its surface.

#include "window_test_support.h"

#include "foundation/persistence/font_selection.h"
#include "marking/text/text_attributes.h"
#include "marking/text/virtual_font.h"
#include "platform/clipboard.h"
#include "strip_test_cells.h"
#include "windows/frm_edit_strip.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <cstring>
#include <optional>

using namespace windows_test;

namespace {

// The font dialog answers OK with the face typed, or Cancel.
class FontDialogs : public ScriptedDialogs {
public:
    bool EditFont(QWidget*, TDFontSelection& font) override {
        shown.push_back(font);
        if (!face)
            return false;
        std::snprintf(font.LogFont.lfFaceName, sizeof font.LogFont.lfFaceName, "%s", face->c_str());
        font.Color = RGB(200, 0, 0);
        font.FaceMixed = font.ColorMixed = 0; // as the dialog leaves what the user chose
        return true;
    }
    std::optional<std::string> face;
    std::vector<TDFontSelection> shown;
};

class StripEditTest : public WindowTest {
protected:
    StripEditTest() : window(new TfrmStripEdit(nullptr, &main, &fonts)) {
        NewThreeCellStrip(*window);
    }
    TDPtlStripEditor* Editor() { return window->GetEditor(); }
    std::vector<std::string> Texts() { return CellTexts(*Editor()->GetStrip()); }
    void MarkOnly(int cell) {
        Editor()->SelectAll(TDPtlStripEditor::kUnmark);
        TDStripIndices place;
        place.InitCell(0, 0, cell);
        Editor()->SetCellMarked(place, TDPtlStripEditor::kMark);
    }

    FontDialogs fonts;
    QPointer<TfrmStripEdit> window;
};

TEST_F(StripEditTest, TheFontDialogSetsFaceAndColourOfTheMarkedCellsAsOneStep) {
    Editor()->SetSelectionText(u"x");
    window->ChooseFont(); // cancelled
    ASSERT_EQ(fonts.shown.size(), 1u);
    fonts.face = "Arial";
    Editor()->SetModified(false);
    window->ChooseFont();
    const TDFontSelection chosen = Editor()->GetSelectionFontRecord();
    EXPECT_STREQ(chosen.LogFont.lfFaceName, "Arial");
    EXPECT_EQ(chosen.Color, RGB(200, 0, 0));
    EXPECT_TRUE(Editor()->IsModified());
    ASSERT_TRUE(Editor()->Undo());
    EXPECT_STRNE(Editor()->GetSelectionFontRecord().LogFont.lfFaceName, "Arial");
    EXPECT_EQ(Texts()[0], "x"); // the text stays: one step took back both changes

    Editor()->SelectAll(TDPtlStripEditor::kUnmark);
    window->ChooseFont(); // nothing to change: no dialog, no step
    EXPECT_EQ(fonts.shown.size(), 2u);
}

TEST_F(StripEditTest, PasteTakesTheProgramsContentsFirstAndElseText) {
    Editor()->SetSelectionText(u"cell");
    window->popElemCopy->trigger();
    MarkOnly(2);
    window->Paste();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"cell", "", "cell"}));

    QApplication::clipboard()->setText("typed");
    MarkOnly(1);
    window->Paste();
    EXPECT_EQ(Texts()[1], "typed");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StripEditTest, EnterBreaksTheLineOfAnEditedTextAndOpensNoMenu) {
    Show(window);
    window->SetEditMode(TDPtlStripEditor::kModeTextEdit);
    QTest::keyClicks(window->GetSurface(), "a");
    QTest::keyClick(window->GetSurface(), Qt::Key_Return);
    QTest::keyClicks(window->GetSurface(), "b");
    window->SetEditMode(TDPtlStripEditor::kModeSelect);
    EXPECT_EQ(Texts()[0], "a\nb");
    EXPECT_FALSE(window->PopupMenu()->isVisible());
}

} // namespace
