/*
 * Checks a dialog's numeric fields in their listed order, tests whether edits are filled, and
 * builds the label, edit and unit widgets of a length row.
 */
#include "dialogs/conventions/field_checks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

bool ValidateFieldsInOrder(QWidget* owner, std::span<const TDCheckedField> fields,
                           const UnitContext* context) {
    for (const TDCheckedField& checked : fields) {
        const bool accepted = checked.kind == FieldKind::Length
                                  ? ValidateLengthField(owner, &checked.field, context)
                                  : ValidateIntField(owner, &checked.field);
        if (!accepted) {
            // A field without a control is still refused, only without moving the focus.
            if (checked.field.control)
                checked.field.control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// A null edit counts as not filled; an empty list counts as filled.
bool FieldsFilled(std::initializer_list<const QLineEdit*> edits) {
    for (const QLineEdit* edit : edits)
        if (!edit || edit->text().trimmed().isEmpty())
            return false;
    return true;
}

// The suffix "Width" gives lblWidth, edtWidth and lblUnitWidth. The widgets start without a
// parent; the grid hands them to the widget it is installed on.
TDLengthRow AddLengthRow(QGridLayout* grid, int row, const char* suffix) {
    const QString name = QString::fromLatin1(suffix);
    TDLengthRow result{new QLabel, new QLineEdit, new QLabel};
    result.label->setObjectName("lbl" + name);
    result.edit->setObjectName("edt" + name);
    result.unit->setObjectName("lblUnit" + name);
    result.label->setBuddy(result.edit);
    grid->addWidget(result.label, row, 0);
    grid->addWidget(result.edit, row, 1);
    grid->addWidget(result.unit, row, 2);
    return result;
}
