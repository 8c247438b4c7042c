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
