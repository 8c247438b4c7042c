// The explorer's meta texts of a document file in either form, as its properties and search read
// them, and their rewriting: texts that were read are terminated, and texts that were written
// read back as written, in the form the file had.

#include "fuzz_input_file.h"

#include "mainwin/explorer/document_meta.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const char* Texts(const TDMetaRecord& record, int i) {
    const char* texts[] = {record.Description,    record.CustomerName, record.OrderNumber,
                           record.CustomerNumber, record.PlantNumber,  record.Creator,
                           record.Auditor};
    return texts[i];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzInputFile(data, size);
    TDMetaRecord record;
    DocumentFileInfo info{};
    uint32_t form = 99;
    int code = -1;
    if (!ReadExplorerDocumentMeta(path, &record, &info, &form, &code)) {
        if (code == kDocumentOk)
            __builtin_trap(); // a refusal always names its cause
        return 0;
    }
    if (form != kDocumentFormBinary && form != kDocumentFormXml)
        __builtin_trap();
    for (int i = 0; i < 7; ++i)
        if (strnlen(Texts(record, i), kMetaRecordTextSize) >= size_t(kMetaRecordTextSize))
            __builtin_trap();

    TDMetaRecord texts;
    std::memset(&texts, 0, sizeof(texts));
    std::strcpy(texts.Description, "fuzz description");
    std::strcpy(texts.Creator, "fuzz creator");
    if (!WriteExplorerDocumentTexts(path, texts, &code))
        return 0;
    TDMetaRecord again;
    uint32_t formAgain = 99;
    if (!ReadExplorerDocumentMeta(path, &again, nullptr, &formAgain, &code) || formAgain != form)
        __builtin_trap();
    if (std::strcmp(again.Description, "fuzz description") != 0)
        __builtin_trap();
    return 0;
}
