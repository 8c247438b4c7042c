#pragma once

// Runs an action when Return or Enter is pressed in a field and consumes the key, so that neither
// the field nor its window acts on it as well (an editable combo box adds no item, a memo no line
// break).

#include <functional>

class QWidget;

void InstallEnterKeyAction(QWidget* field, std::function<void()> action);
