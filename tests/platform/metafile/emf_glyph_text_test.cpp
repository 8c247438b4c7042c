#include "emf_play.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <string>

using namespace platform;
using namespace emf_play;

namespace {

enum : uint32_t { TRANSPARENT = 1, ETO_GLYPH_INDEX = 0x10 };

// The glyph numbers of `text` in the face file that a font of that name finds here.
std::u16string GlyphsOf(const char* family, std::u16string_view text) {
    LOGFONTA font{-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, ""};
    std::strncpy(font.lfFaceName, family, sizeof font.lfFaceName - 1);
    const auto face = TextFace::Create(font);
    FT_Library library = nullptr;
    FT_Face file = nullptr;
    std::u16string glyphs;
    if (face && FT_Init_FreeType(&library) == 0) {
        if (FT_New_Face(library, face->File().c_str(), 0, &file) == 0) {
            for (char16_t c : text)
                glyphs.push_back(char16_t(FT_Get_Char_Index(file, c)));
            FT_Done_Face(file);
        }
        FT_Done_FreeType(library);
    }
    return glyphs;
}

QImage Text(std::u16string_view face, std::u16string_view text, DWORD options = 0,
            std::vector<int32_t> dx = {}) {
    EmfBuilder emf(100, 100);
    emf.AddFont(1, -40, face)
        .Add(EMR_SELECTOBJECT, {1})
        .Add(EMR_SETBKMODE, {TRANSPARENT})
        .Add(EMR_SETTEXTCOLOR, {RGB(0, 0, 255)})
        .AddText(10, 20, text, options, std::move(dx));
    return Play(emf.Finish());
}

bool Blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                return false;
    return true;
}

} // namespace

TEST(PlatformEmfGlyphText, DrawsGlyphNumbersInTheFaceTheyBelongTo) {
    const std::u16string glyphs = GlyphsOf("DejaVu Sans", u"Hx7");
    ASSERT_EQ(glyphs.size(), 3u);
    ASSERT_NE(glyphs[0], 0);
    const QImage characters = Text(u"DejaVu Sans", u"Hx7");
    ASSERT_FALSE(Blank(characters));
    EXPECT_EQ(Text(u"DejaVu Sans", glyphs, ETO_GLYPH_INDEX), characters);
    // The family's name compares without regard to ASCII case.
    EXPECT_EQ(Text(u"dejavu sans", glyphs, ETO_GLYPH_INDEX), characters);
    // With a distance a glyph.
    const std::vector<int32_t> dx = {30, 25, 20};
    EXPECT_EQ(Text(u"DejaVu Sans", glyphs, ETO_GLYPH_INDEX, dx),
              Text(u"DejaVu Sans", u"Hx7", 0, dx));
}

TEST(PlatformEmfGlyphText, LeavesOutGlyphNumbersOfAFaceNotAtHand) {
    // A font of a family not found here gets another face, whose glyph numbers mean other
    // glyphs: the text is left out, while characters in it are drawn.
    const std::u16string glyphs = GlyphsOf("DejaVu Sans", u"Hx7");
    ASSERT_FALSE(Blank(Text(u"No Such Family Here", u"Hx7")));
    EXPECT_TRUE(Blank(Text(u"No Such Family Here", glyphs, ETO_GLYPH_INDEX)));
    // A glyph that no character of the face maps to (a ligature, an alternate form, or a number
    // past the face's glyphs) leaves the text out.
    std::u16string unmapped = glyphs;
    unmapped[1] = u'\xfffe';
    EXPECT_TRUE(Blank(Text(u"DejaVu Sans", unmapped, ETO_GLYPH_INDEX)));
    // No glyphs at all: nothing to draw, and nothing read.
    EXPECT_TRUE(Blank(Text(u"DejaVu Sans", u"", ETO_GLYPH_INDEX)));
}
