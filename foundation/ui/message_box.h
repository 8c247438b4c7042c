#pragma once

// Message boxes with the Windows message-box types and results, shown as QMessageBox, and the
// program's message texts from the language table: the owner window and caption set at start,
// messages by key, and system errors with their code and system text.
//
// Tests (and any code that must not block) install a hook that answers in place of the user.

#include "foundation/program/language_table.h"

#include "platform/types/win_types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QWidget;
namespace platform {
class ApplicationWindow;
}

// Buttons (the low four bits of the type).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
// Icons.
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = 0x40;
// The default button, counted in the order the buttons are shown.
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFBUTTON4 = 0x300;

// Results: the button pressed.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

struct MessageBoxRequest {
    QWidget* owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
};
// Answers a message box in place of the dialog: returns the button id it "pressed".
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
// Installs a hook; an empty one shows the real dialog again.
void SetMessageBoxHook(MessageBoxHook hook);

// The message box itself: a modal QMessageBox with the type's buttons (their texts from the
// language table) and icon. Returns the id of the button pressed; Escape or closing the box
// counts as its Cancel button, or as its only button; a box with several buttons and no Cancel
// (Yes/No, Abort/Retry/Ignore) stays open until a button is pressed.
int ShowMessageBox(QWidget* owner, std::u16string_view text, std::u16string_view caption,
                   UINT type);

// The owner window, module instance and caption (at most 159 units) of the program's messages.
// Forgets any loaded language table.
void InitMessageBoxes(QWidget* owner, const void* moduleInstance, std::u16string_view caption);
// The same with the application window as owner: the boxes belong to its main form, the one it
// has when a box is shown (the program creates that form after this call).
void InitMessageBoxes(platform::ApplicationWindow* owner, const void* moduleInstance,
                      std::u16string_view caption);
inline void InitMessageBoxes(std::nullptr_t, const void* moduleInstance,
                             std::u16string_view caption) {
    InitMessageBoxes(static_cast<QWidget*>(nullptr), moduleInstance, caption);
}
// Forgets owner and module instance (FreeLanguageTable does this).
void ForgetMessageBoxOwner();
QWidget* GetMessageBoxOwner();
std::u16string GetMessageBoxCaption();

// "<IDS_ERR_SYSTEM>:\n[<code>] <system text>" for a system error code (errno value) that
// the system has a text for and that lies in 1..0xFFFF; else "Invalid Error Number: [<code>]".
std::u16string FormatSystemError(int code);

// The text of a key as a format with the arguments, in a message box of the given type with
// the program's caption; the owner is the program's or the one given. Returns the button. A text
// whose directives the arguments do not fit shows as "##KEY##" (GetUiTextChecked).
template <typename... Args>
int ShowUiMessageOwner(QWidget* owner, const char* key, UINT type, const Args&... args) {
    return ShowMessageBox(owner, GetUiTextChecked(key, args...), GetMessageBoxCaption(), type);
}
template <typename... Args> int ShowUiMessage(const char* key, UINT type, const Args&... args) {
    return ShowUiMessageOwner(GetMessageBoxOwner(), key, type, args...);
}

// A message box with FormatSystemError of the thread's last error.
int ShowLastErrorMessage(UINT type);
