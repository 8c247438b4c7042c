#pragma once

// The table model that shows a CellGrid in a grid view: column letters and row numbers as
// headers, each cell's text made on demand (its first characters, shown_text.h).

#include "plugins/common/cell_grid.h"

#include <QAbstractTableModel>

namespace plugin {

class CellGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the grid (which must outlive the model or the next SetGrid); null shows nothing.
    void SetGrid(const CellGrid* grid);
    const CellGrid* Grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The spreadsheet name of a 0-based column: A ... Z, AA ... XFD.
    static QString ColumnName(int column);

private:
    const CellGrid* grid_ = nullptr;
};

} // namespace plugin
