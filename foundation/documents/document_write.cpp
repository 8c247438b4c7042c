/*
 * Saves a document as a binary or XML file, returning false when it fails. The binary form runs
 * the document's writer twice: a measuring pass gives the body size for the header, which is
 * written first, and a second pass sends the body to the file in chunks. Both passes must give the
 * same number of bytes, or the file is not committed. The XML form builds its content completely
 * before the file is saved.
 */
#include "foundation/documents/document_file.h"
#include "foundation/documents/document_file_support.h"
#include "foundation/documents/meta_information.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/not_implemented.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/system/last_error_stack.h"
#include "platform/files/native_path.h"
#include "platform/files/safe_file_writer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Frees the measuring stream on each return path without losing the code that Refuse has just set.
struct StreamDeleter {
    void operator()(ByteStream* stream) const { FreeStreamKeepingError(stream); }
};
using StreamHolder = std::unique_ptr<ByteStream, StreamDeleter>;

bool Refuse(int error) {
    SetLastErrorCode(error);
    return false;
}

// Runs one pass of a document's writer. An exception it raises fails the save with a code of its
// own (no form for the object: ENOTSUP; no memory: ENOMEM; anything else: EIO) instead of ending
// the program; the document stays as it is.
template <typename Write> bool WriteGuarded(Write&& write) {
    try {
        write();
        return true;
    } catch (const TDNotImplementedException&) {
        return Refuse(ENOTSUP);
    } catch (const std::bad_alloc&) {
        return Refuse(ENOMEM);
    } catch (...) {
        return Refuse(EIO);
    }
}

} // namespace

bool WriteBinaryDocumentFile(uint32_t tag, const char* path, const TDBinaryWritable* document) {
    if (!document || !path)
        return Refuse(EINVAL);
    uint32_t context[2] = {0, kCurrentFormatVersion};

    // Measuring pass: the body size.
    int bodySize = 0;
    {
        StreamHolder measuring(ByteStreamCreate(nullptr, -1));
        if (!measuring)
            return Refuse(ENOMEM);
        ByteStreamSetContext(measuring.get(), context);
        TDBinaryWriter writer(measuring.get());
        if (!WriteGuarded([&] { writer.WriteObject(document); }))
            return false;
        bodySize = ByteStreamGetPos(measuring.get());
    }
    // The total size has to fit an int, because ReadBinaryDocument refuses larger input.
    if (bodySize <= 0 || bodySize > INT_MAX - kDocumentHeaderSize)
        return Refuse(EINVAL);

    // The header record and the job data.
    unsigned char head[kDocumentHeaderSize] = {};
    DocumentHeader header{};
    header.magic = kDocumentMagic;
    header.tag = tag;
    header.version = kCurrentFormatVersion;
    header.totalSize = uint32_t(bodySize + kDocumentHeaderSize);
    header.headerLength = kDocumentHeaderLength;
    std::memcpy(head, &header, sizeof(header));
    // A document without the mix-in keeps the zeroed job data; the reader expects that space in
    // either case.
    if (auto* withMeta = dynamic_cast<const TDWithMetaInformation*>(document)) {
        const TDMetaRecord record = withMeta->GetMetaRecord();
        std::memcpy(head + kDocumentHeaderRecordSize, &record, sizeof(record));
    }

    platform::SafeFileWriter file(platform::NativePathFromAnsi(path));
    if (!file.Open() || !file.Write(head, sizeof(head)))
        return false;
    TDBinaryChunkWriter writer(
        context, [&file](const void* data, size_t size) { return file.Write(data, size); });
    if (!WriteGuarded([&] { writer.WriteObject(document); }))
        return false;
    long long total = 0;
    const bool written = writer.Finish(total);
    if (!written) {
        // An error already set by the failed write is the better reason, so ENOMEM only fills in
        // when there is none.
        if (GetLastErrorCode() == 0)
            SetLastErrorCode(ENOMEM);
        return false;
    }
    // A class that writes other bytes than it measured would leave a file nobody can read.
    if (total != bodySize)
        return Refuse(EINVAL);
    // Reached only after the byte counts agree; each earlier failure returns without a commit.
    return file.Commit();
}

bool WriteXmlDocumentFile(const char* path, const TDXmlWritable* document) {
    if (!document || !path)
        return Refuse(EINVAL);
    TDXmlWriter writer;
    // The document is written into the writer first, so an exception in WriteXml ends the save
    // before the file is touched.
    if (!WriteGuarded([&] { document->WriteXml(writer); }))
        return false;
    return writer.PrintTo([path](const char* text, size_t size) {
        return platform::SaveFileSafely(platform::NativePathFromAnsi(path), text, size);
    });
}

bool SaveDocumentBinary(const char* path, const TDBinaryWritable* document) {
    // Checked before GetClassTag is called on it; the path is checked by the callee.
    if (!document)
        return Refuse(EINVAL);
    return WriteBinaryDocumentFile(document->GetClassTag(), path, document);
}

bool SaveDocumentXml(const char* path, const TDXmlWritable* document) {
    return WriteXmlDocumentFile(path, document);
}
