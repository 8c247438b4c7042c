// The strip window's font and paste commands, and the Enter key on its surface.

#include "window_test_support.h"

#include "../editors/dib_blocks.h"
#include "foundation/persistence/font_selection.h"
#include "marking/text/text_attributes.h"
#include "marking/text/virtual_font.h"
// The builder takes the record types from the player.
#include "platform/metafile/emf_player.h"

#include "emf_builder.h"
#include "platform/process/clipboard.h"
#include "strip_test_cells.h"
#include "view/clipboard_formats.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/strips/strip_window_dialogs.h"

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
    // The incoming selection is noted before the script is looked at, so a cancelled dialog counts
    // in shown as well, and with the font the window offered rather than the one chosen.
    bool EditFont(QWidget*, TDFontSelection& font) override {
        shown.push_back(font);
        if (!face)
            return false;
        // The copy is bounded by the array of the face name, so a longer scripted name would be
        // cut and still end in a null.
        std::snprintf(font.LogFont.lfFaceName, sizeof font.LogFont.lfFaceName, "%s", face->c_str());
        font.Color = RGB(200, 0, 0);
        font.FaceMixed = font.ColorMixed = 0; // as the dialog leaves what the user chose
        return true;
    }
    std::optional<std::string> face;
    std::vector<TDFontSelection> shown;
};

// The paste choice answers with the kind scripted (0: Cancel), noting the kinds offered.
class PasteChoice : public TDStripWindowDialogs {
public:
    // The kinds are bits that can be combined. An entry in offered means that the window really
    // asked, so its size counts the questions.
    uint32_t ChoosePasteKind(QWidget*, uint32_t kinds) override {
        offered.push_back(kinds);
        return answer;
    }
    uint32_t answer = 0;
    std::vector<uint32_t> offered;
};

// The clipboard holds these blocks alone, each under its format.
void Offer(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& blocks) {
    // The old contents are emptied before the new blocks are set, otherwise a format left by an
    // earlier case would be offered beside them. A failed ASSERT leaves this helper alone; the
    // calling test goes on with its next line.
    ASSERT_TRUE(platform::OpenClipboard());
    ASSERT_TRUE(platform::EmptyClipboard());
    for (const auto& [format, bytes] : blocks)
        ASSERT_TRUE(platform::SetClipboardData(format, bytes.data(), bytes.size()));
    ASSERT_TRUE(platform::CloseClipboard());
}

// Each test starts with an unmodified strip of three empty cells, the first marked, and an empty
// clipboard. The window gets its scripted dialogs by address, and the tests change their answers
// between commands.
class StripEditTest : public WindowTest {
protected:
    StripEditTest() : window(new TfrmStripEdit(nullptr, &main, &fonts, &choice)) {
        NewThreeCellStrip(*window);
        // The clipboard belongs to the whole application, not to the window, so it is cleared here
        // and again in the destructor to keep the tests independent of their order.
        QApplication::clipboard()->clear();
    }
    ~StripEditTest() override { QApplication::clipboard()->clear(); }
    uint8_t Type(int cell) {
        TDStripIndices place;
        place.InitCell(0, 0, cell);
        return Editor()->GetStrip()->GetCell(place)->GetContent()->GetType();
    }
    TDPtlStripEditor* Editor() { return window->GetEditor(); }
    std::vector<std::string> Texts() { return CellTexts(*Editor()->GetStrip()); }
    // Everything is unmarked first, since marking a cell concerns that cell alone and the one
    // marked before would otherwise stay in the selection.
    void MarkOnly(int cell) {
        Editor()->SelectAll(TDPtlStripEditor::kUnmark);
        TDStripIndices place;
        place.InitCell(0, 0, cell);
        Editor()->SetCellMarked(place, TDPtlStripEditor::kMark);
    }

    // Both scripts stand before the window because members are built in this order and the
    // constructor hands their addresses on. The QPointer does not own the window; it becomes null
    // once the widget is destroyed.
    FontDialogs fonts;
    PasteChoice choice;
    QPointer<TfrmStripEdit> window;
};

TEST_F(StripEditTest, TheFontDialogSetsFaceAndColourOfTheMarkedCellsAsOneStep) {
    Editor()->SetSelectionText(u"x");
    // No face is scripted yet, so EditFont returns false; the call is still counted, which makes
    // shown 1 here and 2 after the OK below.
    window->ChooseFont(); // cancelled
    ASSERT_EQ(fonts.shown.size(), 1u);
    fonts.face = "Arial";
    // Setting the text has modified the strip. Marking it as saved lets the later IsModified speak
    // for the font change alone.
    Editor()->GetEditJournal().Saved();
    window->ChooseFont();
    const TDFontSelection chosen = Editor()->GetSelectionFontRecord();
    EXPECT_STREQ(chosen.LogFont.lfFaceName, "Arial");
    EXPECT_EQ(chosen.Color, RGB(200, 0, 0));
    EXPECT_TRUE(Editor()->IsModified());
    ASSERT_TRUE(Editor()->Undo());
    EXPECT_STRNE(Editor()->GetSelectionFontRecord().LogFont.lfFaceName, "Arial");
    EXPECT_EQ(Texts()[0], "x"); // the text stays: one step took back both changes

    Editor()->SelectAll(TDPtlStripEditor::kUnmark);
    // With no cell marked the command ends before the dialog, so the count stays at 2: the
    // cancelled dialog and the accepted one.
    window->ChooseFont(); // nothing to change: no dialog, no step
    EXPECT_EQ(fonts.shown.size(), 2u);
}

TEST_F(StripEditTest, PasteTakesTheProgramsContentsFirstAndElseText) {
    Editor()->SetSelectionText(u"cell");
    // The copy is taken while the first cell is marked; the mark then moves to the third, so the
    // paste has a target other than its source and the middle cell must stay empty.
    window->popElemCopy->trigger();
    MarkOnly(2);
    window->Paste();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"cell", "", "cell"}));

    // Plain text replaces all that the clipboard held, the program's own contents too, so this
    // paste has nothing but the text to take.
    QApplication::clipboard()->setText("typed");
    MarkOnly(1);
    window->Paste();
    EXPECT_EQ(Texts()[1], "typed");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StripEditTest, PicturesArePastedByKindAndTheChoiceIsAskedOnlyBetweenTwo) {
    // These are the values that GetType returns for the content of a cell; kEmpty is what a
    // cancelled choice must leave behind.
    enum : uint8_t { kEmpty = 0, kText = 1, kMetafile = 2, kBitmap = 3 };
    const std::vector<uint8_t> emf = EmfBuilder(20, 10).Finish();
    const std::vector<uint8_t> dib = editors_test::SolidDib24(3, 2, RGB(10, 20, 30));
    // Two UTF-16 units, low byte first: the letter t and the terminating null, four bytes in all.
    const std::vector<uint8_t> text = {'t', 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> blocks;
        uint32_t answer;
        uint8_t type; // of the marked cell afterwards
        size_t asked; // paste choices shown
    };
    // Where asked is 0 the answer plays no part, because the choice is not shown. With both
    // pictures on the clipboard an answer of 0 stands for Cancel, and the cell keeps its empty
    // content.
    const Case cases[] = {
        {"bitmap alone", {{platform::CF_DIB, dib}}, 0, kBitmap, 0},
        {"metafile alone", {{platform::CF_ENHMETAFILE, emf}}, 0, kMetafile, 0},
        {"both, metafile chosen",
         {{platform::CF_DIB, dib}, {platform::CF_ENHMETAFILE, emf}},
         kClipboardKindMetafile,
         kMetafile,
         1},
        {"both, cancelled",
         {{platform::CF_DIB, dib}, {platform::CF_ENHMETAFILE, emf}},
         0,
         kEmpty,
         1},
        {"text before pictures",
         {{platform::CF_UNICODETEXT, text}, {platform::CF_DIB, dib}},
         0,
         kText,
         0},
    };
    for (const Case& c : cases) {
        // A new strip for every case keeps the content pasted by the one before out of Type(0),
        // and it brings back the mark on the first cell that the paste needs.
        NewThreeCellStrip(*window);
        choice.offered.clear();
        choice.answer = c.answer;
        Offer(c.blocks);
        window->Paste();
        EXPECT_EQ(Type(0), c.type) << c.name;
        EXPECT_EQ(choice.offered.size(), c.asked) << c.name;
        if (c.asked) {
            // The entry exists just when the choice was shown, hence the condition. Both bits must
            // be set, in whichever order the blocks were put on the clipboard.
            EXPECT_EQ(choice.offered[0], kClipboardKindBitmap | kClipboardKindMetafile) << c.name;
        }
        EXPECT_TRUE(messages.shown.empty()) << c.name;
    }
}

TEST_F(StripEditTest, APictureThatCannotBePastedIsReported) {
    std::vector<uint8_t> cut = editors_test::SolidDib24(4, 4, RGB(1, 2, 3));
    // One byte is missing at the end: a row of 4 pixels takes 4 * 3 = 12 bytes, so the last of the
    // four rows has 11. The format is still announced on the clipboard, and the paste fails on the
    // data.
    cut.resize(cut.size() - 1);
    Offer({{platform::CF_DIB, cut}});
    window->Paste();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetUiTextChecked("IDS_ERR_EDIT_NOCBDATA", u"???"));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(Editor()->IsModified());
}

TEST_F(StripEditTest, EnterBreaksTheLineOfAnEditedTextAndOpensNoMenu) {
    Show(window);
    // The keys are typed in text edit mode, where Return must put a line break between a and b.
    // The cell is read after the switch back to select mode.
    window->SetEditMode(TDPtlStripEditor::kModeTextEdit);
    QTest::keyClicks(window->GetSurface(), "a");
    QTest::keyClick(window->GetSurface(), Qt::Key_Return);
    QTest::keyClicks(window->GetSurface(), "b");
    window->SetEditMode(TDPtlStripEditor::kModeSelect);
    EXPECT_EQ(Texts()[0], "a\nb");
    EXPECT_FALSE(window->PopupMenu()->isVisible());
}

// Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A work as in the other editor windows, in the strip window
// that has the keys and not in another one beside it.
TEST_F(StripEditTest, TheEditKeysCutCopyPasteAndSelectInTheWindowWithTheKeys) {
    // The second window shares the main window and the scripts with the first but has a strip of
    // its own. It is shown first, so that the window under test is shown last and has the focus,
    // which the ASSERT below confirms.
    auto* other = new TfrmStripEdit(nullptr, &main, &fonts, &choice);
    NewThreeCellStrip(*other);
    Show(other);
    Show(window);
    QWidget* surface = window->GetSurface();
    ASSERT_TRUE(surface->hasFocus());
    MarkOnly(0);
    Editor()->SetSelectionText(u"cell");

    QTest::keyClick(surface, Qt::Key_C, Qt::ControlModifier);
    MarkOnly(2);
    QTest::keyClick(surface, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"cell", "", "cell"}));
    // The third cell is still marked from the paste, so the cut empties that one and leaves the
    // source in the first cell.
    QTest::keyClick(surface, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"cell", "", ""}));

    // The marks cannot be seen in the texts, so a text is set on the selection: it reaches all
    // three cells if Ctrl+A marked them all.
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    Editor()->SetSelectionText(u"all");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"all", "all", "all"}));
    // The other strip is still empty, so none of the keys above were carried out there as well.
    EXPECT_EQ(CellTexts(*other->GetEditor()->GetStrip()), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
