/*
 * Fills Qt input widgets through the field helpers, reads them back and compares texts, stored
 * values and error messages. Lengths are stored as integers in thousandths of a millimetre, and a
 * UnitContext gives the unit and decimals of their text. The plain helpers are tested on
 * DialogFields. The validators are tested on FieldChecks, where a DlgNumField ties edit, label,
 * output value and limits together and a message box hook collects what would be shown.
 */
#include "foundation/ui/dialog_fields.h"
#include "foundation/ui/message_box.h"

#include "qt_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

// With kMm2 the stored 12345 is 12.345 mm and shows as 12.35; with kIn4 the stored 38100 is 38100
// / 25400 = 1.5 inches and shows as 1.5000.
const UnitContext kMm2{kUnitMillimetre, 2};
const UnitContext kIn4{kUnitInch, 4};

// The QApplication is made in the constructor and not in SetUp, because gtest calls SetUp after
// the whole fixture is constructed, and a QWidget cannot be created without a QApplication.
class DialogFields : public ::testing::Test {
protected:
    DialogFields() { EnsureQApplication(); } // before any widget member of a derived fixture
};

std::u16string Text(QWidget* control) {
    return GetFieldText(control);
}

} // namespace

TEST_F(DialogFields, TextHelpersActOnEditAndComboBoxesOnly) {
    QLineEdit edit;
    QComboBox editable;
    editable.setEditable(true);
    QComboBox list;
    list.addItems({"alpha", "beta"});
    QLabel other;
    other.setText("label");

    SetFieldText(&edit, u"12,5");
    SetFieldText(&editable, u"typed");
    // On a list that cannot be edited, setting text selects the matching entry, here index 1. The
    // editable box takes text that is not among its items.
    SetFieldText(&list, u"beta");
    SetFieldText(&other, u"ignored");
    SetFieldText(nullptr, u"ignored");
    EXPECT_EQ(Text(&edit), u"12,5");
    EXPECT_EQ(Text(&editable), u"typed");
    EXPECT_EQ(Text(&list), u"beta");
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_EQ(Text(&other), u"");
    EXPECT_EQ(other.text(), "label");
    EXPECT_EQ(Text(nullptr), u"");

    SetFieldMaxLength(&edit, 5);
    SetFieldMaxLength(&editable, 6);
    EXPECT_EQ(edit.maxLength(), 5);
    EXPECT_EQ(editable.lineEdit()->maxLength(), 6);
}

TEST_F(DialogFields, LengthAndIntegerFieldsShowValuesOrNothing) {
    QLineEdit edit;
    SetLengthFieldText(&edit, 12345, &kMm2);
    EXPECT_EQ(Text(&edit), u"12.35");
    EXPECT_EQ(edit.maxLength(), 32);
    SetLengthFieldText(&edit, 38100, &kIn4);
    EXPECT_EQ(Text(&edit), u"1.5000");
    // kNoLengthValue means that there is no value, so it empties the field instead of being
    // formatted as a number.
    SetLengthFieldText(&edit, kNoLengthValue, &kMm2);
    EXPECT_EQ(Text(&edit), u"");

    QComboBox combo;
    combo.setEditable(true);
    SetIntFieldText(&combo, -42);
    EXPECT_EQ(Text(&combo), u"-42");
    EXPECT_EQ(combo.lineEdit()->maxLength(), 16);
    SetIntFieldText(&combo, kNoLengthValue);
    EXPECT_EQ(Text(&combo), u"");
}

TEST_F(DialogFields, ReadIntFieldParsesStrictlyAndNormalises) {
    QLineEdit edit;
    int32_t value = 7;
    SetFieldText(&edit, u"  +0042 ");
    EXPECT_TRUE(ReadIntField(&edit, &value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(Text(&edit), u"42");
    // Inner blanks, trailing letters and fractions are rejected, as is 2147483648, one more than
    // an int32_t holds. Putting 7 back before each read shows that a failed read leaves the output
    // alone.
    for (const char16_t* bad : {u"4 2", u"42x", u"2147483648", u"1.5"}) {
        SetFieldText(&edit, bad);
        value = 7;
        EXPECT_FALSE(ReadIntField(&edit, &value));
        EXPECT_EQ(value, 7);
        EXPECT_EQ(Text(&edit), bad); // the text as typed stays
    }
    SetFieldText(&edit, u"-2147483647");
    EXPECT_TRUE(ReadIntField(&edit, nullptr));
    EXPECT_FALSE(ReadIntField(nullptr, &value));
}

TEST_F(DialogFields, AFieldThatCannotBeReadTakesTheFocus) {
    QWidget dialog;
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    first->setFocus();
    // Focus needs an active window, and activation arrives as an event. Starting with the focus on
    // the other field shows that the failed read moves it.
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    SetFieldText(second, u"x");
    EXPECT_FALSE(ReadIntField(second, nullptr));
    QApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(DialogFields, UnitLabelCheckBoxesAndMemos) {
    QLabel label;
    SetLengthUnitLabel(&label, &kIn4);
    EXPECT_EQ(label.text(), "in");
    SetLengthUnitLabel(&label, &kMm2);
    EXPECT_EQ(label.text(), "mm");

    QCheckBox box;
    int state = -1;
    // These states are not Qt::CheckState numbers: here 2 makes the box tristate and 1 belongs to
    // an ordinary two-state box, whereas in Qt 1 is partially checked and 2 is checked.
    SetCheckBoxState(&box, 2);
    EXPECT_TRUE(box.isTristate());
    EXPECT_TRUE(GetCheckBoxState(&box, &state));
    EXPECT_EQ(state, 2);
    SetCheckBoxState(&box, 1);
    EXPECT_FALSE(box.isTristate());
    GetCheckBoxState(&box, &state);
    EXPECT_EQ(state, 1);
    SetCheckBoxState(&box, 5); // changes nothing
    GetCheckBoxState(&box, &state);
    EXPECT_EQ(state, 1);
    SetCheckBoxState(&box, 0);
    GetCheckBoxState(&box, &state);
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(GetCheckBoxState(&box, nullptr));
    EXPECT_FALSE(GetCheckBoxState(nullptr, &state));

    QPlainTextEdit memo;
    memo.setPlainText("old");
    // Both kinds of line end become block breaks, and reading back joins the blocks with a plain
    // \n, so \r\n does not survive a round trip.
    SetMemoText(&memo, u"first\nsecond\r\nthird");
    EXPECT_EQ(memo.document()->blockCount(), 3);
    std::u16string text;
    GetMemoText(&memo, text);
    EXPECT_EQ(text, u"first\nsecond\nthird");
}

namespace {

// A dialog with one field and its label, the English table and a hook that records messages.
class FieldChecks : public DialogFields {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
        // The hook answers in place of a modal box, which would wait for a user. It captures this,
        // so TearDown has to remove it before the fixture is destroyed.
        SetMessageBoxHook([this](const MessageBoxRequest& request) {
            messages.push_back(request);
            return IDOK;
        });
        label.setText("Width:");
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        FreeLanguageTable();
    }
    // The description points at the fixture's own widgets and value. Limits are in stored units,
    // so for a length 1000 to 50000 means 1 mm to 50 mm.
    DlgNumField Field(int32_t minimum, int32_t maximum, bool emptyAllowed = false) {
        return DlgNumField{&edit, &label, &value, minimum, maximum, emptyAllowed};
    }
    std::u16string LastMessage() const {
        return messages.empty() ? u"<none>" : messages.back().text;
    }

    // Declared first and so destroyed last: edit and label leave their parent before it goes. In
    // the opposite order the dialog would delete children that are members, not heap objects.
    QWidget dialog;
    QLineEdit edit{&dialog};
    QLabel label{&dialog};
    int32_t value = 7;
    std::vector<MessageBoxRequest> messages;
};

} // namespace

TEST_F(FieldChecks, LengthWithinTheLimitsIsStoredAndShownNormalised) {
    DlgNumField field = Field(1000, 50000);
    // The comma counts as a decimal sign, and the number is rounded to the decimals shown before
    // it is stored: 12.3456 becomes 12.35 and then 12350, so field and value agree.
    SetFieldText(&edit, u" 12,3456 ");
    EXPECT_TRUE(ValidateLengthField(&dialog, &field, &kMm2));
    EXPECT_EQ(value, 12350);
    EXPECT_EQ(Text(&edit), u"12.35");
    SetFieldText(&edit, u"50");
    EXPECT_TRUE(ValidateLengthField(&dialog, &field, &kMm2)); // limits included
    EXPECT_EQ(value, 50000);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FieldChecks, LengthOutsideTheLimitsNamesFieldLimitAndUnit) {
    DlgNumField field = Field(1000, 50000);
    SetFieldText(&edit, u"0,5");
    EXPECT_FALSE(ValidateLengthField(&dialog, &field, &kMm2));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(Text(&edit), u"0.50"); // the normalised value beside the range message
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"The value of \"Width\" is too small.\nSmallest value: 1.00 mm");
    EXPECT_EQ(messages[0].owner, &dialog);
    EXPECT_EQ(messages[0].type, MB_ICONINFORMATION);

    // The limits stay in stored units whatever the display unit: 2 inches are 50800, above 50000,
    // and the limit is shown as 50000 / 25400 = 1.9685.
    SetFieldText(&edit, u"2");
    EXPECT_FALSE(ValidateLengthField(&dialog, &field, &kIn4));
    EXPECT_EQ(LastMessage(), u"The value of \"Width\" is too large.\nLargest value: 1.9685 in");
    EXPECT_EQ(Text(&edit), u"2.0000");
}

TEST_F(FieldChecks, TextThatCannotBeReadStaysAsTyped) {
    DlgNumField field = Field(0, 50000);
    // The last number is beyond what an int32_t value can hold and is reported as unreadable, not
    // as too large.
    for (const char16_t* bad : {u"12 mm", u"1.2.3", u"abc", u"99999999999"}) {
        SetFieldText(&edit, bad);
        EXPECT_FALSE(ValidateLengthField(&dialog, &field, &kMm2));
        EXPECT_EQ(Text(&edit), bad);
        EXPECT_EQ(LastMessage(), u"Please enter a valid value for \"Width\".");
    }
    EXPECT_EQ(value, 7);
}

TEST_F(FieldChecks, EmptyFieldsAreNoValueWhenAllowed) {
    DlgNumField allowed = Field(0, 100, true);
    // Blanks and tabs count as empty. Where that is allowed, the result is kNoLengthValue without
    // a message; the same emptiness fails in both validators when a value is required.
    SetFieldText(&edit, u" \t ");
    EXPECT_TRUE(ValidateLengthField(&dialog, &allowed, &kMm2));
    EXPECT_EQ(value, kNoLengthValue);
    SetLengthFieldText(&edit, value, &kMm2);
    EXPECT_EQ(Text(&edit), u"");
    EXPECT_TRUE(messages.empty());

    DlgNumField required = Field(0, 100);
    value = 7;
    EXPECT_FALSE(ValidateLengthField(&dialog, &required, &kMm2));
    EXPECT_FALSE(ValidateIntField(&dialog, &required));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(LastMessage(), u"Please enter a valid value for \"Width\".");
    EXPECT_FALSE(ValidateLengthField(&dialog, nullptr, &kMm2));
    EXPECT_FALSE(ValidateIntField(&dialog, nullptr));
}

TEST_F(FieldChecks, IntegerFieldsUseDecimalLimitsWithoutUnit) {
    DlgNumField field = Field(-5, 20);
    SetFieldText(&edit, u" +020");
    EXPECT_TRUE(ValidateIntField(&dialog, &field));
    EXPECT_EQ(value, 20);
    EXPECT_EQ(Text(&edit), u"20");
    SetFieldText(&edit, u"-6");
    EXPECT_FALSE(ValidateIntField(&dialog, &field));
    // The integer message uses the same wording with an empty unit, which leaves the blank after
    // -5.
    EXPECT_EQ(LastMessage(), u"The value of \"Width\" is too small.\nSmallest value: -5 ");
    SetFieldText(&edit, u"2.5");
    EXPECT_FALSE(ValidateIntField(&dialog, &field));
    EXPECT_EQ(LastMessage(), u"Please enter a valid value for \"Width\".");
    EXPECT_EQ(value, 20);
}

TEST_F(FieldChecks, GermanTextsFromTheGermanTable) {
    // Replaces the English table from SetUp. The message takes the field's name from the label
    // without its colon, so a translated label gives a translated name.
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN)));
    label.setText("Breite:");
    DlgNumField field = Field(0, 1000);
    SetFieldText(&edit, u"1,5");
    EXPECT_FALSE(ValidateLengthField(&dialog, &field, &kMm2));
    EXPECT_EQ(LastMessage(), u"Der Wert für \"Breite\" ist zu groß.\nGrößter Wert: 1.00 mm");
}
