#pragma once

// Small helpers shared by the document-file readers and probes.

#include "foundation/documents/document_file.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/system/file_image.h"
#include "foundation/system/last_error_stack.h"

inline void SetDocumentResult(int* code, int value) {
    if (code)
        *code = value;
}

// Fills the info, when one is asked for, from an open file image.
inline void FillDocumentFileInfo(const FileImage* image, DocumentFileInfo* info) {
    if (!info || !image)
        return;
    info->readOnly = (image->attributes & platform::kFileAttributeReadOnly) != 0;
    info->creationTime = image->creationTime;
    info->lastWriteTime = image->lastWriteTime;
}

// Frees the stream keeping the thread's last error, which tells why a read or write stopped.
inline void FreeStreamKeepingError(ByteStream*& stream) {
    PushLastError();
    ByteStreamFree(&stream);
    PopLastError();
}
