/*
 * Builds small metafiles record by record, plays them into an image and compares single pixels, to
 * pin down how bitmap transfers, pattern brushes and drawing raster operations combine colours. A
 * record's fields are laid out as 32-bit words; WithDib then adds a bitmap and fills in the four
 * words that say where it lies. OverDestination puts a known background and brush beneath a
 * transfer, so that Ternary can work out the expected pixel independently of the player. The flag
 * set by Play is checked beside the pixels, because a damaged record, one that is merely left out
 * and one that ends the picture differ in it or in what is drawn afterwards.
 */
#include "emf_play.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace emf_play;

namespace {

// Bits 16 to 23 of each code are the truth table that Ternary reads. SRCCOPY has 0xCC there, whose
// set bits 2, 3, 6 and 7 are exactly the indices with the source bit set.
enum : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226,
    PATCOPY = 0x00F00021,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};
enum : uint32_t { MM_ANISOTROPIC = 8, DIB_PAL_COLORS = 1 };

// Across their 24 bits these colours meet in all eight combinations of pattern, source and
// destination: blue bit 4 is 1, 1, 1, for example, and red bit 1 is 0, 0, 0. Two different ternary
// codes therefore give different pixels. Changing a colour can lose a combination and let a wrong
// operation pass.
const COLORREF kDest = RGB(0x30, 0x60, 0x90), kPattern = RGB(0xF0, 0x0F, 0x55),
               kSource = RGB(0x0C, 0xC0, 0x33);

// What a ternary operation makes of one pixel: bit 4p + 2s + d of its code, bit by bit.
QRgb Ternary(uint32_t rop, COLORREF p, COLORREF s, COLORREF d) {
    const unsigned code = (rop >> 16) & 0xff;
    uint32_t result = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned index = ((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1);
        // With SRCAND (0x88) only indices 3 and 7 yield 1, where source and destination are both
        // set: green 0xC0 and 0x60 give 0x40.
        result |= uint32_t((code >> index) & 1) << bit;
    }
    return qRgb(GetRValue(result), GetGValue(result), GetBValue(result));
}

// A COLORREF has red in its lowest byte, while a QRgb has blue there and alpha on top, so a colour
// must be converted before it is compared with a pixel.
QRgb Rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Fields of a plain transfer onto (x, y, cx, cy) from (0, 0) of the bitmap, identity source
// transform, colours as stored; the bitmap's places are filled in by WithDib.
std::vector<uint32_t> BitBltFields(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop) {
    // Word n lies at byte 8 + 4n of the record, after its type and size. Words 4 to 7 are the
    // destination, 8 the operation, 9 and 10 the source corner, and 19 to 22 the bitmap's places.
    // Negative extents survive the cast as two's complement, which the mirroring test relies on.
    return {0,
            0,
            0,
            0,
            uint32_t(x),
            uint32_t(y),
            uint32_t(cx),
            uint32_t(cy),
            rop,
            0,
            0,
            F(1),
            F(0),
            F(0),
            F(1),
            F(0),
            F(0),
            0,
            0,
            0,
            0,
            0,
            0};
}

// A picture of the whole device in kDest with kPattern's brush selected, then `record`.
std::vector<uint8_t> OverDestination(DWORD type, const std::vector<uint8_t>& record) {
    EmfBuilder emf(100, 100);
    SelectSolidBrush(emf, 1, kDest);
    // The background has to be drawn before the next line selects object 2, since from then on
    // kPattern is the brush, both for rectangles and for the pattern operand of a transfer.
    emf.Add(EMR_RECTANGLE, {0, 0, 100, 100});
    emf.Add(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, kPattern, 0}).Add(EMR_SELECTOBJECT, {2});
    emf.AddRaw(type, record);
    return emf.Finish();
}

// Used for a transfer without a bitmap: the words are copied as they are, so the four that would
// locate a bitmap stay 0.
std::vector<uint8_t> Payload(const std::vector<uint32_t>& fields) {
    std::vector<uint8_t> payload(4 * fields.size());
    std::memcpy(payload.data(), fields.data(), payload.size());
    return payload;
}

} // namespace

TEST(PlatformEmfTransfer, DrawsEveryRecordKindThroughItsRasterOperation) {
    // All four pixels are alike, so neither scaling nor row order can affect the expected colour;
    // only the operation does.
    const Dib source = Dib24(2, 2, {kSource, kSource, kSource, kSource});
    // The three makers must return the same pair type, because the loop below holds them in one
    // list of std::function objects.
    auto bitBlt = [&](uint32_t rop) {
        return std::pair(EMR_BITBLT, WithDib(BitBltFields(20, 20, 2, 2, rop), 19, source));
    };
    auto stretchBlt = [&](uint32_t rop) {
        std::vector<uint32_t> fields = BitBltFields(20, 20, 40, 40, rop);
        // A stretching transfer has its source extents behind the bitmap's places, so those still
        // start at word 19. The 2 x 2 source is spread over 20 to 59 both ways.
        fields.insert(fields.end(), {2, 2});
        return std::pair(EMR_STRETCHBLT, WithDib(fields, 19, source));
    };
    auto stretchDib = [&](uint32_t rop) {
        // Here the places start at word 10, followed by the colour usage, the operation and, last,
        // the destination's extents.
        return std::pair(
            EMR_STRETCHDIBITS,
            WithDib({0, 0, 0, 0, 20, 20, 0, 0, 2, 2, 0, 0, 0, 0, 0, rop, 40, 40}, 10, source));
    };
    // MERGECOPY is absent because it reads bitmap and brush together, which the next test expects
    // to leave the destination as it was.
    const uint32_t rops[] = {SRCCOPY,    SRCAND,      SRCPAINT,   SRCINVERT, SRCERASE,
                             NOTSRCCOPY, NOTSRCERASE, MERGEPAINT, PATCOPY,   PATINVERT,
                             DSTINVERT,  BLACKNESS,   WHITENESS};
    for (uint32_t rop : rops)
        for (const auto& make :
             {std::function(bitBlt), std::function(stretchBlt), std::function(stretchDib)}) {
            const auto [type, record] = make(rop);
            bool played = false;
            const QImage image =
                Play(OverDestination(type, record), QRectF(0, 0, 100, 100), &played);
            EXPECT_TRUE(played) << type << " " << std::hex << rop;
            // A plain transfer is not scaled: its 2 x 2 bitmap covers 20..21.
            const QPoint inside = type == EMR_BITBLT ? QPoint(21, 21) : QPoint(40, 40);
            // The same call serves operations that ignore an operand: PATCOPY (0xF0) has equal
            // table bits for either source bit, so passing kSource does no harm.
            EXPECT_EQ(image.pixel(inside), Ternary(rop, kPattern, kSource, kDest))
                << type << " " << std::hex << rop;
            // This point lies outside the destination of all three kinds, so it shows that the
            // operation stays within its rectangle.
            EXPECT_EQ(image.pixel(70, 70), Rgb(kDest)) << type << " " << std::hex << rop;
            if (type == EMR_BITBLT) {
                EXPECT_EQ(image.pixel(23, 21), Rgb(kDest)) << std::hex << rop;
            }
        }
}

TEST(PlatformEmfTransfer, TransfersWithoutABitmapDrawTheBrushOrTheDestination) {
    struct Case {
        const char* name;
        uint32_t rop;
        bool played;
        QRgb inside;
    } cases[] = {
        {"pattern copied", PATCOPY, true, Rgb(kPattern)},
        {"pattern inverting", PATINVERT, true, Ternary(PATINVERT, kPattern, 0, kDest)},
        {"destination inverted", DSTINVERT, true, Ternary(DSTINVERT, 0, 0, kDest)},
        {"black", BLACKNESS, true, kBlack},
        {"white", WHITENESS, true, kWhite},
        // An operation that reads the bitmap the record lacks is damage.
        {"a copy of no bitmap", SRCCOPY, false, Rgb(kDest)},
        // Bitmap and brush read together are not drawn.
        {"bitmap and brush merged", MERGECOPY, true, Rgb(kDest)},
    };
    for (const Case& c : cases)
        for (DWORD type : {EMR_BITBLT, EMR_STRETCHDIBITS}) {
            // Neither form passes through WithDib, so the words for the bitmap's places are 0 and
            // the record ends after its fixed fields.
            const std::vector<uint32_t> fields =
                type == EMR_BITBLT ? BitBltFields(20, 20, 40, 40, c.rop)
                                   : std::vector<uint32_t>{0, 0, 0, 0, 20, 20, 0,     0,  2,
                                                           2, 0, 0, 0, 0,  0,  c.rop, 40, 40};
            // Starting from the opposite of the expected value makes the check fail if Play leaves
            // the flag unset.
            bool played = !c.played;
            const QImage image =
                Play(OverDestination(type, Payload(fields)), QRectF(0, 0, 100, 100), &played);
            EXPECT_EQ(played, c.played) << c.name << " " << type;
            EXPECT_EQ(image.pixel(40, 40), c.inside) << c.name << " " << type;
            EXPECT_EQ(image.pixel(70, 70), Rgb(kDest)) << c.name << " " << type;
        }
}

TEST(PlatformEmfTransfer, MirrorsAndCutsTheSourceToTheBitmap) {
    // Green, white above red, blue.
    const Dib quarters =
        Dib24(2, 2, {RGB(0, 255, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)});
    auto stretch = [&](int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xSrc, int32_t cxSrc) {
        std::vector<uint32_t> fields = BitBltFields(x, y, cx, cy, SRCCOPY);
        // Word 9 is the source's left column. The source height is fixed at 2, so vertical
        // mirroring comes from the sign of cy alone.
        fields[9] = uint32_t(xSrc);
        fields.insert(fields.end(), {uint32_t(cxSrc), 2});
        EmfBuilder emf(100, 100);
        emf.AddRaw(EMR_STRETCHBLT, WithDib(fields, 19, quarters));
        return Play(emf.Finish(), QRectF(0, 0, 100, 100));
    };
    // Mirrored left to right by a negative destination width.
    QImage image = stretch(100, 0, -100, 100, 0, 2);
    // The destination runs from 100 back to 0, so column 0 (green above red) lands on the right
    // and column 1 (white above blue) on the left.
    EXPECT_EQ(image.pixel(25, 25), kWhite);
    EXPECT_EQ(image.pixel(75, 25), kGreen);
    EXPECT_EQ(image.pixel(25, 75), kBlue);
    EXPECT_EQ(image.pixel(75, 75), kRed);
    // Upside down by a negative height: the bitmap's top row lands at the bottom.
    image = stretch(0, 100, 100, -100, 0, 2);
    EXPECT_EQ(image.pixel(25, 25), kRed);
    EXPECT_EQ(image.pixel(25, 75), kGreen);
    // A source of columns 1 and 2 of a bitmap of two: column 1 fills the left half, the right
    // half (beyond the bitmap) is not drawn.
    image = stretch(0, 0, 100, 100, 1, 2);
    EXPECT_EQ(image.pixel(25, 75), kBlue);
    EXPECT_EQ(image.pixel(25, 25), kWhite);
    EXPECT_EQ(image.pixel(75, 75), kWhite);
    // Each source column takes 100 / 2 = 50 pixels, so the probes at 45 and 55 straddle the edge.
    // Stretching the one remaining column over the whole width would turn 55 blue.
    EXPECT_EQ(image.pixel(45, 75), kBlue);
    EXPECT_EQ(image.pixel(55, 75), kWhite);
}

TEST(PlatformEmfTransfer, SetsDeviceRowsUnscaledFromTheBandTheRecordHolds) {
    // A 10 x 20 bitmap whose record holds the scans 10..19 (counted from the bottom, so the top
    // half), all red: copied at (30, 30) unscaled, only those rows are drawn.
    Dib band = Dib24(10, 10, std::vector<COLORREF>(100, RGB(255, 0, 0)));
    const int32_t fullHeight = 20;
    // Bytes 8 to 11 of the bitmap header are its height. Only the header is altered: it declares
    // 20 rows while the stored block still has 10.
    std::memcpy(band.info.data() + 8, &fullHeight, 4);
    auto play = [&](std::vector<uint32_t> mapping, uint32_t x, uint32_t y, bool* played) {
        EmfBuilder emf(100, 100);
        if (!mapping.empty())
            emf.Add(EMR_SETMAPMODE, {MM_ANISOTROPIC})
                .Add(EMR_SETWINDOWEXTEX, {mapping[0], mapping[0]})
                .Add(EMR_SETVIEWPORTEXTEX, {100, 100});
        // The last two words are the first scan and the number of scans. Scans 10 to 19 from the
        // bottom are rows 0 to 9 from the top, so at y = 30 they cover 30 to 39, and 40 to 49 stay
        // bare.
        emf.AddRaw(EMR_SETDIBITSTODEVICE,
                   WithDib({0, 0, 0, 0, x, y, 0, 0, 10, 20, 0, 0, 0, 0, 0, 10, 10}, 10, band));
        return Play(emf.Finish(), QRectF(0, 0, 100, 100), played);
    };
    bool played = false;
    QImage image = play({}, 30, 30, &played);
    EXPECT_TRUE(played);
    EXPECT_EQ(image.pixel(35, 35), kRed);
    EXPECT_EQ(image.pixel(39, 39), kRed);
    EXPECT_EQ(image.pixel(35, 45), kWhite); // rows the record does not hold
    EXPECT_EQ(image.pixel(41, 35), kWhite);
    // Under a mapping that shrinks ten times the corner moves, the pixels keep their size.
    image = play({1000}, 300, 300, &played);
    // The corner maps to 300 * 100 / 1000 = 30. If the bitmap were scaled as well, its 10 pixels
    // would shrink to 1 and the probes at 31 and 35 would be white.
    EXPECT_TRUE(played);
    EXPECT_EQ(image.pixel(35, 35), kRed);
    EXPECT_EQ(image.pixel(31, 31), kRed);
    EXPECT_EQ(image.pixel(41, 35), kWhite);
}

TEST(PlatformEmfTransfer, PatternBrushesFillInDevicePixels) {
    // A 2 x 2 pattern of red and blue diagonals, as a bitmap brush; and a two-colour brush whose
    // 0 bits take the text colour (green) and 1 bits the background colour (blue).
    const Dib checker =
        Dib24(2, 2, {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 0, 0)});
    const Dib mono = Dib1(2, {0b01, 0b10});
    struct Case {
        const char* name;
        DWORD type;
        // A reference, so the bitmaps must outlive the table; both are declared ahead of it.
        const Dib& dib;
        std::vector<uint32_t> mapping; // window extent under an anisotropic mapping, if any
        QRgb even, odd;                // at (x, y) with x + y even and odd
        QRectF target = QRectF(0, 0, 100, 100);
    } cases[] = {
        {"bitmap pattern", EMR_CREATEDIBPATTERNBRUSHPT, checker, {}, kRed, kBlue},
        {"bitmap pattern under a mapping",
         EMR_CREATEDIBPATTERNBRUSHPT,
         checker,
         {1000},
         kRed,
         kBlue},
        {"bitmap pattern of a picture drawn at half its size",
         EMR_CREATEDIBPATTERNBRUSHPT,
         checker,
         {},
         kRed,
         kBlue,
         QRectF(0, 0, 50, 50)},
        {"two-colour pattern", EMR_CREATEMONOBRUSH, mono, {}, kGreen, kBlue},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        // The null pen keeps an outline off the pattern. The text and background colours are those
        // a two-colour brush takes for its 0 and 1 bits, and they are set before the brush is
        // created and used.
        emf.Add(EMR_SELECTOBJECT, {kNullPen})
            .Add(EMR_SETTEXTCOLOR, {RGB(0, 255, 0)})
            .Add(EMR_SETBKCOLOR, {RGB(0, 0, 255)})
            .AddRaw(c.type, WithDib({3, 0, 0, 0, 0, 0}, 2, c.dib))
            .Add(EMR_SELECTOBJECT, {3});
        // The rectangle's side in logical units: 1000 under the mapping covers the same 100 pixels
        // as 100 without it, so pattern cells scaled along with the mapping would no longer
        // alternate pixel by pixel.
        uint32_t side = 100;
        if (!c.mapping.empty()) {
            side = c.mapping[0];
            emf.Add(EMR_SETMAPMODE, {MM_ANISOTROPIC})
                .Add(EMR_SETWINDOWEXTEX, {side, side})
                .Add(EMR_SETVIEWPORTEXTEX, {100, 100});
        }
        emf.Add(EMR_RECTANGLE, {0, 0, side, side});
        bool played = false;
        const QImage image = Play(emf.Finish(), c.target, &played);
        EXPECT_TRUE(played) << c.name;
        // Two points have an even sum and two an odd one, and all lie below 50, so they also fall
        // inside the picture drawn at half size.
        for (QPoint at : {QPoint(10, 10), QPoint(11, 10), QPoint(30, 31), QPoint(31, 31)})
            EXPECT_EQ(image.pixel(at), (at.x() + at.y()) % 2 == 0 ? c.even : c.odd)
                << c.name << " at " << at.x() << "," << at.y();
    }
    // The pattern is the brush of a pattern transfer too.
    EmfBuilder emf(100, 100);
    emf.AddRaw(EMR_CREATEDIBPATTERNBRUSHPT, WithDib({3, 0, 0, 0, 0, 0}, 2, checker))
        .Add(EMR_SELECTOBJECT, {3})
        .AddWords(EMR_BITBLT, BitBltFields(0, 0, 50, 50, PATCOPY));
    const QImage image = Play(emf.Finish());
    EXPECT_EQ(image.pixel(10, 10), kRed);
    EXPECT_EQ(image.pixel(11, 10), kBlue);
    EXPECT_EQ(image.pixel(60, 60), kWhite);
}

TEST(PlatformEmfTransfer, DrawsThePenAndBrushThroughTheDrawingRasterOperation) {
    // The defined codes run from 1 to 16, which is why 17 serves below as an unknown one.
    enum : uint32_t { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOP = 11, R2_COPYPEN = 13 };
    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> records; // before a kPattern rectangle over kDest
        QRgb inside;
    } cases[] = {
        {"copy", {{EMR_SETROP2, R2_COPYPEN}}, Rgb(kPattern)},
        {"exclusive or", {{EMR_SETROP2, R2_XORPEN}}, Rgb(kPattern ^ kDest)},
        {"inverted destination", {{EMR_SETROP2, R2_NOT}}, Rgb(~kDest & 0xffffff)},
        {"black", {{EMR_SETROP2, R2_BLACK}}, kBlack},
        {"no operation", {{EMR_SETROP2, R2_NOP}}, Rgb(kDest)},
        {"an unknown code keeps the operation",
         {{EMR_SETROP2, R2_XORPEN}, {EMR_SETROP2, 17}},
         Rgb(kPattern ^ kDest)},
        {"restored with the saved state",
         {{EMR_SAVEDC}, {EMR_SETROP2, R2_XORPEN}, {EMR_RESTOREDC, uint32_t(-1)}},
         Rgb(kPattern)},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, kDest);
        emf.Add(EMR_RECTANGLE, {0, 0, 100, 100});
        emf.Add(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, kPattern, 0}).Add(EMR_SELECTOBJECT, {2});
        // These records follow the background rectangle, so the operation affects only the second
        // one. Exclusive or, for instance, turns red 0xF0 over 0x30 into 0xC0.
        for (const auto& record : c.records)
            emf.AddWords(record[0], std::vector<uint32_t>(record.begin() + 1, record.end()));
        emf.Add(EMR_RECTANGLE, {20, 20, 60, 60});
        const QImage image = Play(emf.Finish());
        EXPECT_EQ(image.pixel(40, 40), c.inside) << c.name;
        EXPECT_EQ(image.pixel(70, 70), Rgb(kDest)) << c.name;
    }
    // Bitmaps keep their own operation under an exclusive-or drawing operation.
    EmfBuilder emf(100, 100);
    emf.Add(EMR_SETROP2, {R2_XORPEN})
        .AddRaw(EMR_STRETCHDIBITS,
                WithDib({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, SRCCOPY, 50, 50}, 10,
                        Dib24(2, 2, std::vector<COLORREF>(4, kSource))));
    // If the drawing operation applied to the bitmap, exclusive or with the white page would give
    // the complement of kSource, with red 0xF3 instead of 0x0C.
    EXPECT_EQ(Play(emf.Finish()).pixel(25, 25), Rgb(kSource));
}

TEST(PlatformEmfTransfer, RefusesBitmapsTheirRecordsDoNotHold) {
    const Dib good = Dib24(2, 2, std::vector<COLORREF>(4, kSource));
    auto stretchDib = [](const Dib& dib, uint32_t usage = 0) {
        return WithDib({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, usage, SRCCOPY, 50, 50}, 10, dib);
    };
    // Takes its own copy of the record and overwrites one word. The vector starts behind the 8
    // bytes of type and size, hence the subtraction; `at` must be at least 8. For STRETCHDIBITS,
    // 48 and 52 are the header's offset and size (words 10 and 11), and 60 is the size of the rows
    // (word 13).
    auto patched = [](std::vector<uint8_t> record, size_t at, uint32_t value) {
        std::memcpy(record.data() + at - 8, &value, 4); // `at` counts from the record's start
        return record;
    };
    Dib manyColours = good, rle = good, fewRows = good;
    const uint32_t colours = 0x10000000, rle8 = 1, rows = 200;
    // Each copy differs from the good bitmap in one header field: colours used at byte 32,
    // compression at 16, height at 8. A table of 0x10000000 four-byte entries would need 2^30
    // bytes, and 200 rows of 8 bytes need 1600 where 16 are stored.
    std::memcpy(manyColours.info.data() + 32, &colours, 4);
    std::memcpy(rle.info.data() + 16, &rle8, 4);
    std::memcpy(fewRows.info.data() + 8, &rows, 4);
    struct Case {
        const char* name;
        DWORD type;
        std::vector<uint8_t> record;
        bool played;
    } cases[] = {
        {"header beyond the record", EMR_STRETCHDIBITS, patched(stretchDib(good), 48, 4000), false},
        {"header size beyond the record", EMR_STRETCHDIBITS, patched(stretchDib(good), 52, 4000),
         false},
        {"rows beyond the record", EMR_STRETCHDIBITS, patched(stretchDib(good), 60, 4000), false},
        {"a colour table beyond the header's block", EMR_STRETCHDIBITS, stretchDib(manyColours),
         false},
        {"more rows than the block holds", EMR_STRETCHDIBITS, stretchDib(fewRows), false},
        {"a transfer's bitmap beyond the record", EMR_BITBLT,
         patched(WithDib(BitBltFields(0, 0, 2, 2, SRCCOPY), 19, good), 96, 4000), false},
        {"a pattern's bitmap beyond the record", EMR_CREATEDIBPATTERNBRUSHPT,
         patched(WithDib({3, 0, 0, 0, 0, 0}, 2, good), 28, 4000), false},
        {"a band's header cut short", EMR_SETDIBITSTODEVICE,
         patched(WithDib({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 2}, 10, good), 52, 8),
         false},
        // Forms not read and palette colours are left out; the picture plays on.
        {"run-length rows", EMR_STRETCHDIBITS, stretchDib(rle), true},
        {"palette indices", EMR_STRETCHDIBITS, stretchDib(good, DIB_PAL_COLORS), true},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        // The doubtful record comes first, so the red rectangle behind it shows whether playing
        // went on.
        emf.AddRaw(c.type, c.record);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        emf.Add(EMR_RECTANGLE, {60, 60, 90, 90});
        bool played = !c.played;
        const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
        EXPECT_EQ(played, c.played) << c.name;
        EXPECT_EQ(image.pixel(25, 25), kWhite) << c.name;
        EXPECT_EQ(image.pixel(75, 75), kRed) << c.name; // the records after it are drawn
    }
}

TEST(PlatformEmfTransfer, ABitmapBeyondTheWorkBudgetEndsThePictureBeforeItIsDecoded) {
    // A 1-bit header of 16384 x 16384 pixels without its rows: the budget, not the decoder,
    // stops it, and nothing after it is drawn.
    Dib huge = Dib1(2, {0, 0});
    const int32_t side = 16384;
    // Bytes 4 and 8 of the header are width and height. That declares 2^28 pixels, although the
    // transfer asks for a mere 2 x 2 of them.
    std::memcpy(huge.info.data() + 4, &side, 4);
    std::memcpy(huge.info.data() + 8, &side, 4);
    EmfBuilder emf(100, 100);
    emf.AddRaw(EMR_STRETCHDIBITS,
               WithDib({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, SRCCOPY, 50, 50}, 10, huge));
    SelectSolidBrush(emf, 1, RGB(255, 0, 0));
    emf.Add(EMR_RECTANGLE, {60, 60, 90, 90});
    bool played = true;
    const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
    EXPECT_FALSE(played);
    // Unlike the refused bitmaps of the previous test, after which the rectangle still appears,
    // going over the budget stops the whole picture.
    EXPECT_EQ(image.pixel(75, 75), kWhite);
}
