#pragma once

// The spreadsheet filter's dialog: one tab per sheet over the sheet's grid; the selected cells
// are copied into an ordered list (from any number of sheets) whose entries become the records.

#include "plugins/common/column_selection_form.h"
#include "plugins/gridfilter/workbook.h"

#include <vector>

class QTabBar;

namespace gridfilter {

class TdlgConfig : public plugin::ColumnSelectionForm {
public:
    explicit TdlgConfig(QWidget* owner);
    ~TdlgConfig() override;

    QTabBar* TabControl;

    void TabControlChange();

private:
    // Reads the workbook into one tab per sheet.
    void LoadSource() override;
    const plugin::CellGrid* ActiveCells() const override;
    void ShowActiveSheet();

    std::vector<WorkbookSheet> sheets_;
    int activeSheet_ = 0; // 1-based; 0 without sheets
};

} // namespace gridfilter
