#include "foundation/documents/document_file.h"
#include "foundation/documents/document_file_support.h"
#include "foundation/system/file_image.h"
#include "foundation/system/last_error_stack.h"
#include "foundation/persistence/object_factory.h"
#include "platform/native_path.h"
#include "platform/safe_file_writer.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr uint32_t kRootProbeSize = 128;

// Closes a read image keeping the thread's last error.
void CloseKeepingError(FileImage*& image) {
    PushLastError();
    CloseFileImage(&image);
    PopLastError();
}

// The code of a header record: 0 valid, 3 no magic, 4 wrong header length.
int CheckHeader(const unsigned char* bytes, DocumentHeader& header) {
    std::memcpy(&header, bytes, sizeof(header));
    if (header.magic != kDocumentMagic)
        return kDocumentNoMagic;
    if (header.headerLength != kDocumentHeaderLength)
        return kDocumentDamaged;
    return kDocumentOk;
}

// Copies the job texts (each cut to 99 characters, zero after the terminator) and the times.
void CopyJobData(TDMetaRecord& target, const TDMetaRecord& source) {
    TDMetaRecord copy;
    std::memset(&copy, 0, sizeof(copy));
    char* to[] = {copy.Description, copy.CustomerName, copy.OrderNumber, copy.CustomerNumber,
                  copy.PlantNumber, copy.Creator,      copy.Auditor};
    const char* from[] = {source.Description,    source.CustomerName, source.OrderNumber,
                          source.CustomerNumber, source.PlantNumber,  source.Creator,
                          source.Auditor};
    for (int i = 0; i < 7; ++i)
        std::memcpy(to[i], from[i], strnlen(from[i], kMetaRecordTextSize - 1));
    copy.CreationTime = source.CreationTime;
    copy.PrintTime = source.PrintTime;
    copy.ModificationTime = source.ModificationTime;
    target = copy;
}

} // namespace

bool ReadDocumentHeader(const char* path, DocumentHeader* header, int* code) {
    SetDocumentResult(code, kDocumentOk);
    FileImage* image = OpenFileImage(path, kDocumentHeaderRecordSize);
    if (!image) {
        // A file shorter than the header record fails the read with the last error left at 0.
        SetDocumentResult(code, GetLastErrorCode() ? kDocumentSystemError : kDocumentOk);
        return false;
    }
    DocumentHeader read{};
    int result = kDocumentNoMagic;
    if (image->data && image->size > 3)
        result = CheckHeader(image->data, read);
    CloseKeepingError(image);
    SetDocumentResult(code, result);
    if (result != kDocumentOk)
        return false;
    if (header)
        *header = read;
    return true;
}

bool ReadXmlRootKind(const char* path, XmlRootInfo* root, int* code) {
    SetDocumentResult(code, kDocumentOk);
    if (root)
        *root = XmlRootInfo{};
    FileImage* image = OpenFileImage(path, kRootProbeSize);
    if (!image) {
        SetDocumentResult(code, GetLastErrorCode() ? kDocumentSystemError : kDocumentOk);
        return false;
    }
    if (!image->data) { // an empty file: no name, no kind
        CloseKeepingError(image);
        return true;
    }
    const char* bytes = reinterpret_cast<const char*>(image->data);
    const uint32_t n = kRootProbeSize;
    bool found = false;
    bool result = false;
    for (uint32_t i = 0; i < n && !found; ++i) {
        if (bytes[i] != '<' || (i + 1 < n && bytes[i + 1] == '?'))
            continue;
        const void* close = std::memchr(bytes + i + 1, '>', n - i - 1);
        if (!close)
            continue;
        found = true;
        const size_t length = size_t(static_cast<const char*>(close) - (bytes + i + 1));
        if (length == 0)
            break;
        result = true;
        if (length >= sizeof(root->name))
            break; // too long to be a class's element name
        if (root) {
            std::memcpy(root->name, bytes + i + 1, length);
            root->name[length] = 0;
            root->tag = TDPtlObjectFactory::GetInstance()->GetKindOfElement(root->name);
        }
    }
    CloseKeepingError(image);
    return result;
}

DocumentKind DetectDocumentKind(const char* path) {
    DocumentHeader header;
    int code = 0;
    if (ReadDocumentHeader(path, &header, &code))
        return {header.tag, kDocumentFormBinary};
    XmlRootInfo root;
    if (ReadXmlRootKind(path, &root, &code))
        return {root.tag, kDocumentFormXml};
    return InitEmptyDocumentKind();
}

bool ReadDocumentMetaBlock(const char* path, TDMetaRecord* record, DocumentFileInfo* info,
                           int* code) {
    if (!path || !record || !code)
        return false;
    *code = kDocumentOk;
    FileImage* image = OpenFileImage(path, kDocumentHeaderSize);
    if (!image) {
        *code = GetLastErrorCode() ? kDocumentSystemError : kDocumentOk;
        return false;
    }
    FillDocumentFileInfo(image, info);
    if (!image->data) {
        *code = kDocumentNoMagic;
    } else {
        DocumentHeader header;
        *code = CheckHeader(image->data, header);
        if (*code == kDocumentOk) {
            TDMetaRecord stored;
            std::memcpy(&stored, image->data + kDocumentHeaderRecordSize, sizeof(stored));
            CopyJobData(*record, stored);
        }
    }
    CloseKeepingError(image);
    return *code == kDocumentOk;
}

bool WriteDocumentMetaBlock(const char* path, const TDMetaRecord* record) {
    if (!path || !record) {
        SetLastErrorCode(EINVAL);
        return false;
    }
    // The whole file is rewritten through a temporary file, so that a failing write cannot leave
    // a half-written header.
    FileImage* image = OpenFileImage(path, 0);
    if (!image)
        return false;
    DocumentHeader header;
    if (!image->data || image->size < uint32_t(kDocumentHeaderSize) ||
        CheckHeader(image->data, header) != kDocumentOk) {
        // Not a binary document file: its bytes 256 to 1023 are no job data.
        CloseKeepingError(image);
        SetLastErrorCode(EINVAL);
        return false;
    }
    unsigned char* jobData = image->data + kDocumentHeaderRecordSize;
    std::memset(jobData, 0, kDocumentJobDataSize);
    TDMetaRecord copy;
    CopyJobData(copy, *record);
    std::memcpy(jobData, &copy, sizeof(copy));
    const bool saved =
        platform::SaveFileSafely(platform::NativePathFromAnsi(path), image->data, image->size);
    CloseKeepingError(image);
    return saved && GetLastErrorCode() == 0;
}
