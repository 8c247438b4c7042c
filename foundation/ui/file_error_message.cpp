#include "foundation/ui/file_error_message.h"

#include "foundation/documents/document_file.h"
#include "foundation/ui/message_box.h"

int ShowFileErrorMessage(int32_t resultCode, UINT type) {
    if (const char* key = DocumentResultKey(resultCode))
        return ShowUiMessage(key, type);
    return ShowLastErrorMessage(type);
}
