/*
 * Builds a form of ten edits beside a drawn block and moves one layout record in and out of it.
 * The constructor walks the row table to create the edits, then ties each edit to one member of
 * the form's own record through the checked fields. SetData fills that record and shows it through
 * those ties, OK validates through them, and GetData hands out a copy of the record. The unit
 * context is only pointed to, so it has to be set before SetData formats the lengths and stay
 * alive while the form is in use.
 */
#include "dialogs/forms/dlg_new_label_strip.h"

#include "foundation/ui/dialog_fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int32_t kMaxOffset = 50000;
// Bounds for the last two lengths, cell width and row height; the six offsets run from 0 to
// kMaxOffset instead.
constexpr int32_t kMinCell = 1000;
constexpr int32_t kMaxCell = 300000;
constexpr int32_t kMaxCount = 2000;

// One entry per grid row. Its index is also the index into edits and labels, so the table order
// and the index tests in the constructor have to change together.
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

// The picture beside the edits: a block of two rows of three cells, each distance named by the
// letter its edit carries.
class LabelBlockPicture : public QWidget {
public:
    LabelBlockPicture() {
        setObjectName("imgBlock");
        setFixedSize(220, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF block(20, 20, 180, 120);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        p.drawRect(block);
        constexpr double left = 16, gap = 10, top = 18, rowGap = 12;
        // Three cells and two gaps share what the side margins leave, (180 - 32 - 20) / 3 or about
        // 42.7; in the same way each row is (120 - 36 - 12) / 2 = 36 high.
        const double cellWidth = (block.width() - 2 * left - 2 * gap) / 3;
        const double rowHeight = (block.height() - 2 * top - rowGap) / 2;
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        for (int row = 0; row < 2; ++row)
            for (int cell = 0; cell < 3; ++cell)
                p.drawRect(QRectF(block.left() + left + cell * (cellWidth + gap),
                                  block.top() + top + row * (rowHeight + rowGap), cellWidth,
                                  rowHeight));
        p.setPen(palette().color(QPalette::WindowText));
        const double firstCell = block.left() + left;
        const double firstRow = block.top() + top;
        // Centres the text in a 16 by 16 box around the point. The calls below pass the middle of
        // the distance they name, so "l" sits at x = 20 + 16 / 2 = 28.
        const auto letter = [&p](double x, double y, const char* text) {
            p.drawText(QRectF(x - 8, y - 8, 16, 16), Qt::AlignCenter, QString::fromLatin1(text));
        };
        letter(block.center().x(), block.top() + top / 2, "t");
        letter(block.center().x(), firstRow + rowHeight + rowGap / 2, "v");
        letter(block.center().x(), block.bottom() - top / 2, "b");
        letter(block.left() + left / 2, firstRow + rowHeight / 2, "l");
        letter(firstCell + cellWidth + gap / 2, firstRow + rowHeight / 2, "m");
        letter(block.right() - left / 2, firstRow + rowHeight / 2, "r");
        letter(firstCell + cellWidth / 2, firstRow + rowHeight / 2, "w");
        letter(firstCell + cellWidth / 2, firstRow + rowHeight + rowGap + rowHeight / 2, "h");
    }
};

} // namespace

TdlgNewLableStrip::TdlgNewLableStrip(QWidget* owner) : TDModalForm(owner, "dlgNewLableStrip", -1) {
    auto* row = new QHBoxLayout;
    auto* grid = new QGridLayout;
    row->addLayout(grid);
    row->addWidget(new LabelBlockPicture, 0, Qt::AlignTop);
    Body()->addLayout(row);
    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_DLG_LABEL_Title");
    for (int i = 0; i < kLengths + 2; ++i) {
        const TDLengthRow row = AddLengthRow(grid, i, kRows[i].suffix);
        edits[i] = row.edit;
        labels[i] = row.label;
        // A count has no unit, so the label made for it is deleted and unitLabels holds only the
        // eight that SetData fills.
        if (i < kLengths)
            unitLabels[i] = row.unit;
        else
            delete row.unit;
        c.Text(row.label, kRows[i].key);
    }
    UpdateLanguage();

    // Follows kRows, not the record, where the two counts stand before CellWidth and RowHeight.
    int32_t* const lengths[kLengths] = {&data_.RowTopOffset,     &data_.RowMiddleOffset,
                                        &data_.RowBottomOffset,  &data_.CellLeftOffset,
                                        &data_.CellMiddleOffset, &data_.CellRightOffset,
                                        &data_.CellWidth,        &data_.RowHeight};
    // The counts are the last two edits but the first two fields, because OK checks the fields in
    // array order.
    fields_[0] = {{edits[kLengths], labels[kLengths], &data_.CellsPerRow, 1, kMaxCount, false},
                  FieldKind::Count};
    fields_[1] = {
        {edits[kLengths + 1], labels[kLengths + 1], &data_.RowsPerBlock, 1, kMaxCount, false},
        FieldKind::Count};
    for (int i = 0; i < kLengths; ++i) {
        // Rows 6 and 7 are the cell width and row height, which may not be zero as the offsets
        // may.
        const bool cell = i >= 6;
        fields_[2 + i] = {{edits[i], labels[i], lengths[i], cell ? kMinCell : 0,
                           cell ? kMaxCell : kMaxOffset, false},
                          FieldKind::Length};
    }
}

void TdlgNewLableStrip::SetData(const LabelStripData* data) {
    if (!data)
        return;
    // Copies into the record the fields point at, so the loop below reads the new values through
    // its targets.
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

// The result is reset first, so a failed check leaves the form open without an accepting result.
void TdlgNewLableStrip::cmdOKClick() {
    setResult(kModalNone);
    if (ValidateFieldsInOrder(this, fields_, units_))
        done(kModalOk);
}
