/*
 * Checks several small services that do not depend on each other: compiled-in resources, the
 * performance counter, unset times, the exception for missing functions, and the lookup of files
 * and folders.
 */
#include "foundation/persistence/not_implemented.h"
#include "foundation/system/file_system.h"
#include "foundation/system/performance_counter.h"
#include "foundation/system/rc_data_resource.h"
#include "foundation/system/system_time.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

TEST(RcDataResource, FindsCompiledInResourcesById) {
    const char expected[] = "PTL test resource\001\002\003";
    // sizeof counts the terminating zero, which the resource does not contain: 17 letters and
    // spaces plus 3 control bytes make 20.
    ASSERT_EQ(GetRcDataResourceSize(7001), sizeof(expected) - 1);
    const void* data = LoadRcDataResource(7001);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, expected, sizeof(expected) - 1), 0);
    // A resource that the resource compiler packed is unpacked once and stays put.
    ASSERT_EQ(GetRcDataResourceSize(7002), 4096u);
    const auto* packed = static_cast<const unsigned char*>(LoadRcDataResource(7002));
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed[0], 'A');
    EXPECT_EQ(packed[4095], 'A');
    EXPECT_EQ(LoadRcDataResource(7002), packed);
    for (int id : {0, 3000, 7003, -1}) {
        EXPECT_EQ(LoadRcDataResource(id), nullptr) << id;
        EXPECT_EQ(GetRcDataResourceSize(id), 0u) << id;
    }
}

TEST(PerformanceCounter, RisesMonotonically) {
    uint64_t first = GetPerformanceCounter();
    uint64_t second = GetPerformanceCounter();
    EXPECT_NE(first, 0u);
    // Two readings in a row may be equal; only after the sleep of a millisecond must the counter
    // have grown.
    EXPECT_GE(second, first);
    usleep(1000);
    EXPECT_GT(GetPerformanceCounter(), second);
}

TEST(SystemTime, OnlyTheAllZeroTimeIsUnset) {
    SYSTEMTIME zero{};
    EXPECT_FALSE(IsSystemTimeSet(&zero));
    EXPECT_FALSE(IsSystemTimeSet(nullptr));
    // 2 June 2024 is a Sunday, so the day of the week is 0 along with the whole time of day; zeros
    // in some fields do not make a time unset.
    SYSTEMTIME sundayMidnight{2024, 6, 0, 2, 0, 0, 0, 0};
    EXPECT_TRUE(IsSystemTimeSet(&sundayMidnight));
    for (int field = 0; field < 8; ++field) {
        SYSTEMTIME t{};
        // SYSTEMTIME is eight WORDs in a row, so it can be indexed like an array; a 1 in a single
        // field, even the milliseconds, counts as set.
        reinterpret_cast<WORD*>(&t)[field] = 1;
        EXPECT_TRUE(IsSystemTimeSet(&t)) << field;
    }
}

TEST(NotImplemented, ThrowsItsOwnException) {
    EXPECT_THROW(ThrowNotImplemented(), TDNotImplementedException);
    // Handlers that catch std::exception get this exception too.
    EXPECT_THROW(ThrowNotImplemented(), std::exception);
}

TEST(FileSystem, ProgramFolderIsBoundedAndWithoutTrailingSlash) {
    char folder[4096];
    int n = GetProgramFolderA(folder, sizeof(folder));
    ASSERT_GT(n, 1);
    EXPECT_EQ(n, int(std::strlen(folder)));
    EXPECT_EQ(folder[0], '/');
    EXPECT_NE(folder[n - 1], '/');
    EXPECT_TRUE(FileExistsA((std::string(folder) + "/foundation_tests").c_str()));
    char small[4];
    // A buffer that is too small gets a cut path: 4 bytes hold 3 characters and the terminating
    // zero, and the result counts only the characters.
    EXPECT_EQ(GetProgramFolderA(small, sizeof(small)), 3);
    EXPECT_EQ(std::string(small), std::string(folder, 3));
    EXPECT_EQ(GetProgramFolderA(nullptr, 10), 0);
    EXPECT_EQ(GetProgramFolderA(small, 0), 0);
}

TEST(FileSystem, ExistenceTellsFilesFromDirectories) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ptl-file-system-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::string file = dir + "/caf\xC3\xA9.txt"; // "café.txt" on disk
    std::ofstream(file) << "x";
    // A narrow path is the file system's bytes, not Windows-1252 text.
    std::string ansiFile = dir + "/caf\xE9.txt";
    EXPECT_TRUE(DirectoryExistsA(dir.c_str()));
    EXPECT_FALSE(FileExistsA(dir.c_str()));
    EXPECT_TRUE(FileExistsA(file.c_str()));
    EXPECT_FALSE(DirectoryExistsA(file.c_str()));
    EXPECT_FALSE(FileExistsA(ansiFile.c_str()));
    // The folder's name is plain ASCII, so widening it byte by byte is correct; U+00E9 must become
    // the bytes C3 A9 for the file to be found.
    std::u16string wideFile = std::u16string(dir.begin(), dir.end()) + u"/caf\u00E9.txt";
    EXPECT_TRUE(FileExistsW(wideFile.c_str()));
    std::u16string wideDir(dir.begin(), dir.end());
    EXPECT_TRUE(DirectoryExistsW(wideDir.c_str()));
    EXPECT_FALSE(FileExistsA((dir + "/missing").c_str()));
    EXPECT_FALSE(FileExistsA(nullptr));
    EXPECT_FALSE(DirectoryExistsW(nullptr));
    EXPECT_FALSE(FileExistsA(""));
    std::filesystem::remove_all(dir);
}
