/*
 * Offers a fixed table of page sizes and writes the chosen name, sides and orientation into the
 * caller's record on OK. SetData fills the list and applies the starting row; after that each
 * change of the list applies its row again. Applying a row sets the two length fields, whose
 * change signals in turn decide whether OK is enabled. The fields are written and read in the
 * units of the context, so the context has to be set before any length is shown.
 */
#include "dialogs/forms/dlg_free_format.h"

#include "dialogs/conventions/field_checks.h"
#include "foundation/program/language_table.h"
#include "foundation/ui/dialog_fields.h"
#include "platform/text/code_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// The longest side accepted, in micrometres: 1000000 is one metre.
constexpr int32_t kMaxSide = 1000000;

// A row's position is its index in the list and in FormatIndex, so A4 is 5 and the user-defined
// row must stay at kUserDefinedFormat. A new row needs both constants in the header raised. The
// user-defined row holds the size its fields start with, here 210 by 297 mm.
const FreeFormatRow kFormats[kFreeFormatRows] = {
    {"IDS_NEWBDOC_Table1", 295000, 200000, false, false},
    {"IDS_NEWBDOC_Table2", 200000, 175000, false, false},
    {"IDS_NEWBDOC_Table3", 400000, 300000, false, false},
    {"IDS_NEWBDOC_Table4", 195000, 193000, false, false},
    {"IDS_NEWBDOC_A3", 297000, 420000, true, false},
    {"IDS_NEWBDOC_A4", 210000, 297000, true, false},
    {"IDS_NEWBDOC_A5", 148000, 210000, true, false},
    {"IDS_NEWBDOC_B4", 250000, 353000, true, false},
    {"IDS_NEWBDOC_B5", 176000, 250000, true, false},
    {"IDS_NEWBDOC_B6", 125000, 176000, true, false},
    {"IDS_NEWBDOC_C4", 229000, 324000, true, false},
    {"IDS_NEWBDOC_C5", 162000, 229000, true, false},
    {"IDS_NEWBDOC_C6", 114000, 162000, true, false},
    {"IDS_NEWBDOC_C65", 114000, 227000, true, false},
    {"IDS_NEWBDOC_DL", 110000, 220000, true, false},
    {"IDS_NEWBDOC_Letter", 215900, 279400, true, false},
    {"IDS_NEWBDOC_Legal", 215900, 355600, true, false},
    {"IDS_NEWBDOC_UserDef", 210000, 297000, true, false},
};

// Reads the field's text in the current units; false means the text is no length. The local string
// keeps the characters alive during the call.
bool ParseSide(const UnitContext* units, const QLineEdit* edit, int32_t* value) {
    const std::u16string text = edit->text().toStdU16String();
    return ParseLengthW(units, text.c_str(), value);
}

} // namespace

const FreeFormatRow* GetFreeFormatTable() {
    return kFormats;
}

TdlgFreeFormat::TdlgFreeFormat(QWidget* owner) : TDModalForm(owner, "dlgFreeFormat", 3002) {
    grpPageFormat = new QGroupBox;
    grpPageFormat->setObjectName("grpPageFormat");
    auto* grid = new QGridLayout(grpPageFormat);
    cboFormat = new QComboBox;
    cboFormat->setObjectName("cboFormat");
    lblFormatName = new QLabel;
    lblFormatName->setObjectName("lblFormatName");
    lblFormatName->setBuddy(cboFormat);
    grid->addWidget(lblFormatName, 0, 0);
    grid->addWidget(cboFormat, 0, 1, 1, 2);
    const TDLengthRow width = AddLengthRow(grid, 1, "Width");
    const TDLengthRow height = AddLengthRow(grid, 2, "Height");
    lblWidth = width.label;
    edtWidth = width.edit;
    lblUnitWidth = width.unit;
    lblHeight = height.label;
    edtHeight = height.edit;
    lblUnitHeight = height.unit;
    Body()->addWidget(grpPageFormat);

    grpOrientation = new QGroupBox;
    grpOrientation->setObjectName("grpOrientation");
    auto* orientation = new QVBoxLayout(grpOrientation);
    rdoPortrait = new QRadioButton;
    rdoPortrait->setObjectName("rdoPortrait");
    rdoLandscape = new QRadioButton;
    rdoLandscape->setObjectName("rdoLandscape");
    orientation->addWidget(rdoPortrait);
    orientation->addWidget(rdoLandscape);
    Body()->addWidget(grpOrientation);

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_NEWBDOC_Title");
    c.Title(grpPageFormat, "IDS_NEWBDOC_grpPageFormat");
    c.Text(lblFormatName, "IDS_NEWBDOC_lblFormatName");
    c.Text(lblWidth, "IDS_lblWidth");
    c.Text(lblHeight, "IDS_lblHeight");
    c.Title(grpOrientation, "IDS_NEWBDOC_grpOriantation");
    c.Text(rdoPortrait, "IDS_NEWBDOC_rdoPortrait");
    c.Text(rdoLandscape, "IDS_NEWBDOC_rdoLandscape");

    // The edits' signals also fire when ApplySelection sets their text, so choosing a row checks
    // OK again without further code.
    connect(cboFormat, &QComboBox::currentIndexChanged, this, [this] { ApplySelection(); });
    connect(edtWidth, &QLineEdit::textChanged, this, [this] { SizeChange(edtWidth); });
    connect(edtHeight, &QLineEdit::textChanged, this, [this] { SizeChange(edtHeight); });
}

void TdlgFreeFormat::SetUnitContext(const UnitContext* context) {
    units_ = context;
    SetLengthUnitLabel(lblUnitWidth, units_);
    SetLengthUnitLabel(lblUnitHeight, units_);
    UpdateLanguage();
}

void TdlgFreeFormat::SetData(FreeFormatData* data) {
    if (!data)
        return;
    data_ = data;
    // Clearing and filling the list moves its current index, which would apply rows half-way
    // through; the selection is applied once, by the explicit call at the end. Only the list is
    // silenced, the edits still report their changes.
    const QSignalBlocker quiet(cboFormat);
    cboFormat->clear();
    for (const FreeFormatRow& row : kFormats)
        cboFormat->addItem(GetUiTextQ(row.nameKey));
    // An index outside the table, such as -1 or 18, leaves nothing selected, and ApplySelection
    // then returns without touching the fields.
    cboFormat->setCurrentIndex(
        data_->FormatIndex >= 0 && data_->FormatIndex < kFreeFormatRows ? data_->FormatIndex : -1);
    ApplySelection();
}

void TdlgFreeFormat::ApplySelection() {
    const int index = cboFormat->currentIndex();
    if (index < 0 || index >= kFreeFormatRows)
        return;
    const FreeFormatRow& row = kFormats[index];
    // Only the user-defined row lets the sides be typed; for the others they just show the table's
    // values.
    edtWidth->setEnabled(index == kUserDefinedFormat);
    edtHeight->setEnabled(index == kUserDefinedFormat);
    SetLengthFieldText(edtWidth, row.width, units_);
    SetLengthFieldText(edtHeight, row.height, units_);
    // Rows without a choice lock both buttons at the row's default. Checking one button clears the
    // other, as they share a group box.
    rdoPortrait->setEnabled(row.orientationChoice);
    rdoLandscape->setEnabled(row.orientationChoice);
    (row.landscape ? rdoLandscape : rdoPortrait)->setChecked(true);
}

void TdlgFreeFormat::SizeChange(QLineEdit* edit) {
    int32_t value = 0;
    cmdOK->setEnabled(ParseSide(units_, edit, &value) && value >= 1 && value <= kMaxSide);
}

void TdlgFreeFormat::cmdOKClick() {
    // With OK disabled the record stays as it was and the dialog open, however this method is
    // reached.
    if (!cmdOK->isEnabled())
        return;
    if (data_) {
        const std::string name = platform::WideToAnsi(cboFormat->currentText().toStdU16String());
        // At most 255 bytes of the name are copied, which leaves room for the zero.
        const size_t count = std::min(name.size(), sizeof data_->Name - 1);
        std::memcpy(data_->Name, name.data(), count);
        data_->Name[count] = '\0';
        int32_t value = 0;
        // A side that cannot be read keeps the value the record already had.
        if (ParseSide(units_, edtWidth, &value))
            data_->Width = value;
        if (ParseSide(units_, edtHeight, &value))
            data_->Height = value;
        data_->Landscape = rdoLandscape->isChecked();
    }
    done(kModalOk);
}
