/*
 * Converts one text between UTF-8, UTF-16 and single-byte ANSI text, first into caller buffers and
 * then into heap blocks. In the first test the wide buffer filled from UTF-8 is the source of the
 * later ANSI and UTF-8 steps, so the order of the calls matters. The position of target, size and
 * source differs from function to function.
 */
#include "foundation/text/code_page_helpers.h"

#include "foundation/containers/memory.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(CodePageHelpers, MeasureThenConvertIntoBuffers) {
    const char* utf8 = "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"; // "Grüß €"
    // Measuring leaves the terminator out (6), while a finished conversion counts it (7).
    EXPECT_EQ(Utf8ToWide(nullptr, 0, utf8), 6);
    char16_t wide[8];
    EXPECT_EQ(Utf8ToWide(wide, -1, utf8), 6); // a negative size only measures
    // A target that is too small gives 0 and an empty text, not a cut one.
    EXPECT_EQ(Utf8ToWide(wide, 6, utf8), 0);  // one short of the terminator
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(Utf8ToWide(wide, 7, utf8), 7);
    EXPECT_EQ(std::u16string(wide), u"Gr\u00FC\u00DF \u20AC");
    // A null source is told apart from a lack of room by -1. It must leave the buffer alone,
    // because the next steps read it.
    EXPECT_EQ(Utf8ToWide(wide, 7, nullptr), -1);

    char ansi[8];
    EXPECT_EQ(WideToAnsi(nullptr, wide, 0), 6);
    EXPECT_EQ(WideToAnsi(ansi, wide, sizeof(ansi)), 7);
    EXPECT_STREQ(ansi, "Gr\xFC\xDF \x80");
    EXPECT_EQ(WideToAnsi(ansi, nullptr, sizeof(ansi)), -1);

    char back[16];
    // Three one-byte characters, two of two bytes and one of three make 3 + 4 + 3 = 10 bytes, so
    // 11 are needed with the terminator and a size of 10 fails below.
    EXPECT_EQ(WideToUtf8(wide, nullptr, 0), 10);
    EXPECT_EQ(WideToUtf8(wide, back, sizeof(back)), 11);
    EXPECT_STREQ(back, utf8);
    EXPECT_EQ(WideToUtf8(wide, back, 10), 0);

    char16_t fromAnsi[8];
    // The literal is split because "\x805" would be read as a single escape.
    EXPECT_EQ(AnsiToWide(fromAnsi, 8,
                         "\x80"
                         "5"),
              3);
    EXPECT_EQ(std::u16string(fromAnsi), u"\u20AC5");

    char toAnsi[8];
    EXPECT_EQ(Utf8ToAnsi(toAnsi, sizeof(toAnsi), utf8), 7);
    EXPECT_STREQ(toAnsi, "Gr\xFC\xDF \x80");
    EXPECT_EQ(Utf8ToAnsi(toAnsi, sizeof(toAnsi), "\xD0\x96"), 2); // no such byte: '?'
    EXPECT_STREQ(toAnsi, "?");
    char toUtf8[16];
    EXPECT_EQ(AnsiToUtf8("\xE9t\xE9", toUtf8, sizeof(toUtf8)), 6);
    EXPECT_STREQ(toUtf8, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(AnsiToUtf8(nullptr, toUtf8, sizeof(toUtf8)), -1);
    EXPECT_EQ(Utf8ToWide(wide, 7, "\xFF"), 2); // invalid UTF-8 becomes U+FFFD
    EXPECT_EQ(wide[0], 0xFFFD);
}

TEST(CodePageHelpers, AllocatedConversionsHoldTheWholeText) {
    char16_t* wide = Utf8ToWideAlloc("a\xE2\x82\xAC");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"a\u20AC");
    // The block size is in bytes: two characters and a terminator at 2 bytes each.
    EXPECT_EQ(MemSize(wide), 6u);
    char* ansi = WideToAnsiAlloc(wide);
    EXPECT_STREQ(ansi, "a\x80");
    char* utf8 = WideToUtf8Alloc(wide);
    EXPECT_STREQ(utf8, "a\xE2\x82\xAC");
    char* viaAnsi = AnsiToUtf8Alloc(ansi);
    EXPECT_STREQ(viaAnsi, utf8);
    // An empty source still yields a block that must be freed; a null source yields null.
    char16_t* fromAnsi = AnsiToWideAlloc("");
    ASSERT_NE(fromAnsi, nullptr);
    EXPECT_EQ(fromAnsi[0], 0);
    for (void* block :
         {static_cast<void*>(wide), static_cast<void*>(ansi), static_cast<void*>(utf8),
          static_cast<void*>(viaAnsi), static_cast<void*>(fromAnsi)})
        MemFree(&block);
    EXPECT_EQ(Utf8ToWideAlloc(nullptr), nullptr);
    EXPECT_EQ(AnsiToWideAlloc(nullptr), nullptr);
    EXPECT_EQ(WideToUtf8Alloc(nullptr), nullptr);
    EXPECT_EQ(WideToAnsiAlloc(nullptr), nullptr);
    EXPECT_EQ(AnsiToUtf8Alloc(nullptr), nullptr);
}
