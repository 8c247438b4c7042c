/*
 * Packs device-independent bitmaps byte by byte, decodes them to a QImage and checks either every
 * pixel or the exact reason for refusal. One table of sound bitmaps serves twice: each is decoded
 * whole and then cut short at every length, so a form added to the table gets both checks. Damaged
 * headers start from a sound 2 x 2 bitmap with a field or two changed. A refused bitmap must leave
 * the image null.
 */
#include "platform/metafile/packed_dib.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A packed DIB: header (40, 108 or 124 bytes), then `extra` (masks, colours), then `rows`.
std::vector<uint8_t> Dib(int32_t width, int32_t height, WORD bits, DWORD compression,
                         DWORD colorsUsed, const std::vector<uint32_t>& extra,
                         const std::vector<uint8_t>& rows, DWORD headerSize = 40,
                         const std::vector<uint32_t>& headerMasks = {}) {
    // The header size must be at least 40, because that many bytes are copied to the front.
    // Anything beyond stays zero, which is why a V4 or V5 header needs only its masks filled in.
    // Those go to offset 40 inside the header, so they need a header long enough to hold them.
    std::vector<uint8_t> dib(headerSize, 0);
    BITMAPINFOHEADER h{};
    h.biSize = headerSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = colorsUsed;
    std::memcpy(dib.data(), &h, sizeof h);
    for (size_t i = 0; i < headerMasks.size(); ++i)
        std::memcpy(dib.data() + 40 + 4 * i, &headerMasks[i], 4);
    // Words are written lowest byte first, as the format stores them, whatever the byte order of
    // the machine.
    for (uint32_t word : extra)
        for (int b = 0; b < 4; ++b)
            dib.push_back(uint8_t(word >> (8 * b)));
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

// RGBQUAD of a colour: blue, green, red, 0.
uint32_t Quad(QRgb c) {
    // The lowest byte comes first in the block, so red, 0x00ff0000, is stored as 0, 0, 255, 0.
    return uint32_t(qBlue(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qRed(c)) << 16;
}

// qRgb sets alpha to 255, so comparing with these colours also checks that the decoded pixel is
// opaque.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0);

struct DecodeCase {
    std::string name;
    std::vector<uint8_t> dib;
    int width, height;
    // Must hold width * height entries, since the test indexes it by y * width + x. A negative
    // height in the bitmap appears as a positive one here.
    std::vector<QRgb> pixels; // top row first
};

std::vector<DecodeCase> DecodeCases() {
    // Each bitmap below ends exactly with its last padded row. The truncation test depends on
    // this: with spare bytes at the end, a cut copy could still be complete and decode. In the
    // mono case the first stored row, bits 101, picks blue, red, blue and becomes the lower row.
    std::vector<DecodeCase> cases;
    // 1 bit, implied table of two: rows bottom-up; pixel 0 is the most significant bit.
    cases.push_back({"mono bottom-up",
                     Dib(3, 2, 1, BI_RGB, 0, {Quad(kRed), Quad(kBlue)},
                         {0b10100000, 0, 0, 0, /*top:*/ 0b01000000, 0, 0, 0}),
                     3,
                     2,
                     {kRed, kBlue, kRed, kBlue, kRed, kBlue}});
    // 4 bits, biClrUsed 0 means all sixteen entries; the high nibble comes first.
    std::vector<uint32_t> sixteen(16, Quad(kBlack));
    // The pixel bytes 0x12 and 0xf0 give the indices 1, 2 and 15; the fourth nibble is padding.
    // Index 15 is the last entry, so a table taken to be shorter would fail here.
    sixteen[1] = Quad(kRed), sixteen[2] = Quad(kGreen), sixteen[15] = Quad(kWhite);
    cases.push_back({"4 bits implied table",
                     Dib(3, -1, 4, BI_RGB, 0, sixteen, {0x12, 0xf0, 0, 0}),
                     3,
                     1,
                     {kRed, kGreen, kWhite}});
    // 8 bits with a short table: an index past it is black.
    cases.push_back({"8 bits short table",
                     Dib(3, -1, 8, BI_RGB, 2, {Quad(kGreen), Quad(kBlue)}, {1, 0, 7, 0}),
                     3,
                     1,
                     {kBlue, kGreen, kBlack}});
    // 16 bits without masks are 5-5-5.
    cases.push_back({"16 bits 555",
                     Dib(2, -1, 16, BI_RGB, 0, {}, {0x00, 0x7c, 0x1f, 0x00}),
                     2,
                     1,
                     {kRed, kBlue}});
    // 16 bits with 5-6-5 bit fields after the plain header.
    cases.push_back(
        {"16 bits 565 bit fields",
         Dib(2, -1, 16, BI_BITFIELDS, 0, {0xf800, 0x07e0, 0x001f}, {0xe0, 0x07, 0x10, 0x84}),
         2,
         1,
         {kGreen, qRgb(132, 130, 132)}});
    // 24 bits: blue, green, red; rows padded to 4 bytes; both row orders.
    const std::vector<uint8_t> bottomRow = {0, 0, 255, 0, 255, 0, 0, 0};
    // Two pixels fill 6 bytes and the row is padded to 8. The same two rows are joined in both
    // orders below, and the sign of the height alone has to bring both to the same picture.
    const std::vector<uint8_t> topRow = {255, 0, 0, 255, 255, 255, 0, 0};
    std::vector<uint8_t> bottomUp = bottomRow;
    bottomUp.insert(bottomUp.end(), topRow.begin(), topRow.end());
    std::vector<uint8_t> topDown = topRow;
    topDown.insert(topDown.end(), bottomRow.begin(), bottomRow.end());
    cases.push_back({"24 bits bottom-up",
                     Dib(2, 2, 24, BI_RGB, 0, {}, bottomUp),
                     2,
                     2,
                     {kBlue, kWhite, kRed, kGreen}});
    cases.push_back({"24 bits top-down",
                     Dib(2, -2, 24, BI_RGB, 0, {}, topDown),
                     2,
                     2,
                     {kBlue, kWhite, kRed, kGreen}});
    // 24 bits with a used-colour count: the bits follow those entries.
    cases.push_back({"24 bits after colour entries",
                     Dib(1, 1, 24, BI_RGB, 2, {Quad(kWhite), Quad(kWhite)}, {0, 255, 0, 0}),
                     1,
                     1,
                     {kGreen}});
    // 32 bits without masks: the fourth byte is unused, the pixel opaque.
    cases.push_back(
        {"32 bits plain", Dib(1, 1, 32, BI_RGB, 0, {}, {255, 0, 0, 0x12}), 1, 1, {kBlue}});
    // V5 header with an alpha mask keeps alpha.
    cases.push_back({"32 bits V5 with alpha",
                     Dib(2, -1, 32, BI_BITFIELDS, 0, {}, {0, 0, 255, 0x80, 0, 255, 0, 0xff},
                         kDibV5HeaderSize, {0xff0000, 0xff00, 0xff, 0xff000000}),
                     2,
                     1,
                     {qRgba(255, 0, 0, 0x80), kGreen}});
    // V4 header with 4-4-4 bit fields in 16 bits, read from inside the header.
    cases.push_back({"16 bits V4 444",
                     Dib(2, -1, 16, BI_BITFIELDS, 0, {}, {0x0f, 0x00, 0x00, 0x0f}, kDibV4HeaderSize,
                         {0x0f00, 0x00f0, 0x000f, 0}),
                     2,
                     1,
                     {kBlue, kRed}});
    // 32 bits with unusual bit fields (blue high, red low).
    cases.push_back({"32 bits swapped fields",
                     Dib(1, 1, 32, BI_BITFIELDS, 0, {0xff, 0xff00, 0xff0000}, {255, 0, 0, 0}),
                     1,
                     1,
                     {kRed}});
    return cases;
}

} // namespace

TEST(PlatformPackedDib, DecodesEveryFormToItsPixels) {
    for (const DecodeCase& c : DecodeCases()) {
        QImage image;
        ASSERT_EQ(DecodePackedDib(c.dib, image), DibResult::Ok) << c.name;
        // The size is checked with ASSERT, ahead of the pixel loop, because an image of another
        // size would be read outside its bounds there.
        ASSERT_EQ(image.width(), c.width) << c.name;
        ASSERT_EQ(image.height(), c.height) << c.name;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(image.pixel(x, y), c.pixels[size_t(y * c.width + x)])
                    << c.name << " at " << x << "," << y;
    }
}

TEST(PlatformPackedDib, EveryTruncationIsRefused) {
    // Cut each form short at every length: refused, never read past (checked by the sanitizer).
    for (const DecodeCase& c : DecodeCases()) {
        for (size_t length = 0; length < c.dib.size(); ++length) {
            const std::vector<uint8_t> cut(c.dib.begin(), c.dib.begin() + std::ptrdiff_t(length));
            QImage image;
            // Even a block that lacks just the padding of its last row is refused, so the decoder
            // has to count rows at their padded length. The result is not pinned to one reason,
            // since it depends on where the cut falls.
            EXPECT_NE(DecodePackedDib(cut, image), DibResult::Ok) << c.name << " " << length;
            EXPECT_TRUE(image.isNull());
        }
    }
}

TEST(PlatformPackedDib, RefusesDamagedHeaders) {
    // Starts from a sound block of 40 + 2 * 8 = 56 bytes and lets the caller alter the header, so
    // the refusal comes from that change. The header is copied out and back because the byte
    // vector is not an object of the header's type.
    auto withHeader = [](auto change) {
        std::vector<uint8_t> dib = Dib(2, 2, 24, BI_RGB, 0, {}, std::vector<uint8_t>(16, 0));
        BITMAPINFOHEADER h;
        std::memcpy(&h, dib.data(), sizeof h);
        change(h);
        std::memcpy(dib.data(), &h, sizeof h);
        return dib;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> dib;
        // The exact reason also fixes the order of checks: the huge bitmap is too large rather
        // than too short. The lowest height cannot be negated in 32 bits, so it must be caught
        // before the sign is dropped. A count of 0xffffffff colours at 4 bytes each overflows 32
        // bits, so the table size needs a wider type.
        DibResult result;
    } cases[] = {
        {"header size 12", withHeader([](auto& h) { h.biSize = 12; }), DibResult::BadHeader},
        {"header size 64", withHeader([](auto& h) { h.biSize = 64; }), DibResult::BadHeader},
        {"header larger than block", withHeader([](auto& h) { h.biSize = kDibV5HeaderSize; }),
         DibResult::TooShort},
        {"two planes", withHeader([](auto& h) { h.biPlanes = 2; }), DibResult::BadHeader},
        {"width 0", withHeader([](auto& h) { h.biWidth = 0; }), DibResult::BadHeader},
        {"negative width", withHeader([](auto& h) { h.biWidth = -2; }), DibResult::BadHeader},
        {"height 0", withHeader([](auto& h) { h.biHeight = 0; }), DibResult::BadHeader},
        {"lowest height", withHeader([](auto& h) { h.biHeight = INT32_MIN; }),
         DibResult::BadHeader},
        {"2 bits", withHeader([](auto& h) { h.biBitCount = 2; }), DibResult::UnsupportedForm},
        {"run-length", withHeader([](auto& h) { h.biBitCount = 8, h.biCompression = BI_RLE8; }),
         DibResult::UnsupportedForm},
        {"bit fields in 24 bits", withHeader([](auto& h) { h.biCompression = BI_BITFIELDS; }),
         DibResult::UnsupportedForm},
        {"rows beyond the block", withHeader([](auto& h) { h.biHeight = 3; }), DibResult::TooShort},
        {"huge", withHeader([](auto& h) { h.biWidth = h.biHeight = 0x7fffffff; }),
         DibResult::TooLarge},
        {"colour count beyond the block",
         withHeader([](auto& h) { h.biBitCount = 8, h.biClrUsed = 0xffffffffu; }),
         DibResult::TooShort},
        {"empty mask", Dib(1, 1, 16, BI_BITFIELDS, 0, {0xf800, 0, 0x1f}, {0, 0, 0, 0}),
         DibResult::BadMasks},
        {"mask of two runs", Dib(1, 1, 32, BI_BITFIELDS, 0, {0xf00f, 0xff00, 0xff}, {0, 0, 0, 0}),
         DibResult::BadMasks},
        {"mask wider than 16 bits",
         Dib(1, 1, 16, BI_BITFIELDS, 0, {0x1f0000, 0x7e0, 0x1f}, {0, 0, 0, 0}),
         DibResult::BadMasks},
    };
    for (const Case& c : cases) {
        QImage image;
        EXPECT_EQ(DecodePackedDib(c.dib, image), c.result) << c.name;
        EXPECT_TRUE(image.isNull()) << c.name;
    }
}

TEST(PlatformPackedDib, InfoAndBitsHeldApart) {
    // With no rows given, this is a bare 40-byte header; the pixel bits come in a separate block,
    // as they do in a metafile record that stores an offset for each.
    const std::vector<uint8_t> info = Dib(1, 1, 24, BI_RGB, 0, {}, {});
    QImage image;
    EXPECT_EQ(DecodeDib(info, std::vector<uint8_t>{0, 0, 255, 0}, image), DibResult::Ok);
    EXPECT_EQ(image.pixel(0, 0), kRed);
    // One 24-bit pixel is 3 bytes, but its row takes 4. The padding byte is required here too,
    // just as in a packed block.
    EXPECT_EQ(DecodeDib(info, std::vector<uint8_t>{0, 0, 255}, image), DibResult::TooShort);
}
