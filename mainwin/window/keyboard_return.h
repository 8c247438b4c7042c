#pragma once

// The keyboard across a command of the main window: the document window that had it before has
// it again afterwards, unless the command opened a window of its own. A command that disables the
// main window while it writes or reads (a save) takes the keyboard from the document, and nothing
// in the main window would hand it back; the edit keys act only while it is in the document.

#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

class TDKeyboardReturn {
public:
    // Notes the widget with the keyboard when it lies in the area's active document window.
    explicit TDKeyboardReturn(QMdiArea* area);
    // Gives it the keyboard again when that window is still the active one and the keyboard is
    // now nowhere, or in the main window outside the documents and the docked windows.
    ~TDKeyboardReturn();
    TDKeyboardReturn(const TDKeyboardReturn&) = delete;
    TDKeyboardReturn& operator=(const TDKeyboardReturn&) = delete;

private:
    QMdiArea* area_;
    QPointer<QMdiSubWindow> document_;
    QPointer<QWidget> focus_;
};
