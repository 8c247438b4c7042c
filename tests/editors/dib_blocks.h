#pragma once

// Device-independent bitmaps built for the tests: a header, colours or masks, then the rows.

#include "platform/metafile/packed_dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace editors_test {

// A bottom-up DIB: the header, `between` bytes (colours or masks) and the rows, zero-filled;
// *rows receives where the rows start and *stride their length.
inline std::vector<uint8_t> DibBlock(int width, int height, WORD bits, DWORD compression,
                                     size_t between, size_t* rows, size_t* stride) {
    platform::BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    *stride = (size_t(width) * bits / 8 + 3) / 4 * 4;
    *rows = 40 + between;
    std::vector<uint8_t> dib(*rows + *stride * size_t(height));
    std::memcpy(dib.data(), &h, 40);
    return dib;
}

// A 24-bit DIB of one colour.
inline std::vector<uint8_t> SolidDib24(int width, int height, COLORREF color) {
    size_t rows = 0, stride = 0;
    std::vector<uint8_t> dib = DibBlock(width, height, 24, platform::BI_RGB, 0, &rows, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = dib.data() + rows + size_t(y) * stride + size_t(x) * 3;
            p[0] = uint8_t(color >> 16); // blue
            p[1] = uint8_t(color >> 8);
            p[2] = uint8_t(color);
        }
    return dib;
}

// An 8-bit DIB with a used-colour count of 0: the full table of 256 entries, entry i grey i,
// entry 200 pure red; every pixel is index 200.
inline std::vector<uint8_t> FullPaletteDib8(int width, int height) {
    size_t rows = 0, stride = 0;
    std::vector<uint8_t> dib =
        DibBlock(width, height, 8, platform::BI_RGB, 256 * 4, &rows, &stride);
    for (int i = 0; i < 256; ++i) {
        uint8_t* entry = dib.data() + 40 + i * 4;
        entry[0] = entry[1] = entry[2] = uint8_t(i);
    }
    uint8_t* red = dib.data() + 40 + 200 * 4;
    red[0] = 0, red[1] = 0, red[2] = 255;
    std::fill(dib.begin() + std::ptrdiff_t(rows), dib.end(), uint8_t(200));
    return dib;
}

// A 16-bit bit-field DIB (5-6-5) whose three masks follow the header; every pixel pure green.
inline std::vector<uint8_t> BitFieldDib16(int width, int height) {
    size_t rows = 0, stride = 0;
    std::vector<uint8_t> dib =
        DibBlock(width, height, 16, platform::BI_BITFIELDS, 12, &rows, &stride);
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(dib.data() + 40, masks, 12);
    for (size_t at = rows; at + 1 < dib.size(); at += 2) {
        dib[at] = 0xE0;
        dib[at + 1] = 0x07;
    }
    return dib;
}

} // namespace editors_test
