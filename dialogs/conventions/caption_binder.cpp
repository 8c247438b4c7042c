/*
 * Turns each control and key into a closure that fetches the text and sets it. Bind runs the
 * closure at once and stores it beside a guarded pointer to the control; Apply runs the stored
 * ones again after the language table has changed. The closures own a copy of the key, so the
 * caller's string need not last.
 */
#include "dialogs/conventions/caption_binder.h"

#include "foundation/program/language_table.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <string>

namespace {

QString Marked(const std::string& key) {
    return ToQString(GetUiTextMarked(key.c_str()));
}

QString Plain(const std::string& key) {
    return ToQString(GetUiText(key.c_str()));
}

} // namespace

void TDCaptionBinder::Bind(QObject* target, std::function<void()> apply) {
    if (!target)
        return;
    apply();
    // The QPointer becomes null when the control is destroyed; Apply tests it before running the
    // closure, which holds only a raw pointer.
    bindings_.push_back({target, std::move(apply)});
}

void TDCaptionBinder::WindowTitle(QWidget* window, const char* key) {
    Bind(window, [window, k = std::string(key)] { window->setWindowTitle(Plain(k)); });
}

void TDCaptionBinder::Text(QAbstractButton* button, const char* key) {
    Bind(button, [button, k = std::string(key)] { button->setText(Marked(k)); });
}

// The buddy is looked up at each run, so one set after binding counts from the next Apply.
void TDCaptionBinder::Text(QLabel* label, const char* key) {
    // A label shows its "&" as a mnemonic only when it has a buddy to give the focus to.
    Bind(label,
         [label, k = std::string(key)] { label->setText(label->buddy() ? Marked(k) : Plain(k)); });
}

void TDCaptionBinder::Title(QGroupBox* group, const char* key) {
    Bind(group, [group, k = std::string(key)] { group->setTitle(Marked(k)); });
}

void TDCaptionBinder::Tab(QTabWidget* tabs, int index, const char* key) {
    Bind(tabs, [tabs, index, k = std::string(key)] { tabs->setTabText(index, Marked(k)); });
}

void TDCaptionBinder::Item(QComboBox* list, int index, const char* key) {
    Bind(list, [list, index, k = std::string(key)] {
        // Missing entries are added empty first: index 2 on an empty list makes three entries and
        // names the last.
        while (list->count() <= index)
            list->addItem(QString());
        list->setItemText(index, Plain(k));
    });
}

void TDCaptionBinder::Apply() const {
    for (const Binding& binding : bindings_)
        if (binding.target)
            binding.apply();
}
