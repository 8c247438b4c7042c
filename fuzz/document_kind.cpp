// Recognising a document file: the binary header, the job data and the XML root element, read
// from a file as the program does; and the root scanner fed in pieces, which must find what it
// finds in one piece.

#include "fuzz_classes.h"
#include "fuzz_input_file.h"

#include "foundation/documents/document_file.h"
#include "foundation/documents/xml_root_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterFuzzClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzInputFile(data, size);
    int code = -1;
    DocumentHeader header;
    ReadDocumentHeader(path.c_str(), &header, &code);
    XmlRootInfo root;
    const bool found = ReadXmlRootKind(path.c_str(), &root, &code);
    if (strnlen(root.name, sizeof(root.name)) == sizeof(root.name))
        __builtin_trap(); // the name is always terminated
    DetectDocumentKind(path.c_str());
    TDMetaRecord record;
    ReadDocumentMetaBlock(path.c_str(), &record, nullptr, &code);

    // The same bytes in pieces whose sizes the first byte chooses.
    XmlRootScanner whole, pieces;
    const auto text = reinterpret_cast<const char*>(data);
    const XmlRootScanner::Result once = whole.Feed(text, size);
    XmlRootScanner::Result inPieces = XmlRootScanner::Result::NeedMore;
    const size_t step = size ? data[0] % 7 + 1 : 1;
    for (size_t at = 0; at < size; at += step)
        inPieces = pieces.Feed(text + at, size - at < step ? size - at : step);
    if (once != inPieces || whole.Name() != pieces.Name() || whole.TooLong() != pieces.TooLong())
        __builtin_trap();
    if (size > 0 && found != (once == XmlRootScanner::Result::Found))
        __builtin_trap();
    return 0;
}
