/*
 * Adapts a CellGrid to Qt's table model without copying it: row and column counts and cell texts
 * are fetched from the grid whenever a view asks, so a changed grid must be announced through
 * SetGrid.
 */
#include "plugins/common/cell_grid_model.h"

#include "plugins/common/shown_text.h"

namespace plugin {

void CellGridModel::SetGrid(const CellGrid* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

int CellGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return grid_ && !parent.isValid() ? grid_->RowCount() : 0;
}

int CellGridModel::columnCount(const QModelIndex& parent) const {
    return grid_ && !parent.isValid() ? grid_->ColumnCount() : 0;
}

QVariant CellGridModel::data(const QModelIndex& index, int role) const {
    if (!grid_ || !index.isValid() || role != Qt::DisplayRole)
        return {};
    return ShownText(grid_->Cell(index.row(), index.column()));
}

QVariant CellGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return {};
    return orientation == Qt::Horizontal ? ColumnName(section) : QString::number(section + 1);
}

QString CellGridModel::ColumnName(int column) {
    QString name;
    // Letters come out last first, in base 26 without a zero: column 27 gives n = 28, which yields
    // B, then n = 1 yields A, making "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

} // namespace plugin
