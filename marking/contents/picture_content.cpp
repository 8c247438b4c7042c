/*
 * Stores pictures as raw bytes and moves them unchanged between memory, the binary form and the
 * XML form. Both classes share ReadBits and WriteBits for XML and differ in element name, format
 * name and the member that holds the bytes. The bytes are not checked here, so a reader of the
 * content has to judge whether they form a picture.
 */
#include "marking/contents/picture_content.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/core/byte_block.h"
#include "platform/text/ascii_case.h"

namespace {

// The "Bits" of the current element, when its format is absent or the one given.
std::vector<uint8_t> ReadBits(TDXmlReader& reader, const char* element, const char* format) {
    std::vector<uint8_t> bits;
    reader.EnterElement(element);
    const char* stored = reader.ReadFormat("Bits");
    // Case does not matter, so "windowsemf" matches "WindowsEMF". Another format leaves the vector
    // empty, and the content then counts as having no picture.
    if (!stored || platform::AsciiEqualNoCase(stored, format))
        bits = ReadXmlByteBlock(reader, "Bits");
    // Runs for a skipped format too, so the reader is back at the parent element either way.
    reader.LeaveElement();
    return bits;
}

void WriteBits(TDXmlWriter& writer, const char* element, const char* format,
               const std::vector<uint8_t>& bits) {
    writer.BeginElement(element);
    WriteXmlByteBlock(writer, "Bits", format, bits);
    writer.EndElement();
}

} // namespace

TDMetafileContent::TDMetafileContent(TDBaseDocument* owner, const platform::EnhMetafile* metafile)
    : TDBaseComponent(owner) {
    // A null metafile leaves the member empty, for which GetMetafile returns null.
    if (metafile)
        Metafile = *metafile;
}

TDMetafileContent::TDMetafileContent(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Metafile(ReadByteBlock(reader)) {}

TDMetafileContent::TDMetafileContent(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Metafile(ReadBits(reader, kElementName, kFormat)) {}

int TDMetafileContent::WriteBinary(TDBinaryWriter& writer) const {
    WriteByteBlock(writer, Metafile.Bytes());
    return 0;
}

void TDMetafileContent::WriteXml(TDXmlWriter& writer) const {
    WriteBits(writer, kElementName, kFormat, Metafile.Bytes());
}

TDBitmapContent::TDBitmapContent(TDBaseDocument* owner, const void* data, int32_t size)
    : TDBaseComponent(owner) {
    // The test also keeps a negative size out of the pointer arithmetic below, where it would give
    // an end before the start.
    if (data && size > 0)
        Dib.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

TDBitmapContent::TDBitmapContent(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Dib(ReadByteBlock(reader)) {}

TDBitmapContent::TDBitmapContent(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Dib(ReadBits(reader, kElementName, kFormat)) {}

int TDBitmapContent::WriteBinary(TDBinaryWriter& writer) const {
    WriteByteBlock(writer, Dib);
    return 0;
}

void TDBitmapContent::WriteXml(TDXmlWriter& writer) const {
    WriteBits(writer, kElementName, kFormat, Dib);
}
