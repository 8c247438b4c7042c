/*
 * Asks for a new name while working on a private copy of the record. SetData copies the record in,
 * each edit updates the name in the copy, and GetData copies it out, so the caller's record stays
 * as it was until then. GetData does not look at how the dialog ended; the caller has to.
 */
#include "dialogs/forms/dlg_rename_page.h"

#include "foundation/program/language_table.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdlgPageName::TdlgPageName(QWidget* owner) : TDModalForm(owner, "dlgPageName", 4007) {
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    lblOld = new QLabel;
    lblOld->setObjectName("lblOld");
    lblOldName = new QLabel;
    lblOldName->setObjectName("lblOldName");
    // Keeps a name that contains markup from being rendered as rich text.
    lblOldName->setTextFormat(Qt::PlainText);
    edtNewName = new QLineEdit;
    edtNewName->setObjectName("edtNewName");
    lblNew = new QLabel;
    lblNew->setObjectName("lblNew");
    lblNew->setBuddy(edtNewName);
    grid->addWidget(lblOld, 0, 0);
    grid->addWidget(lblOldName, 0, 1);
    grid->addWidget(lblNew, 1, 0);
    grid->addWidget(edtNewName, 1, 1);
    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_PAGE_Title");
    c.Text(lblOld, "IDS_PAGE_lblAlterName");
    c.Text(lblNew, "IDS_PAGE_lblNeuerName");
    cmdOK->setEnabled(false);
    connect(edtNewName, &QLineEdit::textChanged, this, [this] { edtNewNameChange(); });
}

void TdlgPageName::SetData(const TDDlgPageNameData* data) {
    if (!data)
        return;
    data_ = *data;
    lblOldName->setText(ToQString(data_.Name));
    // Set before the text, which it cuts: with MaxLength 8, a name of 10 characters shows whole in
    // the label but as 8 in the edit.
    edtNewName->setMaxLength(data_.MaxLength > 0 ? data_.MaxLength : 32767);
    edtNewName->setText(ToQString(data_.Name));
    edtNewNameChange();
}

void TdlgPageName::GetData(TDDlgPageNameData* data) const {
    if (data)
        *data = data_;
}

void TdlgPageName::edtNewNameChange() {
    data_.Name = edtNewName->text().trimmed().toStdU16String();
    cmdOK->setEnabled(!data_.Name.empty());
}

void TdlgPageName::cmdOKClick() {
    edtNewNameChange();
    if (!data_.Name.empty())
        done(kModalOk);
}
