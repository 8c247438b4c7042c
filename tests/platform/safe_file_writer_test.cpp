/*
 * Checks that saving replaces a file completely or leaves it as it was. The tests work in a fresh
 * folder, call SaveFileSafely() or drive a SafeFileWriter by hand, and then look at the content,
 * the permissions and the number of entries in the folder. That number reveals a temporary file
 * left behind. Failures are forced through a replaceable write function, which is process-wide and
 * is therefore reset after each test.
 */
#include "platform/safe_file_writer.h"

#include "platform/last_error.h"
#include "unprivileged.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Odd calls write at most 3 bytes and even calls fail with ENOSPC. Saving "0123456789" thus gets
// "012" out before the error, so the failure meets a partly written temporary file. The counter is
// static and isn't reset between uses.
ssize_t ShortThenFull(int fd, const void* data, size_t size) {
    static int calls = 0;
    if (++calls % 2 == 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size < 3 ? size : 3); // a short write first
}

class SafeFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/ptl-safe-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        platform::SetFileWriteFunction(nullptr);
        fs::remove_all(dir_);
    }
    size_t Entries() const {
        return size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

TEST_F(SafeFileWriterTest, ReplacesTheTargetAndKeepsItsPermissions) {
    const fs::path target = dir_ / "doc";
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0640);
    ASSERT_TRUE(platform::SaveFileSafely(target.string(), "new content", 11));
    EXPECT_EQ(ReadAll(target), "new content");
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriterTest, AFailingWriteLeavesTheTargetAndNoTemporaryFile) {
    const fs::path target = dir_ / "doc";
    std::ofstream(target) << "old";
    platform::SetFileWriteFunction(ShortThenFull);
    EXPECT_FALSE(platform::SaveFileSafely(target.string(), "0123456789", 10));
    // The error of the failed write must survive the clean-up that removes the temporary file.
    EXPECT_EQ(platform::GetLastError(), ENOSPC);
    platform::SetFileWriteFunction(nullptr);
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Entries(), 1u);

    platform::SafeFileWriter abandoned(target.string());
    ASSERT_TRUE(abandoned.Open());
    ASSERT_TRUE(abandoned.Write("partial", 7));
    // The target and the temporary file stand side by side in the same folder until the writer
    // commits or discards.
    EXPECT_EQ(Entries(), 2u);
    abandoned.Discard();
    EXPECT_EQ(Entries(), 1u);
    EXPECT_EQ(ReadAll(target), "old");
}

TEST_F(SafeFileWriterTest, AFileTheUserMayNotWriteIsRefused) {
    const fs::path target = dir_ / "read-only";
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0444);
    // Replacing a file by renaming needs rights on the folder, not on the file. With a writable
    // folder, mode 0444 wouldn't stop a rename, so the refusal has to come from the writer itself.
    ASSERT_TRUE(test_support::GiveToUnprivileged(dir_.string())); // the folder, not the file
    const int result = test_support::RunUnprivileged([&] {
        if (platform::SaveFileSafely(target.string(), "new", 3))
            return 1;
        return platform::GetLastError() == EACCES ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: replaced, 2: another error, 126: no unprivileged user";
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriterTest, ALinkStaysALinkToTheReplacedFile) {
    const fs::path real = dir_ / "real";
    const fs::path link = dir_ / "link";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    ASSERT_TRUE(platform::SaveFileSafely(link.string(), "via link", 8));
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave "real" with its old content.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "via link");
}

TEST_F(SafeFileWriterTest, AFolderThatDoesNotExistFailsWithItsError) {
    // The missing parent folder isn't created on the way; the save fails instead.
    EXPECT_FALSE(platform::SaveFileSafely((dir_ / "no" / "file").string(), "x", 1));
    EXPECT_EQ(platform::GetLastError(), ENOENT);
}

} // namespace
