/*
 * Checks the vector font embedded as a program resource, first by decoding it directly and then
 * through the loader that installs it in the font manager. ReadBuiltInFont skips the header, reads
 * one tagged object and hands the caller a font of its own, so the tests on the decoded font share
 * no state. The loader tests do share the TDFontManager singleton, and so delete its instance
 * before each load and at the end. The expected numbers are tied to the font data: a changed
 * resource needs them changed too.
 */
#include "vector_test_support.h"

#include "foundation/system/rc_data_resource.h"
#include "vector/vec_font.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr int kBuiltInFontId = 3000;
// Bytes ahead of the tagged object; the first test requires each of them to be zero.
constexpr int kHeaderSize = 1024;

// Null when the resource is missing, has nothing after its header, fails to decode or holds an
// object of another class. remaining is written once decoding was tried, even if it failed; on the
// earlier return it keeps the caller's value.
std::unique_ptr<TDVecFont> ReadBuiltInFont(int* remaining = nullptr) {
    const auto* data = static_cast<const uint8_t*>(LoadRcDataResource(kBuiltInFontId));
    const uint32_t size = GetRcDataResourceSize(kBuiltInFontId);
    // A size below the header's would turn the range below around: 1000 bytes would run from data
    // + 1024 back to data + 1000.
    if (!data || size <= uint32_t(kHeaderSize))
        return nullptr;
    test_support::BinaryReaderOver over(std::vector<uint8_t>(data + kHeaderSize, data + size));
    std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
    if (remaining)
        *remaining = over.reader.GetRemaining();
    if (over.reader.Failed())
        return nullptr;
    auto* font = dynamic_cast<TDVecFont*>(object.get());
    // Ownership moves only when the cast succeeds; an object of another class stays with the smart
    // pointer and is deleted on return.
    if (font)
        object.release();
    return std::unique_ptr<TDVecFont>(font);
}

TEST(BuiltInFont, HasItsNameMetricsAndCodes) {
    const auto* data = static_cast<const uint8_t*>(LoadRcDataResource(kBuiltInFontId));
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < kHeaderSize; ++i)
        ASSERT_EQ(data[i], 0) << i;
    int remaining = -1;
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont(&remaining);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(remaining, 0); // nothing follows the font
    EXPECT_STREQ(font->GetName(), "Velk Script Standard Edition");
    EXPECT_EQ(font->GetLineHeight(), 12800);
    EXPECT_EQ(font->GetBaseLine(), -10000);
    EXPECT_EQ(font->GetSpaceWidth(), 6781);

    std::set<uint16_t> expected;
    for (uint16_t c = 0x20; c <= 0xFF; ++c)
        expected.insert(c);
    for (uint16_t c : {0x3A3, 0x3A8, 0x3A9, 0x3C6, 0x409})
        expected.insert(c);
    for (uint16_t c = 0x3B1; c <= 0x3B6; ++c)
        expected.insert(c);
    for (uint16_t c = 0x410; c <= 0x44F; ++c)
        expected.insert(c);
    for (uint16_t c = 0xE000; c <= 0xE086; ++c)
        expected.insert(c);
    // Guards the list itself: 224 + 5 + 6 + 64 + 135 codes, with no overlap between the groups.
    ASSERT_EQ(expected.size(), 434u);
    std::set<uint16_t> codes;
    // A set hides repeats, so a code stored twice shows only in the result of insert.
    for (int i = 0; i < font->GetCharacterCount(); ++i)
        EXPECT_TRUE(codes.insert(font->GetCharacter(i)->GetCode()).second) << "twice: " << i;
    EXPECT_EQ(codes, expected);

    EXPECT_TRUE(font->FindGlyph(u' ')->IsEmpty());
    for (char16_t letter : {u'A', u'z', u'0', u'9', u'\u00C4', u'\u00E9', u'\u00DF', u'\u03A9'})
        EXPECT_FALSE(font->FindGlyph(letter)->IsEmpty()) << int(letter);
}

TEST(BuiltInFont, CapitalHIsThreeStrokes) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    const TDVecGlyph* h = font->FindGlyph(u'H');
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetAdvance(), 7200);
    // Each row is a start X, Y and an end X, Y: the left stem at X 1600, the crossbar at Y 5600,
    // the right stem at X 7200. Order and direction count as well.
    const double strokes[3][4] = {
        {1600, 1600, 1600, 10000}, {1600, 5600, 7200, 5600}, {7200, 1600, 7200, 10000}};
    ASSERT_EQ(h->GetContourCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TDVecPolyCurve* c = h->GetContour(i);
        ASSERT_EQ(c->GetPointCount(), 2);
        EXPECT_EQ(c->GetPoint(0)->X, strokes[i][0]);
        EXPECT_EQ(c->GetPoint(0)->Y, strokes[i][1]);
        EXPECT_EQ(c->GetPoint(1)->X, strokes[i][2]);
        EXPECT_EQ(c->GetPoint(1)->Y, strokes[i][3]);
        EXPECT_EQ(c->GetPoint(0)->Type, kConturPointLine);
    }
}

TEST(BuiltInFont, EveryContourKeepsTheContourRulesWithinTheCell) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    for (int i = 0; i < font->GetCharacterCount(); ++i) {
        const TDVecCharacter* ch = font->GetCharacter(i);
        const TDVecGlyph* g = ch->GetGlyph();
        const int code = ch->GetCode();
        EXPECT_EQ(g->GetBaseLine().P1.X, 0) << code;
        EXPECT_EQ(g->GetBaseLine().P1.Y, -10000) << code;
        EXPECT_EQ(g->GetBaseLine().P2.Y, -10000) << code;
        EXPECT_LE(g->GetAdvance(), 18000) << code;
        EXPECT_GT(g->GetAdvance(), 0) << code;
        EXPECT_LE(g->GetContourCount(), 14) << code;
        for (int k = 0; k < g->GetContourCount(); ++k) {
            const TDVecPolyCurve* c = g->GetContour(k);
            const int n = c->GetPointCount();
            // Fatal, unlike the checks around it, because the points at 0 and n - 1 are read next.
            ASSERT_GE(n, 2) << code;
            EXPECT_LE(n, 67) << code;
            EXPECT_EQ(c->GetResolution(), 16u);
            EXPECT_FALSE(c->GetShowControls() || c->GetShowPolygon() || c->IsSelected());
            EXPECT_EQ(c->GetPoint(0)->Type, kConturPointLine) << code;
            EXPECT_EQ(c->GetPoint(n - 1)->Type, kConturPointLine) << code;
            for (int p = 0; p < n; ++p) {
                const TDMatConturPoint* point = c->GetPoint(p);
                EXPECT_TRUE(point->Joint);
                EXPECT_GE(point->Y, 0) << code;
                EXPECT_LE(point->Y, 12800) << code;
                EXPECT_GE(point->X, -2000) << code;
                if (p > 0) {
                    // Two spline points may not be neighbours; as both ends are line points, each
                    // spline point lies between two points of another type.
                    EXPECT_FALSE(point->Type == kConturPointQSpline &&
                                 c->GetPoint(p - 1)->Type == kConturPointQSpline);
                }
            }
        }
    }
}

} // namespace

#include "foundation/system/rc_data_resource.h"
#include "vector/builtin_font_loader.h"
#include "vector/font_manager.h"

namespace {

TEST(BuiltInFontLoader, InstallsTheResourceAsTheDefaultFont) {
    TDFontManager::DeleteInstance();
    ASSERT_TRUE(LoadBuiltInVectorFont());
    TDFontManager* manager = TDFontManager::GetInstance();
    ASSERT_NE(manager->GetDefaultFont(), nullptr);
    EXPECT_STREQ(manager->GetDefaultFont()->GetName(), "Velk Script Standard Edition");
    // An unknown name falls back to the default font instead of giving null.
    EXPECT_EQ(manager->FindFont("No such font", 0), manager->GetDefaultFont());
    TDFontManager::DeleteInstance();
}

TEST(BuiltInFontLoader, MissingShortOrTruncatedResourcesInstallNothing) {
    const auto* data = static_cast<const uint8_t*>(LoadRcDataResource(kBuiltInFontResourceId));
    const uint32_t size = GetRcDataResourceSize(kBuiltInFontResourceId);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> wrongTag(data, data + size);
    // The object's tag starts right after the header, so one changed byte there is enough to spoil
    // it.
    wrongTag[kBuiltInFontHeaderSize] = 'x'; // no class of that tag
    // In order: no data, a header alone, less than a header, 40 bytes of the object, all but the
    // last byte, and the full size with the wrong tag.
    struct Case {
        const void* data;
        uint32_t size;
    } cases[] = {{nullptr, 0},      {data, 1024},     {data, 1000},
                 {data, 1024 + 40}, {data, size - 1}, {wrongTag.data(), size}};
    for (const Case& c : cases) {
        // Starts each case without a font from an earlier one, so the null default below is this
        // case's own result.
        TDFontManager::DeleteInstance();
        EXPECT_FALSE(InstallVectorFontResource(c.data, c.size)) << c.size;
        EXPECT_EQ(TDFontManager::GetInstance()->GetDefaultFont(), nullptr) << c.size;
    }
    TDFontManager::DeleteInstance();
}

} // namespace
