/*
 * Asks how many copies of a block to make and whether they are appended or inserted at the current
 * block. SetParams supplies the starting values and the current block, which Apply later turns
 * into a position. Apply hands the checked count and the position to OnApply and then stores the
 * choice as a preference. It does not end the dialog itself, so it can be used repeatedly until
 * the dialog is closed.
 */
#include "editors/ui/dlg_duplicate_block.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/dialog_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdlgDuplicateBlock::TdlgDuplicateBlock(QWidget* parent) : QDialog(parent) {
    setObjectName("dlgDuplicateBlock");
    setWindowTitle(GetUiTextQ("IDS_DLG_STRIP_Duplicate"));
    lblCount = new QLabel(GetUiTextQ("IDS_DLG_STRIP_Count"), this);
    edtCount = new QLineEdit(this);
    lblAddMode = new QLabel(GetUiTextQ("IDS_DLG_STRIP_AddMode"), this);
    cboAddMode = new QComboBox(this);
    // The order of the items must match the values of kAppend and kInsert, which are compared with
    // the combo box index.
    cboAddMode->addItem(GetUiTextQ("IDS_DLG_STRIP_Append"));
    cboAddMode->addItem(GetUiTextQ("IDS_DLG_STRIP_Insert"));
    lblCount->setBuddy(edtCount);
    lblAddMode->setBuddy(cboAddMode);
    cmdOK = new QPushButton(GetUiTextQ("IDS_UEbernehmen"), this);
    cmdOK->setDefault(true);
    cmdClose = new QPushButton(GetUiTextQ("IDS_Schliessen"), this);
    cmdHelp = new QPushButton(GetUiTextQ("IDS_Hilfe"), this);
    cmdHelp->setVisible(false);

    auto* fields = new QGridLayout;
    fields->addWidget(lblCount, 0, 0);
    fields->addWidget(edtCount, 0, 1);
    fields->addWidget(lblAddMode, 1, 0);
    fields->addWidget(cboAddMode, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { done(kResultClose); });
}

void TdlgDuplicateBlock::SetParams(int32_t count, int32_t currentBlock, int32_t addMode) {
    CurrentBlock = currentBlock;
    SetIntFieldText(edtCount, count);
    cboAddMode->setCurrentIndex(addMode == kInsert ? kInsert : kAppend);
    cboAddMode->setEnabled(currentBlock >= 0);
    // Without a current block there is no place to insert at, so a stored insert mode is
    // overridden and the choice stays locked on append.
    if (currentBlock < 0)
        cboAddMode->setCurrentIndex(kAppend);
}

void TdlgDuplicateBlock::Apply() {
    const DlgNumField field{edtCount, lblCount, &Count, kMinCount, kMaxCount, false};
    // A count that fails the check neither reaches OnApply nor is stored.
    if (!ValidateIntField(this, &field))
        return;
    const int mode = cboAddMode->currentIndex() == kInsert ? kInsert : kAppend;
    const int32_t position = mode == kInsert ? CurrentBlock : -1;
    if (OnApply)
        OnApply(Count, position);
    WritePrefDuplicateBlock(TDPrefDuplicateBlock{Count, mode});
}
