#pragma once

// Device-independent bitmaps as the clipboard and documents carry them: a BITMAPINFOHEADER (or
// its V4 and V5 forms), bit-field masks or a colour table, then the rows of pixels. The decoder
// checks every size against the bytes it was given and refuses what it cannot read; it never
// reads past the data.

#include "platform/types/win_types.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

#pragma pack(push, 2)
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: rows bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Header sizes of the forms read: the plain header and its V4 and V5 extensions, which carry
// the four channel masks right after the plain fields.
constexpr DWORD kDibHeaderSize = 40;
constexpr DWORD kDibV4HeaderSize = 108;
constexpr DWORD kDibV5HeaderSize = 124;

enum class DibResult {
    Ok,
    TooShort,        // the block ends before the header, the masks, the colours or the rows
    BadHeader,       // unknown header size, planes not 1, width or height 0 or out of range
    UnsupportedForm, // bit count or compression we do not read (RLE, JPEG, PNG in a DIB)
    BadMasks,        // bit fields that are empty or not one run of bits
    TooLarge,        // more pixels than an image may hold here
};

// What the header says, checked: where the colours and the rows lie and how they are read.
struct DibLayout {
    int32_t Width = 0;
    int32_t Height = 0; // always positive
    bool TopDown = false;
    int BitCount = 0;
    DWORD Compression = BI_RGB;
    DWORD Masks[4] = {};     // red, green, blue, alpha (16 and 32 bits)
    size_t ColorsOffset = 0; // first RGBQUAD of the colour table
    size_t ColorCount = 0;   // entries stored in the block
    size_t BitsOffset = 0;   // first byte of the rows in a packed DIB
    size_t Stride = 0;       // bytes a row, rounded up to 4
};

// Reads and checks the header of a BITMAPINFO (header, masks, colour table) of `info.size()`
// bytes. For a packed DIB the rows follow at BitsOffset.
DibResult ReadDibLayout(std::span<const uint8_t> info, DibLayout& layout);

// Decodes a packed DIB (BITMAPINFO and rows in one block). On failure `image` is null.
DibResult DecodePackedDib(std::span<const uint8_t> dib, QImage& image);

// Decodes a BITMAPINFO and its rows held apart (as a metafile record holds them).
DibResult DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits, QImage& image);

} // namespace platform
