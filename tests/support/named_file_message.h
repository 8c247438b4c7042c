#pragma once

// The text of a message about a file that could not be read or saved, as the program shows it:
// the file named on a line of its own, then the cause.

#include "foundation/program/language_table.h"
#include "platform/code_page.h"

#include <string>

inline std::u16string NamedFileMessage(const std::string& path, const std::u16string& cause) {
    return GetUiTextFormat("IDS_ERR_FILE_NAME", platform::Utf8ToWide(path)) + u"\n\n" + cause;
}

inline std::u16string NotSavedMessage(const std::string& path, const std::u16string& cause) {
    return GetUiTextFormat("IDS_ERR_FILE_NOT_SAVED", platform::Utf8ToWide(path)) + u"\n\n" + cause;
}
