/*
 * Shows a box with the file's message, an empty line and the cause. ShowNamed builds it for both
 * functions, which differ in the head's key and in how they find the cause.
 */
#include "foundation/ui/file_error_message.h"

#include "foundation/documents/document_file.h"
#include "foundation/program/language_table.h"
#include "foundation/ui/message_box.h"
#include "platform/code_page.h"
#include "platform/last_error.h"

namespace {

int ShowNamed(const std::u16string& head, const std::u16string& cause, UINT type) {
    return ShowMessageBox(GetMessageBoxOwner(), head + u"\n\n" + cause, GetMessageBoxCaption(),
                          type);
}

} // namespace

int ShowFileErrorMessage(int32_t resultCode, const std::string& path, UINT type) {
    const char* key = DocumentResultKey(resultCode);
    // A null key selects the system error, so the thread's last error must still be that of the
    // failed operation on entry.
    return ShowNamed(GetUiTextChecked("IDS_ERR_FILE_NAME", platform::Utf8ToWide(path)),
                     key ? GetUiText(key) : FormatSystemError(platform::GetLastError()), type);
}

int ShowFileSaveErrorMessage(const std::string& path, UINT type) {
    return ShowNamed(GetUiTextChecked("IDS_ERR_FILE_NOT_SAVED", platform::Utf8ToWide(path)),
                     FormatSystemError(platform::GetLastError()), type);
}
