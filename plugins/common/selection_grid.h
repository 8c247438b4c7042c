#pragma once

// The grid and the selection list that both filters' dialogs share: the grid shows a sheet
// read-only with one selection rectangle; ">>" appends the texts of the selected cells to the
// list, "<<" removes the list's selected entries.

#include "plugins/common/cell_grid.h"

#include <QString>

#include <string>
#include <vector>

class QListWidget;
class QTableView;
class QWidget;

namespace plugin {

// Read-only, one selection rectangle, row headers 48 and columns 220 pixels wide, font Arial.
void SetUpGridView(QTableView* view);
void SetUpSelectionList(QListWidget* list);

// The grid's selection rectangle; the current cell when nothing is selected; an empty range
// when there is neither.
CellRange SelectionRange(const QTableView* view);

// Appends the cells of the view's selection that the sheet holds, in walk order; false (the list
// as it was) when memory ran out.
bool CopySelectedCells(const QTableView* view, const CellGrid& grid, bool columnAfterRows,
                       bool ignoreEmpty, QListWidget* list);
void RemoveSelectedEntries(QListWidget* list);
std::vector<std::u16string> ListEntries(const QListWidget* list);

// The error box of a failed read; the dialog stays usable after it.
void ShowReadError(QWidget* parent, const QString& text);

} // namespace plugin
