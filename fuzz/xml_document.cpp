// XML document files through their public reader: the parse and the walk of every value kind,
// lists and parts made by element name.

#include "fuzz_classes.h"

#include "foundation/documents/document_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterFuzzClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int code = -1;
    TDAbstractReadable* document = ReadXmlDocument(FuzzNode::kTag, data, uint32_t(size), &code);
    if (document && code != kDocumentOk)
        __builtin_trap();
    delete document;
    return 0;
}
