// The strip window, driven through its menu and surface with a fake main window and scripted
// block dialogs.

#include "strip_test_cells.h"
#include "window_test_support.h"

#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "foundation/program/preferences.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/strips/strip_window_dialogs.h"

#include <QMenu>

#include <filesystem>
#include <optional>

using namespace windows_test;

namespace {

// A main window whose data tables lie in a folder of the test.
class DataMain : public FakeMain {
public:
    // The field is read at each call, so the folder can be set after construction, as the
    // fixture's constructor does.
    std::string GetDataDir() override { return dataDir; }
    std::string dataDir;
};

// Each dialog records what it was shown and applies its scripted blocks in order.
class BlockDialogs : public TDStripWindowDialogs {
public:
    void AddBlocks(QWidget*, const UnitContext*, const NewBlockData& data,
                   const std::string& tablePath,
                   const std::function<void(const NewBlockData&)>& apply) override {
        // Recorded once per opening and before any block is applied, so the size of the list tells
        // how often the dialog came up.
        shownBlocks.push_back(data);
        tables.push_back(tablePath);
        // The blocks are applied while the call is still running, as repeated presses of an Apply
        // button would be. With an empty script the dialog is shown and changes nothing.
        for (const NewBlockData& block : blocks)
            apply(block);
    }
    void DuplicateBlocks(QWidget*, int32_t count, int32_t currentBlock, int32_t addMode,
                         const std::function<void(int32_t, int32_t)>& apply) override {
        // The order is count, current block, add mode; the test compares the whole triple.
        shownDuplicates.push_back({count, currentBlock, addMode});
        for (const auto& [copies, position] : duplicates)
            apply(copies, position);
    }

    std::vector<NewBlockData> blocks, shownBlocks;
    std::vector<std::string> tables;
    // Pairs of the number of copies and the position, handed to the callback in that order.
    std::vector<std::pair<int32_t, int32_t>> duplicates;
    std::vector<std::array<int32_t, 3>> shownDuplicates;
};

// A block of 2 terminals 6 mm wide with one line of cells and a trailing length of 3 mm.
NewBlockData Block(int32_t lines, int32_t cells1, int32_t cells2, int32_t position) {
    // Value-initialised, so that fields not set here, such as IgnoreTrailing, start at zero.
    NewBlockData data{};
    // Lengths are in thousandths of a millimetre: 3000 is the 3 mm trailing length, 6000 the 6 mm
    // terminal.
    data.StripWidth = 9000;
    data.Trailing = 3000;
    data.Terminals = 2;
    data.TerminalWidth = 6000;
    data.Lines = lines;
    data.CellCount1 = cells1;
    data.CellCount2 = cells2;
    // The tests ask for one or two lines, so this third count must leave no trace in the strip.
    data.CellCount3 = 7;
    // With -1 the block goes to the end, with n it goes after block n, counted from 0.
    data.InsertPosition = position;
    return data;
}

class StripWindowTest : public WindowTest {
protected:
    // The registry folders are redirected before the window exists, so that preferences read or
    // written by the tests stay in the temporary folder. The data folder is set before the window
    // too, since the window is given the main window at construction.
    StripWindowTest() {
        platform::SetRegistryFolders(settings.path(), settings.path());
        SetLanguageId(LANGUAGE_ENGLISH);
        stripMain.dataDir = data.path();
        window = new TfrmStripEdit(nullptr, &stripMain, &dialogs, &blockDialogs);
        // The starting strip: 12 mm high, one block of three terminals 5 mm wide, with three cells
        // in its first row. Several tests count on the height, the single block and the three
        // cells.
        TDStripBlockRecord record;
        record.Height = 12000;
        record.Terminals = 3;
        record.TerminalWidth = 5000;
        record.RowCells[0] = 3;
        window->NewContinuousStrip(record);
    }
    // Runs before the members are destroyed, so the registry stops using the settings folder
    // before that folder object goes.
    ~StripWindowTest() override { platform::SetRegistryFolders("", ""); }

    TDPtlStripEditor* Editor() { return window->GetEditor(); }
    // Asked of the editor afresh each time, so it follows the window when a test replaces the
    // strip. The strip comes back const; changes go through Editor()->Edit.
    const TDStrip* Strip() { return Editor()->GetStrip(); }
    void WriteSeriesTable() {
        // Puts the English table where the window looks for it. copy_file throws when the target
        // already exists, so a test may call this once only.
        std::filesystem::copy_file(std::string(PTL_TEST_DATA) + "/dialogs/010_en.dat",
                                   data.path() + "/010_en.dat");
    }
    // The menu as it pops up.
    void RefreshMenu() { Q_EMIT window->PopupMenu()->aboutToShow(); }

    // Declared first and therefore destroyed last among the fixture's own members: the folders
    // outlive the main window and the dialogs that refer to them.
    TempFolder settings, data;
    DataMain stripMain;
    BlockDialogs blockDialogs;
    QPointer<TfrmStripEdit> window;
};

// The fixture's new continuous strip came with its first block.
TEST_F(StripWindowTest, ANewContinuousStripHasNoUndoStepAndIsNotModified) {
    ASSERT_EQ(Strip()->GetBlockCount(), 1);
    EXPECT_FALSE(Editor()->IsModified());
    EXPECT_FALSE(window->IsCommandEnabled(TDPtlStripEditor::kCmdUndo));
    // A refused undo must also leave the first block in place, which the next line checks.
    EXPECT_FALSE(Editor()->Undo());
    EXPECT_EQ(Strip()->GetBlockCount(), 1);
}

TEST_F(StripWindowTest, AddBlockShowsTheOpenStripsWidthAndAddsEveryAppliedBlock) {
    WriteSeriesTable();
    // The 20000 here differs from the open strip's 12000, so the width shown by the dialog reveals
    // which of the two was taken.
    TDPrefContinuousStrip prefs{20000, 4000, true, 5, 7000, 2, 4, 6, 0, 1, 3};
    WritePrefContinuousStrip(prefs);
    // Starting from one block A, the first entry is appended, giving A, B. The second has position
    // 0 and goes after A, giving A, C, B. The block applied first is therefore found at index 2
    // and the one applied second at index 1.
    blockDialogs.blocks = {Block(1, 2, 5, -1), Block(2, 1, 4, 0)};
    window->AddBlock();

    // One opening of the dialog, although two blocks are applied from it.
    ASSERT_EQ(blockDialogs.shownBlocks.size(), 1u);
    const NewBlockData& shown = blockDialogs.shownBlocks[0];
    EXPECT_EQ(shown.StripWidth, 12000); // the open strip's, not the preferences'
    EXPECT_EQ(shown.Trailing, 4000);
    EXPECT_EQ(shown.IgnoreTrailing, 1);
    EXPECT_EQ(shown.Terminals, 5);
    EXPECT_EQ(shown.Lines, 2);
    EXPECT_EQ(shown.CellCount2, 6);
    EXPECT_EQ(shown.AddMode, 1);
    EXPECT_EQ(shown.SeriesIndex, 3);
    EXPECT_EQ(shown.InsertPosition, 0); // the block of the current cell
    EXPECT_EQ(blockDialogs.tables, std::vector<std::string>{data.path() + "/010_en.dat"});

    // Applied twice: two blocks, the second inserted after the first block.
    ASSERT_EQ(Strip()->GetBlockCount(), 3);
    const TDStripBlock* appended = Strip()->GetBlock(2);
    ASSERT_EQ(appended->GetRowCount(), 1); // one line: the second line's cells are not used
    EXPECT_EQ(appended->GetRow(0)->GetCellCount(), 2);
    const TDStripBlock* inserted = Strip()->GetBlock(1);
    ASSERT_EQ(inserted->GetRowCount(), 2); // two lines: the third line's cells are not used
    EXPECT_EQ(inserted->GetRow(1)->GetCellCount(), 4);
    EXPECT_TRUE(Editor()->IsModified());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StripWindowTest, IgnoredTrailingAddsBlocksWithoutIt) {
    WriteSeriesTable();
    // Same block as the plain one beside it in the script, so the trailing length is the one
    // difference between the two results.
    NewBlockData ignored = Block(1, 1, 0, -1);
    ignored.IgnoreTrailing = 1;
    blockDialogs.blocks = {Block(1, 1, 0, -1), ignored};
    window->AddBlock();
    ASSERT_EQ(Strip()->GetBlockCount(), 3);
    TDStripIndices second, third;
    // InitCell takes block, row and cell, counted from 0. Both blocks are appended with -1, so
    // they stand at 1 and 2 in the order applied.
    second.InitCell(1, 0, 0);
    third.InitCell(2, 0, 0);
    // The flag decides whether the trailing length is counted in the width: 3000 of difference for
    // the plain block, none for the one that ignores it.
    EXPECT_EQ(Strip()->GetBlockWidth(second, true) - Strip()->GetBlockWidth(second, false), 3000);
    EXPECT_EQ(Strip()->GetBlockWidth(third, true), Strip()->GetBlockWidth(third, false));
}

TEST_F(StripWindowTest, AMissingSeriesTableIsNamedAndOpensNoDialog) {
    // WriteSeriesTable was not called, so the data folder holds no table.
    window->AddBlock();
    EXPECT_TRUE(blockDialogs.shownBlocks.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string path = data.path() + "/010_en.dat";
    // Each char of the path becomes one char16_t, which matches the message as long as the path is
    // plain ASCII.
    EXPECT_NE(messages.shown[0].text.find(std::u16string(path.begin(), path.end())),
              std::u16string::npos);
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(Strip()->GetBlockCount(), 1);
}

TEST_F(StripWindowTest, DuplicateBlockStartsFromThePreferencesAndTheCurrentBlock) {
    WritePrefDuplicateBlock({4, 1});
    // Two copies at the end and one after block 0: 1 + 2 + 1 gives the four blocks expected below.
    blockDialogs.duplicates = {{2, -1}, {1, 0}};
    window->DuplicateBlock();
    ASSERT_EQ(blockDialogs.shownDuplicates.size(), 1u);
    // The count 4 and the add mode 1 come from the preferences, the 0 between them is the current
    // block.
    EXPECT_EQ(blockDialogs.shownDuplicates[0], (std::array<int32_t, 3>{4, 0, 1}));
    EXPECT_EQ(Strip()->GetBlockCount(), 4);
    EXPECT_EQ(Strip()->GetBlock(3)->GetRow(0)->GetCellCount(), 3);
}

TEST_F(StripWindowTest, TheMenuOffersAddBlockAndCombineCellsOnlyForContinuousStrips) {
    // The items are brought up to date when the menu is about to show, so the test must refresh it
    // again after changing the strip.
    RefreshMenu();
    EXPECT_TRUE(window->popAddBlock->isVisible());
    EXPECT_TRUE(window->popCombineCells->isVisible());
    NewLabelStripOf(*window, 3, 2, 20000, 10000);
    ASSERT_NE(dynamic_cast<const TDLabelStrip*>(Strip()), nullptr);
    RefreshMenu();
    EXPECT_FALSE(window->popAddBlock->isVisible());
    EXPECT_FALSE(window->popCombineCells->isVisible());
    EXPECT_TRUE(window->popDuplicateBlock->isVisible());
    // The command on a label strip does nothing, even when reached.
    WriteSeriesTable();
    // The series table is in place this time, so an unopened dialog is due to the kind of strip
    // and not to a missing file.
    window->AddBlock();
    EXPECT_TRUE(blockDialogs.shownBlocks.empty());
}

TEST_F(StripWindowTest, WithoutMarkedCellsNoAlignmentOrOrientationIsChecked) {
    RefreshMenu();
    ASSERT_EQ(Editor()->CountCells(kCellsMarked), 1); // the first cell of the new strip
    // With a marked cell an orientation is checked, which shows that the empty checks below result
    // from unmarking.
    EXPECT_TRUE(window->popElemOrients[0]->isChecked());
    Editor()->SelectAll(TDPtlStripEditor::kUnmark);
    RefreshMenu();
    for (QAction* item : window->popElemOrients)
        EXPECT_FALSE(item->isChecked());
    for (QAction* item : window->popElemAlignHorizontal)
        EXPECT_FALSE(item->isChecked());
    for (QAction* item : window->popElemAlignVertical)
        EXPECT_FALSE(item->isChecked());
}

TEST_F(StripWindowTest, StateChangesTellTheMainWindowInOrder) {
    window->SetEditMode(TDPtlStripEditor::kModeZoom);
    EXPECT_TRUE(window->popElemZoomMode->isChecked());
    EXPECT_FALSE(window->popElemSelectMode->isChecked());
    // Drops what the constructor and SetEditMode reported, as the comparison covers the whole
    // list, order included.
    stripMain.calls.clear();
    window->UpdateState();
    EXPECT_EQ(stripMain.calls,
              (std::vector<std::string>{"EditModeChanged", "ZoomChanged", "DocumentChanged"}));
}

TEST_F(StripWindowTest, ClicksAndArrowKeysOnTheSurfaceMoveTheMarkedCell) {
    Show(window);
    TDStripIndices third;
    third.InitCell(0, 0, 2);
    const TDRect um = Strip()->GetCellRect(third, false);
    const TDViewTransform& view = Editor()->GetView();
    // The middle of the cell, converted from document lengths to pixels, keeps the click well away
    // from the neighbouring cells.
    const QPoint centre(view.DocToDeviceX(um.X + um.Width / 2),
                        view.DocToDeviceY(um.Y + um.Height / 2));
    QTest::mouseClick(Viewport(window), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(Editor()->GetSingleMarkedCell().CellIndex, 2);
    // The key starts from the cell the click marked: index 2 becomes 1.
    QTest::keyClick(window->GetSurface(), Qt::Key_Left);
    EXPECT_EQ(Editor()->GetSingleMarkedCell().CellIndex, 1);
}

} // namespace

// At 100 % a strip of three rows 2 mm high shows the text of every row: whether a cell is big
// enough for its contents does not depend on where its pixel edges fall.
TEST_F(StripWindowTest, EveryRowOfAStripOfSmallRowsShowsItsText) {
    TDStripBlockRecord record;
    // 6000 shared by three rows gives the 2 mm per row.
    record.Height = 6000;
    record.Terminals = 1;
    record.TerminalWidth = 30000;
    record.RowCells[0] = record.RowCells[1] = record.RowCells[2] = 1;
    window->NewContinuousStrip(record);
    Show(window);
    // Zoom counts in tenths of a percent, so 1000 is 100 %. The returned value confirms that the
    // zoom was taken unchanged; the test would mean little at another one.
    ASSERT_EQ(Editor()->SetZoom(1000, nullptr), 1000);
    Editor()->Edit([](TDStrip& strip) {
        for (int row = 0; row < 3; ++row) {
            TDStripIndices place;
            place.InitCell(0, row, 0);
            strip.GetCell(place)->GetContent()->SetText(u"MMMMMMMM");
        }
    });
    // Without a marked cell, no highlighting can be counted as text.
    Editor()->SelectAll(TDPtlStripEditor::kUnmark);
    Editor()->Invalidate();
    QCoreApplication::processEvents();
    const QImage image = Viewport(window)->grab().toImage();
    const TDViewTransform& view = Editor()->GetView();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        TDStripIndices place;
        place.InitCell(0, row, 0);
        const TDRect um = Strip()->GetCellRect(place, false);
        // Counts pixels darker than the middle of the grey range 0 to 255.
        int dark = 0;
        // The bottom and right edges are excluded, so a pixel line at the boundary is not counted
        // for two rows.
        for (int y = view.DocToDeviceY(um.Y); y < view.DocToDeviceY(um.GetBottom()); ++y)
            for (int x = view.DocToDeviceX(um.X); x < view.DocToDeviceX(um.GetRight()); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        EXPECT_GT(dark, 0);
    }
}
