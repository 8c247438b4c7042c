/*
 * Builds two length-entry forms on TDLengthForm and ties their edits to the caller's record. The
 * constructors create the rows without targets; SetData supplies the field addresses later through
 * Retarget, so a form has nothing to edit until SetData has been called with a record. The object
 * form also writes its check box into the record at each click and derives the enabled state of
 * the corner controls from the record's two flags.
 */
#include "dialogs/forms/dlg_drawing_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace {

constexpr int32_t kMinNegative = -100000;

} // namespace

TdlgDrawingProps::TdlgDrawingProps(QWidget* owner)
    : TDLengthForm(owner, "dlgDrawingProps", 7543, "IDS_DRAWPROPS_Title") {
    std::tie(edtWidth, edtHeight) = AddSizeGroup(nullptr, nullptr, false);
    RequireFilledLengths();
}

void TdlgDrawingProps::SetData(DrawingSizeData* data) {
    if (!data)
        return;
    Retarget({&data->Width, &data->Height});
    SetUnitContext(data->Units);
}

TdlgMoveScaleObject::TdlgMoveScaleObject(QWidget* owner)
    : TDLengthForm(owner, "dlgMoveScaleObject", 7523, "IDS_OBJPROPS_Title") {
    QGroupBox* position = AddGroup("grpPosition", "IDS_OBJPROPS_Position");
    QGroupBox* size = AddGroup("grpSize", "IDS_OBJPROPS_Size");
    grpRoundCorners = AddGroup("grpRoundCorners", "IDS_OBJPROPS_grpRoundCorners");
    // The order of the checks: width, height, X, Y, radius.
    edtWidth = AddLength(size, "Width", "IDS_lblWidth", nullptr, 0, kDialogMaxLength, false).edit;
    edtHeight =
        AddLength(size, "Height", "IDS_lblHeight", nullptr, 0, kDialogMaxLength, false).edit;
    edtX =
        AddLength(position, "X", "IDS_lblX", nullptr, kMinNegative, kDialogMaxLength, false).edit;
    edtY =
        AddLength(position, "Y", "IDS_lblY", nullptr, kMinNegative, kDialogMaxLength, false).edit;
    chkRoundCorners = new QCheckBox;
    chkRoundCorners->setObjectName("chkRoundCorners");
    static_cast<QGridLayout*>(grpRoundCorners->layout())->addWidget(chkRoundCorners, 0, 0, 1, 3);
    const TDLengthRow& radius =
        AddLength(grpRoundCorners, "CornerRadius", "IDS_OBJPROPS_lblCornerRadius", nullptr,
                  kMinNegative, kDialogMaxLength, false);
    edtCornerRadius = radius.edit;
    lblCornerRadius = radius.label;
    lblUnitCornerRadius = radius.unit;
    Captions().Text(chkRoundCorners, "IDS_OBJPROPS_chkRoundCorners");
    RequireFilledLengths();
    // The clicked signal comes from a click and not from setChecked, so showing the record in
    // UpdateControls cannot write back into it.
    connect(chkRoundCorners, &QCheckBox::clicked, this, [this](bool checked) {
        if (data_)
            data_->RoundCorners = checked;
        UpdateControls();
    });
}

void TdlgMoveScaleObject::SetData(ObjectPlacementData* data) {
    if (!data)
        return;
    data_ = data;
    // The addresses stand in the order of the AddLength calls in the constructor: width, height,
    // X, Y, radius. A changed order here would tie an edit to another field.
    Retarget({&data->Width, &data->Height, &data->X, &data->Y, &data->CornerRadius});
    SetUnitContext(data->Units);
    UpdateControls();
}

// Refreshes the corner controls along with the OK button. UpdateControls runs the base check
// itself, so a call arriving while updating_ is above 0 stops after the base part instead of
// starting UpdateControls again.
void TdlgMoveScaleObject::UpdateOkState() {
    TDLengthForm::UpdateOkState();
    if (updating_ == 0)
        UpdateControls();
}

void TdlgMoveScaleObject::UpdateControls() {
    ++updating_;
    TDLengthForm::UpdateOkState();
    const bool can = data_ && data_->CanRoundCorners;
    // The radius row needs both flags. With CanRoundCorners 1 and RoundCorners 0 the check box is
    // usable and the radius grey; with no record yet, both are disabled.
    const bool round = can && data_->RoundCorners;
    grpRoundCorners->setEnabled(can);
    chkRoundCorners->setEnabled(can);
    chkRoundCorners->setChecked(data_ && data_->RoundCorners);
    edtCornerRadius->setEnabled(round);
    lblCornerRadius->setEnabled(round);
    lblUnitCornerRadius->setEnabled(round);
    --updating_;
}
