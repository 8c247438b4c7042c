#pragma once

// Blocks of bytes kept as stored (printer setup, metafiles, bitmaps):
//   binary: int32 size, then the bytes; a negative size reads as 0, a size beyond the bytes left
//           fails the reader without allocating;
//   XML:    an element with the bytes as hexadecimal text, absent for an empty block.

#include <cstdint>
#include <vector>

class TDBinaryReader;
class TDBinaryWriter;
class TDXmlReader;
class TDXmlWriter;

std::vector<uint8_t> ReadByteBlock(TDBinaryReader& reader);
void WriteByteBlock(TDBinaryWriter& writer, const std::vector<uint8_t>& block);
// The block of the named element; empty when it is missing or undecodable.
std::vector<uint8_t> ReadXmlByteBlock(TDXmlReader& reader, const char* name);
// format: the "Format" attribute, or null for none.
void WriteXmlByteBlock(TDXmlWriter& writer, const char* name, const char* format,
                       const std::vector<uint8_t>& block);
