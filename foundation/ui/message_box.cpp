/*
 * Shows modal message boxes from a packed type value and returns the id of the button pressed.
 * ShowMessageBox splits the type into groups of four bits for buttons, icon and default button, so
 * 0x124 means Yes/No, a question icon and No as default. Owner and caption live in one static
 * settings object, which InitMessageBoxes fills and the getters read; ShowMessageBox itself takes
 * both as arguments. An installed hook answers before any dialog is built.
 */
#include "foundation/ui/message_box.h"

#include "platform/files/last_error.h"
#include "platform/text/code_page.h"
#include "platform/ui/application_window.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstring>
#include <vector>

namespace {

struct Settings {
    QPointer<QWidget> owner;
    platform::ApplicationWindow* applicationOwner = nullptr; // owner: its main form
    const void* moduleInstance = nullptr;
    std::u16string caption;
    MessageBoxHook hook;
};

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

struct ButtonRow {
    int id;
    const char* key;
    const char* fallback;
    QMessageBox::ButtonRole role;
};

const ButtonRow kOk = {IDOK, "IDS_MSGBOX_OK", "OK", QMessageBox::AcceptRole};
const ButtonRow kCancel = {IDCANCEL, "IDS_MSGBOX_Cancel", "Cancel", QMessageBox::RejectRole};
const ButtonRow kAbort = {IDABORT, "IDS_MSGBOX_Abort", "&Abort", QMessageBox::RejectRole};
const ButtonRow kRetry = {IDRETRY, "IDS_MSGBOX_Retry", "&Retry", QMessageBox::AcceptRole};
const ButtonRow kIgnore = {IDIGNORE, "IDS_MSGBOX_Ignore", "&Ignore", QMessageBox::AcceptRole};
const ButtonRow kYes = {IDYES, "IDS_MSGBOX_Yes", "&Yes", QMessageBox::YesRole};
const ButtonRow kNo = {IDNO, "IDS_MSGBOX_No", "&No", QMessageBox::NoRole};
const ButtonRow kTryAgain = {IDTRYAGAIN, "IDS_MSGBOX_TryAgain", "&Try Again",
                             QMessageBox::AcceptRole};
const ButtonRow kContinue = {IDCONTINUE, "IDS_MSGBOX_Continue", "&Continue",
                             QMessageBox::AcceptRole};

// The order of each list is the order in which the default button is counted. Values without a
// case, such as 0x7, get a lone OK button.
std::vector<ButtonRow> ButtonsOf(UINT type) {
    switch (type & 0xF) {
    case MB_OKCANCEL:
        return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
        return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
        return {kYes, kNo, kCancel};
    case MB_YESNO:
        return {kYes, kNo};
    case MB_RETRYCANCEL:
        return {kRetry, kCancel};
    case MB_CANCELTRYCONTINUE:
        return {kCancel, kTryAgain, kContinue};
    default:
        return {kOk};
    }
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A button's caption keeps its "&" mark, which Qt shows as the keyboard shortcut.
QString ButtonText(const ButtonRow& row) {
    char16_t buffer[64];
    size_t length = FindLanguageText(row.key, buffer, 64);
    return length ? ToQString(std::u16string_view(buffer, length)) : QString(row.fallback);
}

// Keeps a box open on Escape and on a request to close its window.
class EscapeBlocker : public QObject {
protected:
    // Returning true ends the event here, so the box never handles it. The close event is also
    // marked ignored, which keeps the window open.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    TheSettings().hook = std::move(hook);
}

int ShowMessageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption,
                   UINT type) {
    Settings& settings = TheSettings();
    if (settings.hook)
        return settings.hook(
            MessageBoxRequest{owner, std::u16string(text), std::u16string(caption), type});

    QMessageBox box(IconOf(type), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                    owner);
    std::vector<ButtonRow> rows = ButtonsOf(type);
    std::vector<QPushButton*> buttons;
    // Index of the button that Escape and closing stand for, -1 when there is none. For Cancel/Try
    // Again/Continue it is 0, for Yes/No/Cancel 2.
    int escape = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        buttons.push_back(box.addButton(ButtonText(rows[i]), rows[i].role));
        if (rows[i].id == IDCANCEL)
            escape = int(i);
    }
    if (rows.size() == 1)
        escape = 0;
    // Without a Cancel button only a box with one button can be escaped or closed; Qt would
    // take its No or Abort button for Escape.
    EscapeBlocker blocker;
    if (escape >= 0)
        box.setEscapeButton(buttons[size_t(escape)]);
    else
        box.installEventFilter(&blocker);
    // Bits 8 to 11 hold the index of the default: 0x100 gives 1, the second button. An index past
    // the end falls back to the first button, as with MB_DEFBUTTON3 (2) on a Yes/No box.
    size_t defaultIndex = (type >> 8) & 0xF;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    box.exec();
    // For buttons added with a role, exec() returns a value that is no button id, so the clicked
    // pointer is matched instead; buttons and rows share their indexes.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return rows[i].id;
    // Reached when none of the buttons was recorded as clicked; a box without an escape button
    // then still answers IDCANCEL.
    return escape >= 0 ? rows[size_t(escape)].id : IDCANCEL;
}

void InitMessageBoxes(QWidget* owner, const void* moduleInstance, std::u16string_view caption) {
    // FreeLanguageTable forgets the owner through this hook, so both calls must come before the
    // new settings are stored; afterwards they would wipe them.
    SetLanguageTableFreedHook(ForgetMessageBoxOwner);
    FreeLanguageTable();
    Settings& settings = TheSettings();
    settings.owner = owner;
    settings.applicationOwner = nullptr;
    settings.moduleInstance = moduleInstance;
    settings.caption = std::u16string(caption.substr(0, 159));
}

void InitMessageBoxes(platform::ApplicationWindow* owner, const void* moduleInstance,
                      std::u16string_view caption) {
    // The widget overload clears applicationOwner, so the pointer is set after it.
    InitMessageBoxes(static_cast<QWidget*>(nullptr), moduleInstance, caption);
    TheSettings().applicationOwner = owner;
}

void ForgetMessageBoxOwner() {
    TheSettings().owner = nullptr;
    TheSettings().applicationOwner = nullptr;
    TheSettings().moduleInstance = nullptr;
}

QWidget* GetMessageBoxOwner() {
    const Settings& settings = TheSettings();
    // The application window wins over the widget, and its main form is asked for on each call, so
    // a form created later is found.
    if (settings.applicationOwner)
        return settings.applicationOwner->MainForm();
    return settings.owner.data();
}

std::u16string GetMessageBoxCaption() {
    return TheSettings().caption;
}

std::u16string FormatSystemError(int code) {
    // The system has a text of its own only for the codes it names.
    if (code > 0 && code <= 0xFFFF && strerrorname_np(code) != nullptr) {
        std::u16string title = GetUiText("IDS_ERR_SYSTEM");
        std::u16string text = platform::Utf8ToWide(platform::SystemErrorText(code));
        const FormatArg args[] = {FormatArg(title), FormatArg(code), FormatArg(text)};
        return FormatWideText(u"%s:\n[%d] %s", args, 1023);
    }
    // The code prints as unsigned here, so -1 shows as 4294967295.
    const FormatArg args[] = {FormatArg(unsigned(code))};
    return FormatWideText(u"Invalid Error Number: [%u]", args, 1023);
}

// Call it right after the failing call, since a later one can replace the thread's last error.
int ShowLastErrorMessage(UINT type) {
    return ShowMessageBox(GetMessageBoxOwner(), FormatSystemError(platform::GetLastError()),
                          GetMessageBoxCaption(), type);
}
