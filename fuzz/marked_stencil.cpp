// Marked-stencil library files through the public document readers, in both forms: the stencil,
// the carrier with its contents and the font and colour tables as the data say.

#include "foundation/documents/document_file.h"
#include "marking/pages/marking_marked_stencil.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (auto* read : {&ReadBinaryDocument, &ReadXmlDocument}) {
        int code = -1;
        TDAbstractReadable* document =
            read(TDMarkingMarkedStencil::kClassTag, data, uint32_t(size), &code);
        if (document && code != kDocumentOk)
            __builtin_trap(); // a document is handed out only with code 0
        delete document;
    }
    return 0;
}
