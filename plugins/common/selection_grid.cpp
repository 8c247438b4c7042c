/*
 * Carries cell texts from the grid to the list and from the list out as UTF-16 strings.
 * SelectionRange reduces the view's selection to one rectangle, and CopySelectedCells turns its
 * cells into list items. An item shows a shortened text, while its data under kEntryRole holds the
 * whole one; ListEntries reads that data, so long cells leave the list uncut.
 */
#include "plugins/common/selection_grid.h"

#include "plugins/common/shown_text.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMessageBox>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <new>

namespace plugin {

namespace {

// The whole text of a list entry.
constexpr int kEntryRole = Qt::UserRole;

} // namespace

void SetUpGridView(QTableView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setFont(QFont(QStringLiteral("Arial")));
    view->verticalHeader()->setFixedWidth(48);
    view->horizontalHeader()->setDefaultSectionSize(220);
}

void SetUpSelectionList(QListWidget* list) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true);
}

CellRange SelectionRange(const QTableView* view) {
    CellRange range;
    const QItemSelectionModel* selection = view->selectionModel();
    // A view has no selection model until a model is set on it; the default range is returned
    // then.
    if (!selection)
        return range;
    const QItemSelection ranges = selection->selection();
    if (!ranges.isEmpty()) {
        // One rectangle: the bounds of everything selected.
        range = {INT32_MAX, INT32_MAX, -1, -1};
        // The bounds start inverted, so the first range replaces them all. Rows 2 to 3 and rows 4
        // to 5 of column 1 together give top 2, left 1, bottom 5, right 1.
        for (const QItemSelectionRange& r : ranges) {
            range.top = std::min(range.top, r.top());
            range.left = std::min(range.left, r.left());
            range.bottom = std::max(range.bottom, r.bottom());
            range.right = std::max(range.right, r.right());
        }
        return range;
    }
    QModelIndex current = selection->currentIndex();
    if (current.isValid())
        range = {current.row(), current.column(), current.row(), current.column()};
    return range;
}

bool CopySelectedCells(const QTableView* view, const CellGrid& grid, bool columnAfterRows,
                       bool ignoreEmpty, QListWidget* list) {
    // Each entry keeps its whole text as its data and shows its first characters.
    std::vector<std::unique_ptr<QListWidgetItem>> items;
    // The items are built aside first, so running out of memory halfway frees them and leaves the
    // list without a partial copy.
    try {
        for (std::string_view text :
             grid.CellsIn(SelectionRange(view), columnAfterRows, ignoreEmpty)) {
            items.push_back(std::make_unique<QListWidgetItem>(ShownText(text)));
            items.back()->setData(kEntryRole,
                                  QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The list takes ownership of each item, hence the release.
    for (std::unique_ptr<QListWidgetItem>& item : items)
        list->addItem(item.release());
    return true;
}

void RemoveSelectedEntries(QListWidget* list) {
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Removed from the bottom up, because taking a row shifts the later ones: with rows 1 and 3
    // selected, taking 1 first would move the other to row 2. takeItem hands the item back to the
    // caller, so it is deleted here.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
        delete list->takeItem(row);
}

std::vector<std::u16string> ListEntries(const QListWidget* list) {
    std::vector<std::u16string> entries;
    entries.reserve(size_t(list->count()));
    for (int i = 0; i < list->count(); ++i) {
        QString text = list->item(i)->data(kEntryRole).toString();
        // The length is passed along, so a NUL inside the text does not end it; MakeRecord later
        // turns it into a blank.
        entries.emplace_back(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    }
    return entries;
}

void ShowReadError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, parent ? parent->windowTitle() : QString(), text);
}

} // namespace plugin
