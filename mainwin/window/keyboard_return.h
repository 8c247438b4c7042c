#pragma once

// The keyboard of the main window's documents: the document window that had it has it again
// after a command, and after any dialog, whenever the window manager activates the main window
// again. A command that disables the main window while it writes or reads (a save) takes the
// keyboard from the document; a main window activated again without a widget to give it to
// would give it to its first control. The edit keys act only while it is in the document.

#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

class TDKeyboardReturn : public QObject {
public:
    // Follows the keyboard into the area's document windows and watches the activation of the
    // area's main window, which owns this object.
    explicit TDKeyboardReturn(QMdiArea* area);

    // One command of the main window, from its start to its end.
    class Command {
    public:
        // Notes the widget with the keyboard when it lies in the area's active document window.
        explicit Command(const TDKeyboardReturn& keyboard);
        // Gives it the keyboard again when that window is still the active one and the keyboard
        // is now nowhere, or in the main window outside the documents and the docked windows.
        // While the main window is not active (its dialog has just closed) the activation does.
        ~Command();
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

    private:
        const TDKeyboardReturn& keyboard_;
        QPointer<QMdiSubWindow> document_;
        QPointer<QWidget> focus_;
    };

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FocusChanged(QWidget* now);
    // The active document window's widget that had the keyboard last, when it can take it.
    QWidget* DocumentFocus() const;

    QPointer<QMdiArea> area_;
    QWidget* main_;
    QPointer<QWidget> documentFocus_;
};
