#include "test_document.h"

#include "marking/contents/text_content.h"
#include "marking/text/text_ref.h"

#include <algorithm>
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

namespace {

// The record of a text of count positions: its units padded with zeros, then both index arrays.
std::vector<uint8_t> TextRecord(const std::u16string& text, const std::vector<uint8_t>& fonts,
                                const std::vector<uint8_t>& colors) {
    std::vector<uint8_t> bytes = Ints({int32_t(fonts.size())});
    for (size_t i = 0; i < fonts.size(); ++i)
        Put(bytes, uint16_t(i < text.size() ? text[i] : u'\0'));
    PutBytes(bytes, fonts.data(), fonts.size());
    PutBytes(bytes, colors.data(), colors.size());
    return bytes;
}

// Font and colour entries 0 and 1, one reference each.
void AddTwoFontsAndColours(TestDocument& document) {
    const TDVirtualFont fonts[] = {FontOf("Arial", 2000), FontOf("Courier New", 3000)};
    TDTextColor colors[2];
    colors[1].Color = 0xFF0000;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(document.Ref().AddFont(&fonts[i], 1), i);
        ASSERT_EQ(document.Ref().AddColor(&colors[i], 1), i);
    }
}

} // namespace

// Texts in one font and colour and texts whose positions differ, with more positions than the
// text needs: each writes back the record it was read from, and holds one reference per
// position, released with it.
TEST(TextContentCopy, RecordsAndReferencesOfUniformAndMixedTexts) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<uint8_t> fonts, colors;
    } cases[] = {
        {"uniform", u"abc", {1, 1, 1, 1}, {0, 0, 0, 0}},
        {"uniform, padded", u"ab", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"mixed fonts", u"abc", {0, 1, 1, 0}, {1, 1, 1, 1}},
        {"mixed colours, padded", u"a", {1, 1, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument document;
        AddTwoFontsAndColours(document);
        const int32_t fonts[2] = {document.Ref().GetFont(0)->ReferenceCount,
                                  document.Ref().GetFont(1)->ReferenceCount};
        const int32_t colors[2] = {document.Ref().GetColor(0)->ReferenceCount,
                                   document.Ref().GetColor(1)->ReferenceCount};
        const std::vector<uint8_t> record = TextRecord(c.text, c.fonts, c.colors);
        {
            auto text = ReadOwned<TDTextContent>(record, &document);
            EXPECT_EQ(std::u16string(text->GetText()), c.text);
            EXPECT_EQ(BinaryOf(*text), record);
            text->AddTextRefReferences();
            for (int i = 0; i < 2; ++i) {
                const auto uses = [&](const std::vector<uint8_t>& indices) {
                    return int32_t(std::count(indices.begin(), indices.end(), uint8_t(i)));
                };
                EXPECT_EQ(document.Ref().GetFont(i)->ReferenceCount, fonts[i] + uses(c.fonts));
                EXPECT_EQ(document.Ref().GetColor(i)->ReferenceCount, colors[i] + uses(c.colors));
            }
            for (size_t i = 0; i <= c.text.size(); ++i) { // the positions a reader sees
                EXPECT_EQ(text->GetCharAt(int(i)).FontIndex, c.fonts[i]) << i;
                EXPECT_EQ(text->GetCharAt(int(i)).ColorIndex, c.colors[i]) << i;
            }
            TDTextContent copy(*text, &document);
            EXPECT_EQ(BinaryOf(copy), record);
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(document.Ref().GetFont(i)->ReferenceCount, fonts[i]);
            EXPECT_EQ(document.Ref().GetColor(i)->ReferenceCount, colors[i]);
        }
    }
}

// Counting the references of a text read from a file turns the indices its tables lack into
// entry 0, position by position, and leaves the others.
TEST(TextContentCopy, MissingEntriesBecomeTheFirst) {
    struct Case {
        const char* name;
        std::vector<uint8_t> fonts, counted;
    } cases[] = {
        {"all missing", {7, 7, 7}, {0, 0, 0}},
        {"some missing", {1, 7, 1}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument document;
        AddTwoFontsAndColours(document);
        auto text = ReadOwned<TDTextContent>(
            TextRecord(u"ab", c.fonts, std::vector<uint8_t>(c.fonts.size(), 0)), &document);
        text->AddTextRefReferences();
        for (size_t i = 0; i < c.fonts.size(); ++i)
            EXPECT_EQ(text->GetCharAt(int(i)).FontIndex, c.counted[i]) << i;
    }
}
