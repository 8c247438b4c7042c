#include "mainwin/window/keyboard_return.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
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

bool CanTakeKeyboard(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled();
}

} // namespace

TDKeyboardReturn::TDKeyboardReturn(QMdiArea* area)
    : QObject(area->window()), area_(area), main_(area->window()) {
    main_->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TDKeyboardReturn::FocusChanged(QWidget* now) {
    for (QWidget* w = now; w; w = w->parentWidget())
        if (auto* document = qobject_cast<QMdiSubWindow*>(w)) {
            if (area_ && document->mdiArea() == area_)
                documentFocus_ = now;
            return;
        }
}

QWidget* TDKeyboardReturn::DocumentFocus() const {
    QMdiSubWindow* document = area_ ? area_->activeSubWindow() : nullptr;
    QWidget* focus = documentFocus_;
    return document && CanTakeKeyboard(focus) && document->isAncestorOf(focus) ? focus : nullptr;
}

bool TDKeyboardReturn::eventFilter(QObject* watched, QEvent* event) {
    // The main window turns active. Without a widget of its own that can take the keyboard (a
    // save disabled the one that had it while a dialog was up) it would give it to its first
    // control; the document that had it takes it again, before the window hands it on.
    if (event->type() == QEvent::WindowActivate && watched == main_ &&
        !CanTakeKeyboard(main_->focusWidget()))
        if (QWidget* document = DocumentFocus())
            document->setFocus(Qt::ActiveWindowFocusReason);
    return QObject::eventFilter(watched, event);
}

TDKeyboardReturn::Command::Command(const TDKeyboardReturn& keyboard) : keyboard_(keyboard) {
    QWidget* focus = QApplication::focusWidget();
    QMdiSubWindow* document = keyboard.area_ ? keyboard.area_->activeSubWindow() : nullptr;
    if (focus && document && document->isAncestorOf(focus)) {
        document_ = document;
        focus_ = focus;
    }
}

TDKeyboardReturn::Command::~Command() {
    // Another active document, or another active window, is one the command opened or chose.
    QMdiArea* area = keyboard_.area_;
    if (!focus_ || !document_ || !area || area->activeSubWindow() != document_)
        return;
    QWidget* main = keyboard_.main_;
    if (QApplication::activeWindow() != main || !CanTakeKeyboard(focus_))
        return;
    QWidget* now = QApplication::focusWidget();
    if (now && InDocumentOrDock(now, main))
        return;
    focus_->setFocus(Qt::OtherFocusReason);
}
