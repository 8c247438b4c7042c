#include "test_document.h"

#include "marking/contents/text_content.h"
#include "marking/text/text_ref.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

TDVirtualFont FontOf(const char* face, int32_t height) {
    TDVirtualFont font;
    font.SetFaceName(face);
    font.Height = height;
    return font;
}

// A copy for another document gives every position the target's entry for its source entry:
// the target's tables get the same entries, in the order of first use, and the same reference
// counts as if each position were registered on its own.
TEST(TextContentCopy, MixedFontsAndColoursRegisterPositionByPosition) {
    TestDocument source;
    const TDVirtualFont fonts[] = {FontOf("Arial", 2000), FontOf("Courier New", 3000),
                                   FontOf("Times New Roman", 4000)};
    for (const TDVirtualFont& font : fonts)
        source.Ref().AddFont(&font, 1);
    TDTextColor red, blue;
    red.Color = 0x0000FF;
    blue.Color = 0xFF0000;
    source.Ref().AddColor(&red, 1);
    source.Ref().AddColor(&blue, 1);

    // "abcdef" and its terminator: fonts 0 0 2 0 1 1 1, colours 1 1 1 0 0 1 1.
    const uint8_t fontIndices[] = {0, 0, 2, 0, 1, 1, 1};
    const uint8_t colorIndices[] = {1, 1, 1, 0, 0, 1, 1};
    std::vector<uint8_t> bytes = Ints({7});
    for (char16_t c : std::u16string(u"abcdef") + u'\0')
        Put(bytes, uint16_t(c));
    PutBytes(bytes, fontIndices, 7);
    PutBytes(bytes, colorIndices, 7);
    auto text = ReadOwned<TDTextContent>(bytes, &source);
    text->AddTextRefReferences();

    // The target knows Times New Roman already, at index 0.
    TestDocument target;
    target.Ref().AddFont(&fonts[2], 1);
    TDTextContent copy(*text, &target);
    EXPECT_EQ(std::u16string(copy.GetText()), u"abcdef");
    const uint8_t targetFonts[] = {1, 1, 0, 1, 2, 2, 2};
    const uint8_t targetColors[] = {0, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(copy.GetCharAt(i).FontIndex, targetFonts[i]) << i;
        EXPECT_EQ(copy.GetCharAt(i).ColorIndex, targetColors[i]) << i;
    }
    ASSERT_EQ(target.Ref().GetFontCount(), 3);
    EXPECT_STREQ(target.Ref().GetFont(1)->FaceName, "Arial");
    EXPECT_STREQ(target.Ref().GetFont(2)->FaceName, "Courier New");
    EXPECT_EQ(target.Ref().GetFont(0)->ReferenceCount, 1 + 1);
    EXPECT_EQ(target.Ref().GetFont(1)->ReferenceCount, 3);
    EXPECT_EQ(target.Ref().GetFont(2)->ReferenceCount, 3);
    EXPECT_EQ(target.Ref().GetColor(0)->Color, 0xFF0000u);
    EXPECT_EQ(target.Ref().GetColor(0)->ReferenceCount, 5);
    EXPECT_EQ(target.Ref().GetColor(1)->ReferenceCount, 2);

    // A copy within its own document counts once more on the same entries.
    {
        TDTextContent twin(*text, &source);
        EXPECT_EQ(source.Ref().GetFont(1)->ReferenceCount, 1 + 3 + 3);
        EXPECT_EQ(twin.GetCharAt(2).FontIndex, 2);
    }
    EXPECT_EQ(source.Ref().GetFont(1)->ReferenceCount, 1 + 3);
}

} // namespace
