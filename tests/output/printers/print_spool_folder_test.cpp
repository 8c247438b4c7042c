// The user's print spool folder, <cache>/ptl/spool: made private where missing, and refused,
// with nothing made or followed, where a link stands in its way or another user could swap or
// reach into a folder on its path. The start's clean-up keeps to the same folder.

#include "child_process.h"
#include "output/printers/system_printers.h"
#include "platform/loading/code_file_check.h"
#include "scoped_environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A print's spool file that a killed print left: stale, as no process holds its lock.
constexpr const char* kStaleName = "print.~k3v9q2x7m1c8d0za.tmp";

class PrintSpoolFolder : public ::testing::Test {
protected:
    // The cache folder below the test's folder.
    std::string UseCache(const std::string& relative) {
        const std::string cache = root.path() + "/" + relative;
        environment.Set("XDG_CACHE_HOME", cache);
        return cache;
    }
    static mode_t Mode(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
    }

    TempFolder root;
    ScopedEnvironment environment;
};

TEST_F(PrintSpoolFolder, IsMadePrivateWhereMissingAndTheStartRemovesWhatKilledPrintsLeft) {
    const std::string cache = UseCache("cache");
    const ::PrintSpool spool = ::PrintSpoolFolder();
    EXPECT_EQ(spool.Path, cache + "/ptl/spool");
    EXPECT_EQ(spool.Name, spool.Path);
    EXPECT_EQ(spool.Error, 0);
    EXPECT_EQ(Mode(spool.Path) & 07777, 0700u);
    EXPECT_EQ(Mode(cache + "/ptl") & 07777, 0700u);
    std::ofstream(spool.Path + "/" + kStaleName) << "pages of a killed print";
    RemoveStalePrintSpools();
    EXPECT_FALSE(fs::exists(spool.Path + "/" + kStaleName));
}

// A link at the name of "ptl" or "spool", to a folder of this user's or to none, is refused: no
// folder is made through it and the clean-up removes nothing behind it.
TEST_F(PrintSpoolFolder, ALinkOnTheWayIsRefusedAndNeverFollowed) {
    for (const char* linked : {"ptl", "ptl/spool"}) {
        SCOPED_TRACE(linked);
        TempFolder elsewhere;
        const std::string cache = UseCache(
            std::string("cache-") + std::to_string(fs::path(linked).filename().string().size()));
        fs::create_directories(cache + "/ptl");
        const std::string link = cache + "/" + linked;
        if (std::string(linked) == "ptl")
            fs::remove(link);
        const std::string stale = elsewhere.path() + "/" + kStaleName;
        std::ofstream(stale) << "a file of the folder the link names";
        fs::create_directory_symlink(elsewhere.path(), link);

        RemoveStalePrintSpools();
        EXPECT_TRUE(fs::exists(stale)) << "the clean-up followed the link";
        const ::PrintSpool spool = ::PrintSpoolFolder();
        EXPECT_TRUE(spool.Path.empty());
        EXPECT_TRUE(spool.Unsafe);
        EXPECT_EQ(spool.Name, cache + "/ptl/spool");
        EXPECT_EQ(spool.Fault.Path, link);
        EXPECT_EQ(spool.Fault.Fault, platform::FolderFault::kLink);
        EXPECT_TRUE(S_ISLNK(Mode(link)));
        EXPECT_FALSE(fs::exists(elsewhere.path() + "/spool"));
        EXPECT_TRUE(fs::exists(stale));

        // A link that names nothing yet is not made into a folder either.
        fs::remove(link);
        fs::create_directory_symlink(elsewhere.path() + "/none", link);
        EXPECT_TRUE(::PrintSpoolFolder().Unsafe);
        EXPECT_FALSE(fs::exists(elsewhere.path() + "/none"));
    }
}

// A file at the spool's name is no folder: the answer says so, and the file stays.
TEST_F(PrintSpoolFolder, AFileAtItsNameIsReportedAndKept) {
    const std::string cache = UseCache("cache");
    fs::create_directories(cache + "/ptl");
    std::ofstream(cache + "/ptl/spool") << "a file";
    const ::PrintSpool spool = ::PrintSpoolFolder();
    EXPECT_TRUE(spool.Path.empty());
    EXPECT_FALSE(spool.Unsafe);
    EXPECT_EQ(spool.Error, ENOTDIR);
    EXPECT_TRUE(fs::is_regular_file(cache + "/ptl/spool"));
    RemoveStalePrintSpools();
    EXPECT_TRUE(fs::is_regular_file(cache + "/ptl/spool"));
}

// Every folder from the root down counts: a cache folder inside a folder that others may write
// (and not sticky), or a folder on the way that another user made, could be swapped under the
// print; the spool is refused and nothing is made there, not even a missing cache folder.
TEST_F(PrintSpoolFolder, AFolderAnotherUserMayChangeOnTheWayIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's folders need root to be made";
    enum Kind { kOpen, kTheirs, kGroup };
    struct Case {
        const char* what;
        std::string shared; // the folder that another user has or may change
        std::string cache;
        Kind kind; // open to everybody (not sticky), the other user's, or his group's to write
        bool cacheThere; // else the walk would make it
    };
    const Case cases[] = {
        {"open to all above the cache", root.path() + "/shared", root.path() + "/shared/cache",
         kOpen, false},
        {"another user's above the cache", root.path() + "/theirs", root.path() + "/theirs/cache",
         kTheirs, false},
        {"another user's cache", root.path() + "/cache-theirs", root.path() + "/cache-theirs",
         kTheirs, true},
        {"another user's ptl", root.path() + "/cache-ptl/ptl", root.path() + "/cache-ptl", kTheirs,
         true},
        {"a cache another group may write", root.path() + "/cache-group",
         root.path() + "/cache-group", kGroup, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.shared);
        if (c.cacheThere)
            fs::create_directories(c.cache);
        if (c.kind == kTheirs) {
            ASSERT_EQ(::chown(c.shared.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);
        } else if (c.kind == kGroup) {
            ASSERT_EQ(::chown(c.shared.c_str(), ::geteuid(), kUnprivilegedGroup), 0);
            ASSERT_EQ(::chmod(c.shared.c_str(), 0775), 0);
        } else {
            ASSERT_EQ(::chmod(c.shared.c_str(), 0777), 0);
        }
        environment.Set("XDG_CACHE_HOME", c.cache);
        const ::PrintSpool spool = ::PrintSpoolFolder();
        EXPECT_TRUE(spool.Path.empty());
        EXPECT_TRUE(spool.Unsafe);
        EXPECT_EQ(spool.Error, EPERM);
        // The folder at fault is named, and why.
        EXPECT_EQ(spool.Fault.Path, c.shared);
        EXPECT_EQ(spool.Fault.Fault, c.kind == kTheirs ? platform::FolderFault::kOwner
                                                       : platform::FolderFault::kWritable);
        EXPECT_EQ(fs::exists(c.cache), c.cacheThere)
            << "a cache folder was made in a folder that is not safe";
        EXPECT_FALSE(fs::exists(c.cache + "/ptl/spool"))
            << "a folder was made under a folder that is not safe";
    }
    // A sticky folder open to all, as /tmp, keeps others from moving what is ours.
    const std::string sticky = root.path() + "/sticky";
    fs::create_directories(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    environment.Set("XDG_CACHE_HOME", sticky + "/cache");
    EXPECT_EQ(::PrintSpoolFolder().Path, sticky + "/cache/ptl/spool");
}

// Folders made group-writable under umask 002, their group the user's own private group (no
// other user in it), are the user's own: the spool is had below them, and made private.
TEST_F(PrintSpoolFolder, FoldersOnlyTheUsersPrivateGroupMayWriteAreTheUsersOwn) {
    if (!platform::IsUsersPrivateGroup(::getegid()))
        GTEST_SKIP() << "the user's group has other members";
    const std::string cache = UseCache("cache");
    fs::create_directories(cache + "/ptl/spool");
    for (const std::string& folder : {root.path(), cache, cache + "/ptl", cache + "/ptl/spool"}) {
        ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    }
    const ::PrintSpool spool = ::PrintSpoolFolder();
    EXPECT_EQ(spool.Path, cache + "/ptl/spool");
    EXPECT_FALSE(spool.Unsafe);
    EXPECT_EQ(spool.Error, 0);
}

} // namespace
