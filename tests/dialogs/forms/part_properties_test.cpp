/*
 * Drives the property forms the way a user would: text goes into the edits, OK or Cancel is
 * clicked, and the result, the focus and the messages are checked. Lengths are stored in
 * micrometres and typed in the unit of a UnitContext, so "0.1" in millimetres becomes 100. Some
 * forms hand their values back through GetData, others write into the record given to SetData, and
 * then a refused OK can leave part of the new values in it. A form gets its unit first, either by
 * SetUnitContext or inside the record, then its data, and is shown before OK is pressed.
 */
#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "dialogs/forms/dlg_element_properties.h"
#include "dialogs/forms/dlg_free_format.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "dialogs/forms/dlg_part_sizes.h"

#include "dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

namespace {

// With three decimals one displayed step equals one stored micrometre, so 1500 shows as "1.500"
// and reads back without loss. Four decimals of an inch are coarser, 2.54 micrometres a step.
const UnitContext kMm3{kUnitMillimetre, 3};
const UnitContext kIn4{kUnitInch, 4};

// Adds to the base fixture the two things these tests repeat: building the expected refusal text
// and pressing OK with a clear answer.
class PartDialogs : public DialogTest {
protected:
    // The message a refused field shows, as the user reads it.
    static std::u16string Refusal(const char* key, const char16_t* caption,
                                  const char16_t* limit = nullptr) {
        // A text for unreadable input names only the caption. A text for a broken limit also takes
        // the limit and its unit, which is fixed to mm here, so a limit can only be expected from
        // a form that shows millimetres.
        if (!limit)
            return GetUiTextFormat(key, caption);
        return GetUiTextFormat(key, caption, limit, u"mm");
    }

    // Clicks OK on a shown form and answers whether it closed with 1.
    static bool PressOk(TDModalForm& form) {
        // The result is reset first because a form is pressed several times in one test; without
        // this an earlier kModalOk would pass for the new answer. A disabled button ignores
        // click(), so false can mean refused or not enabled, and tests that care check isEnabled()
        // themselves.
        form.setResult(kModalNone);
        form.cmdOK->click();
        return form.result() == kModalOk;
    }
};

} // namespace

// Tries values one step outside and exactly on the limits of 0.1 and 1000 mm. A refusal must keep
// the form open, show one message and put the focus in the edit that caused it.
TEST_F(PartDialogs, LengthFieldsAreCheckedInOrderAndTheFocusLandsInTheRefusedEdit) {
    struct Case {
        const char* width;
        const char* height;
        std::u16string message; // empty: accepted
        bool focusOnHeight;
    };
    // "0.099" is 99 micrometres, one below the lower limit of 100, and "1000.001" is one above the
    // upper limit of 1000000. The last row sits on both limits at once and is accepted; it also
    // shows that blanks around a number and a decimal comma are read.
    const Case cases[] = {
        {"0.099", "10", Refusal("IDS_DlgNumFeldWertZuKlein", u"Width", u"0.100"), false},
        {"1000.001", "10", Refusal("IDS_DlgNumFeldWertZuGross", u"Width", u"1000.000"), false},
        {"12x", "10", Refusal("IDS_DlgNumFeldWertUngueltig", u"Width"), false},
        {"10", "0", Refusal("IDS_DlgNumFeldWertZuKlein", u"Height", u"0.100"), true},
        {"1000", " 0,1 ", u"", false},
    };
    for (const Case& c : cases) {
        TdlgStencilProp dialog(nullptr);
        dialog.SetUnitContext(&kMm3);
        const TDSize start{5000, 6000};
        dialog.SetData(&start);
        dialog.show();
        dialog.edtWidth->setText(c.width);
        dialog.edtHeight->setText(c.height);
        // Cleared after the form is set up, so that the count checked below covers the click
        // alone.
        messages.shown.clear();
        const bool closed = PressOk(dialog);
        TDSize out{};
        dialog.GetData(&out);
        if (c.message.empty()) {
            EXPECT_TRUE(closed) << c.width;
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(out.Width, 1000000);
            EXPECT_EQ(out.Height, 100);
            EXPECT_EQ(dialog.edtHeight->text(), "0.100"); // written back normalised
            continue;
        }
        EXPECT_FALSE(closed) << c.width << " " << c.height;
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.shown.size(), 1u) << c.width;
        EXPECT_EQ(Utf8(messages.shown[0].text), Utf8(c.message));
        // The mask keeps just the icon bits of the message box type, so the check does not depend
        // on which buttons the box has.
        EXPECT_EQ(messages.shown[0].type & 0xF0, UINT(MB_ICONINFORMATION));
        EXPECT_EQ(dialog.focusWidget(), c.focusOnHeight ? dialog.edtHeight : dialog.edtWidth)
            << c.width << " " << c.height;
    }
}

// The new X of 7 mm is valid, but the width of 0.05 mm is below the limit, so OK is refused. After
// Cancel the caller still has X 1000 and not 7000: this form hands out new values through GetData
// and does not write into the record.
TEST_F(PartDialogs, CancelAfterARefusedOkLeavesTheCallersRecord) {
    TDRect record{1000, 2000, 3000, 4000};
    TdlgSpaceProp dialog(nullptr);
    dialog.SetUnitContext(&kMm3);
    dialog.SetData(&record);
    dialog.show();
    dialog.edtX->setText("7");
    dialog.edtWidth->setText("0.05");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(dialog.focusWidget(), dialog.edtWidth);
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), kModalCancel);
    EXPECT_EQ(record.X, 1000);
    EXPECT_EQ(record.Width, 3000);
}

// Without SetData the edits start empty instead of showing zeros. OK can be clicked all the same,
// and the first empty edit, X, is the one refused.
TEST_F(PartDialogs, SpaceDialogStartsEmptyAcceptsZeroAndRefusesEmpties) {
    TdlgSpaceProp dialog(nullptr);
    dialog.SetUnitContext(&kMm3);
    dialog.show();
    for (QLineEdit* edit : {dialog.edtX, dialog.edtY, dialog.edtWidth, dialog.edtHeight})
        EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(dialog.cmdOK->isEnabled()); // always
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(dialog.focusWidget(), dialog.edtX);
    ASSERT_EQ(messages.shown.size(), 1u); // an empty edit is refused
    EXPECT_EQ(Utf8(messages.shown[0].text), Utf8(Refusal("IDS_DlgNumFeldWertUngueltig", u"X")));
    // Positions and sizes have different lower limits: X may be 0, while the width is tested at
    // 0.1 mm, its smallest accepted value, which is stored as 100.
    dialog.edtX->setText("0");
    dialog.edtY->setText("1000");
    dialog.edtWidth->setText("0.1");
    dialog.edtHeight->setText("1");
    EXPECT_TRUE(PressOk(dialog));
    TDRect rect{};
    dialog.GetData(&rect);
    EXPECT_EQ(rect.X, 0);
    EXPECT_EQ(rect.Y, 1000000);
    EXPECT_EQ(rect.Width, 100);
    EXPECT_EQ(rect.Height, 1000);
}

// These two forms, unlike TdlgSpaceProp, keep OK disabled until their edits are filled, and follow
// each change of the text without a click.
TEST_F(PartDialogs, OkWaitsForFilledEditsWhereTheDialogSaysSo) {
    TdlgFrameProp frame(nullptr);
    frame.SetUnitContext(&kMm3);
    EXPECT_FALSE(frame.cmdOK->isEnabled());
    const TDSize size{420000, 282000};
    frame.SetData(&size);
    EXPECT_TRUE(frame.cmdOK->isEnabled());
    // Blanks alone count as empty, so the test for a filled edit has to trim the text first.
    frame.edtHeight->setText("  ");
    EXPECT_FALSE(frame.cmdOK->isEnabled());
    EXPECT_EQ(frame.HelpContext(), 7002);
    EXPECT_EQ(frame.windowTitle(), ToQString(GetUiText("IDS_FRMP_Title")));

    TdlgMeasurePoint point(nullptr);
    point.SetUnitContext(&kMm3);
    // A coordinate of 0 is a real value: it shows as "0.000" and counts as filled, so it must not
    // be confused with an empty edit.
    const TDPoint at{0, 250};
    point.SetData(&at);
    EXPECT_EQ(point.edtX->text(), "0.000");
    EXPECT_TRUE(point.cmdOK->isEnabled());
    point.edtY->clear();
    EXPECT_FALSE(point.cmdOK->isEnabled());
}

// For a selection whose elements differ, each differing value arrives as a marker. The form has to
// show it as undecided and give back the same marker, or pressing OK would overwrite the differing
// values with a single one.
TEST_F(PartDialogs, ElementDialogKeepsMixedValuesOfASelection) {
    TdlgElemProp dialog(nullptr);
    dialog.SetUnitContext(&kMm3);
    // Only the width is common to the selection. The other lengths carry kNoLengthValue, and the
    // kind and the orientation have mixed markers of their own.
    const ElementPropData mixed{
        kNoLengthValue, kNoLengthValue, 5000, kNoLengthValue, kElementMixed, 0, kOrientationMixed};
    dialog.SetData(&mixed);
    dialog.show();
    EXPECT_FALSE(dialog.edtX->isEnabled());
    EXPECT_FALSE(dialog.edtY->isEnabled());
    EXPECT_TRUE(dialog.edtX->text().isEmpty());
    EXPECT_EQ(dialog.chkBorder->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(dialog.chkBorder->isEnabled());
    // Index -1 is a combo box without a choice, the visible form of kOrientationMixed.
    EXPECT_EQ(dialog.cboOrientation->currentIndex(), -1);
    ASSERT_TRUE(PressOk(dialog));
    ElementPropData out{};
    dialog.GetData(&out);
    EXPECT_EQ(out.X, kNoLengthValue);
    EXPECT_EQ(out.Y, kNoLengthValue);
    EXPECT_EQ(out.Width, 5000);
    EXPECT_EQ(out.Height, kNoLengthValue); // an empty edit where empties are allowed
    EXPECT_EQ(out.ElementType, kElementMixed);
    EXPECT_EQ(out.Orientation, kOrientationMixed);

    // A new element: the kind is fixed by the command, the orientation chosen.
    TdlgElemProp fresh(nullptr);
    fresh.SetUnitContext(&kMm3);
    // With a definite kind the check box goes back to two states and is locked, so a click cannot
    // bring in the mixed state.
    const ElementPropData border{1000, 2000, 3000, 4000, kElementBorder, 1, 0};
    fresh.SetData(&border);
    fresh.show();
    EXPECT_FALSE(fresh.chkBorder->isEnabled());
    EXPECT_FALSE(fresh.chkBorder->isTristate());
    EXPECT_TRUE(fresh.chkBorder->isChecked());
    EXPECT_EQ(fresh.cboOrientation->count(), 4);
    fresh.cboOrientation->setCurrentIndex(3);
    fresh.edtWidth->setText("99.999"); // 99999 micrometres: too small? no, a valid size
    ASSERT_TRUE(PressOk(fresh));
    // The same out is filled again, so the values of the mixed selection must be replaced. X was
    // not touched in the form and comes back as 1000.
    fresh.GetData(&out);
    EXPECT_EQ(out.ElementType, kElementBorder);
    EXPECT_EQ(out.Orientation, 3);
    EXPECT_EQ(out.Width, 99999);
    EXPECT_EQ(out.X, 1000);
}

// This form gets its unit from the record and needs no SetUnitContext. It writes through the
// pointer given to SetData, so the record has to outlive the form, and the results are read from
// it without GetData.
TEST_F(PartDialogs, DrawingSizeIsStoredStraightIntoTheRecord) {
    DrawingSizeData record{5000, 6000, &kMm3};
    TdlgDrawingProps dialog(nullptr);
    dialog.SetData(&record);
    dialog.show();
    EXPECT_EQ(dialog.edtWidth->text(), "5.000");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblUnitWidth")->text(), "mm");
    dialog.edtWidth->setText("0.099");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(Utf8(messages.shown.back().text),
              Utf8(Refusal("IDS_DlgNumFeldWertZuKlein", u"Width", u"0.100")));
    dialog.edtWidth->setText("0.1");
    // An empty edit is stopped earlier than a value out of range: it disables OK, while "0.099"
    // above left OK enabled and was refused on the click.
    dialog.edtHeight->clear();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.edtHeight->setText("7");
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(record.Width, 100);
    EXPECT_EQ(record.Height, 7000);
}

// Positions may be negative down to -100 mm, and the corner radius is kept even when it cannot be
// edited. The second half shows that the check box acts on the record at once.
TEST_F(PartDialogs, ObjectPlacementLimitsAndRoundCorners) {
    ObjectPlacementData record{10000, 20000, 0, 0, &kMm3, 0, 1500, 0};
    TdlgMoveScaleObject dialog(nullptr);
    dialog.SetData(&record);
    dialog.show();
    EXPECT_FALSE(dialog.grpRoundCorners->isEnabled());
    EXPECT_FALSE(dialog.edtCornerRadius->isEnabled());
    EXPECT_EQ(dialog.edtCornerRadius->text(), "1.500");
    // This is -100001 micrometres, one below the limit; "-100" further down lies on it and is
    // accepted.
    dialog.edtX->setText("-100.001");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(Utf8(messages.shown.back().text),
              Utf8(Refusal("IDS_DlgNumFeldWertZuKlein", u"X", u"-100.000")));
    EXPECT_EQ(dialog.focusWidget(), dialog.edtX);
    EXPECT_EQ(record.Width, 10000); // the fields before it were stored, unchanged
    dialog.edtX->setText("-100");
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(record.X, -100000);
    EXPECT_EQ(record.CornerRadius, 1500); // checked and kept while disabled

    ObjectPlacementData round{1000, 1000, 0, 0, &kMm3, 1, 200, 1};
    TdlgMoveScaleObject corners(nullptr);
    corners.SetData(&round);
    corners.show();
    EXPECT_TRUE(corners.chkRoundCorners->isChecked());
    EXPECT_TRUE(corners.edtCornerRadius->isEnabled());
    // The click alone changes RoundCorners in the record, before any OK, and switches the radius
    // edit and its label with it. A second click turns the edit on again.
    corners.chkRoundCorners->click();
    EXPECT_EQ(round.RoundCorners, 0);
    EXPECT_FALSE(corners.edtCornerRadius->isEnabled());
    EXPECT_FALSE(corners.lblCornerRadius->isEnabled());
    corners.chkRoundCorners->click();
    EXPECT_TRUE(corners.edtCornerRadius->isEnabled());
    corners.edtY->clear();
    EXPECT_FALSE(corners.cmdOK->isEnabled());
}

// The fields show 0.01 mm of values that lie between: a field whose value reads as the text
// shown keeps the exact value, also after a refused OK and when retyped in another form; a field
// typed anew takes what was typed.
TEST_F(PartDialogs, FieldsLeftAsShownKeepTheirExactValues) {
    const UnitContext mm2{kUnitMillimetre, 2};
    // Two decimals show steps of 10 micrometres, so none of these values but a multiple of 10 can
    // be shown exactly. X 31681 shows as "31.68", which read plainly would come back as 31680 and
    // lose a micrometre.
    ObjectPlacementData record{14004, 11106, 31681, 12346, &mm2, 0, 0, 0};
    TdlgMoveScaleObject dialog(nullptr);
    dialog.SetData(&record);
    dialog.show();
    EXPECT_EQ(dialog.edtX->text(), "31.68");
    // Below the limit of -100 mm, so this OK fails. It must not make the form forget the exact
    // values behind the other fields.
    dialog.edtY->setText("-200");
    EXPECT_FALSE(PressOk(dialog));
    // 12346 is shown rounded as 12.35. Typing the same number with a comma still matches what was
    // shown, so 12346 is kept and not 12350. The width "14.1" differs from the 14.00 shown and is
    // taken as typed, 14100.
    dialog.edtY->setText("12,35");
    dialog.edtWidth->setText("14.1");
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(record.X, 31681);
    EXPECT_EQ(record.Y, 12346);
    EXPECT_EQ(record.Width, 14100);
    EXPECT_EQ(record.Height, 11106);
}

// Lengths and counts follow different rules: a bad length brings a message, a bad count only moves
// the focus. The form stores into the record as it goes, so accepted fields stay stored when a
// later one is refused.
TEST_F(PartDialogs, InsertElementsLengthsCountsAndUnits) {
    ElementGridData record{0, 0, 5000, 5000, 1000, 1000, 3, 2};
    TdlgInsertElements dialog(nullptr);
    dialog.SetUnitContext(&kMm3);
    dialog.SetData(&record);
    dialog.show();
    EXPECT_EQ(dialog.edtXCount->text(), "3");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.edtWidth->setText("0.09");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(Utf8(messages.shown.back().text),
              Utf8(Refusal("IDS_DlgNumFeldWertZuKlein", u"Width", u"0.100")));
    dialog.edtWidth->setText("2");
    // A gap may be 0, unlike a width. It is already in the record when the bad count further on
    // stops the OK.
    dialog.edtGapX->setText("0");
    dialog.edtYCount->setText("x");
    messages.shown.clear();
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_TRUE(messages.shown.empty()); // a count is refused without a message
    EXPECT_EQ(dialog.focusWidget(), dialog.edtYCount);
    EXPECT_EQ(record.GapX, 0);
    // Blanks and a plus sign are accepted in a count, and the edit is rewritten in plain form as
    // "4".
    dialog.edtYCount->setText(" +4 ");
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(record.CountY, 4);
    EXPECT_EQ(dialog.edtYCount->text(), "4");
    EXPECT_EQ(record.Width, 2000);

    // Empties the edits one at a time and puts each text back, so every round tests a single empty
    // edit against otherwise complete input.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        const QString kept = edit->text();
        edit->clear();
        EXPECT_FALSE(dialog.cmdOK->isEnabled()) << edit->objectName().toStdString();
        edit->setText(kept);
    }
    EXPECT_TRUE(dialog.cmdOK->isEnabled());

    // Changing the unit on a filled form converts the texts already there: 2000 micrometres
    // divided by 25400 is 0.0787 inches at four decimals.
    dialog.SetUnitContext(&kIn4);
    EXPECT_EQ(dialog.edtWidth->text(), "0.0787");
    // Counting the labels keeps the loop from passing when none is found. Six matches the six
    // lengths of the grid; the two counts have no unit.
    int unitLabels = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->objectName().startsWith("lblUnit")) {
            EXPECT_EQ(label->text(), "in");
            ++unitLabels;
        }
    EXPECT_EQ(unitLabels, 6);
}

// The row chosen in cboFormat decides whether the size can be typed and whether the orientation
// can be chosen. The form opens on row 5 and shows that row's size, 210 by 297 mm, in place of the
// 1 by 1 in the record.
TEST_F(PartDialogs, FreeFormatRowsDecideEditsAndOrientation) {
    const UnitContext mm2{kUnitMillimetre, 2};
    FreeFormatData record{5, "", 1, 1, 0};
    TdlgFreeFormat dialog(nullptr);
    dialog.SetUnitContext(&mm2);
    dialog.SetData(&record);
    dialog.show();
    ASSERT_EQ(dialog.cboFormat->count(), kFreeFormatRows);
    EXPECT_EQ(dialog.cboFormat->currentText(), "A4");
    EXPECT_EQ(dialog.edtWidth->text(), "210.00");
    EXPECT_EQ(dialog.edtHeight->text(), "297.00");
    EXPECT_FALSE(dialog.edtWidth->isEnabled());
    EXPECT_TRUE(dialog.rdoLandscape->isEnabled());
    EXPECT_TRUE(dialog.rdoPortrait->isChecked());
    EXPECT_EQ(dialog.lblUnitWidth->text(), "mm");
    EXPECT_EQ(dialog.HelpContext(), 3002);

    dialog.cboFormat->setCurrentIndex(0); // a machine table: its orientation is fixed
    EXPECT_FALSE(dialog.rdoPortrait->isEnabled());
    EXPECT_FALSE(dialog.rdoLandscape->isEnabled());
    EXPECT_EQ(dialog.edtWidth->text(), "295.00");

    // Only this row opens the edits of the three tried here. From now on OK depends on the typed
    // width.
    dialog.cboFormat->setCurrentIndex(kUserDefinedFormat);
    EXPECT_TRUE(dialog.edtWidth->isEnabled());
    EXPECT_EQ(dialog.cboFormat->currentText(), ToQString(GetUiText("IDS_NEWBDOC_UserDef")));
    struct Case {
        const char* text;
        bool ok;
    };
    // The range is checked while typing, not on the click: 0.01 and 1000 are the ends that still
    // pass. The valid 123.45 comes last on purpose, since the OK below needs an enabled button and
    // stores this width.
    const Case cases[] = {{"0", false},   {"0.01", true}, {"1000", true},  {"1000.01", false},
                          {"abc", false}, {"", false},    {"123.45", true}};
    for (const Case& c : cases) {
        dialog.edtWidth->setText(c.text);
        EXPECT_EQ(dialog.cmdOK->isEnabled(), c.ok) << c.text;
    }
    // Landscape is stored as a flag and does not swap the sides: the width stays 123450 and the
    // height 297000.
    dialog.rdoLandscape->setChecked(true);
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), kModalOk);
    EXPECT_STREQ(record.Name, "User-defined");
    EXPECT_EQ(record.Width, 123450);
    EXPECT_EQ(record.Height, 297000);
    EXPECT_EQ(record.Landscape, 1);
    EXPECT_EQ(record.FormatIndex, 5); // not written back
}
