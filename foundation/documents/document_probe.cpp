/*
 * Looks into document files without building the document: which kind a file is, and what its job
 * data says. The binary probes open an image of the file and accept it only after CheckHeader; the
 * XML probe feeds chunks to a scanner until the root element's name is known. DetectDocumentKind
 * tries the binary form first and the XML form second. WriteDocumentMetaBlock is the one function
 * here that changes a file, and it saves the whole image again. Images and files are closed with
 * the thread's last error preserved, so callers can still read why a probe failed.
 */
#include "foundation/documents/document_file.h"
#include "foundation/documents/document_file_support.h"
#include "foundation/documents/xml_root_scan.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/system/file_image.h"
#include "foundation/system/last_error_stack.h"
#include "platform/files/native_path.h"
#include "platform/files/posix_file.h"
#include "platform/files/safe_file_writer.h"

#include <cerrno>
#include <cstring>

namespace {

// Closes a read image, or a file, keeping the thread's last error.
void CloseKeepingError(FileImage*& image) {
    PushLastError();
    CloseFileImage(&image);
    PopLastError();
}
void CloseKeepingError(platform::FileHandle file) {
    PushLastError();
    platform::CloseFile(file);
    PopLastError();
}

// The code of a header record: 0 valid, 3 no magic, 4 wrong header length.
int CheckHeader(const unsigned char* bytes, DocumentHeader& header) {
    // Copies 28 bytes, so the caller must have at least that many. Copying also avoids reading the
    // fields through a pointer that may not be aligned for them.
    std::memcpy(&header, bytes, sizeof(header));
    if (header.magic != kDocumentMagic)
        return kDocumentNoMagic;
    if (header.headerLength != kDocumentHeaderLength)
        return kDocumentDamaged;
    return kDocumentOk;
}

// Copies the job texts (each cut to 99 characters, zero after the terminator) and the times.
void CopyJobData(TDMetaRecord& target, const TDMetaRecord& source) {
    // Built in a zeroed local record, which supplies the terminators and lets target and source be
    // the same record.
    TDMetaRecord copy;
    std::memset(&copy, 0, sizeof(copy));
    char* to[] = {copy.Description, copy.CustomerName, copy.OrderNumber, copy.CustomerNumber,
                  copy.PlantNumber, copy.Creator,      copy.Auditor};
    // Paired with the list above by index: a text added to one needs the same place in the other,
    // and a higher loop bound.
    const char* from[] = {source.Description,    source.CustomerName, source.OrderNumber,
                          source.CustomerNumber, source.PlantNumber,  source.Creator,
                          source.Auditor};
    // The bound also protects against a stored text without a terminator: 120 characters are cut
    // to 99, and byte 100 stays zero.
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
        // A short file thus gives false together with code 0, so callers must test the return
        // value and not the code alone.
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
    // The caller's header is written only when the record was valid.
    if (header)
        *header = read;
    return true;
}

bool ReadXmlRootKind(const char* path, XmlRootInfo* root, int* code) {
    SetDocumentResult(code, kDocumentOk);
    if (root)
        *root = XmlRootInfo{};
    ClearLastError();
    const std::string native = path ? platform::NativePathFromAnsi(path) : std::string();
    const platform::FileHandle file =
        path ? platform::OpenFileForReading(native.c_str()) : platform::kInvalidFileHandle;
    platform::FileStatus status;
    // Two failures meet here: the file did not open, or it opened but its status could not be
    // read. Only the second leaves a handle to close.
    if (file == platform::kInvalidFileHandle ||
        !platform::QueryFileStatus(file, native.c_str(), status)) {
        if (file != platform::kInvalidFileHandle)
            CloseKeepingError(file);
        SetDocumentResult(code, path ? kDocumentSystemError : kDocumentOk);
        return false;
    }
    // Only the bytes up to the root's name are read, never more than the file held when opened.
    XmlRootScanner scanner;
    XmlRootScanner::Result result = XmlRootScanner::Result::NeedMore;
    // Counts down from the size at opening: 10000 bytes are read as 4096, 4096 and 1808, unless
    // the name is found earlier.
    uint64_t left = status.size;
    char chunk[4096];
    bool failed = false;
    while (left > 0 && result == XmlRootScanner::Result::NeedMore) {
        size_t done = 0;
        const size_t wanted = left < sizeof(chunk) ? size_t(left) : sizeof(chunk);
        if (!platform::ReadFromFile(file, chunk, wanted, done)) {
            failed = true;
            break;
        }
        // The file has become shorter since its size was taken; without this the loop would not
        // end.
        if (done == 0)
            break;
        left -= done;
        result = scanner.Feed(chunk, done);
    }
    CloseKeepingError(file);
    if (failed) {
        SetDocumentResult(code, kDocumentSystemError);
        return false;
    }
    if (status.size == 0)
        return true; // an empty file: no name, no kind
    // The data ended or was rejected before a root name was found. The code stays at kDocumentOk,
    // so only the return value tells.
    if (result != XmlRootScanner::Result::Found)
        return false;
    // A name too long for the record still counts as found, but leaves the tag 0 and the name
    // empty.
    if (root && !scanner.TooLong()) {
        std::memcpy(root->name, scanner.Name().data(), scanner.Name().size());
        root->name[scanner.Name().size()] = 0;
        root->tag = TDPtlObjectFactory::GetInstance()->GetKindOfElement(root->name);
    }
    return true;
}

DocumentKind DetectDocumentKind(const char* path) {
    DocumentHeader header;
    int code = 0;
    if (ReadDocumentHeader(path, &header, &code))
        return {header.tag, kDocumentFormBinary};
    // Needs no initial value, because ReadXmlRootKind clears it first. An empty file ends here as
    // tag 0 with the XML form, while a file that fits neither form gives the shared empty kind.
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
    // Filled before the header is checked, so the file's times and read-only state arrive even
    // when the result is false.
    FillDocumentFileInfo(image, info);
    if (!image->data) {
        *code = kDocumentNoMagic;
    } else {
        DocumentHeader header;
        *code = CheckHeader(image->data, header);
        // The caller's record stays untouched unless the header is valid.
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
    // The size is tested before CheckHeader reads the bytes, and it guarantees that the whole job
    // data area lies inside the image.
    if (!image->data || image->size < uint32_t(kDocumentHeaderSize) ||
        CheckHeader(image->data, header) != kDocumentOk) {
        // Not a binary document file: its bytes 256 to 1023 are no job data.
        CloseKeepingError(image);
        // Set after the close, which would otherwise bring the earlier error back.
        SetLastErrorCode(EINVAL);
        return false;
    }
    unsigned char* jobData = image->data + kDocumentHeaderRecordSize;
    // Clears the whole area first, so nothing of the old job data survives behind the new record.
    std::memset(jobData, 0, kDocumentJobDataSize);
    TDMetaRecord copy;
    CopyJobData(copy, *record);
    std::memcpy(jobData, &copy, sizeof(copy));
    // The bytes saved belong to the image, so it is closed only afterwards.
    const bool saved =
        platform::SaveFileSafely(platform::NativePathFromAnsi(path), image->data, image->size);
    CloseKeepingError(image);
    return saved && GetLastErrorCode() == 0;
}
