#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    struct stat st {};
    ASSERT_EQ(stat((folder + "/platform_tests").c_str(), &st), 0);
}

#include "temp_folder.h"

#include <filesystem>

// An installed program ("<prefix>/bin" beside "<prefix>/share/ptl") finds its data and its
// libraries below the prefix; any other folder (a build tree, a "bin" without the data) keeps
// both beside the program.
TEST(ProgramFolder, AnInstalledProgramFindsItsFilesBelowItsPrefix) {
    TempFolder prefix;
    std::filesystem::create_directories(prefix.path() + "/bin");
    std::filesystem::create_directories(prefix.path() + "/build");
    const std::string bin = prefix.path() + "/bin";
    EXPECT_EQ(platform::ProgramDataFolderOf(bin), bin);
    EXPECT_EQ(platform::ProgramLibraryFolderOf(bin), bin);
    std::filesystem::create_directories(prefix.path() + "/share/ptl");
    EXPECT_EQ(platform::ProgramDataFolderOf(bin), prefix.path() + "/share/ptl");
    EXPECT_EQ(platform::ProgramLibraryFolderOf(bin), prefix.path() + "/lib/ptl");
    const std::string build = prefix.path() + "/build";
    EXPECT_EQ(platform::ProgramDataFolderOf(build), build);
    EXPECT_EQ(platform::ProgramLibraryFolderOf(build), build);
    // The test programs run in the build tree.
    EXPECT_EQ(platform::ProgramDataFolder(), platform::ProgramFolder());
}
