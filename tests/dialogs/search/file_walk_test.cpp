/*
 * Checks the folder walk against a real temporary tree that holds files, subfolders, links, loops
 * and a pipe. The fixture builds the tree anew for each test, and its Walk method collects the
 * relative paths in the order they are visited. Each visit can end the walk, and the returned
 * count is compared with the paths seen.
 */
#include "dialogs/search/file_walk.h"

#include "temp_folder.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is written and closed by the end of the statement.
void WriteFile(const fs::path& path) {
    std::ofstream(path) << "x";
}

// root: b.txt, a.txt, sub/ (e, c, d), a link to a.txt, a dangling link, a link back to root
// (loop), sub/up (a link to its parent, another loop) and a named pipe.
class FileWalk : public ::testing::Test {
protected:
    FileWalk() : root(folder.path()) {
        // Created out of name order, here and in sub, so that a sorted result cannot come from the
        // order of creation.
        WriteFile(root / "b.txt");
        WriteFile(root / "a.txt");
        fs::create_directory(root / "sub");
        for (const char* name : {"e", "c", "d"})
            WriteFile(root / "sub" / name);
        // A relative link target is resolved from the folder of the link, so this one reaches
        // a.txt in root.
        fs::create_symlink("a.txt", root / "link.txt");
        fs::create_symlink("missing", root / "dangling");
        fs::create_directory_symlink(root, root / "loop");
        fs::create_directory_symlink("..", root / "sub" / "up");
        // A pipe has a name like a file but is not a regular one, so the walk must pass over it.
        mkfifo((root / "pipe").c_str(), 0600);
    }

    std::vector<std::string> Walk(bool subFolders, size_t stopAfter = SIZE_MAX,
                                  int64_t* count = nullptr) {
        std::vector<std::string> seen;
        const int64_t n = WalkFolderFiles(root, subFolders, [&](const std::string& relative) {
            seen.push_back(relative);
            // Decided after storing the path, so the file that stops the walk is included in both
            // the list and the count.
            return seen.size() < stopAfter;
        });
        if (count)
            *count = n;
        return seen;
    }

    // Must stay declared before root, which is initialised from its path.
    TempFolder folder;
    fs::path root;
};

TEST_F(FileWalk, ListsRegularFilesInNameOrderWithoutEnteringLinks) {
    struct Case {
        bool subFolders;
        std::vector<std::string> expected;
    };
    // A link to a regular file is listed like a file, while the dangling link, both folder links
    // and the pipe are left out.
    const Case cases[] = {
        {true, {"a.txt", "b.txt", "link.txt", "sub/c", "sub/d", "sub/e"}},
        {false, {"a.txt", "b.txt", "link.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subFolders);
        int64_t count = -1;
        EXPECT_EQ(Walk(c.subFolders, SIZE_MAX, &count), c.expected);
        EXPECT_EQ(count, static_cast<int64_t>(c.expected.size()));
    }
}

TEST_F(FileWalk, StopsAtOnceAtEveryLevel) {
    int64_t count = -1;
    // The fourth file lies inside sub, so the stop has to pass from the inner folder to the outer
    // one.
    EXPECT_EQ(Walk(true, 4, &count),
              (std::vector<std::string>{"a.txt", "b.txt", "link.txt", "sub/c"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Walk(true, 1, &count), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(count, 1);
}

TEST_F(FileWalk, FolderEnteredOnlyAfterTheEntriesBeforeIt) {
    // The name deeper sorts between d and e, so its file must appear between them, and z only
    // after all of sub.
    fs::create_directory(root / "sub" / "deeper");
    WriteFile(root / "sub" / "deeper" / "f");
    WriteFile(root / "z");
    EXPECT_EQ(Walk(true), (std::vector<std::string>{"a.txt", "b.txt", "link.txt", "sub/c", "sub/d",
                                                    "sub/deeper/f", "sub/e", "z"}));
}

TEST_F(FileWalk, MissingFolderContributesNothing) {
    int calls = 0;
    EXPECT_EQ(
        WalkFolderFiles(root / "absent", true, [&](const std::string&) { return ++calls, true; }),
        0);
    EXPECT_EQ(calls, 0);
    // A start path that is a file is treated like a missing folder and counts 0.
    EXPECT_EQ(WalkFolderFiles(root / "a.txt", true, nullptr), 0);
}

TEST_F(FileWalk, WithoutVisitorCountsOnly) {
    // Three files in root, counting the link to a.txt, and three in sub.
    EXPECT_EQ(WalkFolderFiles(root, true, nullptr), 6);
}

TEST_F(FileWalk, UnreadableSubFolderContributesNothing) {
    fs::create_directory(root / "sub" / "locked");
    WriteFile(root / "sub" / "locked" / "hidden");
    fs::permissions(root / "sub" / "locked", fs::perms::none);
    // A privileged user can read the folder despite its permissions, so the tree is handed to an
    // unprivileged one and the walk runs as that user.
    ASSERT_TRUE(test_support::GiveToUnprivileged(root.string()));
    const std::vector<std::string> expected{"a.txt", "b.txt", "link.txt",
                                            "sub/c", "sub/d", "sub/e"};
    const int result =
        test_support::RunUnprivileged([&] { return Walk(true) == expected ? 0 : 1; });
    // Restored before the result is checked, so that the folder can be entered again when the tree
    // is removed.
    fs::permissions(root / "sub" / "locked", fs::perms::owner_all);
    EXPECT_EQ(result, 0);
}

} // namespace
