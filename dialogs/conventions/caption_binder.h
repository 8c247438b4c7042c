#pragma once

// The captions of a form from the language table. A form binds each captioned control to its
// "IDS_" key once and calls Apply in its UpdateLanguage; a key missing from the table shows as
// "##KEY##". Captions that Qt shows with mnemonics (buttons, check boxes, group boxes, tab pages,
// labels with a buddy) keep their "&" marks; window titles, list entries and labels without a
// buddy show the text without them.

#include <QPointer>

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QObject;
class QTabWidget;
class QWidget;

class TDCaptionBinder {
public:
    void WindowTitle(QWidget* window, const char* key);
    void Text(QAbstractButton* button, const char* key);
    void Text(QLabel* label, const char* key);
    void Title(QGroupBox* group, const char* key);
    void Tab(QTabWidget* tabs, int index, const char* key);
    void Item(QComboBox* list, int index, const char* key);

    // Sets every bound caption from the current table, in the order bound; controls deleted
    // since are skipped.
    void Apply() const;

private:
    struct Binding {
        QPointer<QObject> target;
        std::function<void()> apply;
    };
    void Bind(QObject* target, std::function<void()> apply);

    std::vector<Binding> bindings_;
};
