/*
 * Base form for dialogs that edit lengths, tying each edit to an integer elsewhere. Rows are added
 * first, then SetUnitContext fills the edits from their targets. OK checks the fields, puts back
 * exact values that the display had rounded, lets the derived form read its other controls, and
 * closes. rows_ and fields_ grow together, so a position means the same row in both.
 */
#include "dialogs/forms/length_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDLengthForm::TDLengthForm(QWidget* owner, const char* objectName, int helpContext,
                           const char* titleKey)
    : TDModalForm(owner, objectName, helpContext) {
    Captions().WindowTitle(this, titleKey);
}

QGroupBox* TDLengthForm::AddGroup(const char* objectName, const char* titleKey) {
    auto* group = new QGroupBox;
    group->setObjectName(objectName);
    new QGridLayout(group);
    Captions().Title(group, titleKey);
    Body()->addWidget(group);
    return group;
}

TDLengthRow TDLengthForm::AddLength(QGroupBox* group, const char* suffix, const char* labelKey,
                                    int32_t* target, int32_t minimum, int32_t maximum,
                                    bool emptyAllowed) {
    auto* grid = static_cast<QGridLayout*>(group->layout());
    rows_.push_back(AddLengthRow(grid, grid->rowCount(), suffix));
    // Valid only until the next row is added, which may move the vector's elements; callers
    // therefore get a copy.
    TDLengthRow& row = rows_.back();
    Captions().Text(row.label, labelKey);
    fields_.push_back({DlgNumField{row.edit, row.label, target, minimum, maximum, emptyAllowed},
                       FieldKind::Length});
    SetLengthFieldText(row.edit, kNoLengthValue, units_);
    connect(row.edit, &QLineEdit::textChanged, this, [this] { UpdateOkState(); });
    return row;
}

TDEditPair TDLengthForm::AddPositionGroup(int32_t* x, int32_t* y, bool emptyAllowed) {
    QGroupBox* group = AddGroup("grpPosition", "IDS_ELEM_grpPosition");
    // Braces evaluate left to right, so X is added before Y, the order Retarget relies on.
    return {AddLength(group, "X", "IDS_lblX", x, 0, kDialogMaxLength, emptyAllowed).edit,
            AddLength(group, "Y", "IDS_lblY", y, 0, kDialogMaxLength, emptyAllowed).edit};
}

TDEditPair TDLengthForm::AddSizeGroup(int32_t* width, int32_t* height, bool emptyAllowed) {
    QGroupBox* group = AddGroup("grpSize", "IDS_ELEM_grpGroesse");
    return {AddLength(group, "Width", "IDS_lblWidth", width, kDialogMinSize, kDialogMaxLength,
                      emptyAllowed)
                .edit,
            AddLength(group, "Height", "IDS_lblHeight", height, kDialogMinSize, kDialogMaxLength,
                      emptyAllowed)
                .edit};
}

// Matches by position: two targets on a form with four rows change the first two only. The edits
// keep their text until ShowValues runs again.
void TDLengthForm::Retarget(std::initializer_list<int32_t*> targets) {
    size_t i = 0;
    for (int32_t* target : targets)
        if (i < fields_.size())
            fields_[i++].field.target = target;
}

void TDLengthForm::SetUnitContext(const UnitContext* context) {
    units_ = context;
    for (const TDLengthRow& row : rows_)
        SetLengthUnitLabel(row.unit, units_);
    ShowValues();
}

void TDLengthForm::RequireFilledLengths() {
    requireFilled_ = true;
    UpdateOkState();
}

void TDLengthForm::ShowValues() {
    shown_.clear();
    for (const TDCheckedField& checked : fields_) {
        int32_t* target = checked.field.target;
        if (!target)
            continue;
        SetLengthFieldText(checked.field.control, *target, units_);
        // Records what the rounded text reads as: if 1234 shows as 1.2 mm, readBack is 1200, and
        // an OK that yields 1200 restores 1234.
        int32_t readBack = kNoLengthValue;
        if (!ParseLengthW(units_, GetFieldText(checked.field.control).c_str(), &readBack))
            readBack = kNoLengthValue;
        shown_.push_back({target, *target, readBack});
    }
    UpdateOkState();
}

// The limits are tested on the exact value too: with a minimum of 100, a 96 shown as 0.1 mm stays
// at the 100 that was read.
void TDLengthForm::KeepUnchangedLengths() {
    for (const TDCheckedField& checked : fields_)
        for (const TDShownLength& shown : shown_)
            if (shown.target == checked.field.target && *shown.target == shown.readBack &&
                shown.value >= checked.field.minimum && shown.value <= checked.field.maximum)
                *shown.target = shown.value;
}

void TDLengthForm::UpdateOkState() {
    if (!requireFilled_)
        return;
    bool filled = true;
    for (const TDLengthRow& row : rows_)
        filled = filled && FieldsFilled({row.edit});
    cmdOK->setEnabled(filled);
}

void TDLengthForm::cmdOKClick() {
    if (!cmdOK->isEnabled())
        return;
    setResult(kModalNone);
    if (!ValidateFieldsInOrder(this, fields_, units_))
        return;
    // Runs after the check has stored the values read, and before ReadControls, so that the
    // derived form sees the exact lengths.
    KeepUnchangedLengths();
    if (!ReadControls())
        return;
    done(kModalOk);
}
