/*
 * Checks the file lookup against a real temporary folder: a path whose last part is a name or a
 * pattern goes in, and the bare name of the first matching file or nothing comes out. The last
 * error is checked along with each result, since a miss has to leave ENOENT there.
 */
#include "platform/find_file.h"

#include "platform/last_error.h"
#include "temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(FindFile, FirstMatchOfANameOrPatternAndNoFolders) {
    TempFolder temp;
    const std::string dir = temp.path();
    for (const char* name : {"b.lqc", "a.lqc", "c.lqs"})
        std::ofstream(dir + "/" + name) << "x";
    // Its name sorts before a.lqc, so "*.lqc" would give it if folders counted.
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
        // Reset for each row, or the ENOENT of an earlier miss would still stand when a later row
        // finds its file and expects 0.
        platform::SetLastError(0);
        EXPECT_EQ(platform::FindFirstFileName(c.path), c.found);
        EXPECT_EQ(platform::GetLastError(), c.found ? 0 : ENOENT);
    }
    platform::SetLastError(0);
    EXPECT_FALSE(platform::FindFirstFileName(dir + "/nofolder/*.lqc"));
    EXPECT_EQ(platform::GetLastError(), ENOENT);
}
