/*
 * Tests the strip, label and marking frames on their own, without the side window. A test sets
 * values on the fake editor and binds its window with SetEditor, which fills the fields; key
 * presses and clicks then act as the user, and the editor's record shows what was written. Text
 * fields write on Enter, lists and the check box as soon as the choice changes. The editor keeps
 * its values after a write, so a test that needs a new one sets it and binds again.
 */
#include "dialogs/side/fra_label_properties.h"
#include "dialogs/side/fra_marking_properties.h"
#include "dialogs/side/fra_strip_properties.h"
#include "foundation/units/length_units.h"
#include "marking/strips/continuous_strip.h"

#include "../dialog_test_support.h"
#include "property_fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Call = FakeSelectionEditor::Call;

void PressEnter(QWidget* field) {
    QTest::keyClick(field, Qt::Key_Return);
}

// Sets the shared decimal separator for one test and puts the previous one back.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(std::u16string_view separator)
        : previous_(GetDecimalSeparator()) {
        SetDecimalSeparator(separator);
    }
    ~ScopedDecimalSeparator() {
        // The setter takes UTF-16, so the stored bytes are widened one to one, which is right for
        // ASCII separators such as the point and the comma.
        SetDecimalSeparator(std::u16string(previous_.begin(), previous_.end()));
    }

private:
    std::string previous_;
};

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

class StripFrame : public DialogTest {
protected:
    StripFrame() {
        editor.document = &strip;
        window.editor = &editor;
        // The frame keeps using the address given here: a test can assign another unit to context
        // and see it after the next Bind.
        frame.SetUnitContext(&context);
    }

    void Bind() { frame.SetEditor(&window); }

    UnitContext context{kUnitMillimetre, 3};
    TDContinuousStrip strip{6000};
    FakeSelectionEditor editor;
    FakeStripWindow window;
    TfraStripProperties frame{nullptr};
};

TEST_F(StripFrame, TerminatorListOffersTheThreeLengthsInTheContextsUnit) {
    struct Case {
        UnitContext context;
        std::u16string separator;
        QStringList items;
    } cases[] = {
        {{kUnitMillimetre, 3}, u".", {"0.000", "0.800", "1.000"}},
        {{kUnitMillimetre, 3}, u",", {"0,000", "0,800", "1,000"}},
        {{kUnitInch, 4}, u".", {"0.0000", "0.0315", "0.0394"}},
    };
    // The lengths are 0, 800 and 1000 micrometres. In inches 800 / 25400 is 0.03150 and 1000 /
    // 25400 is 0.03937, shown with four decimals as 0.0315 and 0.0394.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.join(' ').toStdString());
        ScopedDecimalSeparator separator(c.separator);
        context = c.context;
        Bind();
        Bind(); // refilled, never appended to
        EXPECT_EQ(Items(frame.cboTerminator), c.items);
    }
}

TEST_F(StripFrame, ShowsTheCommonValuesAndLeavesMixedOnesEmpty) {
    editor.terminator = 800;
    editor.terminals = 12;
    editor.terminalWidth = 5200;
    editor.rowHeight = 6000;
    editor.cells = 2;
    editor.cellWidth = 2600;
    Bind();
    EXPECT_EQ(frame.cboTerminator->currentText(), "0.800");
    EXPECT_EQ(frame.edtTerminals->text(), "12");
    EXPECT_EQ(frame.edtTerminalWidth->text(), "5.200");
    EXPECT_EQ(frame.edtRowHeight->text(), "6.000");
    EXPECT_EQ(frame.edtCells->text(), "2");
    EXPECT_EQ(frame.edtCellWidth->text(), "2.600");
    for (QLabel* unit :
         {frame.lblTrailingU, frame.lblTerminalWidthU, frame.lblRowHeightU, frame.lblCellWidthU})
        EXPECT_EQ(unit->text(), "mm");
    EXPECT_TRUE(frame.edtRowHeight->isReadOnly());
    EXPECT_FALSE(frame.edtRowHeight->isEnabled());
    EXPECT_EQ(frame.edtTerminals->maxLength(), 10);
    EXPECT_EQ(frame.edtTerminalWidth->maxLength(), 10);

    for (int32_t* value : {&editor.terminator, &editor.terminals, &editor.terminalWidth,
                           &editor.rowHeight, &editor.cells, &editor.cellWidth})
        *value = kMixedSelectionValue;
    Bind();
    for (QLineEdit* field :
         {frame.cboTerminator->lineEdit(), frame.edtTerminals, frame.edtTerminalWidth,
          frame.edtRowHeight, frame.edtCells, frame.edtCellWidth})
        EXPECT_TRUE(field->text().isEmpty()) << field->text().toStdString();
    EXPECT_TRUE(editor.calls.empty()) << "binding writes nothing back";
}

TEST_F(StripFrame, EnterInAFieldSetsItsValueForTheWholeSelection) {
    struct Case {
        QLineEdit* field;
        QString typed;
        Call expected;
    } cases[] = {
        {frame.edtTerminals, "4", {"Terminals", 4}},
        {frame.edtTerminals, " 7 ", {"Terminals", 7}},
        {frame.edtTerminalWidth, "6.2", {"TerminalWidth", 6200}},
        {frame.edtCells, "3", {"Cells", 3}},
        {frame.edtCellWidth, "2,5", {"CellWidth", 2500}},
        // A terminator that the list does not offer.
        {frame.cboTerminator->lineEdit(), "0.5", {"Terminator", 500}},
    };
    // Lengths are typed in millimetres and written in micrometres, so 6.2 becomes 6200. Blanks
    // around a count are dropped, and a typed comma is accepted although values are shown with a
    // point, so "2,5" gives 2500.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.name + " " + c.typed.toStdString());
        editor.terminals = kMixedSelectionValue;
        Bind();
        editor.calls.clear();
        Type(c.field, c.typed);
        PressEnter(c.field);
        EXPECT_EQ(editor.calls, std::vector<Call>{c.expected});
    }
    EXPECT_EQ(frame.cboTerminator->count(), 3) << "Enter adds no item to the list";
}

TEST_F(StripFrame, ValuesThatDoNotParseAreIgnored) {
    Bind();
    // A text is taken whole or not at all: "2x" is not read as 2, and an empty field does not
    // become 0, which would overwrite a mixed count. No message is shown either.
    for (auto [field, typed] : {std::pair{frame.edtTerminals, "abc"},
                                {frame.edtTerminals, ""}, // a mixed count left empty
                                {frame.edtTerminals, "  "},
                                {frame.edtCells, "2x"},
                                {frame.edtTerminalWidth, "wide"},
                                {frame.edtCellWidth, ""},
                                {frame.cboTerminator->lineEdit(), "?"}}) {
        Type(field, typed);
        PressEnter(field);
    }
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StripFrame, ChoosingATerminatorFromTheListSetsIt) {
    Bind();
    // Puts the list at its first item from code, which records no call: the expected calls are
    // those of the two Down keys alone, to 800 and then 1000.
    frame.cboTerminator->setCurrentIndex(0);
    QTest::keyClick(frame.cboTerminator, Qt::Key_Down);
    QTest::keyClick(frame.cboTerminator, Qt::Key_Down);
    EXPECT_EQ(editor.calls, (std::vector<Call>{{"Terminator", 800}, {"Terminator", 1000}}));
}

TEST_F(StripFrame, NothingIsWrittenWithoutABoundWindowOrEditor) {
    // No Bind has run at this point, so the frame has no window at all; further down it has a
    // window whose editor is null. Enter has to do nothing in both states.
    for (QLineEdit* field : {frame.edtTerminals, frame.edtCells}) {
        Type(field, "5");
        PressEnter(field);
    }
    FakeStripWindow withoutEditor;
    frame.SetEditor(&withoutEditor);
    Type(frame.edtTerminals, "5");
    PressEnter(frame.edtTerminals);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(frame.edtTerminals->text() == "5");
}

// The text and picture groups, on the label frame (the other frames share them).
class TextGroup : public DialogTest {
protected:
    TextGroup() { window.editor = &editor; }
    void Bind() { frame.SetEditor(&window); }

    FakeSelectionEditor editor;
    FakeStripWindow window;
    TfraLabelProperties frame{nullptr};
};

TEST_F(TextGroup, TheContentTypeEnablesTheMemoOrientationAndProportionalBox) {
    struct Case {
        uint8_t type;
        bool memo; // the orientation list follows it
        bool proportional;
    } cases[] = {
        {kSelectionEmpty, true, true},     {kSelectionText, true, false},
        {kSelectionMetafile, false, true}, {kSelectionBitmap, false, true},
        {kSelectionMixed, true, true},
    };
    // Text alone leaves the proportional box disabled, and a picture the memo and orientation; an
    // empty or mixed selection enables them all.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        editor.contentType = c.type;
        Bind();
        EXPECT_EQ(frame.edtText->isEnabled(), c.memo);
        EXPECT_EQ(frame.cboOrient->isEnabled(), c.memo);
        EXPECT_EQ(frame.chkProp->isEnabled(), c.proportional);
    }
}

TEST_F(TextGroup, EnterInTheMemoWritesItsLinesWithLineFeeds) {
    editor.text = u"first\nsecond";
    Bind();
    EXPECT_EQ(frame.edtText->toPlainText(), "first\nsecond");
    frame.edtText->setFocus();
    frame.edtText->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame.edtText, "!");
    PressEnter(frame.edtText);
    // The keypad's Enter is a key of its own in Qt and has to act like Return. The second call
    // repeats the first: the frame writes even if nothing changed in between.
    QTest::keyClick(frame.edtText, Qt::Key_Enter);
    const Call expected{"Text", 0, u"first\nsecond!"};
    EXPECT_EQ(editor.calls, (std::vector<Call>{expected, expected}));
    EXPECT_EQ(frame.edtText->toPlainText(), "first\nsecond!") << "Enter adds no line";

    editor.text.reset(); // the selected texts differ
    Bind();
    EXPECT_TRUE(frame.edtText->toPlainText().isEmpty());
}

TEST_F(TextGroup, ListsShowNoItemForMixedValuesAndWriteTheChosenOne) {
    editor.horizontal = 0;
    editor.vertical = 3;
    editor.orientation = 255;
    Bind();
    EXPECT_EQ(frame.cboHorz->currentIndex(), -1);
    EXPECT_EQ(frame.cboVert->currentIndex(), 2);
    EXPECT_EQ(frame.cboOrient->currentIndex(), -1);
    EXPECT_EQ(Items(frame.cboHorz), (QStringList{"Left", "Centre", "Right"}));
    EXPECT_EQ(Items(frame.cboOrient), (QStringList{"0°", "90°", "180°", "270°"}));
    // Down from no item selects the first. Items turn into values as they were read: item 0 of the
    // alignments is written as 1, item 0 of the orientations as 0, and Up from vertical item 2
    // gives item 1, written as 2.
    QTest::keyClick(frame.cboHorz, Qt::Key_Down);
    QTest::keyClick(frame.cboVert, Qt::Key_Up);
    QTest::keyClick(frame.cboOrient, Qt::Key_Down);
    QTest::keyClick(frame.cboOrient, Qt::Key_Down);
    EXPECT_EQ(
        editor.calls,
        (std::vector<Call>{
            {"HorizontalAlign", 1}, {"VerticalAlign", 2}, {"Orientation", 0}, {"Orientation", 1}}));
}

TEST_F(TextGroup, TheProportionalBoxIsGreyedOnlyForAMixedSelection) {
    editor.contentType = kSelectionBitmap;
    // 2 stands for a mixed selection, shown by the third state. A click moves Qt's box from partly
    // checked to checked, so 1 is written.
    editor.proportional = 2;
    Bind();
    EXPECT_TRUE(frame.chkProp->isTristate());
    EXPECT_EQ(frame.chkProp->checkState(), Qt::PartiallyChecked);
    frame.chkProp->click();
    editor.proportional = 1;
    Bind();
    // With two states left, the next click goes from checked to unchecked and cannot land on the
    // mixed state.
    EXPECT_FALSE(frame.chkProp->isTristate());
    EXPECT_EQ(frame.chkProp->checkState(), Qt::Checked);
    frame.chkProp->click();
    EXPECT_EQ(editor.calls, (std::vector<Call>{{"Proportional", 1}, {"Proportional", 0}}));
}

TEST_F(TextGroup, TheFontButtonFollowsTheFontCommandBitAlone) {
    editor.contentType = kSelectionBitmap;
    // Every command bit but the font's is set, so a button that looked at another bit would be
    // enabled. The bitmap content disables the memo but must not affect the button.
    window.commandState = ~kFontCommandBit;
    Bind();
    EXPECT_FALSE(frame.cmdFont->isEnabled());
    window.commandState = kFontCommandBit;
    Bind();
    ASSERT_TRUE(frame.cmdFont->isEnabled());
    frame.cmdFont->click();
    EXPECT_EQ(window.fontDialogs, 1);
}

class MarkingFrame : public DialogTest {
protected:
    MarkingFrame() {
        window.editor = &editor;
        frame.SetUnitContext(&context);
    }

    UnitContext context{kUnitMillimetre, 2};
    FakeSelectionEditor editor;
    FakeMarkingWindow window;
    TfraMarkingProperties frame{nullptr};
};

TEST_F(MarkingFrame, EnterInTheBorderSetsAllFourSidesAsOneActionAndAnEmptyFieldNothing) {
    editor.margin = kMixedSelectionValue;
    frame.SetEditor(&window);
    EXPECT_TRUE(frame.edtBorder->text().isEmpty());
    EXPECT_EQ(frame.lblBorderU->text(), "mm");
    // Enter in the empty field of a mixed selection must not be read as 0, which would wipe out
    // the differing margins.
    PressEnter(frame.edtBorder);
    EXPECT_TRUE(editor.calls.empty());
    Type(frame.edtBorder, "1.5");
    PressEnter(frame.edtBorder);
    // Sides are single bits, 1, 2, 4 and 8, each written on its own. Begin and End around them
    // show that the four writes ran inside one ApplyAsOneAction call.
    EXPECT_EQ(editor.calls, (std::vector<Call>{{"Begin"},
                                               {"Margin1", 1500},
                                               {"Margin2", 1500},
                                               {"Margin4", 1500},
                                               {"Margin8", 1500},
                                               {"End"}}));
}

} // namespace
