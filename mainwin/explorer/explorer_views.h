#pragma once

// The explorer's folder trees and file lists: item views whose drags carry the explorer's own
// drag format and whose drops the explorer decides. Dragging starts when the mouse is dragged;
// what a drag carries and what a drop does are closures that the explorer sets.

#include <QListWidget>
#include <QTreeWidget>

#include <functional>

class QMimeData;

// The drag format of the explorer: its data name the dragged file (empty for a folder).
inline constexpr char kExplorerDragFormat[] = "application/x-ptl-explorer-drag";

// The image of an item (an integer of the explorer's image list).
constexpr int kExplorerImageRole = Qt::UserRole + 1;
// The selected image of a folder node.
constexpr int kExplorerSelectedImageRole = Qt::UserRole + 2;
// The text the user last saw accepted on an item, to put back when an edit is refused.
constexpr int kExplorerAcceptedTextRole = Qt::UserRole + 3;
// The folder path of a root node, which shows only the folder's name (the path is its tip); an
// edit of the root starts from the whole path.
constexpr int kExplorerRootPathRole = Qt::UserRole + 4;

class TDExplorerTree : public QTreeWidget {
public:
    explicit TDExplorerTree(QWidget* parent);

    // Start of a drag: the data of the drag, or null when no drag starts.
    std::function<QMimeData*()> dragData;
    // A drag over the tree is accepted while this answers true.
    std::function<bool(const QMimeData* data)> acceptDrag;
    // The drop onto the node under the mouse (null for none).
    std::function<void(QTreeWidgetItem* target, const QMimeData* data)> drop;
    // True between the start of a drag from this tree and its end.
    bool Dragging() const { return dragging_; }

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool dragging_ = false;
};

class TDExplorerList : public QListWidget {
public:
    explicit TDExplorerList(QWidget* parent, bool dragsFiles);

    std::function<QMimeData*()> dragData;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    // Nothing is dropped onto a list.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
