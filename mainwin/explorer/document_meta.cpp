/*
 * Reads and rewrites the descriptive texts of a document file in whichever form it has. Reading
 * tries the binary header first and falls back to parsing the file as XML, reporting which form
 * matched. Writing builds on reading: it fetches the full record, replaces only the texts and
 * stores the record back the way the form asks for. Results travel as a bool with a detail code.
 */
#include "mainwin/explorer/document_meta.h"

#include "foundation/documents/meta_information.h"
#include "foundation/system/last_error_stack.h"

#include <cstring>
#include <memory>

namespace {

// The document object of an XML file with meta information; null with *code set otherwise.
std::unique_ptr<TDAbstractReadable> ReadXmlDocumentWithMeta(const std::string& path,
                                                            DocumentFileInfo* info, int* code,
                                                            TDDataMainInterface* main) {
    XmlRootInfo root;
    int rootCode = kDocumentOk;
    // Only a system error keeps its own code; an otherwise unreadable root and a root without a
    // tag both count as a foreign file.
    if (!ReadXmlRootKind(path.c_str(), &root, &rootCode) || root.tag == 0) {
        *code = rootCode == kDocumentSystemError ? kDocumentSystemError : kDocumentNoMagic;
        return nullptr;
    }
    std::unique_ptr<TDAbstractReadable> document =
        ReadXmlDocumentFile(root.tag, path.c_str(), info, code, main);
    if (!document) {
        if (*code == kDocumentOk)
            *code = kDocumentNoMagic; // no class reads this element
        return nullptr;
    }
    // Callers dereference this same cast without a check, so a document without meta information
    // must be turned away here.
    if (!dynamic_cast<TDWithMetaInformation*>(document.get())) {
        *code = kDocumentNoMagic;
        return nullptr;
    }
    return document;
}

void CopyTexts(TDMetaRecord& target, const TDMetaRecord& source) {
    // Both arrays must list the fields in the same order, as they are paired by index.
    char* to[] = {target.Description,    target.CustomerName, target.OrderNumber,
                  target.CustomerNumber, target.PlantNumber,  target.Creator,
                  target.Auditor};
    const char* from[] = {source.Description,    source.CustomerName, source.OrderNumber,
                          source.CustomerNumber, source.PlantNumber,  source.Creator,
                          source.Auditor};
    for (int i = 0; i < 7; ++i) {
        // Clearing first removes the rest of a longer old text and terminates the new one.
        std::memset(to[i], 0, kMetaRecordTextSize);
        std::memcpy(to[i], from[i], strnlen(from[i], kMetaRecordTextSize - 1));
    }
}

} // namespace

bool ReadExplorerDocumentMeta(const std::string& path, TDMetaRecord* record, DocumentFileInfo* info,
                              uint32_t* form, int* code, TDDataMainInterface* main) {
    int ignored = kDocumentOk;
    if (!code)
        code = &ignored;
    *code = kDocumentOk;
    // Filled locally, so a failed read leaves *record untouched.
    TDMetaRecord read;
    std::memset(&read, 0, sizeof(read));
    if (ReadDocumentMetaBlock(path.c_str(), &read, info, code)) {
        if (record)
            *record = read;
        if (form)
            *form = kDocumentFormBinary;
        return true;
    }
    // A file shorter than the header reads as code 0; only a file without the binary magic may
    // be a document in the XML form.
    if (*code != kDocumentOk && *code != kDocumentNoMagic)
        return false;
    std::unique_ptr<TDAbstractReadable> document = ReadXmlDocumentWithMeta(path, info, code, main);
    if (!document)
        return false;
    if (record)
        *record = dynamic_cast<TDWithMetaInformation*>(document.get())->GetMetaRecord();
    if (form)
        *form = kDocumentFormXml;
    *code = kDocumentOk;
    return true;
}

bool WriteExplorerDocumentTexts(const std::string& path, const TDMetaRecord& texts, int* code,
                                TDDataMainInterface* main) {
    int ignored = kDocumentOk;
    if (!code)
        code = &ignored;
    TDMetaRecord record;
    uint32_t form = 0;
    if (!ReadExplorerDocumentMeta(path, &record, nullptr, &form, code, main))
        return false;
    // The record still holds the times just read, so storing it whole keeps them.
    CopyTexts(record, texts);
    bool written = false;
    if (form == kDocumentFormBinary) {
        written = WriteDocumentMetaBlock(path.c_str(), &record);
    } else {
        // The first read handed back only the record, so the document object is loaded again to be
        // changed and saved.
        std::unique_ptr<TDAbstractReadable> document =
            ReadXmlDocumentWithMeta(path, nullptr, code, main);
        if (!document)
            return false;
        dynamic_cast<TDWithMetaInformation*>(document.get())->SetMetaRecord(record);
        const auto* writable = dynamic_cast<const TDXmlWritable*>(document.get());
        // A class without a writer sets the last error itself, because written stays false and the
        // result becomes kDocumentSystemError.
        if (!writable) {
            SetLastErrorCode(ENOTSUP);
        } else {
            written = SaveDocumentXml(path.c_str(), writable);
        }
    }
    *code = written ? kDocumentOk : kDocumentSystemError;
    return written;
}
