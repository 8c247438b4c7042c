#include "mainwin/window/keyboard_return.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Whether the widget lies in a document window or a docked window (the tool windows, the
// explorer) of the main window: the keyboard is there on purpose.
bool InDocumentOrDock(const QWidget* widget, const QWidget* main) {
    for (const QWidget* w = widget; w && w != main; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QDockWidget*>(w))
            return true;
    return false;
}

} // namespace

TDKeyboardReturn::TDKeyboardReturn(QMdiArea* area) : area_(area) {
    QWidget* focus = QApplication::focusWidget();
    QMdiSubWindow* document = area ? area->activeSubWindow() : nullptr;
    if (focus && document && document->isAncestorOf(focus)) {
        document_ = document;
        focus_ = focus;
    }
}

TDKeyboardReturn::~TDKeyboardReturn() {
    // Another active document, or another active window, is one the command opened or chose.
    if (!focus_ || !document_ || area_->activeSubWindow() != document_)
        return;
    QWidget* main = area_->window();
    if (QApplication::activeWindow() != main || !focus_->isVisible() || !focus_->isEnabled())
        return;
    QWidget* now = QApplication::focusWidget();
    if (now && InDocumentOrDock(now, main))
        return;
    focus_->setFocus(Qt::OtherFocusReason);
}
