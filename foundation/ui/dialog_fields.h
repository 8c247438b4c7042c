#pragma once

// Helpers for the numeric fields of dialogs: fill edit boxes and editable combo boxes from
// lengths and integers, read them back, check them against limits and tell the user what is
// wrong. The text helpers act on QLineEdit and QComboBox and ignore any other widget; every
// helper does nothing for a null widget.

#include "foundation/units/length_units.h"

#include <cstdint>
#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QWidget;

// One checked field of a dialog.
struct DlgNumField {
    QWidget* control; // QLineEdit or QComboBox
    QWidget* label;   // QLabel (or a button) whose caption names the field in messages
    int32_t* target;  // receives an accepted value
    int32_t minimum;  // micrometres for length fields
    int32_t maximum;
    bool emptyAllowed; // an empty field is accepted as kNoLengthValue
};

std::u16string GetFieldText(QWidget* control);
void SetFieldText(QWidget* control, std::u16string_view text);
void SetFieldMaxLength(QWidget* control, int length);

// Maximum length 32; kNoLengthValue empties the field, anything else shows its length text.
void SetLengthFieldText(QWidget* control, int32_t micrometres, const UnitContext* context);
// Maximum length 16; kNoLengthValue empties the field, anything else shows it in decimal.
void SetIntFieldText(QWidget* control, int32_t value);
// Parses the field as a strict decimal integer: on success stores it, shows it normalised and
// answers true; otherwise gives the field the focus and answers false, without a message.
bool ReadIntField(QWidget* control, int32_t* result);

// Checks one length field and stores an accepted value in its target. A value that cannot be
// read, or one outside the limits, is reported in a message box owned by `owner`; the field keeps
// the text typed (or shows the normalised value beside a range message).
bool ValidateLengthField(QWidget* owner, const DlgNumField* field, const UnitContext* context);
bool ValidateIntField(QWidget* owner, const DlgNumField* field);

// The unit name ("mm", "in") as the label's caption.
void SetLengthUnitLabel(QLabel* label, const UnitContext* context);

// 0 unchecked, 1 checked, 2 grayed (the box becomes tristate); other states change nothing.
void SetCheckBoxState(QCheckBox* box, int state);
// Stores 0, 1 or 2; false only for no box.
bool GetCheckBoxState(QCheckBox* box, int* state);

// Replaces the memo's text; line feeds are its line breaks.
void SetMemoText(QPlainTextEdit* memo, std::u16string_view text);
// The memo's text with line feeds between lines and no carriage return.
void GetMemoText(QPlainTextEdit* memo, std::u16string& result);
