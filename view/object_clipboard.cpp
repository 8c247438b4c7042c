/*
 * Turns one object into a block of bytes for the clipboard and builds an object back from such a
 * block. Writing runs the binary writer twice, once to measure and once to fill a buffer of that
 * size. Reading lets the factory create the object and discards it when the reader or the stream
 * reports an error. The functions that touch the clipboard only map the kind to a format and hand
 * the bytes over.
 */
#include "view/object_clipboard.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/reader_context.h"
#include "platform/process/clipboard.h"
#include "view/clipboard_formats.h"

#include <climits>
#include <memory>
#include <vector>

namespace {

void SetResult(int* result, int value) {
    if (result)
        *result = value;
}

// The bytes the binary writer produces for the object's fields; empty when they cannot be had.
std::vector<unsigned char> WriteFields(const TDBinaryWritable* object) {
    uint32_t context[2] = {1, kCurrentFormatVersion};
    // This stream has no buffer; the pass serves only to learn the end position, which becomes the
    // size of the real buffer.
    ByteStream* measure = ByteStreamCreate(nullptr, -1);
    if (!measure)
        return {};
    ByteStreamSetContext(measure, context);
    {
        TDBinaryWriter writer(measure);
        writer.WriteObject(object);
    }
    const int size = ByteStreamGetPos(measure);
    ByteStreamFree(&measure);
    if (size <= 0)
        return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    ByteStream* stream = ByteStreamCreate(bytes.data(), size);
    if (!stream)
        return {};
    ByteStreamSetContext(stream, context);
    bool whole;
    {
        TDBinaryWriter writer(stream);
        writer.WriteObject(object);
        // The second pass must end exactly where the first did, otherwise the whole block is
        // dropped rather than placed incomplete. Failed() has to be asked while the writer still
        // exists.
        whole = !writer.Failed() && ByteStreamGetPos(stream) == size;
    }
    ByteStreamFree(&stream);
    return whole ? bytes : std::vector<unsigned char>();
}

} // namespace

const char* ClipboardReadResultKey(int result) {
    return result == kClipboardReadDamaged ? "IDS_ERR_CLIPBOARD_DAMAGED" : nullptr;
}

bool CopyObjectToClipboard(const TDBinaryWritable* object, uint32_t kind) {
    const uint32_t format = ClipboardKindToFormat(kind);
    if (!object || format == 0)
        return false;
    const std::vector<unsigned char> bytes = WriteFields(object);
    return !bytes.empty() && platform::SetClipboardData(format, bytes.data(), bytes.size());
}

std::unique_ptr<TDAbstractReadable>
ReadObjectFromClipboard(TDAbstractFactory* factory, uint32_t tag, uint32_t kind, int* result) {
    const uint32_t format = ClipboardKindToFormat(kind);
    // A kind without a format gives a null array, so it is reported as no data.
    QByteArray block = format ? platform::GetClipboardData(format) : QByteArray();
    // Null and empty differ here: an empty block that is present goes on and is reported as
    // damaged.
    if (block.isNull()) {
        SetResult(result, kClipboardReadNoData);
        return nullptr;
    }
    return ReadObjectFromClipboardBlock(factory, tag, block.constData(), size_t(block.size()),
                                        result);
}

std::unique_ptr<TDAbstractReadable> ReadObjectFromClipboardBlock(TDAbstractFactory* factory,
                                                                 uint32_t tag, const void* data,
                                                                 size_t size, int* result) {
    // Set in advance so that each early return reports damage; only a finished object changes it
    // to success.
    SetResult(result, kClipboardReadDamaged);
    // The stream takes its length as an int, so a block above INT_MAX is refused before the cast.
    if (!factory || !data || size == 0 || size > size_t(INT_MAX))
        return nullptr;
    // The reader never writes through the stream; the cast only fits its interface.
    ByteStream* stream = ByteStreamCreate(const_cast<void*>(data), int(size));
    if (!stream)
        return nullptr;
    uint32_t streamContext[2] = {1, kCurrentFormatVersion};
    ByteStreamSetContext(stream, streamContext);
    TDDataReaderContext context(kCurrentFormatVersion);
    std::unique_ptr<TDAbstractReadable> object;
    {
        TDBinaryReader reader(factory, stream, &context);
        // The stream is a plain pointer, so an exception leaving this block would skip
        // ByteStreamFree.
        try {
            object.reset(reader.CreateObject(tag));
        } catch (...) {
            object.reset(); // a record its class could not take
        }
        // Having an object does not prove that the block was whole, so both error states are
        // checked too.
        if (object && (reader.Failed() || stream->error != kByteStreamOk))
            object.reset();
    }
    ByteStreamFree(&stream);
    if (object)
        SetResult(result, kClipboardReadOk);
    return object;
}
