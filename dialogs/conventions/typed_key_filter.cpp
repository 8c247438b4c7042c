/*
 * Puts an event filter in front of a line edit; it asks the caller's predicate about the
 * characters of a key press and returns true to stop the press.
 */
#include "dialogs/conventions/typed_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TypedKeyFilter : public QObject {
public:
    TypedKeyFilter(QObject* parent, std::function<bool(char16_t)> allowed)
        : QObject(parent), allowed_(std::move(allowed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Stays true for an empty text, so a press without text passes and the predicate is not
        // asked.
        bool control = true;
        for (QChar c : text)
            control = control && (c.unicode() < 0x20 || c.unicode() == 0x7f);
        if (control)
            return false;
        for (QChar c : text)
            if (!allowed_(c.unicode()))
                return true;
        return false;
    }

private:
    std::function<bool(char16_t)> allowed_;
};

} // namespace

void InstallTypedKeyFilter(QLineEdit* edit, std::function<bool(char16_t)> allowed) {
    // The edit is the filter's parent and deletes it, so the caller has nothing to release.
    if (edit)
        edit->installEventFilter(new TypedKeyFilter(edit, std::move(allowed)));
}

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetterOrDigit(char16_t c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
