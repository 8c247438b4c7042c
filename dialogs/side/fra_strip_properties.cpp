/*
 * Puts a block group and a row group above the shared text group and a cell width field inside it.
 * Binding opens the base class's guard, fills the terminator list and the fields from the strip
 * editor, then lets the base finish. In the other direction, Enter or a list choice parses the
 * field and calls the matching setter, but only while no binding is running. The strip window is
 * kept beside the base's window because its strip editor is a separate interface.
 */
#include "dialogs/side/fra_strip_properties.h"

#include "dialogs/side/enter_key_action.h"
#include "dialogs/side/property_windows.h"
#include "foundation/ui/dialog_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kBlockFieldLength = 10;
constexpr size_t kLengthTextSize = 32;

} // namespace

TfraStripProperties::TfraStripProperties(QWidget* owner) : TDPropertyFrame(owner, 1) {
    // The base constructor installed a vertical box layout, which this cast relies on. Inserting
    // at 0 and then 1 places the two groups ahead of the text and picture groups already in it.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    grpBlock = new QGroupBox(this);
    auto* blockGrid = new QGridLayout(grpBlock);
    blockGrid->setColumnStretch(1, 1);
    lblTerminator = new QLabel(grpBlock);
    lblTerminator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboTerminator = new QComboBox(grpBlock);
    cboTerminator->setEditable(true);
    // The typed text is taken as it stands: no completion, no item added by Enter.
    cboTerminator->setCompleter(nullptr);
    cboTerminator->setInsertPolicy(QComboBox::NoInsert);
    lblTerminator->setBuddy(cboTerminator);
    lblTrailingU = new QLabel(grpBlock);
    blockGrid->addWidget(lblTerminator, 0, 0);
    blockGrid->addWidget(cboTerminator, 0, 1);
    blockGrid->addWidget(lblTrailingU, 0, 2);
    edtTerminals = AddFieldRow(blockGrid, 1, lblTerminals, nullptr);
    edtTerminalWidth = AddFieldRow(blockGrid, 2, lblTerminalWidth, &lblTerminalWidthU);
    layout->insertWidget(0, grpBlock);

    grpRow = new QGroupBox(this);
    auto* rowGrid = new QGridLayout(grpRow);
    rowGrid->setColumnStretch(1, 1);
    edtRowHeight = AddFieldRow(rowGrid, 0, lblRowHeight, &lblRowHeightU);
    // The height is for display only, so it also gets no Enter action below.
    edtRowHeight->setReadOnly(true);
    edtRowHeight->setEnabled(false);
    edtCells = AddFieldRow(rowGrid, 1, lblCells, nullptr);
    layout->insertWidget(1, grpRow);

    // Row 0 of the text grid is free because the base was told to start its own rows at 1.
    edtCellWidth = AddFieldRow(textGrid(), 0, lblCellWidth, &lblCellWidthU);

    captions().Title(grpBlock, "IDS_DLG_STRIP_PROP_grpBlock");
    captions().Text(lblTerminator, "IDS_DLG_STRIP_PROP_lblTerminator");
    captions().Text(lblTerminals, "IDS_DLG_STRIP_PROP_lblTerminals");
    captions().Text(lblTerminalWidth, "IDS_DLG_STRIP_PROP_lblTerminalWidth");
    captions().Title(grpRow, "IDS_DLG_STRIP_PROP_grpRow");
    captions().Text(lblRowHeight, "IDS_DLG_STRIP_PROP_lblRowHeight");
    captions().Text(lblCells, "IDS_DLG_STRIP_PROP_lblCells");
    captions().Text(lblCellWidth, "IDS_lblWidth");

    // The activated signal comes from a user's choice, not from setting the index in code, so
    // filling the list does not write a terminator.
    connect(cboTerminator, &QComboBox::activated, this, [this] { SetTerminatorFromText(); });
    InstallEnterKeyAction(cboTerminator->lineEdit(), [this] { SetTerminatorFromText(); });
    const auto onEnter = [this](QLineEdit* field, bool isLength,
                                void (TDStripSelectionEditor::*set)(int32_t)) {
        // The field, kind and setter are captured by value: this lambda outlives the constructor's
        // locals and runs at each later key press.
        InstallEnterKeyAction(field, [this, field, isLength, set] {
            TDStripSelectionEditor* editor = ChangingStripEditor();
            int32_t value = 0;
            if (editor && (isLength ? ReadFieldLength(field, unitContext(), &value)
                                    : ReadFieldInteger(field, &value)))
                std::invoke(set, editor, value);
        });
    };
    onEnter(edtTerminals, false, &TDStripSelectionEditor::SetSelectionTerminals);
    onEnter(edtTerminalWidth, true, &TDStripSelectionEditor::SetSelectionTerminalWidth);
    onEnter(edtCells, false, &TDStripSelectionEditor::SetSelectionCells);
    onEnter(edtCellWidth, true, &TDStripSelectionEditor::SetSelectionCellWidth);
    // Comes last so that the captions registered above get their texts too.
    UpdateLanguage();
}

// Runs at every binding, since the texts depend on the unit context, which may have changed since
// the last one. Until the first binding the list is empty.
void TfraStripProperties::FillTerminators() {
    cboTerminator->clear();
    for (int32_t length : kTerminatorLengths) {
        char16_t text[kLengthTextSize] = {};
        FormatLengthW(unitContext(), length, text, kLengthTextSize);
        cboTerminator->addItem(QString::fromUtf16(text));
    }
}

void TfraStripProperties::SetEditor(TDStripPropertiesWindow* window) {
    // Set before the fields are filled, and null when no window is bound, which makes later
    // changes do nothing.
    strip_ = window;
    TDSelectionPropertiesEditor* editor = BeginBinding(window);
    TDStripSelectionEditor* stripEditor = window ? window->GetStripEditor() : nullptr;
    FillTerminators();
    // Without a strip editor each field gets the mixed value, so it shows empty instead of keeping
    // the previous window's number.
    const auto value = [stripEditor](int32_t (TDStripSelectionEditor::*get)()) {
        return stripEditor ? std::invoke(get, stripEditor) : kMixedSelectionValue;
    };
    const UnitContext* context = unitContext();
    // Adding to an empty list makes its first item current and copies it into the edit line.
    // Clearing the index must come before the value's text is written, because an index change
    // rewrites that line.
    cboTerminator->setCurrentIndex(-1);
    SetLengthFieldText(cboTerminator, value(&TDStripSelectionEditor::GetSelectionTerminator),
                       context);
    SetIntFieldText(edtTerminals, value(&TDStripSelectionEditor::GetSelectionTerminals));
    SetLengthFieldText(edtTerminalWidth, value(&TDStripSelectionEditor::GetSelectionTerminalWidth),
                       context);
    // The block's two fields take at most ten characters, whatever the field helpers allow.
    edtTerminals->setMaxLength(kBlockFieldLength);
    edtTerminalWidth->setMaxLength(kBlockFieldLength);
    SetLengthFieldText(edtRowHeight, value(&TDStripSelectionEditor::GetSelectionRowHeight),
                       context);
    SetIntFieldText(edtCells, value(&TDStripSelectionEditor::GetSelectionCells));
    SetLengthFieldText(edtCellWidth, value(&TDStripSelectionEditor::GetSelectionCellWidth),
                       context);
    for (QLabel* unit : {lblTrailingU, lblTerminalWidthU, lblRowHeightU, lblCellWidthU})
        SetLengthUnitLabel(unit, context);
    EndBinding(editor);
}

// The base check comes first: it gives null during a binding or with no window, so a field being
// filled cannot write back to the document.
TDStripSelectionEditor* TfraStripProperties::ChangingStripEditor() const {
    return ChangingEditor() && strip_ ? strip_->GetStripEditor() : nullptr;
}

// Shared by the list choice and by Enter. A text that is blank or does not parse leaves the
// selection as it was.
void TfraStripProperties::SetTerminatorFromText() {
    TDStripSelectionEditor* editor = ChangingStripEditor();
    int32_t length = 0;
    if (editor && ReadFieldLength(cboTerminator, unitContext(), &length))
        editor->SetSelectionTerminator(length);
}
