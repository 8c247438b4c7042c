// Strip documents through their readers: the first byte chooses the kind (bit 1: label strip),
// the form (bit 0: XML) and, for the binary form, an older format version (bit 2); the rest is
// the record or the XML text. A strip read is then walked, moved through and written again.

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip_iterators.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Mode 6, for example, has bits 1 and 2 set and bit 0 clear: a label strip in binary form with the
// older version. For XML, bit 2 has no effect. Null comes back when the XML text does not parse or
// holds no element to read.
std::unique_ptr<TDStrip> ReadStrip(uint8_t mode, const uint8_t* data, size_t size) {
    const bool label = (mode & 2) != 0;
    if (mode & 1) {
        TDXmlDocument document;
        if (!document.Parse({reinterpret_cast<const char*>(data), size}))
            return nullptr;
        TDDataReaderContext context(kCurrentFormatVersion);
        TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
        if (!reader.NextElement(nullptr))
            return nullptr;
        if (label)
            return std::make_unique<TDLabelStrip>(reader);
        return std::make_unique<TDContinuousStrip>(reader);
    }
    std::vector<uint8_t> bytes(data, data + size);
    // The cast to int relies on the caller's size limit. The vector is declared before the stream
    // and lives until the return, so its bytes outlast the stream.
    ByteStream* stream =
        ByteStreamCreate(bytes.empty() ? nullptr : bytes.data(), int(bytes.size()));
    TDDataReaderContext context((mode & 4) ? 0x02000000 : kCurrentFormatVersion);
    std::unique_ptr<TDStrip> strip;
    {
        // The inner scope ends the reader before ByteStreamFree takes away the stream it reads
        // from; the strip is declared outside so that it survives both.
        TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &context);
        if (label)
            strip = std::make_unique<TDLabelStrip>(reader);
        else
            strip = std::make_unique<TDContinuousStrip>(reader);
    }
    ByteStreamFree(&stream);
    return strip;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no mode byte, and the limit of 1,048,576 bytes keeps the record's length
    // well within int.
    if (size == 0 || size > (1u << 20))
        return 0;
    std::unique_ptr<TDStrip> strip = ReadStrip(data[0], data + 1, size - 1);
    if (!strip)
        return 0;
    strip->AddTextRefReferences();
    TDStripCellIterator cells(strip.get());
    int steps = 0;
    // The count is raised after a cell is found and before it is used, so at most 4095 cells are
    // walked, however many the strip claims.
    while (cells.Next() && ++steps < 4096) {
        const TDStripDescriptor place = cells.Current();
        // Every move starts from the same cell, and its result goes to GetCellRect unchecked,
        // including what a move gives at the strip's edge.
        for (const TDStripIndices& to :
             {strip->MoveUp(place), strip->MoveDown(place), strip->MoveLeft(place),
              strip->MoveRight(place), strip->NextCell(place), strip->PrevCell(place)})
            (void)strip->GetCellRect(to, true);
    }
    (void)strip->GetExtent();
    // The writer takes the current format version even when the strip was read as the older one.
    TDBinaryBufferWriter binary(kCurrentFormatVersion);
    binary.WriteTaggedObject(strip.get());
    TDXmlWriter xml;
    xml.WriteObject(strip.get());
    return 0;
}
