// Binary document files through their public reader: header checks, versions, job data and a
// body whose objects nest as the data say.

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
    TDAbstractReadable* document = ReadBinaryDocument(FuzzNode::kTag, data, uint32_t(size), &code);
    if ((document != nullptr) != (code == kDocumentOk) && document)
        __builtin_trap(); // a document is handed out only with code 0
    delete document;
    return 0;
}
