#include "dialogs/forms/dlg_new_label_strip.h"

#include "foundation/ui/dialog_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int32_t kMaxOffset = 50000;
constexpr int32_t kMinCell = 1000;
constexpr int32_t kMaxCell = 300000;
constexpr int32_t kMaxCount = 2000;

struct LabelRow {
    const char* suffix;
    const char* key;
};

// Lengths in record order, then the counts.
const LabelRow kRows[TdlgNewLableStrip::kLengths + 2] = {
    {"RowTopOffset", "IDS_DLG_LABEL_lblRowTopOffset"},
    {"RowMiddleOffset", "IDS_DLG_LABEL_lblRowMiddelOffset"},
    {"RowBottomOffset", "IDS_DLG_LABEL_lblRowBottomOffset"},
    {"CellLeftOffset", "IDS_DLG_LABEL_lblCellLeftOffset"},
    {"CellMiddleOffset", "IDS_DLG_LABEL_lblCellMiddleOffset"},
    {"CellRightOffset", "IDS_DLG_LABEL_lblCellRightOffset"},
    {"CellWidth", "IDS_DLG_LABEL_lblCellWidth"},
    {"RowHeight", "IDS_DLG_LABEL_lblRowHeight"},
    {"CellsPerRow", "IDS_DLG_LABEL_lblCellsPerRow"},
    {"RowsPerBlock", "IDS_DLG_LABEL_lblRowsPerBlock"},
};

} // namespace

TdlgNewLableStrip::TdlgNewLableStrip(QWidget* owner) : TDModalForm(owner, "dlgNewLableStrip", -1) {
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_DLG_LABEL_Title");
    for (int i = 0; i < kLengths + 2; ++i) {
        const TDLengthRow row = AddLengthRow(grid, i, kRows[i].suffix);
        edits[i] = row.edit;
        labels[i] = row.label;
        if (i < kLengths)
            unitLabels[i] = row.unit;
        else
            delete row.unit;
        c.Text(row.label, kRows[i].key);
    }
    UpdateLanguage();

    int32_t* const lengths[kLengths] = {&data_.RowTopOffset,     &data_.RowMiddleOffset,
                                        &data_.RowBottomOffset,  &data_.CellLeftOffset,
                                        &data_.CellMiddleOffset, &data_.CellRightOffset,
                                        &data_.CellWidth,        &data_.RowHeight};
    fields_[0] = {{edits[kLengths], labels[kLengths], &data_.CellsPerRow, 1, kMaxCount, false},
                  FieldKind::Count};
    fields_[1] = {
        {edits[kLengths + 1], labels[kLengths + 1], &data_.RowsPerBlock, 1, kMaxCount, false},
        FieldKind::Count};
    for (int i = 0; i < kLengths; ++i) {
        const bool cell = i >= 6;
        fields_[2 + i] = {{edits[i], labels[i], lengths[i], cell ? kMinCell : 0,
                           cell ? kMaxCell : kMaxOffset, false},
                          FieldKind::Length};
    }
}

void TdlgNewLableStrip::SetData(const LabelStripData* data) {
    if (!data)
        return;
    data_ = *data;
    for (QLabel* unit : unitLabels)
        SetLengthUnitLabel(unit, units_);
    for (const TDCheckedField& checked : fields_) {
        if (checked.kind == FieldKind::Count)
            SetIntFieldText(checked.field.control, *checked.field.target);
        else
            SetLengthFieldText(checked.field.control, *checked.field.target, units_);
    }
}

void TdlgNewLableStrip::GetData(LabelStripData* data) const {
    if (data)
        *data = data_;
}

void TdlgNewLableStrip::cmdOKClick() {
    setResult(kModalNone);
    if (ValidateFieldsInOrder(this, fields_, units_))
        done(kModalOk);
}
