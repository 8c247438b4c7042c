/*
 * Checks the lookup of a file by name or wildcard pattern in one folder, and the matcher for such
 * patterns. The lookup tests fill a temporary folder with real files, ask for a path whose last
 * part is a name or a pattern, and compare the bare file name that comes back; a failed lookup
 * also has to set the last error. The matcher is tested on plain strings without a folder.
 */
#include "platform/files/find_file.h"

#include "platform/files/last_error.h"
#include "platform/files/wildcard_match.h"
#include "temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(FindFile, FirstMatchOfANameOrPatternAndNoFolders) {
    TempFolder temp;
    const std::string dir = temp.path();
    // "b.lqc" is made before "a.lqc", so the expected "a.lqc" does not follow the order of
    // creation.
    for (const char* name : {"b.lqc", "a.lqc", "c.lqs"})
        std::ofstream(dir + "/" + name) << "x";
    std::filesystem::create_directory(dir + "/0.lqc"); // a folder that a pattern would match

    const struct {
        std::string path;
        std::optional<std::string> found;
    } cases[] = {
        {dir + "/c.lqs", "c.lqs"},      {dir + "/*.lqc", "a.lqc"},
        {dir + "/?.lqs", "c.lqs"},      {dir + "/0.lqc", std::nullopt},
        {dir + "/*.lqt", std::nullopt}, {dir + "/missing.lqc", std::nullopt},
        {dir + "/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so that an ENOENT comes from this lookup and a success is seen to
        // leave the error at 0.
        platform::SetLastError(0);
        EXPECT_EQ(platform::FindFirstFileName(c.path), c.found);
        EXPECT_EQ(platform::GetLastError(), c.found ? 0 : ENOENT);
    }
    platform::SetLastError(0);
    EXPECT_FALSE(platform::FindFirstFileName(dir + "/nofolder/*.lqc"));
    EXPECT_EQ(platform::GetLastError(), ENOENT);
}

TEST(FindFile, ANameTheFolderHoldsIsThatFileWhateverItsCharacters) {
    TempFolder temp;
    const std::string dir = temp.path();
    // Six Cyrillic letters of two bytes each in UTF-8, so six "?" must match twelve bytes.
    const std::string russian = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.lqc";
    // Names a pattern would match first, and names with the characters patterns use.
    for (const std::string& name :
         {std::string("Budget.lqc"), russian, std::string("a?.lqc"), std::string("aa.lqc"),
          std::string("[x]1.lqc"), std::string("b\\*.lqc"), std::string("b\\z.lqc"),
          std::string("caf\xE9.lqc")})
        std::ofstream(dir + "/" + name) << "x";
    // Six "?" fit both "Budget" and the Cyrillic name, and "Budget" comes first in byte order. The
    // name with a lone \xE9 is not valid UTF-8, yet it must be found both as it is and by a
    // pattern.
    const struct {
        std::string name;
        std::optional<std::string> found;
    } cases[] = {
        {russian, russian},
        {"a?.lqc", "a?.lqc"},
        {"b\\*.lqc", "b\\*.lqc"},
        {"caf\xE9.lqc", "caf\xE9.lqc"},
        // "?" stands for one character, of one byte or several.
        {"??????.lqc", "Budget.lqc"},
        {"\xD0\x9F?????.lqc", russian},
        {"\xD0\x9F*", russian},
        // "[" and "\" are no pattern characters.
        {"[x]*.lqc", "[x]1.lqc"},
        {"[ab]*.lqc", std::nullopt},
        {"b\\?.lqc", "b\\*.lqc"},
        {"*\xE9.lqc", "caf\xE9.lqc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::FindFirstFileName(dir + "/" + c.name), c.found);
    }
}

TEST(FindFile, WildcardsMatchCharacters) {
    // The whole name has to be used up: "a*c" fails on "abcd" because of the "d" left over. A star
    // may have to reach past an early match: in "a.lqc.lqc" it takes "a.lqc". A byte that is not
    // valid UTF-8, as \xFF, counts as one character.
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "", true},         {"*", "abc", true},
        {"a*c", "abbbc", true},  {"a*c", "abcd", false},
        {"?", "\xC3\xA4", true}, {"??", "\xC3\xA4", false},
        {"?", "\xFF", true},     {"*.lqc", "a.lqc.lqc", true},
        {"*b*b", "abab", true},  {"a?c", "ac", false},
        {"", "", true},          {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name, false), c.matches)
            << c.pattern << " " << c.name;
}
