/*
 * Moves byte vectors to and from binary streams and XML. An empty block is written as a size of 0
 * in binary and as no element in XML, and either reads back as an empty vector.
 */
#include "marking/core/byte_block.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

std::vector<uint8_t> ReadByteBlock(TDBinaryReader& reader) {
    int32_t size = reader.ReadInt();
    if (size < 0)
        size = 0;
    // An empty vector can mean a stored size of 0 or a failed read; the reader's failed state
    // tells them apart.
    if (reader.Failed() || size == 0)
        return {};
    if (size > reader.GetRemaining()) {
        reader.SetFailed();
        return {};
    }
    std::vector<uint8_t> block(static_cast<size_t>(size));
    reader.ReadBytes(block.data(), size);
    return block;
}

void WriteByteBlock(TDBinaryWriter& writer, const std::vector<uint8_t>& block) {
    writer.WriteInt(int32_t(block.size()));
    writer.WriteBytes(block.data(), int(block.size()));
}

std::vector<uint8_t> ReadXmlByteBlock(TDXmlReader& reader, const char* name) {
    void* data = nullptr;
    int size = 0;
    if (!reader.ReadBinary(name, &data, &size) || !data || size <= 0) {
        // The buffer is released on this path too, since data may be set while size is 0.
        MemFree(&data);
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> block(bytes, bytes + size);
    MemFree(&data);
    return block;
}

void WriteXmlByteBlock(TDXmlWriter& writer, const char* name, const char* format,
                       const std::vector<uint8_t>& block) {
    if (!block.empty())
        writer.WriteBinary(name, format, block.data(), int(block.size()));
}
