/*
 * Checks how texts are looked up, formatted and stripped, first with small test files and then
 * with the language files in the program folder. The table is one state shared by the whole
 * process: a load replaces or empties it, the lookup functions read it by key, and a key without a
 * usable text comes back between "##" marks. The fixture class loads a table before each of its
 * tests and frees it afterwards; the other tests that need one do this themselves. For the
 * installed files the keys are taken from the raw file and the texts from the loaded table, so
 * each can be held against the other.
 */
#include "foundation/program/language_table.h"

#include "platform/files/program_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Ends in a slash because the tests append bare file names.
const std::string kFixtures = std::string(PTL_TEST_DATA) + "/languages/";

class LanguageTable : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so a missing fixture file
    // gives one clear error instead of a row of wrong texts.
    void SetUp() override { ASSERT_TRUE(LoadLanguageTable(kFixtures + "lookup_rules.lng")); }
    void TearDown() override { FreeLanguageTable(); }
};

TEST_F(LanguageTable, LookupKeepsFirstMatchCaseAndEmptyElementRules) {
    struct Case {
        const char* key;
        std::u16string expected;
    };
    // IDS_TEST_Accel is stored as "&File && more". Dropping all three "&" leaves the blanks on
    // both sides of the pair, hence two in a row.
    const Case cases[] = {
        {"IDS_TEST_Plain", u"Plain text"},
        {"ids_test_plain", u"Plain text"},         // keys match in any letter case
        {"IDS_TEST_UPPER", u"Upper element"},      // so does the element name
        {"IDS_TEST_Accel", u"File  more"},         // every "&" removed, pairs too
        {"IDS_TEST_Twice", u"First"},              // the first element of a key wins
        {"IDS_TEST_Empty", u"##IDS_TEST_Empty##"}, // an empty first element ends the search
        {"IDS_TEST_Other", u"##IDS_TEST_Other##"}, // only "text" elements count
        {"IDS_TEST_Missing", u"##IDS_TEST_Missing##"},
        {"IDS_TEST_Umlaut", u"Gr\u00f6\u00dfe \u00e4ndern"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUiText(c.key), c.expected) << c.key;
}

TEST_F(LanguageTable, TextsAreFormatsWhenArgumentsAreGiven) {
    EXPECT_EQ(GetUiTextFormat("IDS_TEST_Format", u"Box", 3), u"Box has 3 items");
    EXPECT_EQ(GetUiTextFormat("IDS_TEST_Format", "Box", 3), u"Box has 3 items");
    EXPECT_EQ(GetUiTextFormatQ("IDS_TEST_Format", QString("K\u00e4sten"), 3),
              QString("K\u00e4sten has 3 items"));
    // Without arguments a message text is still a format: nothing is read for its directives.
    EXPECT_EQ(GetUiTextFormat("IDS_TEST_Format"), u"%s has %d items");
    // To a printf formatter "% s" in "100% sure" and "% o" in "50% off" are directives that take
    // an argument, since a blank is a flag. With no arguments passed they must come out as plain
    // text.
    EXPECT_EQ(GetUiTextFormat("IDS_TEST_Stray"), u"100% sure, 50% off, %");
    EXPECT_EQ(GetUiTextFormat("IDS_TEST_Store"), u"count%n");
    EXPECT_EQ(GetUiText("IDS_TEST_Format"), u"%s has %d items");
    EXPECT_EQ(GetUiTextFormat("IDS_TEST_Missing", 5), u"##IDS_TEST_Missing##");
}

TEST_F(LanguageTable, CheckedTextsShowTheKeyWhenTheirDirectivesDoNotFit) {
    EXPECT_EQ(GetUiTextChecked("IDS_TEST_Format", u"Box", 3), u"Box has 3 items");
    EXPECT_EQ(GetUiTextCheckedQ("IDS_TEST_Format", QString("K\u00e4sten"), 3),
              QString("K\u00e4sten has 3 items"));
    EXPECT_EQ(GetUiTextChecked("IDS_TEST_Plain"), u"Plain text");
    // Swapped arguments would make "%s" take the number 3 for a pointer; the checked call compares
    // types first and answers the key instead.
    EXPECT_EQ(GetUiTextChecked("IDS_TEST_Format", 3, u"Box"), u"##IDS_TEST_Format##");
    EXPECT_EQ(GetUiTextChecked("IDS_TEST_Format", u"Box"), u"##IDS_TEST_Format##");
    // The same text passes GetUiTextFormat unchanged. Here its stray directives count as a misfit,
    // because no arguments stand against them.
    EXPECT_EQ(GetUiTextChecked("IDS_TEST_Stray"), u"##IDS_TEST_Stray##");
    // "%n" would store a count through the pointer, so it is refused even when a pointer is
    // passed.
    EXPECT_EQ(GetUiTextChecked("IDS_TEST_Store", nullptr), u"##IDS_TEST_Store##");
    EXPECT_EQ(GetUiTextChecked("IDS_TEST_Missing", 5), u"##IDS_TEST_Missing##");
    // Each call answers its own text: an earlier result is not overwritten by a later lookup.
    const std::u16string first = GetUiTextChecked("IDS_TEST_Plain");
    const std::u16string second = GetUiTextChecked("IDS_TEST_Umlaut");
    EXPECT_EQ(first, u"Plain text");
    EXPECT_EQ(second, u"Gr\u00f6\u00dfe \u00e4ndern");
}

TEST_F(LanguageTable, MarkedTextsKeepTheirAccelerators) {
    EXPECT_EQ(GetUiTextMarked("IDS_TEST_Accel"), u"&File && more");
    EXPECT_EQ(GetUiTextMarked("IDS_TEST_Missing"), u"##IDS_TEST_Missing##");
}

TEST_F(LanguageTable, FindCopiesBoundedAndKeepsAccelerators) {
    char16_t buffer[8];
    // Of the 13 characters in "&File && more" seven fit beside the terminator. The cut falls
    // inside the "&&" pair, and the result counts the characters copied, not the full length.
    EXPECT_EQ(FindLanguageText("IDS_TEST_Accel", buffer, 8), 7u);
    EXPECT_EQ(std::u16string(buffer), u"&File &");
    // This function reports a missing key as 0 and not with the "##" text, so a caller can tell it
    // from a found one.
    EXPECT_EQ(FindLanguageText("IDS_TEST_Missing", buffer, 8), 0u);
    EXPECT_EQ(FindLanguageText("IDS_TEST_Empty", buffer, 8), 0u);
    EXPECT_EQ(FindLanguageText("IDS_TEST_Plain", buffer, 0), 0u);
    EXPECT_EQ(FindLanguageText(nullptr, buffer, 8), 0u);
}

TEST(LanguageTableLoad, MissingWrongRootAndDamagedFiles) {
    ASSERT_TRUE(LoadLanguageTable(kFixtures + "lookup_rules.lng"));
    // A missing file deletes the loaded table.
    EXPECT_FALSE(LoadLanguageTable(kFixtures + "no_such_file.lng"));
    EXPECT_FALSE(IsLanguageTableLoaded());
    EXPECT_EQ(GetUiText("IDS_TEST_Plain"), u"##IDS_TEST_Plain##");

    // The root element must be "texts" exactly.
    EXPECT_TRUE(LoadLanguageTable(kFixtures + "wrong_root.lng"));
    // The load answers true although none of the texts can be found, so its result alone does not
    // prove that a table has texts.
    EXPECT_EQ(GetUiText("IDS_TEST_Plain"), u"##IDS_TEST_Plain##");

    // A damaged file is refused and leaves no texts of an earlier table.
    ASSERT_TRUE(LoadLanguageTable(kFixtures + "lookup_rules.lng"));
    EXPECT_FALSE(LoadLanguageTable(kFixtures + "damaged.lng"));
    EXPECT_EQ(GetUiText("IDS_TEST_Plain"), u"##IDS_TEST_Plain##");
    FreeLanguageTable();
}

TEST(LanguageTableLoad, LanguageRowsAndFallbacks) {
    EXPECT_STREQ(GetLanguageCode(1000), "de");
    EXPECT_STREQ(GetLanguageCode(2000), "en");
    EXPECT_STREQ(GetLanguageCode(7000), "pl");
    EXPECT_EQ(GetLanguageCharset(7000), 238);
    EXPECT_EQ(GetLanguageCharset(11000), 128);
    EXPECT_EQ(GetLanguageCharset(2000), 0);
    // 18000 also answers "en" but has charset 1, where the English row has 0: falling back is not
    // the same as using row 2000.
    EXPECT_STREQ(GetLanguageCode(18000), "en");
    EXPECT_EQ(GetLanguageCharset(18000), 1);
    EXPECT_STREQ(GetLanguageCode(-1), "en");
    EXPECT_EQ(LanguageFilePath(1000), platform::ProgramFolder() + "/languages/lqs_de.lng");
}

TEST(LanguageTableLoad, StripAcceleratorsInPlace) {
    // An array and not a pointer to the literal, because the text is shortened in its own memory.
    char16_t text[] = u"&&Save &as";
    StripAccelerators(text);
    EXPECT_EQ(std::u16string(text), u"Save as");
    StripAccelerators(static_cast<char16_t*>(nullptr));
}

// The installed language files: valid, the same keys in both, ordered by key (byte order)
// without duplicates, so that additions from many branches merge cleanly.
std::vector<std::string> KeysOf(const std::string& path) {
    // A file that cannot be opened gives an empty list here, not an error; the caller has to check
    // for that.
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    std::vector<std::string> keys;
    // The delimiter "re" is needed because the pattern itself contains )" and would end a plain
    // raw string. An element matches only if written with one blank and id as its sole attribute.
    static const std::regex id(R"re(<text id="([^"]*)">)re");
    // The iterators point into text, so it must be a named string that outlives the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator();
         ++it)
        keys.push_back((*it)[1]);
    return keys;
}

TEST(LanguageFiles, BothLanguagesHaveTheSameOrderedKeys) {
    const std::string folder = platform::ProgramFolder() + "/languages/";
    std::vector<std::string> en = KeysOf(folder + "lqs_en.lng");
    std::vector<std::string> de = KeysOf(folder + "lqs_de.lng");
    // Without this, two unreadable files would compare as equal and the test would pass.
    ASSERT_FALSE(en.empty());
    // Strictly less catches duplicates as well as disorder. Bytes are compared, so "IDS_Z" comes
    // before "IDS_a".
    for (const auto* keys : {&en, &de})
        for (size_t i = 1; i < keys->size(); ++i)
            EXPECT_LT((*keys)[i - 1], (*keys)[i]) << "out of order or twice: " << (*keys)[i];
    // Each set starts with its own keys and loses those of the other file: from {A, B} and {B, C}
    // remain A and C.
    std::set<std::string> onlyEn(en.begin(), en.end()), onlyDe(de.begin(), de.end());
    for (const auto& k : de)
        onlyEn.erase(k);
    for (const auto& k : en)
        onlyDe.erase(k);
    for (const auto& k : onlyEn)
        ADD_FAILURE() << "only in lqs_en.lng: " << k;
    for (const auto& k : onlyDe)
        ADD_FAILURE() << "only in lqs_de.lng: " << k;

    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language)));
        // An empty text also shows as "##key##", so this demands a text with content for each key
        // in both languages.
        for (const auto& key : en)
            EXPECT_NE(GetUiText(key.c_str()).substr(0, 2), u"##") << key;
    }
    FreeLanguageTable();
}

// Messages are formatted with the arguments their key is called with whatever the language, and
// a text that does not fit them shows as its key: every translation keeps the directives, in order.
TEST(LanguageFiles, BothLanguagesGiveEachTextTheSameDirectives) {
    const std::string folder = platform::ProgramFolder() + "/languages/";
    const std::vector<std::string> keys = KeysOf(folder + "lqs_en.lng");
    // "%%" matches as one unit, so its second sign cannot start a directive. "hh" and "ll" stand
    // before "h" and "l", as "%hhd" would otherwise be found as "%hh".
    const std::regex directive(
        R"(%[-+ #0]*(\*|\d*)(\.(\*|\d*))?(hh|h|ll|l|w|I64|I32|I)?[a-zA-Z%])");
    // Reads whichever table is loaded at the time of the call, so the same lambda serves both
    // languages.
    auto directivesOf = [&](const std::string& key) {
        const QString text = GetUiTextQ(key.c_str());
        const std::string utf8 = text.toStdString();
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), directive);
             it != std::sregex_iterator(); ++it)
            found.push_back(it->str());
        return found;
    };
    std::map<std::string, std::vector<std::string>> english;
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
    // The English results must be collected before the next load replaces the table.
    for (const auto& key : keys)
        english[key] = directivesOf(key);
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN)));
    // Number, order and spelling must agree: "%s %d" against "%d %s" fails, and so does "%i"
    // against "%d".
    for (const auto& key : keys)
        EXPECT_EQ(directivesOf(key), english[key]) << key;
    FreeLanguageTable();
}

} // namespace
