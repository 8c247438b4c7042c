/*
 * Checks TextFace and TextDevice, which turn a LOGFONTA request into a font file, whole-pixel
 * metrics, text extents and glyph outlines. A test fills a request with Font, creates a face from
 * it and compares the numbers with values worked out from the font's own units, with a second
 * face, or with FreeType reading the same file. The device tests select such a face and measure
 * through the device. Outlines are read in three forms: a painter path, a byte buffer and flat
 * records. The expected families and sizes need the DejaVu, Liberation and Nimbus fonts to be
 * installed.
 */
#include "platform/surface/text_device.h"

#include "platform/surface/fixed_point.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Fills a request from zeros, so fields not set here keep their defaults. Copying at most
// LF_FACESIZE - 1 characters leaves the last byte of the name at its initial zero, which keeps
// even a name that is too long terminated. A positive height asks for the cell height, a negative
// one for the em height, and a width of 0 for the font's natural proportions.
LOGFONTA Font(const char* face, LONG height, LONG width = 0) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

} // namespace

TEST(PlatformTextDevice, PositiveHeightIsTheCellNegativeTheEm) {
    // DejaVu Sans: 2048 units an em, win ascent 1901, win descent 483.
    struct Case {
        LONG height;
        // Internal leading is the part of the cell beyond the em. At height 16 the em is 16 * 2048
        // / 2384 = 13.7 pixels, the ascent 12.8 and the descent 3.2, which leaves a leading of
        // 2.3. The checks allow one pixel for the rounding.
        LONG ascent, descent, internalLeading;
    } cases[] = {
        {100, 80, 20, 14},  // cell 100: 1901 / 2384 of it above the baseline, em 86
        {-100, 93, 24, 17}, // em 100: the cell is 2384 / 2048 of it
        {16, 13, 3, 2},
    };
    for (const Case& c : cases) {
        auto face = TextFace::Create(Font("DejaVu Sans", c.height));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->Family(), "DejaVu Sans");
        const TEXTMETRIC& m = face->Metrics();
        EXPECT_NEAR(m.tmAscent, c.ascent, 1) << c.height;
        EXPECT_NEAR(m.tmDescent, c.descent, 1) << c.height;
        // The height must be the exact sum of the two rounded parts. If it were rounded by itself,
        // it could differ from ascent plus descent by a pixel, and lines of text would not meet.
        EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent) << c.height;
        EXPECT_NEAR(m.tmInternalLeading, c.internalLeading, 1) << c.height;
        EXPECT_EQ(face->Extent(u"Line").cy, m.tmHeight) << c.height;
    }
    // A line at a cell height of 100 pixels measures 100.
    TextDevice screen = TextDevice::Screen();
    screen.SelectFont(TextFace::Create(Font("DejaVu Sans", 100)));
    EXPECT_NEAR(screen.GetTextExtentPoint32W(u"Marking").cy, 100, 1);
    EXPECT_NEAR(screen.GetTextMetrics().tmHeight, 100, 1);
}

TEST(PlatformTextDevice, StandInFacesAndFallbacks) {
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"COURIER NEW", "Liberation Mono"},
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        auto face = TextFace::Create(Font(c.face, -20));
        ASSERT_TRUE(face) << c.face;
        EXPECT_EQ(face->Family(), c.family) << c.face;
    }
    // Weight and italic choose the face's styles.
    struct Style {
        LONG weight;
        BYTE italic;
        // Matched as a part of the file's path. The dot after Bold is needed because
        // "LiberationSans-Bold" alone would also match the BoldItalic file.
        const char* file;
    } styles[] = {
        {FW_NORMAL, 0, "LiberationSans-Regular"}, {FW_BOLD, 0, "LiberationSans-Bold."},
        {FW_NORMAL, 1, "LiberationSans-Italic"},  {FW_BOLD, 1, "LiberationSans-BoldItalic"},
        {0, 0, "LiberationSans-Regular"}, // 0 is the normal weight
    };
    for (const Style& style : styles) {
        LOGFONTA font = Font("Arial", -20);
        font.lfWeight = style.weight;
        font.lfItalic = style.italic;
        auto face = TextFace::Create(font);
        ASSERT_TRUE(face);
        EXPECT_NE(face->File().find(style.file), std::string::npos) << face->File();
        // The metrics report the weight that was asked for, with 0 replaced by FW_NORMAL.
        EXPECT_EQ(face->Metrics().tmWeight, style.weight ? style.weight : FW_NORMAL);
    }
    // A name of bytes from 128 to 255, an unknown name and an empty one still give a face.
    for (const char* name : {"Caf\xe9 \xc4rger", "No Such Face At All", ""}) {
        auto face = TextFace::Create(Font(name, -20));
        ASSERT_TRUE(face) << name;
        // An em of 20 pixels gives a cell higher than 20 because the internal leading comes on
        // top. This also holds for the fallback face, whichever that is.
        EXPECT_GT(face->Metrics().tmHeight, 20) << name;
    }
}

TEST(PlatformTextDevice, ExtentsAddWholePixelAdvancesWithoutKerning) {
    auto face = TextFace::Create(Font("Liberation Serif", -37));
    ASSERT_TRUE(face);
    // "AV" is a kerned pair in the face; the extent ignores kerning.
    EXPECT_EQ(face->Extent(u"AV").cx, face->Advance(U'A') + face->Advance(U'V'));
    EXPECT_EQ(face->Extent(u"").cx, 0);
    // Rounding happens for each character and not once for the sum. An advance of 10.3 pixels, for
    // instance, counts as 10, so ten of them measure 100 and not 103. Callers may therefore add up
    // single advances and arrive at the same extent.
    EXPECT_EQ(face->Extent(u"iiiiiiiiii").cx, 10 * face->Advance(U'i'));
    // A character outside the basic plane counts once, from its surrogate pair.
    EXPECT_EQ(face->Extent(u"a\U0001F600").cx, face->Advance(U'a') + face->Advance(U'\U0001F600'));

    auto mono = TextFace::Create(Font("Courier New", -20));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->Advance(U'i'), mono->Advance(U'W'));
    // TMPF_FIXED_PITCH has the reverse of its apparent meaning, as in Windows: the bit is set for
    // a face of variable pitch and clear for a monospaced one.
    EXPECT_EQ(mono->Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_NE(face->Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_NE(face->Metrics().tmPitchAndFamily & TMPF_TRUETYPE, 0);
}

TEST(PlatformTextDevice, WidthIsAHorizontalScale) {
    auto normal = TextFace::Create(Font("DejaVu Sans", 50));
    ASSERT_TRUE(normal);
    const LONG average = normal->Metrics().tmAveCharWidth;
    // The font's average width is 1038 units, so a cell height of 50 gives 1038 * 50 / 2384 = 21.8
    // pixels. The wide face below asks for twice the rounded value.
    EXPECT_NEAR(average, 1038 * 50 / 2384.0, 1);
    EXPECT_EQ(TextFace::Create(Font("DejaVu Sans", 50, 0))->Metrics().tmAveCharWidth, average);
    auto wide = TextFace::Create(Font("DejaVu Sans", 50, 2 * average));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Metrics().tmAveCharWidth, 2 * average);
    EXPECT_EQ(wide->Metrics().tmHeight, normal->Metrics().tmHeight); // the height stays
    const std::u16string text = u"Terminal block X1";
    // The tolerance is one pixel a character, 17 here, since the advances of both faces are
    // rounded to whole pixels one by one.
    EXPECT_NEAR(wide->Extent(text).cx, 2.0 * normal->Extent(text).cx, double(text.size()));
    // The drawn glyphs are widened as well.
    const QRectF narrowInk = normal->Outline(QPointF(0, 0), u"H").boundingRect();
    const QRectF wideInk = wide->Outline(QPointF(0, 0), u"H").boundingRect();
    EXPECT_NEAR(wideInk.width() / narrowInk.width(), 2.0 * 50 / 2384 * 1038 / average, 0.1);
    EXPECT_DOUBLE_EQ(wideInk.height(), narrowInk.height());
}

TEST(PlatformTextDevice, ExtremeHeightsStayFinite) {
    // 500,000 micrometres at 4,800 dots an inch, and the limits of the field.
    for (LONG height : {94488, -94488, INT32_MAX, INT32_MIN, 1, -1}) {
        // The height of 1 is paired with a width of INT32_MIN, the others with the natural width.
        // INT32_MIN has no positive counterpart in 32 bits, so taking its absolute value in that
        // type would overflow, both as a width and as a height.
        auto face = TextFace::Create(Font("DejaVu Sans", height, height == 1 ? INT32_MIN : 0));
        ASSERT_TRUE(face) << height;
        const TEXTMETRIC& m = face->Metrics();
        EXPECT_GE(m.tmAscent, 0) << height;
        EXPECT_GE(m.tmDescent, 0) << height;
        EXPECT_GE(m.tmHeight, m.tmAscent) << height;
        EXPECT_GE(face->Extent(u"WWWWWWWWWW").cx, 0) << height;
    }
    auto big = TextFace::Create(Font("DejaVu Sans", 94488));
    // 94488 * 1901 / 2384 is about 75344.7. The result must still be right to a pixel at this
    // size, so the height may not be cut down to a smaller limit.
    EXPECT_NEAR(big->Metrics().tmAscent, 94488.0 * 1901 / 2384, 1);
}

TEST(PlatformTextDevice, DeviceResolutionAndSelection) {
    // The two resolutions differ so that a mix-up of the axes would show.
    TextDevice printer(600, 300);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_EQ(TextDevice::Screen().GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(printer.GetDeviceCaps(12), 0);
    // A device starts with a face of its own; selecting answers the one before.
    ASSERT_TRUE(printer.CurrentFont());
    EXPECT_EQ(printer.GetTextMetrics().tmHeight, 16);
    auto first = printer.CurrentFont();
    auto face = TextFace::Create(Font("Arial", -30));
    EXPECT_EQ(printer.SelectFont(face), first);
    EXPECT_EQ(printer.CurrentFont(), face);
    // Selecting null is refused: it answers null and leaves the current face in place, so a device
    // that has a face does not lose it this way.
    EXPECT_EQ(printer.SelectFont(nullptr), nullptr);
    EXPECT_EQ(printer.CurrentFont(), face);
    // Narrow text is code page 1252: 0xC4 is the A with diaeresis.
    EXPECT_EQ(printer.GetTextExtentPoint32A("\xc4").cx, face->Advance(U'\u00c4'));
}

TEST(PlatformTextDevice, DrawsItsOutlinesInsideTheCell) {
    auto face = TextFace::Create(Font("DejaVu Sans", 40));
    ASSERT_TRUE(face);
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Draw takes the position of the baseline, not the top of the cell. Adding the ascent puts
        // the top of the cell at y = 5, the bound that the ink is checked against. The painter's
        // scope ends before the pixels are read, which finishes the painting.
        face->Draw(painter, QPointF(10, 5 + face->Metrics().tmAscent), u"Hg", Qt::black);
    }
    // Starts as a null rectangle, which a union with another rectangle ignores, so the result is
    // the exact bounding box of the pixels that are not white. If nothing was drawn, it stays
    // empty and the next check stops the test.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 10 + face->Extent(u"Hg").cx);
    EXPECT_GE(ink.top(), 5);
    EXPECT_LE(ink.bottom(), 5 + face->Metrics().tmHeight);
    EXPECT_GT(ink.bottom(), 5 + face->Metrics().tmAscent); // the descender of g
    // Underline widens the ink below the baseline to the full advance.
    LOGFONTA underlined = Font("DejaVu Sans", 40);
    underlined.lfUnderline = 1;
    auto line = TextFace::Create(underlined);
    // The baseline lies at y = 0 and y grows downwards, so a bottom above 0 means ink under the
    // baseline. An "i" has no descender, so that ink comes from the underline.
    const QRectF box = line->Outline(QPointF(0, 0), u"i").boundingRect();
    EXPECT_NEAR(box.width(), line->Advance(U'i'), 1);
    EXPECT_GT(box.bottom(), 0);
}

TEST(PlatformTextDevice, FixedPointRoundsHalvesAwayFromZero) {
    // The reference rounds to 64 bits and keeps the low 32, so values outside the range wrap
    // instead of saturating: 2^31 becomes INT32_MIN, and -2^31 - 0.5 rounds to -2^31 - 1 and
    // becomes INT32_MAX. The double just below 0.5 is here because adding 0.5 to it gives 1.0, so
    // rounding by "add a half and cut" would answer 1 instead of 0. Near 2^52 doubles stop having
    // fractions, where adding a half can itself round.
    const double cases[] = {0.0,
                            -0.0,
                            0.4999999999999999,
                            0.49999999999999994,
                            -0.49999999999999994,
                            0.5,
                            1.5,
                            2.5,
                            -0.5,
                            -1.5,
                            -2.5,
                            2.49999,
                            -2.50001,
                            65536.0 * 7,
                            -65536.0 * 3.25,
                            123456.75,
                            0x1p31,
                            -0x1p31 - 0.5,
                            0x1p40 + 0.5,
                            0x1p51 + 0.5,
                            -0x1p51 - 1.5,
                            0x1p52 - 0.5,
                            0x1p52 + 1,
                            -0x1p52 - 1,
                            0x1p62,
                            -0x1p63};
    for (double x : cases)
        EXPECT_EQ(RoundToFixed(x), int32_t(uint32_t(std::lround(x)))) << x;
    // Every double next to a half and to a whole number over the range of 16.16 outline values,
    // and the products the outline walk forms.
    for (int64_t k = -(int64_t(1) << 33); k <= (int64_t(1) << 33); k += 65537 * 3) {
        for (double base : {double(k), double(k) + 0.5}) {
            for (double x : {std::nextafter(base, -INFINITY), base, std::nextafter(base, INFINITY)})
                ASSERT_EQ(RoundToFixed(x), int32_t(uint32_t(std::lround(x)))) << x;
        }
    }
    // 65536 * 1000 / 2384, about 27489.9, is the 16.16 scale of DejaVu Sans at a cell height of
    // 1000.
    for (double scale : {27491.249, 65536.0 * 1000 / 2384, 65536.0 / 3}) {
        for (int v = -40000; v <= 40000; ++v)
            ASSERT_EQ(RoundToFixed(v * scale), int32_t(uint32_t(std::lround(v * scale)))) << v;
    }
}

// The records of every glyph of a few faces against FreeType's own walk of the same unscaled,
// unhinted outline, each point scaled and rounded to 16.16 pixels.
TEST(PlatformTextDevice, NativeOutlineRecordsFollowFreeTypesOutlineWalk) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // Collects what FreeType reports into the same record layout that the face fills. FreeType
    // hands the object back as a plain pointer, from which Of recovers it. The callbacks return 0
    // because another value would end the walk early.
    struct Walk {
        NativeOutlineRecords records;
        double sx, sy;
        static Walk& Of(void* user) { return *static_cast<Walk*>(user); }
        void Put(NativeOutlineRecords::Kind kind, std::initializer_list<const FT_Vector*> points) {
            records.kinds.push_back(kind);
            for (const FT_Vector* p : points) {
                // The product is formed in double from the unscaled font units and rounded once.
                // Rounding the scale or an intermediate value first would give other last bits
                // than the face, and the comparison is exact.
                records.points.push_back(RoundToFixed(double(p->x) * sx));
                records.points.push_back(RoundToFixed(double(p->y) * sy));
            }
        }
        static int Move(const FT_Vector* to, void* u) {
            return Of(u).Put(NativeOutlineRecords::kPolygon, {to}), 0;
        }
        static int Line(const FT_Vector* to, void* u) {
            return Of(u).Put(NativeOutlineRecords::kLine, {to}), 0;
        }
        static int Conic(const FT_Vector* c, const FT_Vector* to, void* u) {
            return Of(u).Put(NativeOutlineRecords::kQSpline, {c, to}), 0;
        }
        static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
            return Of(u).Put(NativeOutlineRecords::kCubic, {c1, c2, to}), 0;
        }
    };
    // The two zeros are FreeType's shift and delta, which leave the coordinates as they are in the
    // font.
    static const FT_Outline_Funcs funcs = {Walk::Move, Walk::Line, Walk::Conic, Walk::Cubic, 0, 0};
    for (const char* name : {"DejaVu Sans", "DejaVu Serif", "Liberation Mono", "Nimbus Roman"}) {
        // Height 1000 with width 300 gives the axes different scales: for DejaVu Sans 300 / 1038
        // across and 1000 / 2384 up. Swapped scales would fail.
        auto face = TextFace::Create(Font(name, 1000, 300));
        ASSERT_TRUE(face) << name;
        FT_Face ft = nullptr;
        ASSERT_EQ(FT_New_Face(library, face->File().c_str(), 0, &ft), 0) << name;
        NativeOutlineRecords records;
        for (char32_t c = 0; c < 0x600; ++c) {
            // The same records object serves the whole loop, so points left over from the
            // character before would show up as a mismatch.
            face->ReadNativeOutline(c, records);
            Walk expected{{}, face->ScaleX() * 65536.0, face->ScaleY() * 65536.0};
            // Index 0 means that the font lacks the character. The expected records then stay
            // empty, so the face must not deliver the outline of the missing-glyph box.
            const FT_UInt index = FT_Get_Char_Index(ft, c);
            if (index != 0 &&
                FT_Load_Glyph(ft, index,
                              FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Decompose(&ft->glyph->outline, &funcs, &expected);
            EXPECT_EQ(records.kinds, expected.records.kinds) << name << " " << unsigned(c);
            EXPECT_EQ(records.points, expected.records.points) << name << " " << unsigned(c);
        }
        FT_Done_Face(ft);
    }
    FT_Done_FreeType(library);
}

// The native outline buffer and its flat records carry the same points: one polygon a contour,
// each with its 16-byte header (size, type 24, start point), successive lines sharing a record.
TEST(PlatformTextDevice, NativeOutlinesAndTheirRecordsAgree) {
    auto face = TextFace::Create(Font("DejaVu Sans", 1000));
    ASSERT_TRUE(face);
    struct Case {
        char32_t character;
        int polygons;
        // An H is one contour of straight lines. An O has an outer and an inner contour, and the a
        // with diaeresis has two for the letter and one for each dot.
        bool splines;
    };
    for (const Case& c : {Case{U'H', 1, false}, Case{U'O', 2, true}, Case{U'\u00e4', 4, true}}) {
        LONG advance = -1;
        const std::string bytes = face->NativeOutline(c.character, &advance);
        EXPECT_EQ(advance, face->Advance(c.character));
        NativeOutlineRecords records;
        records.kinds.assign(3, NativeOutlineRecords::kCubic); // cleared by the read
        LONG recordsAdvance = -1;
        face->ReadNativeOutline(c.character, records, &recordsAdvance);
        EXPECT_EQ(recordsAdvance, advance);

        // Copies the bytes out instead of casting the pointer, because a value inside the string
        // need not be aligned for its type.
        auto read32 = [&](size_t at) {
            int32_t v;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        auto read16 = [&](size_t at) {
            uint16_t v;
            std::memcpy(&v, bytes.data() + at, 2);
            return v;
        };
        std::vector<int32_t> bytePoints;
        int polygons = 0;
        bool splines = false;
        size_t at = 0;
        // Goes from contour to contour by the size in the header. The checks that the size is at
        // least 16 and fits the remaining bytes keep the loop moving and inside the buffer.
        while (at < bytes.size()) {
            const int32_t total = read32(at);
            ASSERT_GE(total, 16);
            ASSERT_LE(size_t(total), bytes.size() - at);
            EXPECT_EQ(read32(at + 4), 24);
            // The start point goes in first because the flat records store it as the point of
            // their kPolygon entry. The two lists can then be compared number by number.
            bytePoints.push_back(read32(at + 8));
            bytePoints.push_back(read32(at + 12));
            ++polygons;
            uint16_t previous = 0;
            for (size_t r = at + 16; r < at + size_t(total);) {
                // A curve record is a 2-byte kind, a 2-byte point count and 8 bytes for each
                // point, so one with 3 points takes 4 + 24 = 28 bytes.
                const uint16_t kind = read16(r), n = read16(r + 2);
                EXPECT_FALSE(kind == 1 && previous == 1) << "lines share one record";
                splines |= kind == 2;
                for (int i = 0; i < 2 * n; ++i)
                    bytePoints.push_back(read32(r + 4 + 4 * size_t(i)));
                r += 4 + 8 * size_t(n);
                ASSERT_LE(r, at + size_t(total));
                previous = kind;
            }
            at += size_t(total);
        }
        EXPECT_EQ(polygons, c.polygons) << char(c.character);
        EXPECT_EQ(splines, c.splines);
        EXPECT_EQ(bytePoints, records.points);
        int recordPolygons = 0;
        size_t recordPoints = 0;
        for (uint8_t kind : records.kinds) {
            recordPolygons += kind == NativeOutlineRecords::kPolygon;
            // Two numbers a point. The sum over the kinds must use up the points exactly, since a
            // reader finds its place in that list by the kinds alone.
            recordPoints += 2 * size_t(NativeOutlineRecords::kPointsOf[kind]);
        }
        EXPECT_EQ(recordPolygons, c.polygons);
        EXPECT_EQ(recordPoints, records.points.size());
        // The H stands on the base line: its lowest y is 0 in 16.16 pixels.
        if (c.character == U'H') {
            int32_t lowest = INT32_MAX;
            for (size_t i = 1; i < records.points.size(); i += 2)
                lowest = std::min(lowest, records.points[i]);
            EXPECT_EQ(lowest, 0);
        }
    }
    // A blank has no outline but its advance; a character the face lacks has neither.
    NativeOutlineRecords records;
    LONG advance = 0;
    face->ReadNativeOutline(U' ', records, &advance);
    EXPECT_TRUE(records.kinds.empty());
    EXPECT_GT(advance, 0);
    EXPECT_TRUE(face->NativeOutline(U' ').empty());
    // The advance still holds the blank's value here, so the 0 below proves that it is written
    // even when there is no glyph.
    face->ReadNativeOutline(U'\U0010FFFD', records, &advance);
    EXPECT_TRUE(records.kinds.empty());
    EXPECT_EQ(advance, 0);
}

TEST(PlatformTextDevice, EscapementTurnsByItsRemainderOfAFullTurn) {
    // The most negative escapement turns as its remainder of 3600 does, without overflowing.
    struct Case {
        // Tenths of a degree. 2147483648 is 596523 * 3600 + 848, so INT32_MIN leaves -848 and
        // INT32_MAX leaves 847. A turn of -900 ends where 2700 does.
        LONG escapement, same;
    } cases[] = {{INT32_MIN, -848}, {INT32_MAX, 847}, {3600 + 900, 900}, {-900, 2700}};
    for (const Case& c : cases) {
        LOGFONTA font = Font("DejaVu Sans", -40);
        font.lfEscapement = c.escapement;
        auto turned = TextFace::Create(font);
        font.lfEscapement = c.same;
        auto same = TextFace::Create(font);
        ASSERT_TRUE(turned && same);
        const QRectF a = turned->Outline(QPointF(50, 50), u"Hx").boundingRect();
        const QRectF b = same->Outline(QPointF(50, 50), u"Hx").boundingRect();
        EXPECT_NEAR(a.left(), b.left(), 0.01) << c.escapement;
        EXPECT_NEAR(a.top(), b.top(), 0.01) << c.escapement;
        EXPECT_NEAR(a.right(), b.right(), 0.01) << c.escapement;
        EXPECT_NEAR(a.bottom(), b.bottom(), 0.01) << c.escapement;
    }
}
