#include "vector/font_manager.h"

#include "platform/text_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

} // namespace
