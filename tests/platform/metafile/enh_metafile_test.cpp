/*
 * Builds small enhanced metafiles in memory, plays them onto an image and compares chosen pixels
 * with colours worked out by hand from the record fields. EmfBuilder gathers the records and
 * Finish yields the bytes, which EnhMetafile checks and keeps and which Play draws. Records act in
 * order on one shared drawing state, so a brush, pen, transform or clip has to come before the
 * shape it affects. Where a test passes the played flag, it starts as the opposite of the expected
 * result, so a player that never writes it fails too. Tables of cases store a record as words with
 * its type first.
 */
#include "emf_play.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>

using namespace platform;
using namespace emf_play;

namespace {

enum : uint32_t { MM_ANISOTROPIC = 8, TRANSPARENT = 1 };

// The square spans 20 to 60 both ways in a 100 x 100 picture, so (40, 40) lies well inside it.
// Other tests patch these bytes by position, counting from the header's end or back from the
// block's end, so a change to the records here can shift what those patches hit.
std::vector<uint8_t> RedSquare() {
    EmfBuilder emf(100, 100);
    SelectSolidBrush(emf, 1, RGB(255, 0, 0));
    emf.Add(EMR_RECTANGLE, {20, 20, 60, 60});
    return emf.Finish();
}

} // namespace

TEST(PlatformEnhMetafile, KeepsBytesAndReadsHeader) {
    const std::vector<uint8_t> bytes = RedSquare();
    const EnhMetafile metafile(bytes);
    ASSERT_TRUE(metafile.IsValid());
    EXPECT_EQ(metafile.Bytes(), bytes);
    EXPECT_EQ(metafile.Header().nBytes, bytes.size());
    // The count takes in the header and the end record, not just the records that draw.
    EXPECT_EQ(metafile.Header().nRecords, 6u);
    // The frame is in hundredths of a millimetre: 100 pixels give 2500, or a quarter of a
    // millimetre for each pixel. The MM_HIMETRIC case further down relies on the same ratio.
    EXPECT_EQ(metafile.Header().rclFrame.right, 2500);
    EXPECT_EQ(metafile.Header().nHandles, 8);
    EXPECT_EQ(EnhMetafile(metafile).Bytes(), bytes); // a copy is a copy of the bytes
    EXPECT_FALSE(EnhMetafile().IsValid());
    EXPECT_TRUE(EnhMetafile().IsEmpty());
}

TEST(PlatformEnhMetafile, DamagedBlocksAreInvalidButKeepTheirBytes) {
    const std::vector<uint8_t> good = RedSquare();
    // Overwrites one 32-bit field in a fresh copy, so every case differs from a valid block in
    // that field alone and the original stays intact for the next case. The offset must leave at
    // least four bytes before the end.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // The first record follows the header directly, with its type at this offset and its size four
    // bytes later.
    const size_t firstRecord = sizeof(ENHMETAHEADER);
    // The three record sizes fail for different reasons. A size of 0 would keep a walk over the
    // records on the same spot for ever, 18 breaks the 4-byte alignment, and 0x7ffffff0 is a
    // multiple of 4, so only the comparison with the bytes left can refuse it.
    struct Case {
        const char* name;
        // The end record takes the last 20 bytes, so patching its type at size - 20 leaves a
        // well-formed list that never ends properly. Counting 4 bytes too few keeps the total a
        // multiple of 4 but cuts through that same record.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"not a header first", patched(0, EMR_EOF)},
        {"wrong signature", patched(offsetof(ENHMETAHEADER, dSignature), 0x12345678)},
        {"header too short", patched(4, 80)},
        {"counted bytes beyond the block",
         patched(offsetof(ENHMETAHEADER, nBytes), uint32_t(good.size() + 4))},
        {"counted bytes end inside a record",
         patched(offsetof(ENHMETAHEADER, nBytes), uint32_t(good.size() - 4))},
        {"record size 0", patched(firstRecord + 4, 0)},
        {"record size not a multiple of 4", patched(firstRecord + 4, 18)},
        {"record size past the end", patched(firstRecord + 4, 0x7ffffff0)},
        {"no end record", patched(good.size() - 20, EMR_RECTANGLE)},
        {"a second header", patched(firstRecord, EMR_HEADER)},
    };
    for (const Case& c : cases) {
        const EnhMetafile metafile(c.bytes);
        EXPECT_FALSE(metafile.IsValid()) << c.name;
        EXPECT_EQ(metafile.Bytes(), c.bytes) << c.name;
        // No record is handed out from a damaged block, not even the sound ones ahead of the
        // damage, so a caller that skips the validity check still finds nothing to walk.
        EXPECT_TRUE(metafile.Records().empty()) << c.name;
        bool played = true;
        const QImage image = Play(c.bytes, QRectF(0, 0, 100, 100), &played);
        EXPECT_FALSE(played) << c.name;
        EXPECT_EQ(image.pixel(40, 40), kWhite) << c.name; // nothing drawn
    }
    // Every cut short block is refused, and checking it never reads past it.
    for (size_t length = 0; length < good.size(); ++length) {
        // Length 0 gives an empty block and the last round lacks just one byte. Copying into a
        // vector of the exact length lets a memory checker notice a read past the cut.
        const std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(EnhMetafile(cut).IsValid()) << length;
    }
}

TEST(PlatformEmfPlayer, DrawsShapesToTheirPixels) {
    EmfBuilder emf(100, 100);
    SelectSolidBrush(emf, 1, RGB(255, 0, 0));
    emf.Add(EMR_RECTANGLE, {10, 10, 30, 30});
    // Slot 2 replaces the red brush of slot 1 from here on, so the ellipse and the triangle come
    // out green while the rectangle already drawn stays red.
    emf.Add(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 255, 0), 0}).Add(EMR_SELECTOBJECT, {2});
    emf.Add(EMR_ELLIPSE, {60, 10, 90, 40});
    // A triangle in 16-bit points: bounds, count, then x, y pairs of int16.
    emf.AddWords(EMR_POLYGON16,
                 {0, 0, 0, 0, 3, 10 | (60u << 16), 40 | (60u << 16), 10 | (95u << 16)});
    // A blue pen five units wide along y = 80, then a line with the current position.
    emf.Add(EMR_CREATEPEN, {3, 0, 5, 0, RGB(0, 0, 255)}).Add(EMR_SELECTOBJECT, {3});
    // The pen is 5 wide and centred on y = 80, so it covers about 78 to 82: the probe at y = 78 is
    // blue and the one at y = 74 is white.
    emf.AddPoly(EMR_POLYLINE, {{50, 80}, {95, 80}});
    // EMR_LINETO carries only an end point. Its start at (70, 50) comes from the record before it,
    // so (65, 50) stays white.
    emf.Add(EMR_MOVETOEX, {70, 50}).Add(EMR_LINETO, {95, 50});
    const QImage image = Play(emf.Finish());
    // The outside probes sit close to the shapes. The ellipse has its centre at (75, 25) and a
    // radius of 15, while (62, 12) is about 18.4 away. At y = 90 the triangle's slanted edge is at
    // x = 10 + 30 * 5 / 35, about 14, so (38, 90) is outside though within the triangle's bounding
    // box.
    struct Probe {
        int x, y;
        QRgb color;
    } probes[] = {
        {20, 20, kRed},   {5, 20, kWhite},  {35, 20, kWhite}, // rectangle
        {75, 25, kGreen}, {62, 12, kWhite},                   // ellipse and outside its corner
        {15, 70, kGreen}, {38, 90, kWhite},                   // triangle and outside its hypotenuse
        {70, 80, kBlue},  {70, 78, kBlue},  {70, 74, kWhite}, {45, 80, kWhite}, // wide polyline
        {80, 50, kBlue},  {65, 50, kWhite}, // line from the current position
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(PlatformEmfPlayer, FollowsMappingTransformsAndSavedStates) {
    // Window 1000 x 1000 onto the 100-pixel viewport: a rectangle 0..500 covers 0..50.
    {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        // Both extents are needed for the scale: 500 * 100 / 1000 = 50, which the probes at 45 and
        // 55 enclose.
        emf.Add(EMR_SETMAPMODE, {MM_ANISOTROPIC})
            .Add(EMR_SETWINDOWEXTEX, {1000, 1000})
            .Add(EMR_SETVIEWPORTEXTEX, {100, 100})
            .Add(EMR_RECTANGLE, {0, 0, 500, 500});
        const QImage image = Play(emf.Finish());
        EXPECT_EQ(image.pixel(45, 45), kRed);
        EXPECT_EQ(image.pixel(55, 55), kWhite);
    }
    // A world translation by (50, 0), then the state saved and restored around a blue brush.
    {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        // The translation is set before the save, so it belongs to the saved state and still holds
        // after the restore. The last rectangle therefore lands at 50 to 70 across, not at 0 to
        // 20. A restore of -1 means the most recent save.
        emf.Add(EMR_SETWORLDTRANSFORM, {F(1), F(0), F(0), F(1), F(50), F(0)})
            .Add(EMR_SAVEDC, {})
            .Add(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 0, 255), 0})
            .Add(EMR_SELECTOBJECT, {2})
            .Add(EMR_RECTANGLE, {0, 0, 20, 20})
            .Add(EMR_RESTOREDC, {uint32_t(-1)})
            .Add(EMR_RECTANGLE, {0, 50, 20, 70});
        const QImage image = Play(emf.Finish());
        EXPECT_EQ(image.pixel(60, 10), kBlue);
        EXPECT_EQ(image.pixel(10, 10), kWhite);
        EXPECT_EQ(image.pixel(60, 60), kRed); // the brush of the restored state
    }
    // The frame fills the target: into a 50-pixel target at (50, 50) everything halves.
    {
        // The square shrinks from 20..60 to 10..30 and moves by 50, giving 60..80. The point (40,
        // 40), red at full size, now lies outside the target.
        const QImage image = Play(RedSquare(), QRectF(50, 50, 50, 50));
        EXPECT_EQ(image.pixel(70, 70), kRed);
        EXPECT_EQ(image.pixel(40, 40), kWhite);
        EXPECT_EQ(image.pixel(85, 85), kWhite);
    }
}

TEST(PlatformEmfPlayer, ArcsPathsMappingModesAndStockObjects) {
    // These values are local to the test. AD_CLOCKWISE and GRAY_BRUSH are both 2 but belong to
    // different records, so they do not clash.
    enum : uint32_t { MM_HIMETRIC = 3, MM_ISOTROPIC = 7, AD_CLOCKWISE = 2, GRAY_BRUSH = 2 };
    const uint32_t half = F(0.5f), one = F(1), zero = F(0);
    // Both pies run from the ray through (100, 50) to the ray through (50, 0), that is from the
    // right to the top. Counter-clockwise this is the upper right quarter, clockwise the other
    // three quarters, so the probes swap colours. The chord fills only the part beyond the line
    // joining those points, where x - y > 50: (80, 20) gives 60 and is red, (60, 40) gives 20 and
    // stays white.
    struct Case {
        const char* name;
        // In the HIMETRIC case 1250 is half the frame of 2500, so 50 pixels, and y is negative
        // because the axis points up. In the isotropic case the scales would be 1 across and 100 /
        // 200 = 0.5 down; the smaller one serves both ways, so the rectangle covers 0..50. Mode 2
        // applies the new scale before the old translation, x / 2 + 50, giving 50..100; mode 3
        // applies it after, (x + 50) / 2, giving 25..75.
        std::vector<std::vector<uint32_t>> records; // type, then fields; drawn with a red brush
        // In the deleted brush case slot 1 is emptied while its brush is in use. Selecting the
        // empty slot changes nothing, so the rectangle is still red: deleting a slot must not take
        // away the current brush. The top bit of an object number marks a stock object instead of
        // a table slot.
        std::vector<std::pair<QPoint, QRgb>> probes;
    } cases[] = {
        {"pie from 0 to 90 degrees counter-clockwise",
         {{EMR_PIE, 0, 0, 100, 100, 100, 50, 50, 0}},
         {{{75, 25}, kRed}, {{25, 25}, kWhite}, {{75, 75}, kWhite}}},
        {"the same pie clockwise",
         {{EMR_SETARCDIRECTION, AD_CLOCKWISE}, {EMR_PIE, 0, 0, 100, 100, 100, 50, 50, 0}},
         {{{75, 25}, kWhite}, {{25, 25}, kRed}, {{75, 75}, kRed}}},
        {"chord across the upper right",
         {{EMR_CHORD, 0, 0, 100, 100, 100, 50, 50, 0}},
         {{{80, 20}, kRed}, {{95, 5}, kWhite}, {{60, 40}, kWhite}}},
        {"filled path",
         {{EMR_BEGINPATH},
          {EMR_MOVETOEX, 0, 0},
          {EMR_LINETO, 100, 0},
          {EMR_LINETO, 0, 100},
          {EMR_CLOSEFIGURE},
          {EMR_ENDPATH},
          {EMR_FILLPATH, 0, 0, 0, 0}},
         {{{20, 20}, kRed}, {{80, 80}, kWhite}}},
        {"a path is not drawn before it is filled",
         {{EMR_BEGINPATH}, {EMR_RECTANGLE, 0, 0, 100, 100}, {EMR_ENDPATH}},
         {{{50, 50}, kWhite}}},
        {"hundredths of a millimetre with y upwards",
         {{EMR_SETMAPMODE, MM_HIMETRIC}, {EMR_RECTANGLE, 0, 0, 1250, uint32_t(-1250)}},
         {{{25, 25}, kRed}, {{75, 75}, kWhite}, {{25, 75}, kWhite}}},
        {"isotropic mapping keeps the smaller scale",
         {{EMR_SETMAPMODE, MM_ISOTROPIC},
          {EMR_SETWINDOWEXTEX, 100, 200},
          {EMR_SETVIEWPORTEXTEX, 100, 100},
          {EMR_RECTANGLE, 0, 0, 100, 100}},
         {{{25, 25}, kRed}, {{75, 25}, kWhite}, {{25, 75}, kWhite}}},
        {"scale multiplied before a translation",
         {{EMR_SETWORLDTRANSFORM, one, zero, zero, one, F(50), zero},
          {EMR_MODIFYWORLDTRANSFORM, half, zero, zero, half, zero, zero, 2},
          {EMR_RECTANGLE, 0, 0, 100, 100}},
         {{{75, 25}, kRed}, {{25, 25}, kWhite}, {{75, 75}, kWhite}}},
        {"scale multiplied after a translation",
         {{EMR_SETWORLDTRANSFORM, one, zero, zero, one, F(50), zero},
          {EMR_MODIFYWORLDTRANSFORM, half, zero, zero, half, zero, zero, 3},
          {EMR_RECTANGLE, 0, 0, 100, 100}},
         {{{50, 25}, kRed}, {{10, 25}, kWhite}, {{90, 25}, kWhite}}},
        {"stock gray brush",
         {{EMR_SELECTOBJECT, 0x80000000u | GRAY_BRUSH}, {EMR_RECTANGLE, 0, 0, 50, 50}},
         {{{25, 25}, qRgb(128, 128, 128)}}},
        {"a deleted brush selects nothing",
         {{EMR_DELETEOBJECT, 1},
          {EMR_CREATEBRUSHINDIRECT, 2, BS_NULL, 0, 0},
          {EMR_SELECTOBJECT, 1},
          {EMR_RECTANGLE, 0, 0, 50, 50}},
         {{{25, 25}, kRed}}},
        {"hollow brush",
         {{EMR_CREATEBRUSHINDIRECT, 2, BS_NULL, 0, 0},
          {EMR_SELECTOBJECT, 2},
          {EMR_RECTANGLE, 0, 0, 50, 50}},
         {{{25, 25}, kWhite}}},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        // The first word is the record type and the rest are its fields. A row therefore needs at
        // least one word; one with nothing more, such as EMR_BEGINPATH, gives an empty field list.
        for (const auto& record : c.records)
            emf.AddWords(record[0], std::vector<uint32_t>(record.begin() + 1, record.end()));
        bool played = false;
        const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
        EXPECT_TRUE(played) << c.name;
        for (const auto& [at, color] : c.probes)
            EXPECT_EQ(image.pixel(at), color) << c.name << " at " << at.x() << "," << at.y();
    }
    // A Bézier curve of collinear points is the straight line, drawn in the pen.
    EmfBuilder emf(100, 100);
    emf.Add(EMR_CREATEPEN, {1, 0, 5, 0, RGB(0, 0, 255)}).Add(EMR_SELECTOBJECT, {1});
    // The curve has one start point and three further points, all at y = 50, so the 5-wide pen
    // covers about 48 to 52 and leaves y = 40 white.
    emf.AddPoly(EMR_POLYBEZIER, {{0, 50}, {33, 50}, {66, 50}, {100, 50}});
    const QImage image = Play(emf.Finish());
    EXPECT_EQ(image.pixel(50, 50), kBlue);
    EXPECT_EQ(image.pixel(50, 40), kWhite);
}

TEST(PlatformEmfPlayer, PlacesTextByItsAlignment) {
    // The values share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24) contains
    // TA_BOTTOM (8). The player must compare the whole group of bits, since testing a single bit
    // would take centred text for right-aligned text.
    enum : uint32_t { TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
    // The expected cell comes from the same font at the same height of -40, where the minus sign
    // asks for a character height rather than a cell height. The test thus needs no fixed glyph
    // sizes, but it does need the named font.
    auto face =
        TextFace::Create(LOGFONTA{-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"});
    ASSERT_TRUE(face);
    const LONG width = face->Extent(u"H").cx, ascent = face->Metrics().tmAscent,
               descent = face->Metrics().tmDescent;
    struct Case {
        const char* name;
        uint32_t align;
        // The cell is always ascent + descent high; only its corner moves. With TA_BASELINE the
        // reference point lies ascent below the top, with TA_BOTTOM it lies on the lower edge, and
        // with 0 it is the top left corner.
        QRect cell; // where the text's cell lies for a reference point at (50, 50)
    } cases[] = {
        {"left top", 0, QRect(50, 50, width, ascent + descent)},
        {"right baseline", TA_RIGHT | TA_BASELINE,
         QRect(50 - width, 50 - ascent, width, ascent + descent)},
        {"centre bottom", TA_CENTER | TA_BOTTOM,
         QRect(50 - width / 2, 50 - ascent - descent, width, ascent + descent)},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        // An opaque background fills the cell in the background colour.
        emf.AddFont(1, -40, u"DejaVu Sans")
            .Add(EMR_SELECTOBJECT, {1})
            .Add(EMR_SETBKCOLOR, {RGB(0, 255, 0)})
            .Add(EMR_SETTEXTALIGN, {c.align})
            .AddText(50, 50, u"H");
        const QImage image = Play(emf.Finish());
        // Both start as null rectangles, and uniting a null rectangle with a pixel yields just
        // that pixel, so each grows into the bounding box of its colour. Whatever is neither
        // background nor white counts as ink, blended edge pixels included.
        QRect green, ink;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                if (image.pixel(x, y) == kGreen)
                    green |= QRect(x, y, 1, 1);
                else if (image.pixel(x, y) != kWhite)
                    ink |= QRect(x, y, 1, 1);
            }
        // One pixel of slack on each measure allows for rounding of the font's metrics and of the
        // halved width in the centred case.
        EXPECT_LE(std::abs(green.left() - c.cell.left()), 1) << c.name;
        EXPECT_LE(std::abs(green.top() - c.cell.top()), 1) << c.name;
        EXPECT_LE(std::abs(green.width() - c.cell.width()), 1) << c.name;
        EXPECT_LE(std::abs(green.height() - c.cell.height()), 1) << c.name;
        EXPECT_TRUE(c.cell.adjusted(-1, -1, 1, 1).contains(ink)) << c.name;
    }
    // A spacing array places each character: the second H moves 30 pixels past its advance.
    auto inkWidth = [](const std::vector<uint8_t>& bytes) {
        const QImage image = Play(bytes);
        int left = 100, right = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (image.pixel(x, y) != kWhite)
                    left = std::min(left, x), right = std::max(right, x);
        return right - left;
    };
    EmfBuilder plain(100, 100), spaced(100, 100);
    // Without a filled background only the glyphs differ from white, so the measured width is that
    // of the ink and not of the text cell.
    plain.AddFont(1, -20, u"DejaVu Sans")
        .Add(EMR_SELECTOBJECT, {1})
        .Add(EMR_SETBKMODE, {TRANSPARENT});
    spaced.AddFont(1, -20, u"DejaVu Sans")
        .Add(EMR_SELECTOBJECT, {1})
        .Add(EMR_SETBKMODE, {TRANSPARENT});
    auto small =
        TextFace::Create(LOGFONTA{-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"});
    plain.AddText(5, 5, u"HH");
    // Each entry is the distance from one character's origin to the next. The first is the normal
    // advance plus 30 and moves the second H; the last entry has no character after it, so it does
    // not change the ink.
    spaced.AddText(5, 5, u"HH", 0, {small->Advance(U'H') + 30, small->Advance(U'H')});
    // The glyph widths and the side bearings are the same in both pictures and drop out of the
    // difference, leaving the 30 added pixels, give or take one for rounding.
    EXPECT_NEAR(inkWidth(spaced.Finish()) - inkWidth(plain.Finish()), 30, 1);
}

TEST(PlatformEmfPlayer, FollowsClipping) {
    // RGN_COPY with a region of one rectangle: header of 32 bytes, then the rectangle.
    auto region = [](std::vector<uint32_t> rect, uint32_t mode, uint32_t count = 1) {
        std::vector<uint32_t> fields = {
            32 + 16 * uint32_t(rect.size() / 4), mode, 32, 1, count, 16, 0, 0, 0, 0};
        fields.insert(fields.end(), rect.begin(), rect.end());
        return fields;
    };
    struct Case {
        const char* name;
        // A byte count of 0 with mode 5 takes the clip away, so both probes turn red again. The
        // region cases run a lambda on the spot to put the record type in front of the fields,
        // since each row starts with its type.
        std::vector<std::vector<uint32_t>> records; // type, then fields; a full red fill follows
        QRgb inside, outside;                       // at (20, 20) and (70, 70)
        // A region that claims 100 rectangles but holds one is dropped whole: both probes stay
        // red. Had its one rectangle, 60..100, been applied, (20, 20) would be white.
        bool played = true;
    } cases[] = {
        {"intersected", {{EMR_INTERSECTCLIPRECT, 0, 0, 50, 50}}, kRed, kWhite},
        {"intersected, then removed by a copy without region",
         {{EMR_INTERSECTCLIPRECT, 0, 0, 50, 50}, {EMR_EXTSELECTCLIPRGN, 0, 5}},
         kRed,
         kRed},
        {"restored with the saved state",
         {{EMR_SAVEDC}, {EMR_INTERSECTCLIPRECT, 0, 0, 50, 50}, {EMR_RESTOREDC, uint32_t(-1)}},
         kRed,
         kRed},
        {"excluded", {{EMR_EXCLUDECLIPRECT, 50, 50, 100, 100}}, kRed, kWhite},
        {"region copied",
         {[&] {
             auto r = region({0, 0, 40, 40}, 5);
             r.insert(r.begin(), EMR_EXTSELECTCLIPRGN);
             return r;
         }()},
         kRed,
         kWhite},
        {"region counting more rectangles than it holds",
         {[&] {
             auto r = region({60, 60, 100, 100}, 5, 100);
             r.insert(r.begin(), EMR_EXTSELECTCLIPRGN);
             return r;
         }()},
         kRed,
         kRed,
         false},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        for (const auto& record : c.records)
            emf.AddWords(record[0], std::vector<uint32_t>(record.begin() + 1, record.end()));
        // The fill covers the full picture and comes last, so a white probe can only be the work
        // of the clip.
        emf.Add(EMR_RECTANGLE, {0, 0, 100, 100});
        bool played = !c.played;
        const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
        EXPECT_EQ(played, c.played) << c.name;
        EXPECT_EQ(image.pixel(20, 20), c.inside) << c.name;
        EXPECT_EQ(image.pixel(70, 70), c.outside) << c.name;
    }
}

TEST(PlatformEmfPlayer, DrawsTextInTheSelectedFont) {
    EmfBuilder emf(100, 100);
    emf.AddFont(1, -40, u"DejaVu Sans")
        .Add(EMR_SELECTOBJECT, {1})
        .Add(EMR_SETBKMODE, {TRANSPARENT})
        .Add(EMR_SETTEXTCOLOR, {RGB(0, 0, 255)})
        .AddText(10, 20, u"HH");
    const QImage image = Play(emf.Finish());
    // The glyphs lie in the text's cell below and right of the reference point (top alignment).
    auto face =
        TextFace::Create(LOGFONTA{-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"});
    ASSERT_TRUE(face);
    const SIZE extent = face->Extent(u"HH");
    QRect ink;
    // Expecting plain blue at every inked pixel also demands that glyph edges are not blended with
    // the white ground.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixel(x, y) != kWhite) {
                EXPECT_EQ(image.pixel(x, y), kBlue) << x << "," << y;
                ink |= QRect(x, y, 1, 1);
            }
    // Stops here if nothing was drawn, since the edges of a null rectangle say nothing about where
    // text lies.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 10 + extent.cx);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(), 20 + face->Metrics().tmAscent); // capitals stand on the baseline
    EXPECT_GT(ink.height(), 20);                            // the height of an H at 40 pixels
}

TEST(PlatformEmfPlayer, DrawsEmbeddedBitmaps) {
    // A 2 x 2 24-bit DIB (bottom row red, blue; top row green, white) stretched over 0..100.
    std::vector<uint32_t> fields = {0, 0,  0,  0,   0,  0, 0,          0,   2,
                                    2, 80, 40, 120, 16, 0, 0x00CC0020, 100, 100};
    // The fourth word packs two 16-bit fields: one plane in the low half, 24 bits per pixel in the
    // high half. The positive height of 2 says that the bottom row is stored first.
    const uint32_t header[10] = {40, 2, 2, 1 | (24u << 16), 0, 0, 0, 0, 0, 0};
    fields.insert(fields.end(), header, header + 10);
    // Two pixels take 6 bytes and each row is filled up to 8. Bytes run blue, green, red, so 0, 0,
    // 255 is red.
    const uint8_t rows[16] = {0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
    // Records are made of 32-bit words, so the bytes are copied unchanged into words instead of
    // being converted one by one.
    std::vector<uint32_t> bits(4);
    std::memcpy(bits.data(), rows, 16);
    fields.insert(fields.end(), bits.begin(), bits.end());
    EmfBuilder emf(100, 100);
    emf.AddWords(EMR_STRETCHDIBITS, fields);
    bool played = false;
    const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
    EXPECT_TRUE(played);
    // Each source pixel grows to a 50 x 50 block and the probes sit at the block centres, away
    // from the seams. Green at the top left shows that the rows were turned the right way up.
    EXPECT_EQ(image.pixel(25, 25), kGreen);
    EXPECT_EQ(image.pixel(75, 25), kWhite);
    EXPECT_EQ(image.pixel(25, 75), kRed);
    EXPECT_EQ(image.pixel(75, 75), kBlue);
}

TEST(PlatformEmfPlayer, SkipsUnknownRecordsAndLeavesOutDamagedOnes) {
    struct Case {
        const char* name;
        // In the poly-polygon the counts are 3 and 0xffffffff for 3 points. Added in 32 bits they
        // wrap round to 2 and would seem to fit, so the sum needs a wider type or a check at each
        // step. The text record is 8 + 17 * 4 = 76 bytes long, so its string offset of 76 is
        // exactly the end and none of its 50 characters is inside.
        std::vector<uint32_t> record; // type, then fields
        // Two outcomes are kept apart. A record of unknown kind, a slot outside the table and a
        // restore without a save are passed over and the picture still counts as played; a record
        // whose counts or offsets exceed its own size is left out and turns the result to false.
        bool played;
    } cases[] = {
        {"unknown kind", {200, 1, 2, 3}, true},
        {"object slot outside the table", {EMR_CREATEPEN, 9999, 0, 5, 0, RGB(0, 0, 255)}, true},
        {"polyline counting more points than it holds",
         {EMR_POLYLINE, 0, 0, 0, 0, 1000, 1, 1, 2, 2},
         false},
        {"poly-polygon counts beyond the points",
         {EMR_POLYPOLYGON, 0, 0, 0, 0, 2, 3, 3, 0xffffffffu, 0, 0, 1, 1, 2, 2},
         false},
        {"text string beyond the record",
         {EMR_EXTTEXTOUTW, 0, 0, 0, 0, 1, 0, 0, 0, 0, 50, 76, 0, 0, 0, 0, 0, 0},
         false},
        {"bitmap beyond the record",
         {EMR_STRETCHDIBITS, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 4000, 120, 16, 0, 0x00CC0020, 100,
          100},
         false},
        {"rectangle without its corners", {EMR_RECTANGLE, 1, 2}, false},
        {"restore of a state never saved", {EMR_RESTOREDC, 5}, true},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        emf.AddWords(c.record[0], std::vector<uint32_t>(c.record.begin() + 1, c.record.end()));
        // Drawn after the odd record with the brush selected before it, so red at (40, 40) shows
        // that neither the walk over the records nor the drawing state was upset.
        emf.Add(EMR_RECTANGLE, {20, 20, 60, 60});
        bool played = !c.played;
        const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
        EXPECT_EQ(played, c.played) << c.name;
        EXPECT_EQ(image.pixel(40, 40), kRed) << c.name; // the records after it are drawn
    }
}

TEST(PlatformEmfPlayer, ClipExclusionsLeaveOutWholeDevicePixels) {
    // A window ten times the viewport: a checkerboard of 10 x 10 pixel cells left out by
    // rectangles meeting at their corners, under a scaling mapping and under a quarter turn.
    enum : uint32_t { MM_ANISOTROPIC_MODE = 8 };
    struct Case {
        const char* name;
        // The quarter turn maps (x, y) to (1000 - y, x). The shift of 1000, one window width,
        // brings the turned picture back into view, since the turn alone would leave it at
        // negative x.
        std::vector<uint32_t> world; // a world transform first, when not empty
        bool turned;
    } cases[] = {
        {"scaled", {}, false},
        {"turned a quarter", {F(0), F(1), F(-1), F(0), F(1000), F(0)}, true},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        emf.Add(EMR_SETMAPMODE, {MM_ANISOTROPIC_MODE})
            .Add(EMR_SETWINDOWEXTEX, {1000, 1000})
            .Add(EMR_SETVIEWPORTEXTEX, {100, 100});
        if (!c.world.empty())
            emf.AddWords(EMR_SETWORLDTRANSFORM, c.world);
        // Odd rows start one column later, so the cells left out are those with an even sum of row
        // and column: 5 in each row, 50 in all. Each cell is 100 units, or 10 pixels, wide.
        for (uint32_t row = 0; row < 10; ++row)
            for (uint32_t column = row % 2; column < 10; column += 2)
                emf.Add(EMR_EXCLUDECLIPRECT,
                        {100 * column, 100 * row, 100 * column + 100, 100 * row + 100});
        emf.Add(EMR_RECTANGLE, {0, 0, 1000, 1000});
        bool played = false;
        const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
        EXPECT_TRUE(played) << c.name;
        int wrong = 0;
        // The outermost pixels are skipped, so the picture's own border plays no part in the
        // comparison.
        for (int y = 1; y < 99; ++y)
            for (int x = 1; x < 99; ++x) {
                if (c.turned && (x % 10 == 0 || x % 10 == 9 || y % 10 == 0 || y % 10 == 9))
                    continue; // an outline clip: the cell edges are the rasteriser's
                // A quarter turn, moved back by the width, takes each cell to one of the other
                // colour.
                const bool out = (x / 10 + y / 10) % 2 == (c.turned ? 1 : 0);
                // Wrong pixels are counted and checked once, so a failure gives one number instead
                // of thousands of messages.
                wrong += image.pixel(x, y) != (out ? kWhite : kRed);
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(PlatformEmfPlayer, RefusesSavedStatesBeyondItsDepth) {
    // The state with the red brush saved, then the blue one 3,000 times over: the saves beyond
    // the depth are damage, and restoring the first state still brings back the red brush.
    EmfBuilder emf(100, 100);
    SelectSolidBrush(emf, 1, RGB(255, 0, 0));
    emf.Add(EMR_SAVEDC, {})
        .Add(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 0, 255), 0})
        .Add(EMR_SELECTOBJECT, {2});
    // With the save above this makes 3,001 without a restore. The test does not fix the depth; it
    // only needs the depth to be smaller than that.
    for (int i = 0; i < 3000; ++i)
        emf.Add(EMR_SAVEDC, {});
    // A positive restore number counts from the oldest save, so 1 means the state with the red
    // brush. For that to work the player must refuse the newest saves when it is full, not push
    // out the oldest.
    emf.Add(EMR_RECTANGLE, {0, 0, 20, 20})
        .Add(EMR_RESTOREDC, {1})
        .Add(EMR_RECTANGLE, {20, 20, 60, 60});
    bool played = true;
    const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
    EXPECT_FALSE(played);
    EXPECT_EQ(image.pixel(10, 10), kBlue);
    EXPECT_EQ(image.pixel(40, 40), kRed);
}

TEST(PlatformEmfPlayer, RefusesDegenerateAndHugeWorldTransforms) {
    // A translation by (50, 0) is in place; each refused transform leaves it, so the square drawn
    // after it covers 50..70.
    enum : uint32_t { MWT_LEFTMULTIPLY = 2 };
    const uint32_t zero = F(0), one = F(1);
    struct Case {
        const char* name;
        // The line case has no zero entry, yet 1 * 2 - 1 * 2 = 0, so only the determinant shows
        // the collapse. In the multiplied case 256 * 65536 = 16,777,216 is refused and the scale
        // stays 256, which the last factor brings back to 1. Had the middle step been accepted,
        // the scale would end at 65536 and the square would cover (80, 10).
        std::vector<std::vector<uint32_t>> records;
        bool played;
    } cases[] = {
        {"a shear beyond any device",
         {{EMR_SETWORLDTRANSFORM, one, zero, F(3e9f), one, zero, zero}},
         false},
        {"nothing left of the area",
         {{EMR_SETWORLDTRANSFORM, zero, zero, zero, zero, zero, zero}},
         false},
        {"collapsed to a line", {{EMR_SETWORLDTRANSFORM, one, one, F(2), F(2), zero, zero}}, false},
        {"shrunk to nothing",
         {{EMR_SETWORLDTRANSFORM, F(1e-6f), zero, zero, F(1e-6f), zero, zero}},
         false},
        {"moved beyond any coordinate",
         {{EMR_SETWORLDTRANSFORM, one, zero, zero, one, F(1e30f), zero}},
         false},
        {"multiplied beyond any device",
         {{EMR_MODIFYWORLDTRANSFORM, F(256), zero, zero, F(256), zero, zero, MWT_LEFTMULTIPLY},
          {EMR_MODIFYWORLDTRANSFORM, F(65536), zero, zero, F(65536), zero, zero, MWT_LEFTMULTIPLY},
          {EMR_MODIFYWORLDTRANSFORM, F(1.0f / 256), zero, zero, F(1.0f / 256), zero, zero,
           MWT_LEFTMULTIPLY}},
         false},
        {"a large but usable scale, and back",
         {{EMR_MODIFYWORLDTRANSFORM, F(65536), zero, zero, F(65536), zero, zero, MWT_LEFTMULTIPLY},
          {EMR_MODIFYWORLDTRANSFORM, F(1.0f / 65536), zero, zero, F(1.0f / 65536), zero, zero,
           MWT_LEFTMULTIPLY}},
         true},
    };
    for (const Case& c : cases) {
        EmfBuilder emf(100, 100);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        // Left multiplication applies the new scale ahead of this translation, so the shift stays
        // 50 through all the multiplied cases.
        emf.Add(EMR_SETWORLDTRANSFORM, {one, zero, zero, one, F(50), zero});
        for (const auto& record : c.records)
            emf.AddWords(record[0], std::vector<uint32_t>(record.begin() + 1, record.end()));
        // The excluded strip lies at 80 to 100 down, clear of the square and of all three probes.
        // It makes the clip code work under the transform without changing what is checked.
        emf.Add(EMR_EXCLUDECLIPRECT, {0, 80, 20, 100}).Add(EMR_RECTANGLE, {0, 0, 20, 20});
        bool played = !c.played;
        const QImage image = Play(emf.Finish(), QRectF(0, 0, 100, 100), &played);
        EXPECT_EQ(played, c.played) << c.name;
        EXPECT_EQ(image.pixel(60, 10), kRed) << c.name;
        // This is where the square would lie if a refused transform had reset the state to no
        // translation.
        EXPECT_EQ(image.pixel(10, 10), kWhite) << c.name;
        EXPECT_EQ(image.pixel(80, 10), kWhite) << c.name;
    }
}

TEST(PlatformEmfPlayer, TurnsTextByTheRemainderOfTheMostNegativeEscapement) {
    // Draws the same text with a given escapement, in tenths of a degree, so two angles can be
    // compared as whole images.
    auto turned = [](LONG escapement) {
        EmfBuilder emf(100, 100);
        emf.AddFont(1, -30, u"DejaVu Sans", escapement)
            .Add(EMR_SELECTOBJECT, {1})
            .Add(EMR_SETTEXTCOLOR, {RGB(0, 0, 255)})
            .AddText(40, 40, u"Hx");
        return Play(emf.Finish());
    };
    // The lowest 32-bit value has no positive counterpart, so it must be reduced by full turns of
    // 3600 before its sign is changed. 596,523 full turns make 2,147,482,800, which leaves -848,
    // or -84.8 degrees.
    const QImage image = turned(INT32_MIN);
    EXPECT_EQ(image, turned(-848)); // INT32_MIN % 3600
    // Guards against an escapement that is simply ignored, which would make the comparison above
    // pass as well.
    EXPECT_NE(image, turned(0));
}

TEST(PlatformEmfPlayer, StopsAPictureThatCostsMoreThanItsWorkBudget) {
    // Every record fills an 800 x 800 device: a few hundred are drawn, then the rest is left out.
    constexpr int kSide = 800;
    // Fills the whole device over and over, red on even rounds and blue on odd ones, and returns
    // the centre pixel. The pixel thus tells which round came last when the picture is played to
    // its end.
    auto play = [](int fills, bool& played) {
        EmfBuilder emf(kSide, kSide);
        SelectSolidBrush(emf, 1, RGB(255, 0, 0));
        emf.Add(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 0, 255), 0});
        for (int i = 0; i < fills; ++i)
            emf.Add(EMR_SELECTOBJECT, {uint32_t(1 + i % 2)})
                .Add(EMR_RECTANGLE, {0, 0, kSide, kSide});
        QImage image(kSide, kSide, QImage::Format_RGB32);
        // A new QImage has undefined contents, so it has to be filled before white can mean that
        // nothing was drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        played = PlayEnhMetafile(painter, EnhMetafile(emf.Finish()), QRectF(0, 0, kSide, kSide));
        return image.pixel(400, 400);
    };
    bool played = false;
    // The last of 101 rounds has the index 100, which is even and therefore red; a player that
    // stopped one round early would leave blue.
    EXPECT_EQ(play(101, played), kRed); // a picture of a hundred layers is drawn whole
    EXPECT_TRUE(played);
    // Where the player stops depends on its budget, so either colour is accepted. White would mean
    // that the picture was refused outright instead of being drawn up to the limit.
    EXPECT_NE(play(4001, played), kWhite);
    EXPECT_FALSE(played);
}

TEST(PlatformEmfPlayer, FallsBackToBoundsAtTheLimitsOfTheirField) {
    // A frame of no size: the bounds, up to the largest coordinate, fill the target instead.
    std::vector<uint8_t> bytes = RedSquare();
    // Counted with its last column, the width is 2,147,483,647 + 1, one more than an int32 holds,
    // so it has to be worked out in a wider type.
    const int32_t frame[4] = {0, 0, 0, 0}, bounds[4] = {0, 0, INT32_MAX, INT32_MAX};
    std::memcpy(bytes.data() + offsetof(ENHMETAHEADER, rclFrame), frame, sizeof frame);
    std::memcpy(bytes.data() + offsetof(ENHMETAHEADER, rclBounds), bounds, sizeof bounds);
    bool played = false;
    const QImage image = Play(bytes, QRectF(0, 0, 100, 100), &played);
    EXPECT_TRUE(played);
    // The 40-unit side is scaled by 100 / 2^31 to about 0.000002 pixels. The record still counts
    // as played, since being too small to see is not damage.
    EXPECT_EQ(image.pixel(50, 50), kWhite); // the square shrinks to nothing
}

// The bounds' extents, with and without the last row and column, in 64 bits held to the int32
// range: a header from a file or the clipboard may span the whole range, or be reversed.
TEST(PlatformEnhMetafile, BoundsExtentsHoldToTheInt32Range) {
    struct Case {
        const char* name;
        RECT bounds;
        // The inclusive extent is right - left + 1, so 0..19 gives 20 and the reversed 10..0 gives
        // -9. Over the whole range the difference is 4,294,967,295, held to INT32_MAX; reversed
        // across the range it is held to INT32_MIN. Reversed bounds keep their sign instead of
        // becoming 0.
        int32_t inclusive;
        int32_t exclusive;
    } cases[] = {
        {"a picture", RECT{0, 0, 19, 19}, 20, 19},
        {"the whole range", RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, INT32_MAX, INT32_MAX},
        {"reversed", RECT{10, 10, 0, 0}, -9, -10},
        {"reversed across the range", RECT{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, INT32_MIN,
         INT32_MIN},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = RedSquare();
        std::memcpy(bytes.data() + offsetof(ENHMETAHEADER, rclBounds), &c.bounds, sizeof c.bounds);
        const EnhMetafile metafile(bytes);
        // Odd bounds do not make a block invalid, so code that uses the extents has to cope with
        // negative and extreme values.
        ASSERT_TRUE(metafile.IsValid()) << c.name;
        EXPECT_EQ(metafile.BoundsWidth(true), c.inclusive) << c.name;
        EXPECT_EQ(metafile.BoundsHeight(true), c.inclusive) << c.name;
        EXPECT_EQ(metafile.BoundsWidth(false), c.exclusive) << c.name;
        EXPECT_EQ(metafile.BoundsHeight(false), c.exclusive) << c.name;
    }
}
