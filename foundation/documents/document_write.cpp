#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/document_file_support.h"
#include "foundation/system/last_error_stack.h"
#include "foundation/documents/meta_information.h"
#include "foundation/persistence/xml_writer.h"
#include "platform/native_path.h"
#include "platform/safe_file_writer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct StreamDeleter {
    void operator()(ByteStream* stream) const { FreeStreamKeepingError(stream); }
};
using StreamHolder = std::unique_ptr<ByteStream, StreamDeleter>;

bool Refuse(int error) {
    SetLastErrorCode(error);
    return false;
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
        writer.WriteObject(document);
        bodySize = ByteStreamGetPos(measuring.get());
    }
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
    if (auto* withMeta = dynamic_cast<const TDWithMetaInformation*>(document)) {
        const TDMetaRecord record = withMeta->GetMetaRecord();
        std::memcpy(head + kDocumentHeaderRecordSize, &record, sizeof(record));
    }

    platform::SafeFileWriter file(platform::NativePathFromAnsi(path));
    if (!file.Open() || !file.Write(head, sizeof(head)))
        return false;
    TDBinaryChunkWriter writer(
        context, [&file](const void* data, size_t size) { return file.Write(data, size); });
    writer.WriteObject(document);
    long long total = 0;
    const bool written = writer.Finish(total);
    if (!written) {
        if (GetLastErrorCode() == 0)
            SetLastErrorCode(ENOMEM);
        return false;
    }
    // A class that writes other bytes than it measured would leave a file nobody can read.
    if (total != bodySize)
        return Refuse(EINVAL);
    return file.Commit();
}

bool WriteXmlDocumentFile(const char* path, const TDXmlWritable* document) {
    if (!document || !path)
        return Refuse(EINVAL);
    TDXmlWriter writer;
    document->WriteXml(writer);
    return writer.PrintTo([path](const char* text, size_t size) {
        return platform::SaveFileSafely(platform::NativePathFromAnsi(path), text, size);
    });
}

bool SaveDocumentBinary(const char* path, const TDBinaryWritable* document) {
    if (!document)
        return Refuse(EINVAL);
    return WriteBinaryDocumentFile(document->GetClassTag(), path, document);
}

bool SaveDocumentXml(const char* path, const TDXmlWritable* document) {
    return WriteXmlDocumentFile(path, document);
}
