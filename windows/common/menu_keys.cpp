/*
 * Lets the actions of a pop-up menu answer their shortcuts while the menu is closed. ShareEditKeys
 * assigns the fixed Ctrl keys and passes each action it has to ShareMenuKeys, which adds it to the
 * window; RunsMenuItem later compares a key event with the shortcuts.
 */
#include "windows/common/menu_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

void ShareMenuKeys(QWidget* window, std::initializer_list<QAction*> items) {
    for (QAction* item : items) {
        // Qt's default context spans the whole top-level window, where two child windows sharing
        // Ctrl+C would make the key ambiguous.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(item);
    }
}

void ShareEditKeys(QWidget* window, const TDEditMenuItems& items) {
    const std::pair<QAction*, QKeyCombination> keys[] = {{items.Cut, Qt::CTRL | Qt::Key_X},
                                                         {items.Copy, Qt::CTRL | Qt::Key_C},
                                                         {items.Paste, Qt::CTRL | Qt::Key_V},
                                                         {items.SelectAll, Qt::CTRL | Qt::Key_A}};
    for (const auto& [item, key] : keys)
        if (item) {
            item->setShortcut(QKeySequence(key));
            ShareMenuKeys(window, {item});
        }
}

bool RunsMenuItem(const QKeyEvent& key, std::initializer_list<const QAction*> items) {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* item : items)
        if (item && item->shortcut() == pressed)
            return true;
    return false;
}

bool RunsEditKey(const QKeyEvent& key, const TDEditMenuItems& items) {
    return RunsMenuItem(key, {items.Cut, items.Copy, items.Paste, items.SelectAll});
}
