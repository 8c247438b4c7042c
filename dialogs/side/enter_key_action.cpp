/*
 * An event filter, owned by the field it watches, that swallows both Enter keys with whatever
 * modifiers and runs the stored action.
 */
#include "dialogs/side/enter_key_action.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {

class EnterKeyAction : public QObject {
public:
    EnterKeyAction(QWidget* field, std::function<void()> action)
        : QObject(field), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        // The override event precedes the key press for the same stroke, so it is only claimed
        // here; running the action on both would apply it twice.
        if (event->type() == QEvent::KeyPress)
            action_();
        event->accept();
        return true;
    }

private:
    std::function<void()> action_;
};

} // namespace

void InstallEnterKeyAction(QWidget* field, std::function<void()> action) {
    if (field)
        field->installEventFilter(new EnterKeyAction(field, std::move(action)));
}
