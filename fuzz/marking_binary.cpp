// Binary marking files through the document reader, then used as the editor uses them.

#include "marking_run.h"

#include "foundation/documents/document_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int code = -1;
    TDAbstractReadable* document =
        ReadBinaryDocument(TDMarking::kClassTag, data, uint32_t(size), &code);
    if (document && code != kDocumentOk)
        __builtin_trap(); // a document is handed out only with code 0
    UseMarking(document);
    return 0;
}
