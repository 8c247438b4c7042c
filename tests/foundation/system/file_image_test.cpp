/*
 * Checks files held in memory as a FileImage. OpenFileImage reads a file's bytes into a buffer;
 * CreateFileImage hands out a buffer to fill, which CloseFileImage writes to the file. Closing
 * takes the address of the caller's pointer and sets it to null. Failures show as a null image or
 * false, with the reason in the last error code, so the tests read that code before making another
 * call.
 */
#include "foundation/system/file_image.h"

#include "foundation/containers/memory.h"
#include "foundation/system/last_error_stack.h"
#include "temp_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary that closes at the end of its statement, so the content is in the
    // file before the path is returned.
    std::string Write(const std::string& name, const std::string& content) const {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }
    // A file that cannot be opened also reads as "", so an empty result alone does not prove that
    // the file exists.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder temp_;
    // Built from temp_, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    const fs::path dir_ = temp_.path();
};

} // namespace

TEST_F(FileImageTest, ReadsTheWholeFile) {
    std::string path = Write("doc.lqc", "RMLQ and more");
    // A count of 0 asks for the whole file, here 13 bytes.
    FileImage* image = OpenFileImage(path.c_str(), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(GetLastErrorCode(), 0);
    EXPECT_EQ(image->size, 13u);
    EXPECT_EQ(MemSize(image->data), 13u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image->data), 13), "RMLQ and more");
    EXPECT_STREQ(image->path, path.c_str());
    EXPECT_FALSE(image->writeOnClose);
    EXPECT_FALSE(image->sizeOver4GB);
    EXPECT_EQ(image->attributes, platform::kFileAttributeNormal);
    EXPECT_GT(image->lastWriteTime, 0);
    EXPECT_TRUE(CloseFileImage(&image));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(GetLastErrorCode(), 0);
}

TEST_F(FileImageTest, ReadsTheFirstBytesButKeepsTheFileSize) {
    std::string path = Write("long", std::string(300, 'x') + "tail");
    FileImage* image = OpenFileImage(path.c_str(), 256);
    ASSERT_NE(image, nullptr);
    // size tells the length of the file, 300 + 4 = 304, and not how much was loaded; code that
    // walks the data must take its bound from MemSize, here 256.
    EXPECT_EQ(image->size, 304u);
    EXPECT_EQ(MemSize(image->data), 256u);
    EXPECT_TRUE(CloseFileImage(&image));
}

TEST_F(FileImageTest, EmptyFileSucceedsWithoutDataWhateverTheCount) {
    std::string path = Write("empty", "");
    // The count exceeds the file's size, which fails for a short file that has content; an empty
    // file is the exception and gives an image with null data.
    FileImage* image = OpenFileImage(path.c_str(), 256);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size, 0u);
    EXPECT_EQ(image->data, nullptr);
    EXPECT_TRUE(CloseFileImage(&image));
}

TEST_F(FileImageTest, FailuresLeaveTheErrorOfTheFailedStep) {
    // A stale error is planted first, so the 0 expected below shows that the failed open reset it.
    SetLastErrorCode(EIO);
    std::string shortFile = Write("short", std::string(100, 'a'));
    EXPECT_EQ(OpenFileImage(shortFile.c_str(), 256), nullptr);
    EXPECT_EQ(GetLastErrorCode(), 0); // a short file is no system error
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {Path("missing"), ENOENT},
        {dir_.string(), EISDIR},
        {Path("missing/inner"), ENOENT},
    };
    // Linux lets a directory be opened for reading, so a successful open() alone would not give
    // the EISDIR expected here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(OpenFileImage(c.path.c_str(), 0), nullptr);
        EXPECT_EQ(GetLastErrorCode(), c.error);
    }
    EXPECT_EQ(OpenFileImage(nullptr, 0), nullptr);
    FileImage* none = nullptr;
    // A pointer to a null image and a null address are both refused with false.
    EXPECT_FALSE(CloseFileImage(&none));
    EXPECT_FALSE(CloseFileImage(nullptr));
}

TEST_F(FileImageTest, RefusesFilesOfFourGiBOrMore) {
    // The first size is the smallest that 32 bits cannot hold. Cut to 32 bits, the two would look
    // like 0 and 1073741831 bytes, so a check made after such a cut would let both through.
    for (off_t size : {off_t(1) << 32, (off_t(5) << 30) + 7}) {
        std::string path = Path("huge");
        int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // Growing a file with ftruncate writes no data, so these sizes take hardly any disk space
        // where sparse files are supported.
        if (ftruncate(fd, size) != 0) {
            close(fd);
            GTEST_SKIP() << "the file system keeps no sparse files this large";
        }
        close(fd);
        SCOPED_TRACE(size);
        EXPECT_EQ(OpenFileImage(path.c_str(), 0), nullptr);
        EXPECT_EQ(GetLastErrorCode(), EFBIG);
        // The limit applies to the size of the file, even when only 256 bytes are asked for.
        EXPECT_EQ(OpenFileImage(path.c_str(), 256), nullptr);
        EXPECT_EQ(GetLastErrorCode(), EFBIG);
    }
}

TEST_F(FileImageTest, CreateAlwaysWritesTheBufferOnClose) {
    // The old content is longer than the new 5 bytes, so anything left of it would show up in the
    // final comparison.
    std::string path = Write("out", std::string(50, 'o'));
    FileImage* image = CreateFileImage(path.c_str(), 5, kFileImageCreateAlways);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->writeOnClose);
    ASSERT_EQ(MemSize(image->data), 5u);
    // The new buffer starts out as zeros, so bytes that the caller never fills are written as
    // zeros.
    EXPECT_TRUE(MemEqual(image->data, "\0\0\0\0\0", 5));
    std::memcpy(image->data, "hello", 5);
    EXPECT_EQ(Read(path), ""); // truncated at once, written only on close
    EXPECT_TRUE(CloseFileImage(&image));
    EXPECT_EQ(Read(path), "hello");
    EXPECT_EQ(GetLastErrorCode(), 0);

    // With size 0 there is no buffer to write, yet the file must still be created.
    FileImage* empty = CreateFileImage(Path("new-empty").c_str(), 0, kFileImageCreateAlways);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->data, nullptr);
    EXPECT_TRUE(CloseFileImage(&empty));
    EXPECT_TRUE(fs::exists(Path("new-empty")));
}

TEST_F(FileImageTest, OpenExistingOverwritesTheStartAndKeepsTheRest) {
    std::string path = Write("doc", "0123456789");
    FileImage* image = CreateFileImage(path.c_str(), 4, kFileImageOpenExisting);
    ASSERT_NE(image, nullptr);
    // Only the first 4 of the 10 bytes are replaced; "456789" stays because this mode does not
    // truncate.
    std::memcpy(image->data, "ABCD", 4);
    EXPECT_TRUE(CloseFileImage(&image));
    EXPECT_EQ(Read(path), "ABCD456789");

    EXPECT_EQ(CreateFileImage(Path("absent").c_str(), 4, kFileImageOpenExisting), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ENOENT);
    EXPECT_FALSE(fs::exists(Path("absent")));
    // 2 is not an accepted mode: the call fails with EINVAL and leaves the file's content as it
    // was.
    EXPECT_EQ(CreateFileImage(path.c_str(), 4, 2), nullptr);
    EXPECT_EQ(GetLastErrorCode(), EINVAL);
    EXPECT_EQ(Read(path), "ABCD456789");
    EXPECT_EQ(CreateFileImage(nullptr, 4, kFileImageCreateAlways), nullptr);
}

TEST_F(FileImageTest, AFailedWriteIsReportedOnClose) {
    // Linux's /dev/full can be opened for writing but fails each write with ENOSPC, so the error
    // appears only when closing writes the buffer.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    FileImage* image = CreateFileImage("/dev/full", 8, kFileImageOpenExisting);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(CloseFileImage(&image));
    // The pointer is set to null even though the write failed, so a caller cannot close again to
    // retry.
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(GetLastErrorCode(), ENOSPC);
}

TEST_F(FileImageTest, NarrowPathsAreTheFileSystemsBytesAndLongPathsAreCut) {
    // A narrow path names exactly the file of those bytes: UTF-8 beyond Windows-1252, or
    // bytes that are no UTF-8 at all; never a name read through the document code page.
    for (const std::string name :
         {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.lqsx", "caf\xE9.lqsx"}) {
        SCOPED_TRACE(name);
        std::string path = Path(name);
        FileImage* image = CreateFileImage(path.c_str(), 1, kFileImageCreateAlways);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(CloseFileImage(&image));
        EXPECT_TRUE(fs::exists(fs::path(path)));
    }
    // The byte E9 is "é" in Windows-1252, and C3 A9 is the same letter in UTF-8; a file of this
    // name would mean that the path had been converted.
    EXPECT_FALSE(fs::exists(Path("caf\xC3\xA9.lqsx")));

    // 250 characters stay below the usual limit of 255 for one name, while the folder in front
    // takes the whole path past 259.
    std::string longPath = Path(std::string(250, 'n'));
    Write(std::string(250, 'n'), "z");
    FileImage* cut = OpenFileImage(longPath.c_str(), 0);
    ASSERT_NE(cut, nullptr);
    // The file was opened by its full path; only the copy kept in the image is cut, so that copy
    // may no longer name the file.
    EXPECT_EQ(std::strlen(cut->path), 259u);
    EXPECT_EQ(std::string(cut->path), longPath.substr(0, 259));
    EXPECT_TRUE(CloseFileImage(&cut));
}
