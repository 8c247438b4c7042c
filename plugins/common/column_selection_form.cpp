#include "plugins/common/column_selection_form.h"

#include "plugins/common/form_controls.h"
#include "plugins/common/selection_grid.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <new>

namespace plugin {

namespace {

template <typename T> T* MakeControl(QWidget* parent, const char* name, const QRect& place) {
    return plugin::MakeControl<T>(parent, name, place.x(), place.y(), place.width(),
                                  place.height());
}

} // namespace

ColumnSelectionForm::ColumnSelectionForm(QWidget* owner, QSize size)
    : QDialog(owner), model_(this) {
    setObjectName(QStringLiteral("dlgConfig"));
    setFixedSize(size);
}

void ColumnSelectionForm::CreateSelectionControls(const SelectionFormLayout& layout) {
    Data = MakeControl<QTableView>(this, "Data", layout.data);
    SetUpGridView(Data);
    Data->setModel(&model_);
    cmdCopy = MakeControl<QPushButton>(this, "cmdCopy", layout.copy);
    cmdRemove = MakeControl<QPushButton>(this, "cmdRemove", layout.remove);
    lstSelected = MakeControl<QListWidget>(this, "lstSelected", layout.list);
    SetUpSelectionList(lstSelected);
    chkIgnoreEmpty = MakeControl<QCheckBox>(this, "chkIgnoreEmpty", layout.ignoreEmpty);
    chkColAfterRows = MakeControl<QCheckBox>(this, "chkColAfterRows", layout.columnAfterRows);
    cmdCancel = MakeControl<QPushButton>(this, "cmdCancel", layout.cancel);
    cmdOK = MakeControl<QPushButton>(this, "cmdOK", layout.ok);
    cmdOK->setDefault(true);
    cmdOK->setEnabled(false);

    connect(cmdCopy, &QPushButton::clicked, this, &ColumnSelectionForm::cmdCopyClick);
    connect(cmdRemove, &QPushButton::clicked, this, &ColumnSelectionForm::cmdRemoveClick);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        cmdOKClick();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    cmdCopy->setText(FormCaption(kTextCopy));
    cmdRemove->setText(FormCaption(kTextRemove));
    chkIgnoreEmpty->setText(FormCaption(kTextIgnoreEmpty));
    chkColAfterRows->setText(FormCaption(kTextColumnAfterRows));
    cmdOK->setText(FormCaption(kTextOk));
    cmdCancel->setText(FormCaption(kTextCancel));
}

void ColumnSelectionForm::FormShow() {
    cmdOK->setEnabled(true);
}

void ColumnSelectionForm::showEvent(QShowEvent* event) {
    CentreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

void ColumnSelectionForm::SetData(SelectionRecord* record) {
    record_ = record;
    if (!record_)
        return;
    setWindowTitle(QString::fromUtf8(record_->displayName));
    chkIgnoreEmpty->setChecked(record_->settings.ignoreEmpty != 0);
    chkColAfterRows->setChecked(record_->settings.columnAfterRows != 0);
    LoadSource();
}

void ColumnSelectionForm::ShowCells(const CellGrid* cells) {
    model_.SetGrid(cells);
}

void ColumnSelectionForm::cmdCopyClick() {
    const CellGrid* cells = ActiveCells();
    bool copied = true;
    try { // no exception may leave a handler into Qt's event loop
        if (cells)
            copied = CopySelectedCells(Data, *cells, chkColAfterRows->isChecked(),
                                       chkIgnoreEmpty->isChecked(), lstSelected);
    } catch (const std::bad_alloc&) {
        copied = false;
    }
    if (!copied)
        ShowReadError(this, QString::fromUtf8(GetPluginText(kTextNoMemoryForCells)));
}

void ColumnSelectionForm::cmdRemoveClick() {
    RemoveSelectedEntries(lstSelected);
}

void ColumnSelectionForm::cmdOKClick() {
    if (!record_)
        return;
    record_->settings.ignoreEmpty = chkIgnoreEmpty->isChecked() ? 1 : 0;
    record_->settings.columnAfterRows = chkColAfterRows->isChecked() ? 1 : 0;
}

std::vector<std::u16string> ColumnSelectionForm::Entries() const {
    return ListEntries(lstSelected);
}

} // namespace plugin
