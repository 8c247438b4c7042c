#pragma once

// Lets an editor window's drawing control take stencil files dragged from the explorer: the
// control accepts such a drag exactly when its file is a stencil, and a drop hands the file and
// the drop point (in the control's coordinates) to the closure. Drags from elsewhere keep the
// control's own answer.

#include <QObject>
#include <QPoint>

#include <functional>
#include <string>

class TDExplorer;
class QWidget;

class TDEditorDropTarget : public QObject {
public:
    using InsertStencil = std::function<void(const std::string& path, const QPoint& at)>;

    // Installs itself on the control and lives as long as it.
    TDEditorDropTarget(QWidget* control, const TDExplorer* explorer, InsertStencil insert);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TDExplorer* explorer_;
    InsertStencil insert_;
};
