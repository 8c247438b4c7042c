/*
 * Builds a document file completely in memory and only then hands it to the safe file writer. The
 * binary form runs the document's writer twice: once over a stream without a buffer to learn the
 * body size, then into an image of exactly that size plus the header. The XML form prints the
 * document's element tree to a string. Refusals made here set the thread's last error and return
 * false before the target file is touched.
 */
#include "foundation/binary_writer.h"
#include "foundation/byte_stream.h"
#include "foundation/document_file.h"
#include "foundation/last_error_stack.h"
#include "foundation/memory.h"
#include "foundation/meta_information.h"
#include "foundation/xml_writer.h"
#include "platform/native_path.h"
#include "platform/safe_file_writer.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace {

struct StreamDeleter {
    // Freeing the stream must not replace the error that tells the caller why the save stopped, so
    // the error is pushed and popped around it.
    void operator()(ByteStream* stream) const {
        PushLastError();
        ByteStreamFree(&stream);
        PopLastError();
    }
};
using StreamHolder = std::unique_ptr<ByteStream, StreamDeleter>;

struct BlockDeleter {
    void operator()(void* block) const { MemFree(&block); }
};

bool Refuse(int error) {
    SetLastErrorCode(error);
    return false;
}

} // namespace

bool WriteBinaryDocumentFile(uint32_t tag, const char* path, const TDBinaryWritable* document) {
    if (!document || !path)
        return Refuse(EINVAL);
    // Both passes get the same context, so that version-dependent output has the same length in
    // each.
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
    // The upper bound keeps the sum with the header size within int.
    if (bodySize <= 0 || bodySize > INT_MAX - kDocumentHeaderSize)
        return Refuse(EINVAL);

    const int fileSize = bodySize + kDocumentHeaderSize;
    // Declared before the stream that writes into it, so on an early return the stream goes first.
    std::unique_ptr<void, BlockDeleter> image(MemAlloc(size_t(fileSize)));
    if (!image)
        return Refuse(ENOMEM);
    auto* bytes = static_cast<unsigned char*>(image.get());
    StreamHolder stream(ByteStreamCreate(bytes, fileSize));
    if (!stream)
        return Refuse(ENOMEM);
    // The two reservations move the position to 256 + 768 = 1024, where the body starts. A body of
    // 500 bytes therefore has to end at 1524, which is the file size compared below.
    ByteStreamReserve(stream.get(), kDocumentHeaderRecordSize, false);
    void* jobData = ByteStreamReserve(stream.get(), kDocumentJobDataSize, false);
    // Documents without meta information skip this and get no job data.
    if (auto* withMeta = dynamic_cast<const TDWithMetaInformation*>(document)) {
        const TDMetaRecord record = withMeta->GetMetaRecord();
        std::memcpy(jobData, &record, sizeof(record));
    }
    ByteStreamSetContext(stream.get(), context);
    TDBinaryWriter writer(stream.get());
    writer.WriteObject(document);
    // A class that writes other bytes than it measured would leave a file nobody can read.
    if (writer.Failed() || ByteStreamGetPos(stream.get()) != fileSize)
        return Refuse(EINVAL);

    // The braces zero the reserved fields, which are written to the file with the rest.
    DocumentHeader header{};
    header.magic = kDocumentMagic;
    header.tag = tag;
    header.version = kCurrentFormatVersion;
    header.totalSize = uint32_t(fileSize);
    header.headerLength = kDocumentHeaderLength;
    std::memcpy(bytes, &header, sizeof(header));
    stream.reset();

    return platform::SaveFileSafely(platform::NativePathFromAnsi(path), bytes, size_t(fileSize));
}

bool WriteXmlDocumentFile(const char* path, const TDXmlWritable* document) {
    if (!document || !path)
        return Refuse(EINVAL);
    std::string text;
    {
        TDXmlWriter writer;
        document->WriteXml(writer);
        text = writer.Print();
    }
    return platform::SaveFileSafely(platform::NativePathFromAnsi(path), text.data(), text.size());
}

bool SaveDocumentBinary(const char* path, const TDBinaryWritable* document) {
    if (!document)
        return Refuse(EINVAL);
    // The header's tag comes from the document itself, hence the null test before this call.
    return WriteBinaryDocumentFile(document->GetClassTag(), path, document);
}

bool SaveDocumentXml(const char* path, const TDXmlWritable* document) {
    return WriteXmlDocumentFile(path, document);
}
