#pragma once

// The messages of the dialogs and windows: the key's text, checked against the arguments it is
// called with (a text whose directives do not fit shows as "##KEY##"), in a message box with
// the program's caption. The answer is the button pressed as the message-box result integers
// (IDOK, IDCANCEL, IDYES, IDNO, ...). Tests script the answers with SetMessageBoxHook.

#include "foundation/program/language_table.h"
#include "foundation/ui/message_box.h"

class QWidget;

template <typename... Args>
int ShowDialogMessage(QWidget* owner, const char* key, UINT type, const Args&... args) {
    return ShowMessageBox(owner ? owner : GetMessageBoxOwner(), GetUiTextChecked(key, args...),
                          GetMessageBoxCaption(), type);
}
