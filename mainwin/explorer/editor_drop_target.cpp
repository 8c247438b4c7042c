/*
 * Filters a control's drag events so that explorer drags are judged here and everything else goes
 * to the base filter. Enter and move only answer whether the drag is a stencil; a drop asks again,
 * then calls the insert closure with the file and position.
 */
#include "mainwin/explorer/editor_drop_target.h"

#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_views.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

TDEditorDropTarget::TDEditorDropTarget(QWidget* control, const TDExplorer* explorer,
                                       InsertStencil insert)
    : QObject(control), explorer_(explorer), insert_(std::move(insert)) {
    control->setAcceptDrops(true);
    control->installEventFilter(this);
}

bool TDEditorDropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Enter and move events derive from QDropEvent in Qt, so this cast holds for all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasFormat(kExplorerDragFormat))
        return QObject::eventFilter(watched, event);
    const bool stencil = explorer_ && explorer_->IsStencilDrag(drop->mimeData());
    if (type != QEvent::Drop) {
        if (stencil)
            drop->acceptProposedAction();
        else
            drop->ignore();
        // Returning true keeps the event from the control, so its own handling cannot change the
        // answer.
        return true;
    }
    if (!stencil) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (insert_)
        insert_(explorer_->DraggedFile(drop->mimeData()), drop->position().toPoint());
    return true;
}
