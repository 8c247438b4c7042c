/*
 * Connects the item views' drag and drop to closures that the explorer sets, so the views
 * themselves know nothing of files. A drag asks dragData for its contents; while it hovers over a
 * tree, acceptDrag decides, and the drop asks it once more before the target node is handed to
 * drop. A closure that is not set means no drag, or a refused one. Lists can only be a drag's
 * source.
 */
#include "mainwin/explorer/explorer_views.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>

namespace {

// Puts a root's whole path into its edit, so the user changes the folder by its path.
class RootPathDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Nodes without a stored path give an invalid value and are edited by their shown text, as is
    // any editor that is not a line edit.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant path = index.data(kExplorerRootPathRole);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && path.isValid())
            line->setText(path.toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
};

} // namespace

TDExplorerTree::TDExplorerTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    // A view does not own its delegate, so the tree is passed as parent to delete it.
    setItemDelegate(new RootPathDelegate(this));
}

// Qt starts no drag when this returns null.
QMimeData* TDExplorerTree::mimeData(const QList<QTreeWidgetItem*>&) const {
    return dragData ? dragData() : nullptr;
}

QStringList TDExplorerTree::mimeTypes() const {
    return {QString::fromLatin1(kExplorerDragFormat)};
}

// The base call blocks until the mouse is released, so the flag covers the whole drag, including
// drop events that arrive in this same tree.
void TDExplorerTree::startDrag(Qt::DropActions actions) {
    dragging_ = true;
    QTreeWidget::startDrag(actions);
    dragging_ = false;
}

void TDExplorerTree::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptDrag && acceptDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDExplorerTree::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrag && acceptDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDExplorerTree::dropEvent(QDropEvent* event) {
    if (!acceptDrag || !acceptDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The explorer moves the files itself: the view must not move its items.
    event->setDropAction(Qt::CopyAction);
    // Plain accept() keeps the copy action set above; acceptProposedAction() would put the
    // proposed one back, and after a move the source view removes its dragged items.
    event->accept();
    if (drop)
        drop(itemAt(event->position().toPoint()), event->mimeData());
}

TDExplorerList::TDExplorerList(QWidget* parent, bool dragsFiles) : QListWidget(parent) {
    setViewMode(QListView::ListMode);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    setDragEnabled(dragsFiles);
    setAcceptDrops(false);
    setDragDropMode(dragsFiles ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
}

QMimeData* TDExplorerList::mimeData(const QList<QListWidgetItem*>&) const {
    return dragData ? dragData() : nullptr;
}

QStringList TDExplorerList::mimeTypes() const {
    return {QString::fromLatin1(kExplorerDragFormat)};
}

void TDExplorerList::dragEnterEvent(QDragEnterEvent* event) {
    event->ignore();
}

void TDExplorerList::dropEvent(QDropEvent* event) {
    event->ignore();
}
