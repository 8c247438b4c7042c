#include "plugins/gridfilter/dlg_config.h"

#include "plugins/common/form_controls.h"
#include "plugins/common/selection_grid.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>

#include <new>

namespace gridfilter {

using plugin::FormCaption;
using plugin::MakeControl;

TdlgConfig::TdlgConfig(QWidget* owner) : QDialog(owner), model_(this) {
    setObjectName(QStringLiteral("dlgConfig"));
    setFixedSize(873, 496);
    // The tabs run along the top of the 873 x 457 tab control; grid and list fill its page.
    TabControl = MakeControl<QTabBar>(this, "TabControl", 0, 0, 873, 24);
    TabControl->setExpanding(false);
    Data = MakeControl<QTableView>(this, "Data", 4, 28, 553, 425);
    plugin::SetUpGridView(Data);
    Data->setModel(&model_);
    cmdCopy = MakeControl<QPushButton>(this, "cmdCopy", 580, 217, 75, 25);
    cmdRemove = MakeControl<QPushButton>(this, "cmdRemove", 580, 280, 75, 25);
    lstSelected = MakeControl<QListWidget>(this, "lstSelected", 692, 28, 177, 425);
    plugin::SetUpSelectionList(lstSelected);
    chkIgnoreEmpty = MakeControl<QCheckBox>(this, "chkIgnoreEmpty", 12, 470, 145, 17);
    chkColAfterRows = MakeControl<QCheckBox>(this, "chkColAfterRows", 164, 470, 145, 17);
    cmdCancel = MakeControl<QPushButton>(this, "cmdCancel", 557, 467, 75, 25);
    cmdOK = MakeControl<QPushButton>(this, "cmdOK", 647, 467, 75, 25);
    cmdOK->setDefault(true);
    cmdOK->setEnabled(false);

    connect(TabControl, &QTabBar::currentChanged, this, &TdlgConfig::TabControlChange);
    connect(cmdCopy, &QPushButton::clicked, this, &TdlgConfig::cmdCopyClick);
    connect(cmdRemove, &QPushButton::clicked, this, &TdlgConfig::cmdRemoveClick);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        cmdOKClick();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TdlgConfig::FormCreate() {
    cmdCopy->setText(FormCaption(plugin::kTextCopy));
    cmdRemove->setText(FormCaption(plugin::kTextRemove));
    chkIgnoreEmpty->setText(FormCaption(plugin::kTextIgnoreEmpty));
    chkColAfterRows->setText(FormCaption(plugin::kTextColumnAfterRows));
    cmdOK->setText(FormCaption(plugin::kTextOk));
    cmdCancel->setText(FormCaption(plugin::kTextCancel));
}

void TdlgConfig::FormShow() {
    cmdOK->setEnabled(true);
}

void TdlgConfig::showEvent(QShowEvent* event) {
    plugin::CentreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

void TdlgConfig::SetData(ConfigRecord* record) {
    record_ = record;
    if (!record_)
        return;
    setWindowTitle(QString::fromUtf8(record_->displayName));
    chkIgnoreEmpty->setChecked(record_->ignoreEmpty != 0);
    chkColAfterRows->setChecked(record_->columnAfterRows != 0);

    QSignalBlocker quiet(TabControl);
    while (TabControl->count() > 0)
        TabControl->removeTab(0);
    const ImportSource* source = record_->source;
    WorkbookResult result = WorkbookResult::kNotAWorkbook;
    if (source && source->data && source->size > 0)
        result = ReadWorkbook(source->data, size_t(source->size), sheets_);
    else
        sheets_.clear();
    for (const WorkbookSheet& sheet : sheets_) // "&" stands as itself, not as a shortcut mark
        TabControl->addTab(QString::fromUtf8(sheet.name.data(), qsizetype(sheet.name.size()))
                               .replace(QLatin1Char('&'), QLatin1String("&&")));
    activeSheet_ = sheets_.empty() ? 0 : 1;
    TabControl->setCurrentIndex(activeSheet_ - 1);
    ShowActiveSheet();
    // A damaged or too large workbook shows what could be read, and the error.
    if (result == WorkbookResult::kNotAWorkbook)
        plugin::ShowReadError(this, FormCaption(plugin::kTextNotAWorkbook));
    else if (result == WorkbookResult::kDamaged)
        plugin::ShowReadError(this, FormCaption(sheets_.empty() ? plugin::kTextDamagedWorkbook
                                                                : plugin::kTextDamagedInPart));
    else if (result == WorkbookResult::kTooLarge)
        plugin::ShowReadError(this, FormCaption(plugin::kTextTooLarge));
}

const plugin::CellGrid* TdlgConfig::ActiveCells() const {
    return activeSheet_ >= 1 && size_t(activeSheet_) <= sheets_.size()
               ? sheets_[size_t(activeSheet_) - 1].cells.get()
               : nullptr;
}

void TdlgConfig::ShowActiveSheet() {
    model_.SetGrid(ActiveCells());
}

void TdlgConfig::TabControlChange() {
    Data->setCurrentIndex(QModelIndex()); // leave the current cell
    int index = TabControl->currentIndex();
    activeSheet_ = index >= 0 && size_t(index) < sheets_.size() ? index + 1 : 0;
    ShowActiveSheet();
}

void TdlgConfig::cmdCopyClick() {
    const plugin::CellGrid* cells = ActiveCells();
    try { // no exception may leave a handler into Qt's event loop
        if (cells)
            plugin::CopySelectedCells(Data, *cells, chkColAfterRows->isChecked(),
                                      chkIgnoreEmpty->isChecked(), lstSelected);
    } catch (const std::bad_alloc&) {
        plugin::ShowReadError(this, FormCaption(plugin::kTextTooLarge));
    }
}

void TdlgConfig::cmdRemoveClick() {
    plugin::RemoveSelectedEntries(lstSelected);
}

void TdlgConfig::cmdOKClick() {
    if (!record_)
        return;
    record_->ignoreEmpty = chkIgnoreEmpty->isChecked() ? 1 : 0;
    record_->columnAfterRows = chkColAfterRows->isChecked() ? 1 : 0;
}

std::vector<std::u16string> TdlgConfig::Entries() const {
    return plugin::ListEntries(lstSelected);
}

} // namespace gridfilter
