/*
 * Edits a private copy of an element record, which SetData copies in and GetData copies out, so
 * the caller's record is untouched until GetData. The length edits are bound to the fields of that
 * copy once, in the constructor. Kind and orientation travel through ShowValues, which sets the
 * controls from the copy, and ReadControls, which turns their state back into it.
 */
#include "dialogs/forms/dlg_element_properties.h"

#include "foundation/ui/dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <tuple>

TdlgElemProp::TdlgElemProp(QWidget* owner)
    : TDLengthForm(owner, "dlgElemProp", 6006, "IDS_ELEM_Title") {
    // These addresses stay valid for the form's life, because SetData assigns into data_ and never
    // replaces the object.
    std::tie(edtX, edtY) = AddPositionGroup(&data_.X, &data_.Y, true);
    std::tie(edtWidth, edtHeight) = AddSizeGroup(&data_.Width, &data_.Height, true);

    grpOther = AddGroup("grpOther", "IDS_ELEM_grpSonstiges");
    auto* grid = static_cast<QGridLayout*>(grpOther->layout());
    chkBorder = new QCheckBox;
    chkBorder->setObjectName("chkBorder");
    cboOrientation = new QComboBox;
    cboOrientation->setObjectName("cboOrientation");
    lblOrientation = new QLabel;
    lblOrientation->setObjectName("lblOrientation");
    lblOrientation->setBuddy(cboOrientation);
    grid->addWidget(chkBorder, 0, 0, 1, 2);
    grid->addWidget(lblOrientation, 1, 0);
    grid->addWidget(cboOrientation, 1, 1);
    TDCaptionBinder& c = Captions();
    c.Text(chkBorder, "IDS_ELEM_chkRandflaeche");
    c.Text(lblOrientation, "IDS_ELEM_lblOrientierung");
    const char* orientations[] = {"IDS_ELEM_Orientation0", "IDS_ELEM_Orientation90",
                                  "IDS_ELEM_Orientation180", "IDS_ELEM_Orientation270"};
    for (int i = 0; i < 4; ++i)
        c.Item(cboOrientation, i, orientations[i]);
    // A combo box selects its first item by itself when it is filled; -1 takes that back, so no
    // orientation shows before SetData.
    cboOrientation->setCurrentIndex(-1);
}

void TdlgElemProp::SetData(const ElementPropData* data) {
    if (!data)
        return;
    data_ = *data;
    // Only a mixed selection gets the third state, so the user can click back to leaving the kinds
    // alone; with a single kind the box has just two states.
    chkBorder->setTristate(data_.ElementType == kElementMixed);
    chkBorder->setEnabled(!data_.TypeFixed);
    // A position that differs across the selection is not offered for change.
    edtX->setEnabled(data_.X != kNoLengthValue);
    edtY->setEnabled(data_.Y != kNoLengthValue);
    ShowValues();
}

void TdlgElemProp::GetData(ElementPropData* data) const {
    if (data)
        *data = data_;
}

void TdlgElemProp::ShowValues() {
    TDLengthForm::ShowValues();
    // Box states and kind numbers differ: mixed is kind 0 but state 2, normal is kind 2 but state
    // 0, and border is 1 in both. ReadControls holds the reverse mapping and must change together
    // with this one.
    SetCheckBoxState(chkBorder, data_.ElementType == kElementMixed    ? 2
                                : data_.ElementType == kElementBorder ? 1
                                                                      : 0);
    chkBorder->setTristate(data_.ElementType == kElementMixed);
    cboOrientation->setCurrentIndex(data_.Orientation <= 3 ? data_.Orientation : -1);
}

bool TdlgElemProp::ReadControls() {
    int state = 0;
    GetCheckBoxState(chkBorder, &state);
    data_.ElementType = state == 0 ? kElementNormal : state == 1 ? kElementBorder : kElementMixed;
    const int index = cboOrientation->currentIndex();
    // No selection becomes 255 again, so an undefined orientation left alone survives the round
    // trip.
    data_.Orientation = index >= 0 && index <= 3 ? uint8_t(index) : kOrientationMixed;
    return true;
}
