#pragma once

// The spreadsheet filter's dialog: one tab per sheet over the sheet's grid; the selected cells
// are copied into an ordered list (from any number of sheets) whose entries become the records.

#include "plugin_api/module_interface.h"
#include "plugins/common/cell_grid_model.h"
#include "plugins/gridfilter/workbook.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableView;

namespace gridfilter {

struct ConfigRecord {
    char displayName[256];
    uint8_t ignoreEmpty;
    uint8_t columnAfterRows;
    const ImportSource* source;
};

class TdlgConfig : public QDialog {
public:
    explicit TdlgConfig(QWidget* owner);

    // Fills the controls from the record and reads the workbook; cmdOKClick writes back.
    void SetData(ConfigRecord* record);
    std::vector<std::u16string> Entries() const;

    QTabBar* TabControl;
    QTableView* Data;
    QListWidget* lstSelected;
    QPushButton* cmdCopy;
    QPushButton* cmdRemove;
    QCheckBox* chkIgnoreEmpty;
    QCheckBox* chkColAfterRows;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    void TabControlChange();
    void cmdCopyClick();
    void cmdRemoveClick();
    void cmdOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void ShowActiveSheet();
    const plugin::CellGrid* ActiveCells() const;

    ConfigRecord* record_ = nullptr;
    std::vector<WorkbookSheet> sheets_;
    int activeSheet_ = 0; // 1-based; 0 without sheets
    plugin::CellGridModel model_;
};

} // namespace gridfilter
