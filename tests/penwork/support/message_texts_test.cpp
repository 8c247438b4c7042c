/*
 * Compares built messages with their exact bytes in both languages, then checks how arguments are
 * placed and used up. A message is chosen by its code and by the language set at the time of the
 * call, and arguments set beforehand serve one BuildMessage call only.
 */
#include "penwork/support/message_texts.h"

#include <gtest/gtest.h>

using namespace penwork;

TEST(MessageTexts, TextsByteForByte) {
    struct Case {
        uint16_t code;
        MessageLanguage language;
        const char* text;
    };
    // Umlauts are single bytes of the DOS code page, not UTF-8. The literals are split after them
    // because a hex escape takes in every hex digit that follows: the C of CKEN or the B of
    // BERSCHREIBEN would become part of the number. Code 9999 shows the general error text in
    // either language.
    const Case cases[] = {
        {0, MessageLanguage::German, "- ALLES OK -"},
        {0, MessageLanguage::English, "- IT'S ALL RIGHT  -"},
        {3, MessageLanguage::German, "- WEITER MIT RUN - "},
        {258, MessageLanguage::German, "- SYNTAXFEHLER -"},
        {291, MessageLanguage::German,
         "- UNG\x9A"
         "LTIG -"},
        {770, MessageLanguage::German,
         "- BITTE START/CHECK DR\x9A"
         "CKEN -"},
        {1283, MessageLanguage::German,
         "AUFR\x9A"
         "STEN NICHT M\x99"
         "GLICH!"},
        {788, MessageLanguage::German,
         "BEST\x8E"
         "TIGEN EIN"},
        {692, MessageLanguage::English, "- MEMORY IS OK! - "},
        {0x7FFF, MessageLanguage::German, "--NOCH ZU DEFINIEREN--"},
        {9999, MessageLanguage::German, "- FEHLER -"},
        {9999, MessageLanguage::English, "- ERROR -"},
        {0x1001, MessageLanguage::German, "D"},
        {0x1001, MessageLanguage::English, "E"},
        {0x1079, MessageLanguage::German, "IN ARBEIT"},
        {0x1078, MessageLanguage::German,
         "  ANWENDERSPEICHER \x9A"
         "BERSCHREIBEN?     "},
        {0x1000 + 135, MessageLanguage::English, " BLOCK  AND MEMORY NOT IDENTICAL !! "},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps language and arguments from carrying over.
        MessageTexts m;
        m.language = c.language;
        EXPECT_EQ(m.BuildMessage(c.code), c.text) << c.code;
    }
}

TEST(MessageTexts, ArgumentsFillThePlacesAndAreEmptiedAfterwards) {
    MessageTexts m;
    m.SetArgument(1, "TH");
    EXPECT_EQ(m.BuildMessage(259), "- PARAMETER UNGUELTIG: TH -");
    // The second build shows the place empty, with two blanks where TH stood.
    EXPECT_EQ(m.BuildMessage(259), "- PARAMETER UNGUELTIG:  -");
    m.SetArgument(1, "A");
    m.SetArgument(2, "3");
    EXPECT_EQ(m.BuildMessage(528), "- SPEICHER A.3 LEER -");
    m.SetArgument(1, "7");
    EXPECT_EQ(m.BuildMessage(0x1065), "  SPEICHER NACH BLOCK 7 SCHREIBEN ? ");
    m.language = MessageLanguage::English;
    m.SetArgument(1, "ZZ");
    EXPECT_EQ(m.BuildMessage(1025), "- UNKNOWN VARIABLE ZZ -");
    // A row without arguments shows no placeholder, whatever was set.
    m.SetArgument(1, "5");
    EXPECT_EQ(m.BuildMessage(690), " MEM.-ERRORS, REPAIR ? (ENTER)");
    m.language = MessageLanguage::German;
    EXPECT_EQ(m.BuildMessage(690), " SP.-FEHLER, BEHEBEN? (ENTER)");
    // Arguments beyond the third are ignored.
    m.SetArgument(4, "x");
    // The gap after NAME is empty, so the 5 set earlier did not survive the messages that had no
    // place for it.
    EXPECT_EQ(m.BuildMessage(1033), " VAR NAME  SCHON BENUTZT");
}
