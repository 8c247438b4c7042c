// XML vector drawings through the document reader, then used as the vector editor uses them.

#include "vector_run.h"

#include "foundation/documents/document_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallDrawingFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunDrawingDocument(ReadXmlDocument, data, size);
    return 0;
}
