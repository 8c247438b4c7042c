#pragma once

// The numeric fields of a dialog as one ordered list: checked on OK in order, the focus put into
// the first field refused, and the test that enables OK while the named edits are filled.

#include "foundation/ui/dialog_fields.h"

#include <initializer_list>
#include <span>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

enum class FieldKind { Length, Count };

struct TDCheckedField {
    DlgNumField field;
    FieldKind kind;
};

// Checks each field in order (lengths in the context's unit); a refused field has shown its
// message, gets the focus, and ends the check with false. Fields checked before keep the values
// they stored.
bool ValidateFieldsInOrder(QWidget* owner, std::span<const TDCheckedField> fields,
                           const UnitContext* context);

// True when every edit holds a text that is not blank after trimming.
bool FieldsFilled(std::initializer_list<const QLineEdit*> edits);

// One row of a length field in a grid: caption label, edit, unit label; the label is the edit's
// buddy. Object names as given (the edit's; the labels' are derived: "lbl"/"lblUnit" + suffix).
struct TDLengthRow {
    QLabel* label;
    QLineEdit* edit;
    QLabel* unit;
};
TDLengthRow AddLengthRow(QGridLayout* grid, int row, const char* suffix);
