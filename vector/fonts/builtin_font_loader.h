#pragma once

// Installs the built-in vector font, carried as raw-data resource 3000 (a 1024-byte header, then
// one tagged font stream), as the font manager's default font.

#include <cstdint>

class TDBinaryReader;
class TDVecFont;

constexpr int kBuiltInFontResourceId = 3000;
constexpr int kBuiltInFontHeaderSize = 1024;

// Reads a class tag and the object the reader's factory makes of it; the font (owned by the
// caller), or null when the object is no font.
TDVecFont* ReadVecFontObject(TDBinaryReader& reader);
// Reads a font resource (header and stream) and hands the font to the font manager. False, and
// no font installed, when the bytes are missing, shorter than the header, or the stream is
// damaged or truncated.
bool InstallVectorFontResource(const void* data, uint32_t size);
// InstallVectorFontResource of the program's resource 3000.
bool LoadBuiltInVectorFont();
