/*
 * Ties menu items' shortcuts to a window and matches key presses against the same shortcuts.
 */
#include "windows/menu_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

void ShareMenuKeys(QWidget* window, std::initializer_list<QAction*> items) {
    for (QAction* item : items) {
        // Answers only while the focus is in this window or its children.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(item);
    }
}

bool RunsMenuItem(const QKeyEvent& key, std::initializer_list<const QAction*> items) {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* item : items)
        if (item->shortcut() == pressed)
            return true;
    return false;
}
