/*
 * Drives the dialog for a new terminal block and the one for a new label strip, and compares their
 * widgets, messages and results with expected values. The fixture points the registry at two
 * temporary folders, so what a block dialog remembers can be read back within the test and starts
 * empty for the next. Most block tests go through Open, which sets the unit, fills in a record and
 * installs a closure that copies each block handed over into a list; the tests then edit fields,
 * click and look at that list. Lengths in the records are thousandths of a millimetre, so 6000
 * appears as 6.00.
 */
#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "dialogs/forms/dlg_new_label_strip.h"

#include "foundation/program/preferences.h"
#include "platform/registry.h"

#include "dialog_test_support.h"
#include "temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

const UnitContext kMm2{kUnitMillimetre, 2};
const std::string kSeries = std::string(PTL_TEST_DATA) + "/dialogs/010_en.dat";

NewBlockData Block() {
    NewBlockData data{};
    data.StripWidth = 6000;
    data.Trailing = 1000;
    data.IgnoreTrailing = 0;
    data.Terminals = 10;
    data.TerminalWidth = 5000;
    data.Lines = 1;
    data.CellCount1 = 10;
    data.CellCount2 = kNoLengthValue;
    data.CellCount3 = 0;
    data.InsertPosition = 4;
    data.AddMode = 0;
    data.SeriesIndex = 1;
    return data;
}

class NewStripDialogs : public DialogTest {
protected:
    // Members are constructed before this body runs, so both folders already have their paths
    // here.
    NewStripDialogs() { platform::SetRegistryFolders(user.path(), machine.path()); }
    // The body of a destructor runs before the members are destroyed, so the registry lets go of
    // the folders while they still exist.
    ~NewStripDialogs() override { platform::SetRegistryFolders("", ""); }

    // Opens the block dialog as the strip window does, recording every block handed over.
    void Open(TdlgNewBlock& dialog, const NewBlockData& data, bool fixedWidth = false) {
        // Both this flag and the unit are set before SetData, which fills the fields with lengths
        // as text. The dialog gets the address of the unit context, and kMm2 lives for the whole
        // program.
        dialog.SetFixedStripWidth(fixedWidth);
        dialog.SetUnitContext(&kMm2);
        dialog.SetData(&data, kSeries.c_str());
        // The block arrives as a pointer, so it is copied at once. The list belongs to the fixture
        // and keeps growing across the dialogs of one test.
        dialog.OnCreateBlock = [this](TdlgNewBlock*, NewBlockData* block) {
            blocks.push_back(*block);
        };
        dialog.show();
    }

    static void ChooseSeries(TdlgNewBlock& dialog, int row) {
        // Key presses stand for a choice by the user: Qt emits the activated signal of a combo box
        // for those, but not for setCurrentIndex. If the row is already current, no key is sent
        // and nothing is chosen. The row must exist in the list, because the loops end only on
        // reaching it.
        dialog.cboSeries->setFocus();
        while (dialog.cboSeries->currentIndex() < row)
            QTest::keyClick(dialog.cboSeries, Qt::Key_Down);
        while (dialog.cboSeries->currentIndex() > row)
            QTest::keyClick(dialog.cboSeries, Qt::Key_Up);
    }

    // Builds the expected refusal from the same text table entry as the dialog's message. Counts
    // pass an empty unit, lengths pass "mm".
    static std::u16string TooSmall(const char16_t* caption, const char16_t* limit,
                                   const char16_t* unit) {
        return GetUiTextFormat("IDS_DlgNumFeldWertZuKlein", caption, limit, unit);
    }

    TempFolder user;
    TempFolder machine;
    std::vector<NewBlockData> blocks;
};

} // namespace

TEST_F(NewStripDialogs, SetDataFillsTheSeriesAndTheValuesWithoutApplyingTheSeries) {
    TdlgNewBlock dialog(nullptr);
    Open(dialog, Block());
    EXPECT_EQ(dialog.windowTitle(), "New terminal block");
    EXPECT_EQ(dialog.cmdOK->text(), "&Apply");
    EXPECT_EQ(dialog.cmdCancel->text(), "&Close");
    EXPECT_EQ(dialog.cmdHelp, nullptr);
    EXPECT_TRUE(dialog.cmdCreateEmpty->isHidden());
    ASSERT_EQ(dialog.cboSeries->count(), 4);
    EXPECT_EQ(dialog.cboSeries->itemText(0), "UK 2,5");
    EXPECT_EQ(dialog.cboSeries->currentIndex(), 1);
    EXPECT_EQ(dialog.edtStripWidth->text(), "6.00");
    // Still the record's own width; series 1 would have put 6.20 here.
    EXPECT_EQ(dialog.edtTerminalWidth->text(), "5.00");
    EXPECT_EQ(dialog.edtTrailing->text(), "1.00");
    // The product of the two fields: 10 terminals of 5.00 mm.
    EXPECT_EQ(dialog.edtBlockWidth->text(), "50.00");
    EXPECT_FALSE(dialog.edtBlockWidth->isEnabled());
    // The record holds kNoLengthValue for this line, which is shown as an empty field and not as a
    // number.
    EXPECT_EQ(dialog.edtCells[1]->text(), "");
    EXPECT_EQ(dialog.lblUnitBlockWidth->text(), "mm");
    // The box is the inverse of the record: IgnoreTrailing 0 means that the trailing length is
    // used.
    EXPECT_TRUE(dialog.chkUseTrailing->isChecked());
    EXPECT_TRUE(dialog.cboAddMode->isEnabled());
}

// Nothing remembered yet (the first new strip): the series shown first gives its lengths, as a
// choice of it would; the remembered values of a later strip stay as they were.
TEST_F(NewStripDialogs, WithNothingRememberedTheSeriesShownFirstGivesItsLengths) {
    // A value-initialised preference stands for an empty memory. Its terminal width of 0 is
    // checked first, since the rest of the test depends on that starting state.
    const NewBlockData data = RememberedBlockData(TDPrefContinuousStrip{});
    ASSERT_EQ(data.TerminalWidth, 0);
    TdlgNewBlock dialog(nullptr);
    Open(dialog, data);
    ASSERT_EQ(dialog.cboSeries->currentIndex(), 0);
    EXPECT_EQ(dialog.edtTerminalWidth->text(), "5.20");
    EXPECT_EQ(dialog.edtTrailing->text(), "1.50");
    EXPECT_EQ(dialog.edtStripWidth->text(), "6.00");
    // Ctrl+A selects the old text, so the typed digits replace it instead of being added to it.
    QTest::keyClick(dialog.edtTerminals, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.edtTerminals, "10");
    // 10 terminals of the series' 5.20 mm.
    EXPECT_EQ(dialog.edtBlockWidth->text(), "52.00");
    dialog.cmdOK->click();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].TerminalWidth, 5200);
    EXPECT_EQ(blocks[0].Trailing, 1500);
    EXPECT_EQ(blocks[0].StripWidth, 6000);
}

// The list offers one to three lines, so a stored count n selects entry n - 1, held within 0 to 2:
// -3 gives entry 0 and 7 gives entry 2. The cell fields beyond the selected line are hidden.
TEST_F(NewStripDialogs, StoredLineCountsAreClampedToTheList) {
    struct Case {
        int32_t lines;
        int selected;
    };
    for (const Case& c : {Case{0, 0}, Case{-3, 0}, Case{2, 1}, Case{3, 2}, Case{7, 2}}) {
        NewBlockData data = Block();
        data.Lines = c.lines;
        TdlgNewBlock dialog(nullptr);
        Open(dialog, data);
        EXPECT_EQ(dialog.cboLines->currentIndex(), c.selected) << c.lines;
        EXPECT_EQ(dialog.edtCells[1]->isHidden(), c.selected < 1) << c.lines;
        EXPECT_EQ(dialog.edtCells[2]->isHidden(), c.selected < 2) << c.lines;
        // The last used line's cell count follows the terminals.
        EXPECT_EQ(dialog.edtCells[c.selected]->text(), "10") << c.lines;
    }
}

TEST_F(NewStripDialogs, TheLastLineFollowsTheTerminalsAndTheBlockWidthIsTheirProduct) {
    TdlgNewBlock dialog(nullptr);
    Open(dialog, Block());
    QTest::keyClick(dialog.edtTerminals, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.edtTerminals, "12");
    EXPECT_EQ(dialog.edtCells[0]->text(), "12");
    // Showing more lines makes another line the last one, and it takes over the current 12 at
    // once, without a new edit of the terminals.
    dialog.cboLines->setCurrentIndex(2);
    EXPECT_EQ(dialog.edtCells[2]->text(), "12");
    EXPECT_FALSE(dialog.edtCells[1]->isHidden());
    EXPECT_FALSE(dialog.edtCells[2]->isHidden());

    struct Case {
        const char* terminals;
        const char* width;
        const char* shown;
    };
    // A text that is not a number counts as 0 in the product. In the last case 2000 mm is
    // 2,000,000 in record units; times 2,000,000 terminals that is 4,000,000,000,000, far above
    // the 32-bit limit of 2,147,483,647, and the field is left empty.
    const Case cases[] = {{"10", "5.2", "52.00"},
                          {"x", "5.2", "0.00"},
                          {"3", "wide", "0.00"},
                          {"2000000", "2000", ""}}; // beyond 32 bits: no length
    for (const Case& c : cases) {
        // The two fields change one after the other, so the block width passes through a mixed
        // product in between; only the value after both edits is compared.
        dialog.edtTerminals->setText(c.terminals);
        dialog.edtTerminalWidth->setText(c.width);
        EXPECT_EQ(dialog.edtBlockWidth->text(), c.shown) << c.terminals << " " << c.width;
    }
}

TEST_F(NewStripDialogs, ChoosingASeriesSetsItsLengthsAndTheStripWidthOnlyWhenFree) {
    struct Case {
        bool fixed;
        int row;
        const char* terminalWidth;
        const char* trailing;
        const char* stripWidth;
    };
    const Case cases[] = {
        {false, 0, "5.20", "1.50", "6.00"}, {false, 1, "6.20", "2.00", "8.50"},
        {true, 1, "6.20", "2.00", "6.00"},  // the open strip keeps its width
        {false, 2, "0.00", "0.00", "0.00"}, // what is not a number counts as 0
        {false, 3, "4.25", "0.00", "0.00"}, // a short row: missing columns count as 0
    };
    for (const Case& c : cases) {
        NewBlockData data = Block();
        // The start must differ from the target row, or ChooseSeries would press no key. Row 0 is
        // reached from row 1, the others from row 0.
        data.SeriesIndex = c.row == 0 ? 1 : 0;
        TdlgNewBlock dialog(nullptr);
        Open(dialog, data, c.fixed);
        EXPECT_EQ(dialog.edtStripWidth->isEnabled(), !c.fixed);
        ChooseSeries(dialog, c.row);
        EXPECT_EQ(dialog.edtTerminalWidth->text(), c.terminalWidth) << c.row;
        EXPECT_EQ(dialog.edtTrailing->text(), c.trailing) << c.row;
        EXPECT_EQ(dialog.edtStripWidth->text(), c.stripWidth) << c.row;
        // A series brings lengths only; the number of terminals stays as it was.
        EXPECT_EQ(dialog.edtTerminals->text(), "10");
    }
}

TEST_F(NewStripDialogs, OkHandsOverOneBlockRemembersItAndStaysOpenForTheNext) {
    NewBlockData data = Block();
    data.AddMode = 1;
    TdlgNewBlock dialog(nullptr);
    Open(dialog, data);
    // The box starts checked, so this click turns the trailing length off and IgnoreTrailing
    // becomes 1.
    dialog.chkUseTrailing->click();
    dialog.cboLines->setCurrentIndex(1);
    dialog.edtCells[0]->setText("4");
    dialog.edtTerminals->setText("8");
    dialog.cmdOK->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dialog.isVisible());
    // The result is still kModalNone: handing over a block does not end the dialog.
    EXPECT_EQ(dialog.result(), kModalNone);
    ASSERT_EQ(blocks.size(), 1u);
    // This refers into the list, so it must not be read after the second click below, whose
    // push_back may move the elements.
    const NewBlockData& b = blocks[0];
    EXPECT_EQ(b.Terminals, 8);
    EXPECT_EQ(b.Lines, 2);
    EXPECT_EQ(b.CellCount1, 4);
    EXPECT_EQ(b.CellCount2, 8);
    EXPECT_EQ(b.IgnoreTrailing, 1);
    // Add mode 1 keeps the insert position given in the record, here 4.
    EXPECT_EQ(b.InsertPosition, 4);
    EXPECT_EQ(b.CreateEmpty, 0);
    EXPECT_EQ(b.StripWidth, 6000);
    // The focus goes back to the terminals with the text selected, so the next number can be typed
    // over the old one.
    EXPECT_EQ(dialog.focusWidget(), dialog.edtTerminals);
    EXPECT_EQ(dialog.edtTerminals->selectedText(), "8");

    // The accepted values are read back through the registry, in the temporary folders of the
    // fixture.
    TDPrefContinuousStrip stored{};
    ASSERT_TRUE(ReadPrefContinuousStrip(stored));
    EXPECT_EQ(stored.nTerminals, 8);
    EXPECT_EQ(stored.nLines, 2);
    EXPECT_EQ(stored.nCellCount1, 4);
    EXPECT_EQ(stored.nCellCount2, 8);
    EXPECT_TRUE(stored.bIgnoreTrailing);
    EXPECT_EQ(stored.nAddMode, 1);
    EXPECT_EQ(stored.sSeries, 1);

    // The next block goes the same way.
    dialog.cboAddMode->setCurrentIndex(0);
    dialog.cmdOK->click();
    ASSERT_EQ(blocks.size(), 2u);
    // Add mode 0 appends, which the block expresses as position -1, although the record gave 4.
    EXPECT_EQ(blocks[1].InsertPosition, -1);
}

// Without a position to insert at, the remembered add mode 1 gives way to 0 and the choice is
// locked.
TEST_F(NewStripDialogs, ANegativeInsertPositionOnlyAppends) {
    NewBlockData data = Block();
    data.InsertPosition = -1;
    data.AddMode = 1;
    TdlgNewBlock dialog(nullptr);
    Open(dialog, data);
    EXPECT_EQ(dialog.cboAddMode->currentIndex(), 0);
    EXPECT_FALSE(dialog.cboAddMode->isEnabled());
    dialog.cmdOK->click();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].InsertPosition, -1);
}

TEST_F(NewStripDialogs, RefusedFieldsKeepTheDialogOpenAndCreateNothing) {
    struct Case {
        int line; // lines shown minus one
        int edit; // 0..2 cells, 3 terminals, 4 strip width
        const char* text;
        std::u16string message;
    };
    const Case cases[] = {
        {1, 3, "0", TooSmall(u"Terminals", u"1", u"")},
        // Hidden lines are checked too.
        {0, 2, "", GetUiTextFormat("IDS_DlgNumFeldWertUngueltig", u"Cells in line 3")},
        {0, 4, "0.74", TooSmall(u"Strip width", u"0.75", u"mm")},
    };
    for (const Case& c : cases) {
        TdlgNewBlock dialog(nullptr);
        NewBlockData data = Block();
        data.Lines = c.line + 1;
        Open(dialog, data);
        QLineEdit* edits[] = {dialog.edtCells[0], dialog.edtCells[1], dialog.edtCells[2],
                              dialog.edtTerminals, dialog.edtStripWidth};
        // Set after Open, because filling in the data would overwrite the bad text.
        edits[c.edit]->setText(c.text);
        // Messages gather in the fixture, so they are cleared to count those of this click alone.
        messages.shown.clear();
        dialog.cmdOK->click();
        EXPECT_TRUE(blocks.empty());
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.shown.size(), 1u) << c.edit;
        EXPECT_EQ(Utf8(messages.shown[0].text), Utf8(c.message));
        // A hidden field cannot take the focus, so the focus is checked for visible ones only.
        if (!edits[c.edit]->isHidden()) {
            EXPECT_EQ(dialog.focusWidget(), edits[c.edit]);
        }
        TDPrefContinuousStrip stored{};
        // A refused block is not remembered either. The cases share one registry, so a write by an
        // earlier one would show here as well.
        EXPECT_FALSE(ReadPrefContinuousStrip(stored));
    }
}

TEST_F(NewStripDialogs, TheEmptyDocumentChecksOnlyTheStripWidthAndEndsTheDialog) {
    TdlgNewBlock dialog(nullptr);
    Open(dialog, Block());
    // The button is hidden by default, so the test has to show it before it can be used.
    dialog.cmdCreateEmpty->show();
    dialog.edtTerminals->setText("0"); // not checked for an empty document
    dialog.edtStripWidth->setText("50.01");
    dialog.cmdCreateEmpty->click();
    EXPECT_TRUE(blocks.empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(dialog.focusWidget(), dialog.edtStripWidth);

    dialog.edtStripWidth->setText("9");
    dialog.cmdCreateEmpty->click();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].CreateEmpty, 1);
    EXPECT_EQ(blocks[0].StripWidth, 9000);
    // Unlike the OK button, a created empty document ends the dialog, and with the same result as
    // closing it.
    EXPECT_EQ(dialog.result(), kNewBlockClosed);
    TDPrefContinuousStrip stored{};
    ASSERT_TRUE(ReadPrefContinuousStrip(stored));
    // The strip width is remembered here too: 9 typed in millimetres is stored as 9000.
    EXPECT_EQ(stored.nStripWidth, 9000);
}

TEST_F(NewStripDialogs, CloseAndEscapeEndWithElevenAndNoClosureMeansOnlyChecks) {
    {
        TdlgNewBlock dialog(nullptr);
        Open(dialog, Block());
        dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), kNewBlockClosed);
    }
    {
        TdlgNewBlock dialog(nullptr);
        Open(dialog, Block());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), kNewBlockClosed);
    }
    TdlgNewBlock dialog(nullptr);
    Open(dialog, Block());
    // With no receiver both buttons still run their checks, but nothing is stored and the dialog
    // stays open. That holds for the empty document too, which ends the dialog when there is a
    // receiver.
    dialog.OnCreateBlock = nullptr;
    dialog.cmdOK->click();
    dialog.cmdCreateEmpty->show();
    dialog.cmdCreateEmpty->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(messages.shown.empty());
    TDPrefContinuousStrip stored{};
    EXPECT_FALSE(ReadPrefContinuousStrip(stored));
}

TEST_F(NewStripDialogs, AMissingSeriesTableLeavesTheListEmpty) {
    TdlgNewBlock dialog(nullptr);
    dialog.SetUnitContext(&kMm2);
    const NewBlockData data = Block();
    // The path lies in the new temporary folder, where the test has created no such file.
    const std::string missing = user.path() + "/010_xx.dat";
    dialog.SetData(&data, missing.c_str());
    EXPECT_EQ(dialog.cboSeries->count(), 0);
    // The record's values are filled in even though the table could not be read.
    EXPECT_EQ(dialog.edtTerminals->text(), "10");
}

TEST_F(NewStripDialogs, LabelStripCellLimitsAndCheckOrder) {
    // The record holds the two counts before its last two lengths, while the edits put both counts
    // at the end: 15000 is edit 6, 9000 is edit 7, and the counts 10 and 20 are edits 8 and 9. All
    // values are within the limits, so only the field changed by a case decides the outcome.
    const LabelStripData start{1000, 2000, 3000, 4000, 5000, 6000, 10, 20, 15000, 9000};
    struct Case {
        int edit; // index into the dialog's edits: lengths in record order, then the counts
        const char* text;
        bool accepted;
    };
    // Each pair of values sits at a limit: the cell width starts at 1 mm, the offsets end at 50 mm
    // and the rows per block at 2000, with the limit itself still accepted.
    const Case cases[] = {{6, "0.9", false},  {6, "1", true},      {7, "300.01", false},
                          {0, "50", true},    {0, "50.01", false}, {8, "0", false},
                          {9, "2001", false}, {9, "2000", true}};
    for (const Case& c : cases) {
        TdlgNewLableStrip dialog(nullptr);
        dialog.SetUnitContext(&kMm2);
        dialog.SetData(&start);
        dialog.show();
        dialog.edits[c.edit]->setText(c.text);
        messages.shown.clear();
        // Starts from a neutral result, so that kModalOk can come only from the click below.
        dialog.setResult(kModalNone);
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result() == kModalOk, c.accepted) << c.edit << " " << c.text;
        EXPECT_EQ(messages.shown.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(dialog.focusWidget(), dialog.edits[c.edit]);
        }
    }

    // The counts are checked before the lengths.
    TdlgNewLableStrip dialog(nullptr);
    dialog.SetUnitContext(&kMm2);
    dialog.SetData(&start);
    dialog.show();
    // Two fields are wrong at once. The single message names the rows per block, so the check
    // stops at the first refusal and the offset has not been reached.
    dialog.edits[0]->setText("x");
    dialog.edits[9]->setText("0");
    dialog.cmdOK->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Utf8(messages.shown[0].text), Utf8(TooSmall(u"Rows per block", u"1", u"")));
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), kModalCancel);
}

TEST_F(NewStripDialogs, LabelStripShowsAndReturnsItsRecord) {
    const LabelStripData start{1000, 2000, 3000, 4000, 5000, 6000, 10, 20, 15000, 9000};
    TdlgNewLableStrip dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "New label strip");
    EXPECT_EQ(dialog.cmdHelp, nullptr);
    dialog.SetUnitContext(&kMm2);
    dialog.SetData(&start);
    EXPECT_EQ(dialog.edits[1]->text(), "2.00");
    EXPECT_EQ(dialog.edits[7]->text(), "9.00");
    EXPECT_EQ(dialog.edits[8]->text(), "10");
    EXPECT_EQ(dialog.unitLabels[7]->text(), "mm");
    EXPECT_EQ(dialog.labels[1]->text(), "Row gap (v):");
    dialog.show();
    // The picture of a block stands beside the edits and draws something.
    auto* picture = dialog.findChild<QWidget*>("imgBlock");
    ASSERT_NE(picture, nullptr);
    // Rendering the widget and comparing two pixels shows that something was painted; a plain
    // background would give the same colour at both points.
    const QImage image = picture->grab().toImage();
    EXPECT_GT(image.width(), 0);
    EXPECT_NE(image.pixel(20, 20), image.pixel(5, 5));
    dialog.edits[6]->setText("12.5");
    dialog.edits[8]->setText("7");
    dialog.cmdOK->click();
    ASSERT_EQ(dialog.result(), kModalOk);
    LabelStripData out{};
    dialog.GetData(&out);
    EXPECT_EQ(out.RowTopOffset, 1000);
    EXPECT_EQ(out.CellRightOffset, 6000);
    // 12.5 mm comes back as 12500, while the fields left alone return the values of the starting
    // record.
    EXPECT_EQ(out.CellWidth, 12500);
    EXPECT_EQ(out.CellsPerRow, 7);
    EXPECT_EQ(out.RowsPerBlock, 20);
    EXPECT_EQ(out.RowHeight, 9000);
}
