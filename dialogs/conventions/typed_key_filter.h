#pragma once

// Discards typed characters an edit does not take. A key press whose text holds a character
// outside the allowed set is swallowed whole; presses without text (arrows, function keys) and
// control characters (backspace, tab, return, escape, the editing shortcuts) pass, so the edit
// keeps its editing keys. Pasted text is not filtered: the form checks its value instead.

#include <functional>

class QLineEdit;

void InstallTypedKeyFilter(QLineEdit* edit, std::function<bool(char16_t)> allowed);

bool IsAsciiDigit(char16_t c);
bool IsAsciiLetterOrDigit(char16_t c);
