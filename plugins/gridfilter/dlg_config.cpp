#include "plugins/gridfilter/dlg_config.h"

#include "plugins/common/form_controls.h"
#include "plugins/common/selection_grid.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>

namespace gridfilter {

using plugin::FormCaption;

TdlgConfig::TdlgConfig(QWidget* owner) : ColumnSelectionForm(owner, QSize(873, 496)) {
    // The sheets' tabs run along the top; grid and list fill the room below them.
    TabControl = plugin::MakeControl<QTabBar>(this, "TabControl");
    TabControl->setExpanding(false);
    auto* tabs = new QHBoxLayout;
    tabs->addWidget(TabControl);
    CreateSelectionControls(tabs);
    connect(TabControl, &QTabBar::currentChanged, this, &TdlgConfig::TabControlChange);
}

TdlgConfig::~TdlgConfig() {
    ShowCells(nullptr); // the sheets go before the form's model
}

void TdlgConfig::LoadSource() {
    QSignalBlocker quiet(TabControl);
    while (TabControl->count() > 0)
        TabControl->removeTab(0);
    const ImportSource* source = Record()->source;
    WorkbookResult result = WorkbookResult::kNotAWorkbook;
    if (source && source->data && source->size > 0)
        result = ReadWorkbook(source->data, size_t(source->size), sheets_);
    else
        sheets_.clear();
    for (const WorkbookSheet& sheet : sheets_) // "&" stands as itself, not as a shortcut mark
        TabControl->addTab(QString::fromUtf8(sheet.name.data(), qsizetype(sheet.name.size()))
                               .replace(QLatin1Char('&'), QLatin1String("&&")));
    TabControl->updateGeometry(); // a tab bar not yet shown leaves its row's height stale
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
    ShowCells(ActiveCells());
}

void TdlgConfig::TabControlChange() {
    Data->setCurrentIndex(QModelIndex()); // leave the current cell
    int index = TabControl->currentIndex();
    activeSheet_ = index >= 0 && size_t(index) < sheets_.size() ? index + 1 : 0;
    ShowActiveSheet();
}

} // namespace gridfilter
