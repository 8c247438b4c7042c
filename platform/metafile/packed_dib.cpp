/*
 * Turns device-independent bitmaps into QImage pictures in two stages. ReadDibLayout checks the
 * header, masks and colour table and records where each part lies; DecodeDib calls it, makes sure
 * all the rows are there, picks an image format and then copies the rows or converts them pixel by
 * pixel. DecodePackedDib only finds where the rows start and passes the same block on as header
 * and pixels. The decoding loops index without further bounds tests, so they depend on those
 * checks having passed first.
 */
#include "platform/metafile/packed_dib.h"

#include <bit>
#include <cstring>

namespace platform {
namespace {

// The most pixels one image may have (a gigabyte at four bytes a pixel).
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

// Builds the value from single bytes, so p needs no alignment.
DWORD ReadDword(const uint8_t* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

bool IsOneRun(DWORD mask) {
    // countr_zero gives 32 for a zero mask, and shifting a DWORD by that much is undefined.
    if (mask == 0)
        return false;
    // A run moved down to bit 0 has the form 2^n - 1 and shares no bit with its successor: 0x7c00
    // becomes 0x1f, and 0x1f & 0x20 is 0. A mask with a gap such as 0x5 fails, as 0x5 & 0x6 is 4.
    const DWORD shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Turns one channel of a pixel value into 8 bits, rounding to the nearest level.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(DWORD m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    uint32_t Get(DWORD value) const {
        if (max == 0)
            return 255;
        // 64 bits are needed because a wide mask can give a level that overflows 32 bits when
        // multiplied by 255. Adding max / 2 rounds: level 16 of a 5-bit channel gives (4080 + 15)
        // / 31 = 132.
        const uint64_t level = (value & mask) >> shift;
        return uint32_t((level * 255 + max / 2) / max);
    }
};

void DecodeBitFields(const DibLayout& layout, const uint8_t* bits, QImage& image) {
    const Channel red(layout.Masks[0]), green(layout.Masks[1]), blue(layout.Masks[2]),
        alpha(layout.Masks[3]);
    const bool hasAlpha = layout.Masks[3] != 0;
    for (int32_t r = 0; r < layout.Height; ++r) {
        const uint8_t* src = bits + size_t(r) * layout.Stride;
        // Bottom-up data stores the lowest line first, so stored row 0 goes to image line Height -
        // 1.
        const int y = layout.TopDown ? r : layout.Height - 1 - r;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < layout.Width; ++x) {
            DWORD v;
            if (layout.BitCount == 16)
                v = DWORD(src[2 * x]) | DWORD(src[2 * x + 1]) << 8;
            else
                v = ReadDword(src + 4 * size_t(x));
            dst[x] = qRgba(int(red.Get(v)), int(green.Get(v)), int(blue.Get(v)),
                           hasAlpha ? int(alpha.Get(v)) : 255);
        }
    }
}

} // namespace

DibResult ReadDibLayout(std::span<const uint8_t> info, DibLayout& layout) {
    // Later failures can leave the layout partly filled, so its fields count only when the result
    // is Ok.
    layout = DibLayout();
    if (info.size() < 4)
        return DibResult::TooShort;
    const DWORD headerSize = ReadDword(info.data());
    if (headerSize != kDibHeaderSize && headerSize != kDibV4HeaderSize &&
        headerSize != kDibV5HeaderSize)
        return DibResult::BadHeader;
    if (info.size() < headerSize)
        return DibResult::TooShort;
    BITMAPINFOHEADER h;
    std::memcpy(&h, info.data(), sizeof h);
    // INT32_MIN has no positive counterpart, so negating it for Height below would overflow.
    if (h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return DibResult::BadHeader;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return DibResult::UnsupportedForm;
    }
    const bool bitFields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !(bitFields && (h.biBitCount == 16 || h.biBitCount == 32)))
        return DibResult::UnsupportedForm;

    layout.Width = h.biWidth;
    layout.Height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    layout.TopDown = h.biHeight < 0;
    layout.BitCount = h.biBitCount;
    layout.Compression = h.biCompression;

    size_t offset = headerSize;
    if (bitFields) {
        const uint8_t* masks = info.data() + kDibHeaderSize; // inside the V4/V5 header
        if (headerSize == kDibHeaderSize) {                  // three masks follow the header
            // The subtraction cannot wrap, since info was found to hold at least headerSize bytes.
            if (info.size() - offset < 12)
                return DibResult::TooShort;
            offset += 12;
        }
        for (int i = 0; i < 3; ++i)
            layout.Masks[i] = ReadDword(masks + 4 * i);
        if (headerSize != kDibHeaderSize)
            layout.Masks[3] = ReadDword(masks + 12);
        // Masks of a 16-bit pixel may not reach above bit 15. The three colour masks must be
        // present, while an alpha mask of 0 is accepted and means no alpha.
        const DWORD limit = h.biBitCount == 16 ? 0xffffu : 0xffffffffu;
        for (int i = 0; i < 4; ++i) {
            const DWORD m = layout.Masks[i];
            if ((i < 3 || m != 0) && (!IsOneRun(m) || (m & ~limit) != 0))
                return DibResult::BadMasks;
        }
    } else if (h.biBitCount == 16) {
        layout.Masks[0] = 0x7c00, layout.Masks[1] = 0x03e0, layout.Masks[2] = 0x001f;
    } else if (h.biBitCount == 32) {
        layout.Masks[0] = 0xff0000, layout.Masks[1] = 0xff00, layout.Masks[2] = 0xff;
    }

    layout.ColorsOffset = offset;
    // Up to 8 bits a used-colour count of 0 means the full table of 2^bits entries.
    layout.ColorCount = h.biClrUsed != 0    ? h.biClrUsed
                        : h.biBitCount <= 8 ? size_t(1) << h.biBitCount
                                            : 0;
    // Dividing the bytes left, rather than multiplying the count, avoids overflow with a huge
    // biClrUsed. Once this passes, BitsOffset is at most info.size().
    if ((info.size() - offset) / 4 < layout.ColorCount)
        return DibResult::TooShort;
    layout.BitsOffset = offset + 4 * layout.ColorCount;

    if (uint64_t(layout.Width) * uint64_t(layout.Height) > kMaxPixels)
        return DibResult::TooLarge;
    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 is 3 words, so 12 bytes.
    layout.Stride = size_t((uint64_t(layout.Width) * layout.BitCount + 31) / 32 * 4);
    return DibResult::Ok;
}

DibResult DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits, QImage& image) {
    image = QImage();
    DibLayout layout;
    if (DibResult result = ReadDibLayout(info, layout); result != DibResult::Ok)
        return result;
    // Stride is at least 4 here, because width and bit count are both positive, so the division is
    // defined. The last row must be complete with its padding.
    if (bits.size() / layout.Stride < size_t(layout.Height))
        return DibResult::TooShort;

    const int bpp = layout.BitCount;
    QImage::Format format;
    const DWORD* m = layout.Masks;
    // Masks that match QRgb's own 0xAARRGGBB layout let the rows be copied; other 32-bit masks go
    // through DecodeBitFields.
    const bool standard32 = bpp == 32 && m[0] == 0xff0000 && m[1] == 0xff00 && m[2] == 0xff &&
                            (m[3] == 0 || m[3] == 0xff000000u);
    if (bpp == 1)
        format = QImage::Format_Mono; // most significant bit first, as in a DIB
    else if (bpp <= 8)
        format = QImage::Format_Indexed8;
    else if (bpp == 24)
        format = QImage::Format_BGR888; // the DIB's own byte order
    else if ((bpp == 16 || !standard32) && m[3] == 0)
        format = QImage::Format_RGB32;
    else
        format = m[3] != 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage out(layout.Width, layout.Height, format);
    if (out.isNull())
        return DibResult::TooLarge;

    const uint8_t* src = bits.data();
    if (bpp <= 8) {
        // Every index has a colour: entries the table lacks are black.
        const size_t entries = size_t(1) << bpp;
        QList<QRgb> table(qsizetype(entries), qRgb(0, 0, 0));
        const uint8_t* colors = info.data() + layout.ColorsOffset;
        // ColorCount comes from the file and may be smaller or larger than the entries an index
        // can reach, so both limits apply. Stored entries run blue, green, red, hence the reversed
        // offsets.
        for (size_t i = 0; i < entries && i < layout.ColorCount; ++i)
            table[qsizetype(i)] = qRgb(colors[4 * i + 2], colors[4 * i + 1], colors[4 * i]);
        out.setColorTable(table);
    }

    if (bpp == 16 || (bpp == 32 && !standard32)) {
        DecodeBitFields(layout, src, out);
    } else {
        const size_t rowBytes = bpp == 4 ? size_t(layout.Width) : layout.Stride;
        for (int32_t r = 0; r < layout.Height; ++r) {
            const uint8_t* row = src + size_t(r) * layout.Stride;
            const int y = layout.TopDown ? r : layout.Height - 1 - r;
            uchar* dst = out.scanLine(y);
            // Indexed8 needs a byte per pixel, so each nibble is unpacked, high one first: 0x3A
            // gives index 3, then 10.
            if (bpp == 4) {
                for (int32_t x = 0; x < layout.Width; ++x)
                    dst[x] = (x & 1) ? row[x / 2] & 0x0f : row[x / 2] >> 4;
            } else {
                std::memcpy(dst, row, std::min<size_t>(rowBytes, size_t(out.bytesPerLine())));
            }
            if (bpp == 32 && m[3] == 0) { // the fourth byte is unused: opaque
                auto* pixels = reinterpret_cast<uint32_t*>(dst);
                for (int32_t x = 0; x < layout.Width; ++x)
                    pixels[x] |= 0xff000000u;
            }
        }
    }
    // Assigned only at the end, so every earlier return leaves image null.
    image = std::move(out);
    return DibResult::Ok;
}

DibResult DecodePackedDib(std::span<const uint8_t> dib, QImage& image) {
    image = QImage();
    DibLayout layout;
    if (DibResult result = ReadDibLayout(dib, layout); result != DibResult::Ok)
        return result;
    // subspan requires an offset within the block, which an Ok layout guarantees. DecodeDib then
    // reads the header again from the same bytes.
    return DecodeDib(dib, dib.subspan(layout.BitsOffset), image);
}

} // namespace platform
