/*
 * Moves values between dialog widgets and the caller's variables. A number is read as UTF-16 text
 * and parsed to an int32_t, and goes back through a formatter, with kNoLengthValue standing for an
 * empty field. Both validators run the same ValidateField steps and differ only in the parse, show
 * and limit functions and the unit they pass. No state is kept here between calls.
 */
#include "foundation/ui/dialog_fields.h"

#include "foundation/program/language_table.h"
#include "foundation/text/number_text.h"
#include "foundation/ui/message_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

namespace {

constexpr int kLengthFieldMaxLength = 32;
constexpr int kIntFieldMaxLength = 16;
constexpr size_t kCaptionMax = 511;
constexpr size_t kNumberTextSize = 64;
constexpr size_t kUnitNameSize = 16;

std::u16string FromQ(const QString& text) {
    return text.toStdU16String();
}

// The caption that names a field in messages, without a trailing ":".
std::u16string FieldCaption(QWidget* label) {
    QString caption;
    if (auto* l = qobject_cast<QLabel*>(label))
        caption = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(label))
        caption = b->text();
    // Cut first, then stripped, and only one ":" at the very end goes. A null widget, or one that
    // is neither label nor button, gives an empty caption.
    std::u16string text = FromQ(caption.left(static_cast<qsizetype>(kCaptionMax)));
    if (!text.empty() && text.back() == u':')
        text.pop_back();
    return text;
}

// True when nothing but blanks and control characters is left.
bool IsBlankField(const std::u16string& text) {
    // The comparison is with the code of the blank, so a tab or line feed counts as blank but a
    // no-break space (0xA0) counts as content.
    for (char16_t c : text)
        if (c > u' ')
            return false;
    return true;
}

// The message of a field that failed its check, in an information box owned by the dialog.
template <typename... Args>
void ShowFieldMessage(QWidget* owner, const char* key, const Args&... args) {
    ShowUiMessageOwner(owner, key, MB_ICONINFORMATION, args...);
}

std::u16string LengthText(int32_t micrometres, const UnitContext* context) {
    // Starts as an empty text, so the result is defined even if the formatter writes nothing.
    char16_t text[kNumberTextSize] = u"";
    FormatLengthW(context, micrometres, text, kNumberTextSize);
    return text;
}

std::u16string IntText(int32_t value) {
    char16_t text[kNumberTextSize] = u"";
    IntToStrW(value, text, kNumberTextSize);
    return text;
}

bool ParseInt(const std::u16string& text, int32_t* value) {
    return StrToIntW(text.c_str(), value);
}

} // namespace

std::u16string GetFieldText(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return FromQ(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return FromQ(combo->currentText());
    return {};
}

void SetFieldText(QWidget* control, std::u16string_view text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(ToQString(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A combo box that is not editable can only show its entries: setCurrentText selects the
        // matching one and changes nothing when there is none.
        if (combo->isEditable())
            combo->setEditText(ToQString(text));
        else
            combo->setCurrentText(ToQString(text));
    }
}

// Only an editable combo box has a line edit, so one with a fixed list is left as it is.
void SetFieldMaxLength(QWidget* control, int length) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setMaxLength(length);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(length);
}

void SetLengthFieldText(QWidget* control, int32_t micrometres, const UnitContext* context) {
    if (!control)
        return;
    SetFieldMaxLength(control, kLengthFieldMaxLength);
    SetFieldText(control, micrometres == kNoLengthValue ? std::u16string()
                                                        : LengthText(micrometres, context));
}

void SetIntFieldText(QWidget* control, int32_t value) {
    if (!control)
        return;
    SetFieldMaxLength(control, kIntFieldMaxLength);
    SetFieldText(control, value == kNoLengthValue ? std::u16string() : IntText(value));
}

bool ReadIntField(QWidget* control, int32_t* result) {
    if (!control)
        return false;
    int32_t value = 0;
    // A failed parse returns before anything is written, so result keeps its old value and the
    // user's text stays for correction.
    if (!ParseInt(GetFieldText(control), &value)) {
        control->setFocus();
        return false;
    }
    if (result)
        *result = value;
    SetIntFieldText(control, value);
    return true;
}

namespace {

// The steps every field check shares: an empty field, a text that cannot be read, the value
// written back normalised, then the limits. `parse` reads the text, `show` writes a value back,
// `limit` formats a limit for the messages.
template <typename Parse, typename Show, typename Limit>
bool ValidateField(QWidget* owner, const DlgNumField& field, Parse parse, Show show, Limit limit,
                   std::u16string_view unit) {
    std::u16string caption = FieldCaption(field.label);
    std::u16string text = GetFieldText(field.control);
    int32_t value = kNoLengthValue;
    // An allowed empty field skips parsing and limits, so the target receives kNoLengthValue even
    // when that lies outside minimum..maximum.
    if (IsBlankField(text)) {
        if (!field.emptyAllowed) {
            ShowFieldMessage(owner, "IDS_DlgNumFeldWertUngueltig", caption);
            return false;
        }
    } else {
        if (!parse(text, &value)) {
            ShowFieldMessage(owner, "IDS_DlgNumFeldWertUngueltig", caption);
            return false;
        }
        // Rewrites the field even when a limit then rejects the value. The field is not read
        // again: limits and target use the value parsed above.
        show(value);
        // Both limits are themselves accepted: with a minimum of 10 and a maximum of 50, 10 and 50
        // pass while 9 and 51 are refused.
        if (value < field.minimum) {
            ShowFieldMessage(owner, "IDS_DlgNumFeldWertZuKlein", caption, limit(field.minimum),
                             unit);
            return false;
        }
        if (value > field.maximum) {
            ShowFieldMessage(owner, "IDS_DlgNumFeldWertZuGross", caption, limit(field.maximum),
                             unit);
            return false;
        }
    }
    // Reached only after the checks have passed, so a refused field leaves its target unchanged.
    if (field.target)
        *field.target = value;
    return true;
}

} // namespace

bool ValidateLengthField(QWidget* owner, const DlgNumField* field, const UnitContext* context) {
    if (!field || !field->control)
        return false;
    char16_t unit[kUnitNameSize] = u"";
    GetLengthUnitNameW(context, unit, kUnitNameSize);
    // The lambdas hold only pointers, which is enough because ValidateField calls them before it
    // returns and stores none.
    return ValidateField(
        owner, *field,
        [context](const std::u16string& text, int32_t* value) {
            return ParseLengthW(context, text.c_str(), value);
        },
        [field, context](int32_t value) { SetLengthFieldText(field->control, value, context); },
        [context](int32_t value) { return LengthText(value, context); }, unit);
}

bool ValidateIntField(QWidget* owner, const DlgNumField* field) {
    if (!field || !field->control)
        return false;
    return ValidateField(
        owner, *field, ParseInt, [field](int32_t value) { SetIntFieldText(field->control, value); },
        IntText, u"");
}

void SetLengthUnitLabel(QLabel* label, const UnitContext* context) {
    if (!label)
        return;
    char16_t name[8] = u"";
    GetLengthUnitNameW(context, name, 8);
    label->setText(ToQString(name));
}

void SetCheckBoxState(QCheckBox* box, int state) {
    if (!box || state < 0 || state > 2)
        return;
    // Set on each accepted call, so states 0 and 1 also take the third state away again and the
    // user's clicks then switch only between checked and unchecked.
    box->setTristate(state == 2);
    box->setCheckState(state == 0   ? Qt::Unchecked
                       : state == 1 ? Qt::Checked
                                    : Qt::PartiallyChecked);
}

bool GetCheckBoxState(QCheckBox* box, int* state) {
    if (!box)
        return false;
    // A plain cast would not do: in Qt PartiallyChecked is 1 and Checked is 2, the reverse of the
    // numbers used here.
    int value = box->checkState() == Qt::Checked            ? 1
                : box->checkState() == Qt::PartiallyChecked ? 2
                                                            : 0;
    if (state)
        *state = value;
    return true;
}

void SetMemoText(QPlainTextEdit* memo, std::u16string_view text) {
    if (!memo)
        return;
    memo->clear();
    memo->setPlainText(ToQString(text));
}

void GetMemoText(QPlainTextEdit* memo, std::u16string& result) {
    // Cleared first, so a null memo answers an empty text instead of the caller's old one.
    result.clear();
    if (!memo)
        return;
    for (char16_t c : FromQ(memo->toPlainText()))
        if (c != u'\r')
            result.push_back(c);
}
