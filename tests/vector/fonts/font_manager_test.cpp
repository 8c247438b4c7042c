#include "vector/fonts/font_manager.h"

#include "platform/surface/text_device.h"
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test starts with a fresh manager holding a small default font.
class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDFontManager::DeleteInstance();
        manager = TDFontManager::GetInstance();
        auto* font = new TDVecFont;
        font->SetName("Default");
        ASSERT_TRUE(manager->SetDefaultFont(font));
    }
    void TearDown() override { TDFontManager::DeleteInstance(); }
    TDFontManager* manager = nullptr;
};

void ExpectContourRules(const TDVecPolyCurve& c, int code) {
    const int n = c.GetPointCount();
    ASSERT_GE(n, 2) << code;
    EXPECT_EQ(c.GetPoint(0)->Type, kConturPointLine) << code;
    EXPECT_EQ(c.GetPoint(n - 1)->Type, kConturPointLine) << code;
    EXPECT_EQ(c.GetPoint(0)->X, c.GetPoint(n - 1)->X) << code; // closed
    EXPECT_EQ(c.GetPoint(0)->Y, c.GetPoint(n - 1)->Y) << code;
    for (int i = 1; i < n; ++i)
        EXPECT_FALSE(c.GetPoint(i)->Type == kConturPointQSpline &&
                     c.GetPoint(i - 1)->Type == kConturPointQSpline)
            << code;
    EXPECT_EQ(c.GetResolution(), 5u);
}

TEST_F(FontManagerTest, UnknownNamesAnswerTheDefaultFont) {
    TDVecFont* fallback = manager->GetDefaultFont();
    EXPECT_FALSE(manager->SetDefaultFont(nullptr));
    EXPECT_EQ(manager->GetDefaultFont(), fallback);
    for (const char* name : {"", "Arial", "T", "Velk"})
        EXPECT_EQ(manager->FindFont(name, 0), fallback) << name;
    EXPECT_EQ(manager->FindFont(nullptr, 0), fallback);
    EXPECT_EQ(manager->GetFontCount(), 0);
    EXPECT_EQ(TDFontManager::GetInstance(), manager);
}

TEST_F(FontManagerTest, NoDefaultFontStillAnswersAFont) {
    TDFontManager::DeleteInstance();
    manager = TDFontManager::GetInstance();
    EXPECT_EQ(manager->GetDefaultFont(), nullptr);
    EXPECT_NE(manager->FindFont("Anything", 0), nullptr);
}

TEST_F(FontManagerTest, ConvertsATrueTypeFaceOnceAndFindsItCaseBlind) {
    TDVecFont* font = manager->FindFont("TT:DejaVu Sans", 0);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font, manager->GetDefaultFont());
    EXPECT_STREQ(font->GetName(), "TT:DejaVu Sans");
    EXPECT_EQ(font->GetLineHeight(), 10000);
    EXPECT_EQ(font->GetSpaceWidth(), 2000);
    LOGFONTA request{};
    request.lfHeight = 1000;
    std::strcpy(request.lfFaceName, "DejaVu Sans");
    auto face = platform::TextFace::Create(request);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(font->GetBaseLine(), 10.0 * face->Metrics().tmAscent);
    ASSERT_EQ(font->GetCharacterCount(), 224);

    const TDVecGlyph* blank = font->FindGlyph(u' ');
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->IsEmpty());
    EXPECT_EQ(blank->GetAdvance(), 0);

    // H: straight closed outlines from the cap line down to the writing line.
    const TDVecGlyph* h = font->FindGlyph(u'H');
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->GetContourCount(), 1);
    EXPECT_EQ(h->GetAdvance(), 10.0 * face->Advance(U'H'));
    EXPECT_EQ(h->GetBoundingCorners().P3.Y, font->GetBaseLine());
    EXPECT_EQ(h->GetBaseLine().P1.Y, font->GetBaseLine());

    // Every glyph keeps the contour rules; the round letters carry splines.
    int splines = 0;
    for (int i = 0; i < font->GetCharacterCount(); ++i) {
        const TDVecCharacter* c = font->GetCharacter(i);
        for (int k = 0; k < c->GetGlyph()->GetContourCount(); ++k) {
            const TDVecPolyCurve& contour = *c->GetGlyph()->GetContour(k);
            ExpectContourRules(contour, c->GetCode());
            for (int p = 0; p < contour.GetPointCount(); ++p)
                splines += contour.GetPoint(p)->Type == kConturPointQSpline;
        }
    }
    EXPECT_GT(splines, 0);

    // The Windows-1252 range 0x80-0x9F is stored under its Unicode codes, so the euro draws.
    const TDVecGlyph* euro = font->FindGlyph(u'\u20AC');
    ASSERT_NE(euro, nullptr);
    EXPECT_FALSE(euro->IsEmpty());
    EXPECT_EQ(font->FindGlyph(0x80), nullptr);
    EXPECT_FALSE(font->FindGlyph(u'\u00E9')->IsEmpty());

    // Kept: the same name in another case, and another key, find the entry made under key 0.
    EXPECT_EQ(manager->FindFont("tt:dejavu sans", 0), font);
    EXPECT_EQ(manager->FindFont("TT:DEJAVU SANS", 5), font);
    EXPECT_EQ(manager->GetFontCount(), 1);
}

TEST_F(FontManagerTest, KeysSeparateFontsOfOneName) {
    TDVecFont* five = manager->FindFont("TT:DejaVu Sans", 5);
    EXPECT_EQ(manager->FindFontIndex("TT:DejaVu Sans", 5), 0);
    EXPECT_EQ(manager->FindFontIndex("TT:DejaVu Sans", 0), -1);
    TDVecFont* zero = manager->FindFont("TT:DejaVu Sans", 0);
    EXPECT_NE(zero, five);
    EXPECT_EQ(manager->GetFontCount(), 2);
    EXPECT_EQ(manager->FindFontIndex("TT:DejaVu Sans", 7), 1);
}

TEST_F(FontManagerTest, LongFaceNamesKeepThirtyOneCharactersInTheFontName) {
    // "TT:" and a face name of 31 characters: the face keeps 31, the font name its first 31.
    const std::string face(31, 'x');
    TDVecFont* font = manager->FindFont(("TT:" + face + "yz").c_str(), 0);
    ASSERT_NE(font, manager->GetDefaultFont());
    EXPECT_EQ(std::string(font->GetName()), ("TT:" + face).substr(0, 31));
    // An unknown face still converts (a substitute face), and "TT:" asks for an empty name.
    TDVecFont* empty = manager->FindFont("TT:", 0);
    ASSERT_NE(empty, manager->GetDefaultFont());
    EXPECT_STREQ(empty->GetName(), "TT:");
    EXPECT_EQ(empty->GetCharacterCount(), 224);
}

// Every converted glyph against the native outline of its character, read from the documented
// buffer form: each polygon one closed contour of Line points and QSpline control points, 16.16
// values cut to whole pixels, x times 10, y from the ascent down times 10; advance and base line
// from the same outline.
// A face of quadratic outlines and one of cubic ones, whose cubic pieces are left out.
TEST_F(FontManagerTest, ConvertedGlyphsFollowTheirNativeOutlines) {
    for (const std::string faceName : {"DejaVu Sans", "Nimbus Roman"}) {
        SCOPED_TRACE(faceName);
        TDVecFont* font = manager->FindFont(("TT:" + faceName).c_str(), 0);
        LOGFONTA request{};
        request.lfHeight = 1000;
        request.lfWeight = 400;
        request.lfCharSet = 1;
        std::strcpy(request.lfFaceName, faceName.c_str());
        auto face = platform::TextFace::Create(request);
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(font->GetCharacterCount(), 224);
        const int32_t ascent = int32_t(face->Metrics().tmAscent);
        struct Point {
            double x, y;
            uint8_t type;
            bool operator==(const Point&) const = default;
        };
        for (int i = 0; i < 224; ++i) {
            const TDVecCharacter* character = font->GetCharacter(i);
            const int code = platform::AnsiCharToWide(static_cast<unsigned char>(32 + i));
            ASSERT_EQ(character->GetCode(), code) << i;
            LONG advance = 0;
            const std::string bytes = face->NativeOutline(char32_t(code), &advance);
            auto read32 = [&](size_t at) {
                int32_t v;
                std::memcpy(&v, bytes.data() + at, 4);
                return v;
            };
            auto point = [&](size_t at, uint8_t type) {
                return Point{double((read32(at) >> 16) * 10),
                             double((ascent - (read32(at + 4) >> 16)) * 10), type};
            };
            std::vector<std::vector<Point>> expected;
            for (size_t at = 0; at < bytes.size();) {
                const size_t end = at + size_t(read32(at));
                std::vector<Point> contour{point(at + 8, kConturPointLine)};
                for (size_t r = at + 16; r < end;) {
                    uint16_t kind, n;
                    std::memcpy(&kind, bytes.data() + r, 2);
                    std::memcpy(&n, bytes.data() + r + 2, 2);
                    for (size_t k = 0; k < n; ++k) {
                        const uint8_t type =
                            kind == 2 && k % 2 == 0 ? kConturPointQSpline : kConturPointLine;
                        if (kind != 3)
                            contour.push_back(point(r + 4 + 8 * k, type));
                    }
                    r += 4 + 8 * size_t(n);
                }
                contour.push_back(contour.front());
                expected.push_back(contour);
                at = end;
            }
            const TDVecGlyph* glyph = character->GetGlyph();
            ASSERT_EQ(glyph->GetContourCount(), int(expected.size())) << code;
            EXPECT_EQ(glyph->GetAdvance(), expected.empty() ? 0.0 : 10.0 * advance) << code;
            double left = 1e300, right = -1e300;
            for (size_t c = 0; c < expected.size(); ++c) {
                const TDVecPolyCurve& contour = *glyph->GetContour(int(c));
                std::vector<Point> got;
                for (int k = 0; k < contour.GetPointCount(); ++k) {
                    const TDMatConturPoint& p = *contour.GetPoint(k);
                    EXPECT_TRUE(p.Joint);
                    got.push_back(Point{p.X, p.Y, p.Type});
                    left = std::min(left, p.X);
                    right = std::max(right, p.X);
                }
                EXPECT_TRUE(got == expected[c]) << code << " contour " << c;
            }
            if (!expected.empty()) {
                EXPECT_EQ(glyph->GetBaseLine().P1.X, left) << code;
                EXPECT_EQ(glyph->GetBaseLine().P2.X, right) << code;
                EXPECT_EQ(glyph->GetBaseLine().P1.Y, 10.0 * ascent) << code;
            }
        }
    }
}

} // namespace

namespace {

// A lookup compares with the name the font keeps: a face name longer than a font name holds,
// and a "TT" name whose third character is not a colon, find the font their first lookup made.
TEST_F(FontManagerTest, LookupsCompareWithTheNameAsTheFontStoresIt) {
    const std::string face(40, 'q');
    TDVecFont* longFace = manager->FindFont(("TT:" + face).c_str(), 0);
    ASSERT_NE(longFace, manager->GetDefaultFont());
    EXPECT_EQ(manager->FindFont(("TT:" + face).c_str(), 0), longFace);
    EXPECT_EQ(manager->FindFont(("tt:" + face.substr(0, 28)).c_str(), 0), longFace);
    EXPECT_EQ(manager->FindFontIndex(("TT:" + face + "more").c_str(), 0), 0);
    EXPECT_EQ(manager->GetFontCount(), 1);

    TDVecFont* dejaVu = manager->FindFont("TT-DejaVu Sans", 0);
    EXPECT_STREQ(dejaVu->GetName(), "TT:DejaVu Sans");
    EXPECT_EQ(manager->FindFont("TT-DejaVu Sans", 0), dejaVu);
    EXPECT_EQ(manager->FindFont("tt:dejavu sans", 0), dejaVu);
    EXPECT_EQ(manager->FindFontIndex("TTxDEJAVU SANS", 0), 1);
    EXPECT_EQ(manager->GetFontCount(), 2);

    struct Case {
        const char* name;
        const char* stored;
    };
    for (const Case& c :
         {Case{"", ""}, Case{"T", "T"}, Case{"TT", "TT:"}, Case{"tt?Arial", "TT:Arial"},
          Case{"Velk Script Standard Edition and more", "Velk Script Standard Edition an"}})
        EXPECT_EQ(TDFontManager::StoredFontName(c.name), c.stored) << c.name;
    EXPECT_EQ(TDFontManager::StoredFontName(nullptr), "");
}

} // namespace
