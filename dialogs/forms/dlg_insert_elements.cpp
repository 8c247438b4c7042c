/*
 * Adds two count edits to a form whose base class looks after six lengths. SetData gives the base
 * the addresses of the record's lengths and keeps the record itself for the counts, then has both
 * shown. The overrides of ShowValues, UpdateOkState and ReadControls extend the base's handling to
 * the two counts.
 */
#include "dialogs/forms/dlg_insert_elements.h"

#include "foundation/ui/dialog_fields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

TdlgInsertElements::TdlgInsertElements(QWidget* owner)
    : TDLengthForm(owner, "dlgInsertElements", 6003, "IDS_EMULT_Title") {
    // The lengths start with null targets because no record is known yet; SetData supplies them
    // through Retarget.
    std::tie(edtX, edtY) = AddPositionGroup(nullptr, nullptr, true);
    std::tie(edtWidth, edtHeight) = AddSizeGroup(nullptr, nullptr, true);
    QGroupBox* gaps = AddGroup("grpGap", "IDS_EMULT_grpAbstand");
    edtGapX = AddLength(gaps, "GapX", "IDS_lblX", nullptr, 0, kDialogMaxLength, true).edit;
    edtGapY = AddLength(gaps, "GapY", "IDS_lblY", nullptr, 0, kDialogMaxLength, true).edit;

    QGroupBox* counts = AddGroup("grpCount", "IDS_EMULT_grpAnzahl");
    // The cast is unchecked, so AddGroup has to keep giving its group a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(counts->layout());
    auto addCount = [&](const char* edit, const char* label, const char* key, int row) {
        auto* e = new QLineEdit;
        e->setObjectName(edit);
        auto* l = new QLabel;
        l->setObjectName(label);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        Captions().Text(l, key);
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateOkState(); });
        return std::pair{l, e};
    };
    std::tie(lblXCount, edtXCount) = addCount("edtXCount", "lblXCount", "IDS_EMULT_lblXAnzahl", 0);
    std::tie(lblYCount, edtYCount) = addCount("edtYCount", "lblYCount", "IDS_EMULT_lblYAnzahl", 1);
    RequireFilledLengths();
}

void TdlgInsertElements::SetData(ElementGridData* data) {
    if (!data)
        return;
    data_ = data;
    // The addresses stand in the order in which the constructor added the edits: position, size,
    // gaps. Keep both orders the same.
    Retarget({&data->PosX, &data->PosY, &data->Width, &data->Height, &data->GapX, &data->GapY});
    ShowValues();
}

void TdlgInsertElements::ShowValues() {
    if (data_) {
        SetIntFieldText(edtXCount, data_->CountX);
        SetIntFieldText(edtYCount, data_->CountY);
    }
    TDLengthForm::ShowValues();
}

void TdlgInsertElements::UpdateOkState() {
    // The base decides by the lengths first; the counts can then only turn OK off, never on.
    TDLengthForm::UpdateOkState();
    if (cmdOK->isEnabled())
        cmdOK->setEnabled(FieldsFilled({edtXCount, edtYCount}));
}

bool TdlgInsertElements::ReadControls() {
    int32_t* countX = data_ ? &data_->CountX : nullptr;
    int32_t* countY = data_ ? &data_->CountY : nullptr;
    // A failure in the first count leaves the second unread.
    return ReadIntField(edtXCount, countX) && ReadIntField(edtYCount, countY);
}
