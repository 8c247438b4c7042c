#include "smallest_margins.h"
#include "strip_fixture.h"

#include "foundation/documents/document_file.h"
#include "marking/contents/content.h"
#include "platform/input/input_codes.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <string>

using namespace editors_test;

namespace {

using Marks = std::vector<std::vector<int>>;

constexpr uint32_t kLeft = 0x10, kRight = 0x40, kShift = 1, kCtrl = 2;

TEST(StripFiles, EitherKindLoadsFromBothForms) {
    for (const bool label : {false, true})
        for (const bool xml : {false, true}) {
            TempFolder folder;
            const std::string path = folder.path() + "/strip.stp";
            const std::unique_ptr<TDStrip> strip(MakeStrip({{3, 2}, {1}}, label));
            ASSERT_TRUE(xml ? SaveDocumentXml(path.c_str(), strip.get())
                            : SaveDocumentBinary(path.c_str(), strip.get()));
            FakeForm form;
            TDPtlStripEditor editor(&form);
            int code = -1;
            ASSERT_TRUE(editor.LoadFromFile(
                path.c_str(), DocumentKind{0, xml ? kDocumentFormXml : kDocumentFormBinary}, &code))
                << label << xml;
            EXPECT_EQ(code, kDocumentOk);
            EXPECT_EQ(dynamic_cast<const TDLabelStrip*>(editor.GetStrip()) != nullptr, label);
            EXPECT_EQ(editor.GetStrip()->GetBlockCount(), 2);
            EXPECT_EQ(editor.CountCells(3), 6);
            EXPECT_EQ(editor.GetEditMode(), TDPtlStripEditor::kModeSelect);
            EXPECT_FALSE(editor.IsModified());
        }
}

// The generic strip tag the program lists among the strips reads a continuous strip; a body
// that is no continuous strip is refused as damaged.
TEST(StripFiles, TheGenericStripTagReadsAContinuousStrip) {
    for (const bool label : {false, true}) {
        TempFolder folder;
        const std::string path = folder.path() + "/strip.stp";
        const std::unique_ptr<TDStrip> strip(MakeStrip({{3, 2}, {1}}, label));
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), strip.get()));
        {
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(4);
            file.write("strx", 4);
        }
        const DocumentKind kind = DetectDocumentKind(path.c_str());
        ASSERT_EQ(kind.tag, MakeClassTag("strx"));
        FakeForm form;
        TDPtlStripEditor editor(&form);
        int code = -1;
        EXPECT_EQ(editor.LoadFromFile(path.c_str(), kind, &code), !label) << label;
        EXPECT_EQ(code, label ? kDocumentDamaged : kDocumentOk) << label;
        if (!label) {
            EXPECT_NE(dynamic_cast<const TDContinuousStrip*>(editor.GetStrip()), nullptr);
            EXPECT_EQ(editor.CountCells(3), 6);
        } else {
            EXPECT_EQ(editor.GetStrip(), nullptr);
        }
    }
}

TEST(StripFiles, AFileOfAnotherKindIsRefusedAndTheStripKept) {
    TempFolder folder;
    const std::string path = folder.path() + "/other.bin";
    TDMetaInformation meta;
    ASSERT_TRUE(SaveDocumentBinary(path.c_str(), &meta));
    StripFixture f;
    const TDStrip* before = f.editor.GetStrip();
    int code = 0;
    EXPECT_FALSE(f.editor.LoadFromFile(path.c_str(), DocumentKind{0, kDocumentFormBinary}, &code));
    EXPECT_EQ(code, kDocumentNoMagic);
    EXPECT_EQ(f.editor.GetStrip(), before);
    EXPECT_FALSE(f.editor.LoadFromFile((folder.path() + "/missing").c_str(),
                                       DocumentKind{0, kDocumentFormBinary}, &code));
    EXPECT_NE(code, kDocumentOk);
    EXPECT_EQ(f.editor.GetStrip(), before);
}

TEST(StripFiles, UndoRightAfterLoadingAnswersFalseAndKeepsTheStrip) {
    TempFolder folder;
    const std::string path = folder.path() + "/strip.stp";
    const std::unique_ptr<TDStrip> strip(MakeStrip({{2}}));
    ASSERT_TRUE(SaveDocumentBinary(path.c_str(), strip.get()));
    FakeForm form;
    TDPtlStripEditor editor(&form);
    int code = 0;
    ASSERT_TRUE(editor.LoadFromFile(path.c_str(), DocumentKind{0, kDocumentFormBinary}, &code));
    const TDStrip* loaded = editor.GetStrip();
    EXPECT_FALSE(editor.Undo());
    EXPECT_FALSE(editor.Redo());
    EXPECT_EQ(editor.GetStrip(), loaded);
    EXPECT_FALSE(editor.IsModified());
}

TEST(StripFiles, ANewStripLeavesNothingToUndoOfTheOneItReplaced) {
    TempFolder folder;
    const std::string path = folder.path() + "/strip.stp";
    const std::unique_ptr<TDStrip> saved(MakeStrip({{2}}));
    ASSERT_TRUE(SaveDocumentBinary(path.c_str(), saved.get()));
    struct Case {
        const char* name;
        std::function<void(TDPtlStripEditor&)> replace;
    } cases[] = {
        {"set", [](TDPtlStripEditor& editor) { editor.SetDocument(MakeStrip({{4}}), nullptr); }},
        {"load",
         [&path](TDPtlStripEditor& editor) {
             int code = 0;
             ASSERT_TRUE(
                 editor.LoadFromFile(path.c_str(), DocumentKind{0, kDocumentFormBinary}, &code));
         }},
        // The first block comes with the new continuous strip: no step back to an empty one.
        {"new continuous",
         [](TDPtlStripEditor& editor) {
             TDStripBlockRecord record;
             record.Height = 12000;
             record.RowCells[0] = 3;
             editor.NewContinuousStrip(record);
         }},
    };
    for (const Case& c : cases) {
        StripFixture f; // two blocks
        f.Mark({At(0, 0, 0)});
        f.editor.SetSelectionText(u"old");
        f.editor.SetSelectionText(u"older");
        ASSERT_TRUE(f.editor.Undo());
        ASSERT_TRUE(f.editor.GetUndoBuffer().CanRedo());
        c.replace(f.editor);
        EXPECT_FALSE(f.editor.GetUndoBuffer().CanRedo()) << c.name;
        const TDStrip* replacement = f.editor.GetStrip();
        EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo()) << c.name;
        EXPECT_FALSE(f.editor.GetCommandState() & TDPtlStripEditor::kCmdUndo) << c.name;
        EXPECT_FALSE(f.editor.Undo()) << c.name;
        EXPECT_EQ(f.editor.GetStrip(), replacement) << c.name;
        EXPECT_NE(f.Strip().GetBlockCount(), 2) << c.name;
    }
}

TEST(StripFiles, SavingClearsTheSelectionAndTheModifiedFlag) {
    TempFolder folder;
    StripFixture f;
    f.Mark({At(0, 0, 1)});
    f.editor.GetEditJournal().Unsaved();
    const std::string path = folder.path() + "/saved.stp";
    ASSERT_TRUE(f.editor.SaveXml(path.c_str(), "name"));
    EXPECT_EQ(f.editor.CountCells(1), 0);
    EXPECT_FALSE(f.editor.IsModified());
    EXPECT_FALSE(f.editor.SaveBinary(nullptr, "name"));
    f.editor.GetEditJournal().Unsaved();
    EXPECT_FALSE(f.editor.SaveBinary((folder.path() + "/no/such/folder/x").c_str(), "name"));
    EXPECT_TRUE(f.editor.IsModified());
}

// Saving while a cell's text is typed writes the text as its own undo step and the edit goes on.
TEST(StripFiles, SavingWhileTypingWritesTheTypedTextAndTheEditGoesOn) {
    TempFolder folder;
    StripFixture f;
    f.Mark({At(0, 0, 1)});
    f.editor.SetEditMode(TDPtlStripEditor::kModeTextEdit);
    bool handled = false;
    f.editor.KeyChar(u'A', handled);
    ASSERT_FALSE(f.editor.IsModified());
    const std::string path = folder.path() + "/typed.stp";
    ASSERT_TRUE(f.editor.SaveXml(path.c_str(), "name"));
    EXPECT_FALSE(f.editor.IsModified());
    {
        FakeForm form;
        TDPtlStripEditor reader(&form);
        int code = -1;
        ASSERT_TRUE(reader.LoadFromFile(path.c_str(), DocumentKind{0, kDocumentFormXml}, &code));
        EXPECT_EQ(std::u16string(reader.GetStrip()->GetCell(At(0, 0, 1))->GetContent()->GetText()),
                  u"A");
    }
    f.editor.KeyChar(u'7', handled);
    f.editor.SetEditMode(TDPtlStripEditor::kModeSelect);
    EXPECT_EQ(std::u16string(f.Cell(0, 0, 1)->GetContent()->GetText()), u"A7");
    EXPECT_TRUE(f.editor.Undo());
    EXPECT_EQ(std::u16string(f.Cell(0, 0, 1)->GetContent()->GetText()), u"A");
}

// A zoom at which 2 mm are 24 pixels, so that cell edges fall on whole pixels.
constexpr int32_t kEdgeZoom = 3175;

TEST(StripHitTest, PointsOnSharedEdgesBelongToTheEarlierCellRowAndBlock) {
    StripFixture f({{3, 3}, {3, 3}});
    f.editor.SetZoom(kEdgeZoom, nullptr);
    ASSERT_EQ(f.editor.GetView().GetScrollX(), 0);
    // 10 mm are 120 pixels, 8 mm 96; the picture starts at 40.
    struct Row {
        int x, y;
        uint8_t part;
        int block, row, cell;
    } rows[] = {
        {40, 40, kHitThirdLevel, 0, 0, 0},  // the strip's corner
        {160, 60, kHitThirdLevel, 0, 0, 0}, // edge between cells 0 and 1
        {161, 60, kHitThirdLevel, 0, 0, 1},
        {60, 136, kHitThirdLevel, 0, 0, 0}, // edge between rows 0 and 1
        {60, 137, kHitThirdLevel, 0, 1, 0},
        {400, 60, kHitThirdLevel, 0, 0, 2}, // edge between blocks 0 and 1
        {401, 60, kHitThirdLevel, 1, 0, 0},
        {760, 232, kHitThirdLevel, 1, 1, 2}, // the strip's far corner
        {761, 232, kHitOutsidePage, -1, -1, -1},
        {39, 60, kHitOutsidePage, -1, -1, -1},
    };
    for (const Row& row : rows) {
        const TDHitInfo hit = f.editor.HitTest(row.x, row.y);
        EXPECT_EQ(hit.Part, row.part) << row.x << "," << row.y;
        EXPECT_EQ(hit.Index1, row.block) << row.x << "," << row.y;
        EXPECT_EQ(hit.Index2, row.row) << row.x << "," << row.y;
        EXPECT_EQ(hit.Index3, row.cell) << row.x << "," << row.y;
    }
}

TEST(StripHitTest, UnevenRowsAndTrailingWidthsHitTheirBlockOrRow) {
    // Block 0: a row of 3 cells over a row of 1; its trailing width follows the widest row.
    FakeForm form{1000, 800};
    TDPtlStripEditor editor(&form);
    editor.SetDocument(MakeStrip({{3, 1}, {1}}, false, 2000), nullptr);
    editor.SetZoom(kEdgeZoom, nullptr);
    // Beside the single cell of row 1: part 3 (row, no cell) would need the row to reach
    // there; it does not, so the block alone is hit.
    TDHitInfo hit = editor.HitTest(40 + 240, 40 + 96 + 10);
    EXPECT_EQ(hit.Part, kHitFirstLevel);
    EXPECT_EQ(hit.Index1, 0);
    // In the trailing width of block 0.
    hit = editor.HitTest(40 + 360 + 12, 60);
    EXPECT_EQ(hit.Part, kHitFirstLevel);
    EXPECT_EQ(hit.Index1, 0);
    // Below block 1's only row, inside the strip's height.
    hit = editor.HitTest(40 + 384 + 10, 40 + 96 + 10);
    EXPECT_EQ(hit.Part, kHitOnPage);
}

TEST(StripHitTest, WithoutStripThePointIsUndefined) {
    FakeForm form;
    TDPtlStripEditor editor(&form);
    const TDHitInfo hit = editor.HitTest(10, 10);
    EXPECT_EQ(hit.Part, kHitOutsidePage);
    EXPECT_EQ(hit.DocumentX, kHitUndefined);
    EXPECT_EQ(hit.Index1, -1);
    int32_t x = 5, y = 5;
    editor.GetPopupPosition(nullptr, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(StripMouse, ClicksSelectToggleAndKeepTheSelectionForThePopup) {
    StripFixture f;
    f.Click(f.Centre(0, 0, 1));
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 1}}));
    f.Click(f.Centre(0, 1, 0), kLeft, kShift);
    f.Click(f.Centre(1, 0, 2), kLeft, kCtrl);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 1}, {0, 1, 0}, {1, 0, 2}}));
    f.Click(f.Centre(0, 1, 0), kLeft, kShift);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 1}, {1, 0, 2}}));
    // A right click on a marked cell keeps the selection and asks for the pop-up menu.
    const POINT p = f.Centre(1, 0, 2);
    f.editor.MouseDown(0, kRight, p.x, p.y);
    bool popup = false, done = true;
    TDHitInfo hit;
    f.editor.MouseUp(0, kRight, p.x, p.y, popup, hit, done);
    EXPECT_TRUE(popup);
    EXPECT_FALSE(done);
    EXPECT_EQ(hit.Index1, 1);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 1}, {1, 0, 2}}));
    // On an unmarked cell it selects only that cell.
    f.Click(f.Centre(0, 0, 0), kRight);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}}));
}

TEST(StripMouse, AClickBesideTheCellsClearsTheSelectionAndStartsABand) {
    StripFixture f({{3, 2}, {3}});
    f.Mark({At(0, 0, 0), At(1, 0, 0)});
    // Beside the second row's two cells, inside block 0.
    const POINT p = f.Pixel(25000, kRowHeight + 4000);
    f.editor.MouseDown(0, kLeft, p.x, p.y);
    EXPECT_TRUE(f.Marked().empty());
    const TDRect band = f.editor.GetBand();
    EXPECT_EQ(band.Width, 0);
    EXPECT_EQ(band.Height, 0);
    EXPECT_NEAR(band.X, 25000, 300);
}

TEST(StripMouse, TheBandSelectsOnlyBeyondFivePixelsInBothDirections) {
    StripFixture f({{3, 3}, {3, 3}});
    const POINT start = f.Centre(0, 0, 0);
    f.editor.MouseDown(0, kLeft, start.x, start.y);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}}));
    // The first move in the cell only sets the hot cell.
    f.editor.MouseMove(0, kLeft, start.x + 1, start.y + 1);
    // Far in x, 5 pixels in y: no band.
    f.editor.MouseMove(0, kLeft, start.x + 5, start.y + 5);
    EXPECT_EQ(f.editor.GetBand().Width, 0);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}}));
    const POINT end = f.Centre(0, 0, 1);
    f.editor.MouseMove(0, kLeft, end.x, end.y);     // into the next cell: hot only
    f.editor.MouseMove(0, kLeft, end.x, end.y + 6); // still 6 pixels high: a band
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}, {0, 0, 1}}));
    EXPECT_NE(f.editor.GetBand().Width, 0);
    bool popup = true, done = true;
    TDHitInfo hit;
    f.editor.MouseUp(0, kLeft, end.x, end.y + 6, popup, hit, done);
    EXPECT_FALSE(popup);
    EXPECT_TRUE(f.editor.GetBand().IsEmpty());
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}, {0, 0, 1}}));
}

TEST(StripMouse, ZoomModeStopsAtTheLargestAndTheSmallestStep) {
    StripFixture f;
    f.editor.SetEditMode(TDPtlStripEditor::kModeZoom);
    f.editor.SetZoom(1000, nullptr);
    f.Click(POINT{100, 100}, kLeft);
    EXPECT_EQ(f.editor.GetZoom(), 1250);
    f.Click(POINT{100, 100}, kRight);
    f.Click(POINT{100, 100}, kRight);
    EXPECT_EQ(f.editor.GetZoom(), 750);
    f.editor.SetZoom(20000, nullptr);
    f.Click(POINT{100, 100}, kLeft);
    EXPECT_EQ(f.editor.GetZoom(), 20000);
    f.editor.SetZoom(100, nullptr);
    f.Click(POINT{100, 100}, kRight);
    EXPECT_EQ(f.editor.GetZoom(), 100);
    EXPECT_TRUE(f.Marked().empty());
}

TEST(StripKeys, TabAndShiftTabWrapAroundTheStrip) {
    StripFixture f({{3, 2}, {3}});
    bool popup = false;
    // Nothing marked: Tab marks the first cell, Shift+Tab the last.
    EXPECT_TRUE(f.editor.KeyDown(9, 0, popup));
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}}));
    f.editor.SelectAll(TDPtlStripEditor::kUnmark);
    f.editor.KeyDown(9, kShift, popup);
    EXPECT_EQ(f.Marked(), (Marks{{1, 0, 2}}));
    // On the last cell Tab wraps to the first; on the first Shift+Tab to the last.
    f.editor.KeyDown(9, 0, popup);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}}));
    f.editor.KeyDown(9, kShift, popup);
    EXPECT_EQ(f.Marked(), (Marks{{1, 0, 2}}));
    // Row and block ends are crossed in strip order.
    f.Mark({At(0, 0, 2)});
    f.editor.KeyDown(9, 0, popup);
    EXPECT_EQ(f.Marked(), (Marks{{0, 1, 0}}));
    f.Mark({At(0, 1, 1)});
    f.editor.KeyDown(9, 0, popup);
    EXPECT_EQ(f.Marked(), (Marks{{1, 0, 0}}));
    // Ctrl+Tab does nothing.
    f.editor.KeyDown(9, kCtrl, popup);
    EXPECT_EQ(f.Marked(), (Marks{{1, 0, 0}}));
    EXPECT_FALSE(popup);
}

TEST(StripKeys, SelectModeKeys) {
    StripFixture f({{3, 2}, {3}});
    bool popup = false;
    f.editor.KeyDown(35, 0, popup); // End
    EXPECT_EQ(f.Marked(), (Marks{{1, 0, 2}}));
    f.editor.KeyDown(36, 0, popup); // Home
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}}));
    f.editor.KeyDown(39, 0, popup); // Right
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 1}}));
    f.editor.KeyDown(40, 0, popup); // Down
    EXPECT_EQ(f.Marked(), (Marks{{0, 1, 1}}));
    f.editor.KeyDown(27, 0, popup); // Escape
    EXPECT_TRUE(f.Marked().empty());
    // Directional moves need a single marked cell.
    f.editor.KeyDown(39, 0, popup);
    EXPECT_TRUE(f.Marked().empty());
    EXPECT_FALSE(f.editor.KeyDown(8, 0, popup));
    EXPECT_TRUE(f.editor.KeyDown(93, 0, popup));
    EXPECT_TRUE(popup);
}

// Cell lengths come from the file and may be anything: a key that moves to a cell out of view
// scrolls to its centre, which wraps as the strip's lengths do where the sum would overflow.
TEST(StripKeys, MovingToACellAtTheEndOfTheRangeScrollsWithoutOverflow) {
    std::unique_ptr<TDStrip> owned = MakeStrip({{2}});
    TDStrip* strip = owned.get();
    for (int c = 0; c < 2; ++c)
        strip->GetCell(At(0, 0, c))->SetWidth(2000000000);
    strip->NoteLayoutChange();
    FakeForm form{1000, 800};
    TDPtlStripEditor editor(&form);
    editor.SetDocument(std::move(owned), nullptr);
    bool popup = false;
    EXPECT_TRUE(editor.KeyDown(35, 0, popup)); // End
    EXPECT_TRUE(strip->GetCell(At(0, 0, 1))->IsMarked());
    EXPECT_FALSE(strip->GetCell(At(0, 0, 0))->IsMarked());
    EXPECT_TRUE(editor.KeyDown(36, 0, popup)); // Home
    EXPECT_TRUE(strip->GetCell(At(0, 0, 0))->IsMarked());
}

TEST(StripModes, TextEditWithTwoMarkedCellsStartsNoEditUntilAClick) {
    StripFixture f;
    f.Mark({At(0, 0, 0), At(0, 0, 1)});
    f.editor.SetEditMode(TDPtlStripEditor::kModeTextEdit);
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlStripEditor::kModeTextEdit);
    EXPECT_EQ(f.editor.GetTextEditor().GetEditedContent(), nullptr);
    f.Click(f.Centre(0, 1, 1));
    EXPECT_EQ(f.Marked(), (Marks{{0, 1, 1}}));
    EXPECT_TRUE(f.editor.GetTextEditor().IsEditing(f.Cell(0, 1, 1)->GetContent()));
    // Typing, then leaving the mode, commits the edit as one undo step.
    bool handled = false;
    f.editor.KeyChar(u'A', handled);
    f.editor.KeyChar(u'7', handled);
    EXPECT_TRUE(handled);
    f.editor.SetEditMode(TDPtlStripEditor::kModeSelect);
    EXPECT_EQ(std::u16string(f.Cell(0, 1, 1)->GetContent()->GetText()), u"A7");
    EXPECT_TRUE(f.editor.IsModified());
    EXPECT_EQ(f.form.main.editMode, 3);
    EXPECT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Strip().GetCell(At(0, 1, 1))->GetContent()->GetType(), 0);
}

// Typing repaints the edited cell, from the first key to the write-back that ends the edit.
TEST(StripModes, TypingRepaintsTheEditedCell) {
    StripFixture f({{3, 2}, {2, 3}});
    f.Mark({At(1, 1, 2)});
    f.form.window.invalidated.clear();
    f.editor.InvalidateCell(At(1, 1, 2));
    ASSERT_EQ(f.form.window.invalidated.size(), 1u);
    const RECT cell = f.form.window.invalidated[0];
    const auto isCell = [&](const RECT& r) {
        return r.left == cell.left && r.top == cell.top && r.right == cell.right &&
               r.bottom == cell.bottom;
    };
    f.editor.SetEditMode(TDPtlStripEditor::kModeTextEdit);
    bool handled = false, popup = false;
    const std::function<void()> keys[] = {
        [&] { f.editor.KeyChar(u'A', handled); },
        [&] { f.editor.CommitPendingEdit(); },
        [&] { f.editor.KeyDown(platform::VK_BACK, 0, popup); },
        [&] { f.editor.KeyChar(u'7', handled); },
    };
    for (size_t k = 0; k < std::size(keys); ++k) {
        f.form.window.invalidated.clear();
        keys[k]();
        EXPECT_FALSE(f.form.window.invalidated.empty()) << k;
        for (const RECT& r : f.form.window.invalidated)
            EXPECT_TRUE(isCell(r)) << k;
    }
    f.form.window.invalidated.clear();
    f.editor.SetEditMode(TDPtlStripEditor::kModeSelect);
    EXPECT_TRUE(
        std::any_of(f.form.window.invalidated.begin(), f.form.window.invalidated.end(), isCell));
    EXPECT_EQ(std::u16string(f.Cell(1, 1, 2)->GetContent()->GetText()), u"7");
}

TEST(StripModes, TabInTextEditCommitsAndEditsTheNextCell) {
    StripFixture f;
    f.Mark({At(0, 0, 2)});
    f.editor.SetEditMode(TDPtlStripEditor::kModeTextEdit);
    bool handled = false, popup = false;
    f.editor.KeyChar(u'x', handled);
    EXPECT_TRUE(f.editor.KeyDown(9, 0, popup));
    EXPECT_EQ(std::u16string(f.Cell(0, 0, 2)->GetContent()->GetText()), u"x");
    EXPECT_EQ(f.Marked(), (Marks{{0, 1, 0}}));
    EXPECT_TRUE(f.editor.GetTextEditor().IsEditing(f.Cell(0, 1, 0)->GetContent()));
    f.editor.KeyDown(27, 0, popup);
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlStripEditor::kModeSelect);
}

// Shared brush colours as the surface shows them.
constexpr QRgb kWindow = 0xFFCFCFCF;
constexpr QRgb kGap = 0xFFEFEFEF;
constexpr QRgb kCell = 0xFFFFFFFF;
constexpr QRgb kMarked = 0xFF9F9FFF;
constexpr QRgb kHot = 0xFFCFCFFF;
constexpr QRgb kHotMarked = 0xFF6F6FFF;

QRgb PixelAt(StripFixture& f, POINT p) {
    f.editor.Paint();
    return f.form.surface.Image().pixel(p.x, p.y);
}

TEST(StripPaint, HotMarkedAndBandStatesPerMode) {
    StripFixture f({{3, 2}, {3}});
    EXPECT_EQ(PixelAt(f, f.Centre(0, 0, 0)), kCell);
    EXPECT_EQ(PixelAt(f, POINT{5, 5}), kWindow);
    // Beside row 1's two cells: the gap.
    EXPECT_EQ(PixelAt(f, f.Pixel(25000, kRowHeight + 4000)), kGap);
    f.Mark({At(0, 0, 1)});
    EXPECT_EQ(PixelAt(f, f.Centre(0, 0, 1)), kMarked);
    // The pointer over a cell makes it hot; a marked hot cell is darker.
    const POINT hot = f.Centre(0, 0, 0);
    f.editor.MouseMove(0, 0, hot.x, hot.y);
    EXPECT_EQ(PixelAt(f, hot), kHot);
    const POINT hotMarked = f.Centre(0, 0, 1);
    f.editor.MouseMove(0, 0, hotMarked.x, hotMarked.y);
    EXPECT_EQ(PixelAt(f, hotMarked), kHotMarked);
    EXPECT_EQ(PixelAt(f, hot), kCell);
    // While the band exists no cell is hot.
    f.editor.MouseDown(0, kLeft, hotMarked.x, hotMarked.y);
    EXPECT_EQ(PixelAt(f, hotMarked), kMarked);
    bool popup, done;
    TDHitInfo hit;
    f.editor.MouseUp(0, kLeft, hotMarked.x, hotMarked.y, popup, hit, done);
    EXPECT_EQ(PixelAt(f, hotMarked), kHotMarked);
    // Zoom mode paints marked cells marked; text edit mode white.
    f.editor.MouseMove(0, 0, 5, 5);
    f.editor.SetEditMode(TDPtlStripEditor::kModeZoom);
    EXPECT_EQ(PixelAt(f, f.Centre(0, 0, 1)), kMarked);
    f.editor.SetEditMode(TDPtlStripEditor::kModeTextEdit);
    EXPECT_EQ(PixelAt(f, f.Centre(0, 0, 1)), kCell);
}

TEST(StripPaint, ADraggedBandIsOutlined) {
    StripFixture f({{3, 3}, {3, 3}});
    const POINT start = f.Centre(0, 0, 0), end = f.Centre(0, 1, 1);
    f.editor.MouseDown(0, kLeft, start.x, start.y);
    f.editor.MouseMove(0, kLeft, end.x, end.y);
    f.editor.MouseMove(0, kLeft, end.x, end.y);
    f.editor.Paint();
    const TDRect band = f.editor.GetView().DocToDeviceRect(f.editor.GetBand());
    EXPECT_EQ(f.form.surface.Image().pixel(band.X + band.Width / 2, band.Y), 0xFF5F5F9F);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}}));
}

// Margins come from the file and may be anything, the smallest length included: a cell's text
// rectangle less its margins wraps as the strip's lengths do, and the strip paints.
TEST(StripPaint, ACellWithMarginsAtTheEndOfTheRangePaints) {
    for (const MarginSide& side : kMarginSides) {
        TempFolder folder;
        const std::string path = folder.path() + "/strip.stp";
        {
            const std::unique_ptr<TDStrip> strip(MakeStrip({{2}}));
            strip->GetCell(At(0, 0, 0))->GetContent()->SetText(u"A");
            ASSERT_TRUE(SaveDocumentXml(path.c_str(), strip.get()));
        }
        ASSERT_TRUE(SetSmallestMarginInFile(path, side)) << side.Tag;
        FakeForm form{1000, 800};
        TDPtlStripEditor editor(&form);
        ASSERT_TRUE(editor.LoadFromFile(path.c_str(), DocumentKind{0, kDocumentFormXml}, nullptr))
            << side.Tag;
        ASSERT_EQ(editor.GetStrip()->GetCell(At(0, 0, 0))->GetContent()->GetMargin(side.Code),
                  INT32_MIN)
            << side.Tag;
        editor.Paint();
        const TDRect um = editor.GetStrip()->GetCellRect(At(0, 0, 1), false);
        const TDViewTransform& view = editor.GetView();
        EXPECT_EQ(form.surface.Image().pixel(view.DocToDeviceX(um.GetCenter().X),
                                             view.DocToDeviceY(um.GetCenter().Y)),
                  kCell)
            << side.Tag;
    }
}

// At 100 % rows 2 mm high span 7 or 8 pixels, and only an outer row draws a line for its
// margin: every row shows its text alike, with or without the strip's margins.
TEST(StripPaint, EveryRowOfTwoMillimetresShowsItsTextAtOneHundredPercent) {
    for (const int32_t margin : {0, 1000}) {
        SCOPED_TRACE(margin);
        FakeForm form{1000, 800};
        TDPtlStripEditor editor(&form);
        TDLabelStripParams layout;
        layout.RowTopOffset = layout.RowBottomOffset = margin;
        layout.CellsPerRow = 1;
        layout.RowsPerBlock = 3;
        layout.CellWidth = 30000;
        layout.RowHeight = 2000;
        editor.NewLabelStrip(layout);
        ASSERT_EQ(editor.SetZoom(1000, nullptr), 1000);
        editor.Edit([](TDStrip& strip) {
            for (int row = 0; row < 3; ++row)
                strip.GetCell(At(0, row, 0))->GetContent()->SetText(u"MMMMMMMM");
        });
        editor.Paint();
        const QImage& image = form.surface.Image();
        const TDViewTransform& view = editor.GetView();
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const TDRect um = editor.GetStrip()->GetCellRect(At(0, row, 0), false);
            int dark = 0;
            for (int y = view.DocToDeviceY(um.Y); y < view.DocToDeviceY(um.GetBottom()); ++y)
                for (int x = view.DocToDeviceX(um.X); x < view.DocToDeviceX(um.GetRight()); ++x)
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            EXPECT_GT(dark, 0);
        }
    }
}

TEST(StripPaint, WithoutStripTheWindowIsGrey) {
    FakeForm form(200, 100);
    TDPtlStripEditor editor(&form);
    editor.Paint();
    EXPECT_EQ(form.surface.Image().pixel(100, 50), kWindow);
    EXPECT_EQ(editor.GetPageRect().Width, 0);
    EXPECT_EQ(editor.GetCommandState(), 0u);
}

} // namespace
