/*
 * Tests the settings store as several processes share it through one file per user. The fixture
 * points the store at temporary folders; the helpers open a key for each access, and Restart()
 * drops what is loaded, so that later reads prove what reached the file. Children forked from the
 * test play the other programs or an unprivileged user. The tests cover merging of concurrent
 * writes, batches, failed saves, files that must not be replaced, file permissions and the depth
 * limit of key paths.
 */
#include "platform/files/safe_file_writer.h"
#include "platform/settings/registry.h"

#include "child_process.h"
#include "counted_saves.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOptions = "Software\\Test\\Options";

// Creates the key when it is missing and returns the first error, so a result of ERROR_SUCCESS
// covers both the key and the value.
LONG WriteNumber(const char* path, const char* name, DWORD value) {
    platform::RegistryKey key;
    LONG result = RegCreateKey(HKEY_CURRENT_USER, path, key.out());
    return result != ERROR_SUCCESS ? result : RegWriteDword(key.get(), name, value);
}

// Opens the key for reading, as every read of a setting does, and reads one number.
LONG ReadNumber(const char* path, const char* name, DWORD& value) {
    platform::RegistryKey key;
    LONG result = RegOpenKey(HKEY_CURRENT_USER, path, KEY_READ, key.out());
    return result != ERROR_SUCCESS ? result : RegReadDword(key.get(), name, &value);
}

// Any failure gives the fallback, so callers pick one that differs from the value they expect.
DWORD NumberOr(const char* path, const char* name, DWORD fallback) {
    DWORD value = 0;
    return ReadNumber(path, name, value) == ERROR_SUCCESS ? value : fallback;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Hands a folder and everything in it to the unprivileged user (when the tests run as root).
void GiveToUnprivilegedUser(const std::string& folder) {
    // Giving files away needs root. Without it the tests already run as a user bound by the file's
    // rights.
    if (geteuid() != 0)
        return;
    chown(folder.c_str(), kUnprivilegedUser, kUnprivilegedGroup);
    // lchown() changes a link itself, so the target of a link keeps its owner.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedGroup);
}

class SharedHive : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFolders(user.path(), machine.path()); }
    // The write function and the folders are process-wide. They are reset here, before the
    // TempFolder members are destroyed.
    void TearDown() override {
        platform::SetFileWriteFunction(nullptr);
        platform::SetRegistryFolders("", "");
    }
    // Forgets the loaded hives, as a new start of the program would.
    void Restart() { platform::SetRegistryFolders(user.path(), machine.path()); }
    std::string File() const { return platform::UserRegistryFile(); }

    TempFolder user;
    TempFolder machine;
};

TEST_F(SharedHive, TwoProcessesWritingDifferentSettingsKeepBoth) {
    // This process has read the hive; another one (forked with the same view) writes after it.
    ASSERT_EQ(WriteNumber(kOptions, "Metric", 1), ERROR_SUCCESS);
    // The child's write isn't in this process's loaded copy. If the next write merely dumped that
    // copy, "Language" would be lost; it has to be merged with the file's current content.
    EXPECT_EQ(RunInChild([] { return WriteNumber(kOptions, "Language", 1031); }), 0);
    ASSERT_EQ(WriteNumber(kOptions, "Distance", 5), ERROR_SUCCESS);
    Restart();
    EXPECT_EQ(NumberOr(kOptions, "Metric", 0), 1u);
    EXPECT_EQ(NumberOr(kOptions, "Language", 0), 1031u);
    EXPECT_EQ(NumberOr(kOptions, "Distance", 0), 5u);
}

TEST_F(SharedHive, ManyWritesOfTwoProcessesAtOnceAreAllKept) {
    ASSERT_EQ(WriteNumber(kOptions, "Start", 1), ERROR_SUCCESS);
    constexpr int kValues = 40;
    auto writer = [](const char* path) {
        return [path] {
            for (int i = 0; i < kValues; ++i)
                if (WriteNumber(path, ("Value" + std::to_string(i)).c_str(), DWORD(i)) !=
                    ERROR_SUCCESS)
                    return 1;
            return 0;
        };
    };
    // The first writer is forked by hand because RunInChild() hands back its child's result, and
    // both writers have to run at the same time. _exit() keeps the child from running the test
    // program's exit handlers.
    const pid_t first = fork();
    if (first == 0)
        _exit(writer("Software\\Test\\First")());
    EXPECT_EQ(RunInChild(writer("Software\\Test\\Second")), 0);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Restart();
    // The written values are 0 to 39, so the fallback 999 can't be mistaken for one of them.
    for (const char* path : {"Software\\Test\\First", "Software\\Test\\Second"})
        for (int i = 0; i < kValues; ++i)
            EXPECT_EQ(NumberOr(path, ("Value" + std::to_string(i)).c_str(), 999), DWORD(i))
                << path << " " << i;
    EXPECT_EQ(NumberOr(kOptions, "Start", 0), 1u);
}

TEST_F(SharedHive, TheNextOpenSeesWhatAnotherProcessWrote) {
    ASSERT_EQ(WriteNumber(kOptions, "Language", 1031), ERROR_SUCCESS);
    EXPECT_EQ(NumberOr(kOptions, "Language", 0), 1031u);
    // ERROR_SUCCESS is 0, so the combined result is 0 only when both writes succeeded.
    EXPECT_EQ(RunInChild([] {
                  return WriteNumber(kOptions, "Language", 2000) |
                         WriteNumber("Software\\Test\\New", "Made", 1);
              }),
              0);
    // There is no Restart() here on purpose: 1031 was already loaded, and opening the key has to
    // notice the changed file.
    EXPECT_EQ(NumberOr(kOptions, "Language", 0), 2000u);
    EXPECT_EQ(NumberOr("Software\\Test\\New", "Made", 0), 1u);
}

TEST_F(SharedHive, ABatchIsWrittenOnceWhenItEnds) {
    // The first write makes the file exist, so the comparison inside the batch is against real
    // content.
    ASSERT_EQ(WriteNumber(kOptions, "Before", 1), ERROR_SUCCESS);
    const std::string before = ReadWhole(File());
    auto saves = std::make_unique<CountedSaves>();
    {
        platform::RegistryBatch batch;
        ASSERT_EQ(WriteNumber(kOptions, "One", 1), ERROR_SUCCESS);
        ASSERT_EQ(WriteNumber("Software\\Test\\Other\\Deeper", "Two", 2), ERROR_SUCCESS);
        {
            // Finishing an inner batch reports success but saves nothing; the count is still 0
            // after it. The outer Finish() performs the one save for all three values.
            platform::RegistryBatch inner;
            ASSERT_EQ(WriteNumber(kOptions, "Three", 3), ERROR_SUCCESS);
            EXPECT_EQ(inner.Finish(), ERROR_SUCCESS);
        }
        EXPECT_EQ(NumberOr(kOptions, "Three", 0), 3u); // the store holds them already
        EXPECT_EQ(saves->count(), 0);
        EXPECT_EQ(ReadWhole(File()), before);
        EXPECT_EQ(batch.Finish(), ERROR_SUCCESS);
    }
    EXPECT_EQ(saves->count(), 1);
    saves.reset();
    Restart();
    EXPECT_EQ(NumberOr(kOptions, "One", 0), 1u);
    EXPECT_EQ(NumberOr("Software\\Test\\Other\\Deeper", "Two", 0), 2u);
    EXPECT_EQ(NumberOr(kOptions, "Three", 0), 3u);
}

// A result of 0 is neither an error nor progress. A loop that simply writes the rest again would
// never end.
ssize_t WritesNothing(int, const void*, size_t) {
    return 0;
}

TEST_F(SharedHive, AWriteCallThatWritesNothingFailsTheSave) {
    ASSERT_EQ(WriteNumber(kOptions, "Metric", 1), ERROR_SUCCESS);
    const std::string before = ReadWhole(File());
    platform::SetFileWriteFunction(WritesNothing);
    // Trying the write in a child first keeps an endless retry out of this process.
    EXPECT_EQ(
        RunInChild([] { return WriteNumber(kOptions, "Metric", 2) == ERROR_WRITE_FAULT ? 0 : 1; },
                   false, 10),
        0);
    EXPECT_EQ(WriteNumber(kOptions, "Metric", 2), ERROR_WRITE_FAULT);
    // The failed write must not linger in memory either: the read gives the saved 1, not the
    // refused 2.
    EXPECT_EQ(NumberOr(kOptions, "Metric", 0), 1u);
    EXPECT_EQ(ReadWhole(File()), before);
}

// What stands where the settings file should be, and whether the check needs a user whom the
// file's rights bind (root may read anything).
struct Unreadable {
    const char* what;
    bool unprivileged;
    // Called once the parent folder exists; puts the obstacle at exactly the path the store will
    // use.
    std::function<void(const std::string& file)> make;
};

TEST_F(SharedHive, AFileThatCannotBeReadIsNeverReplaced) {
    const std::vector<Unreadable> cases = {
        {"no right to read it", true,
         [](const std::string& file) {
             // The content is valid, so a store that managed to read it would find "Metric" and
             // the child would return 1.
             WriteWhole(file, "[Software\\Test\\Options]\n\"Metric\"=dword:00000002\n");
             // The folder goes to the unprivileged user, so its rights alone would permit a
             // replacement. The file is included in that, which is why it is given back to root
             // afterwards and not before.
             GiveToUnprivilegedUser(fs::path(file).parent_path().parent_path().string());
             if (geteuid() == 0)
                 chown(file.c_str(), 0, 0); // left by a start under sudo
             chmod(file.c_str(), 0600);
             // Without root the file belongs to the user running the test, and mode 0 is what
             // keeps that owner from reading it.
             if (geteuid() != 0)
                 chmod(file.c_str(), 0);
         }},
        {"a pipe", false, [](const std::string& file) { mkfifo(file.c_str(), 0600); }},
        {"a link to an endless device", false,
         [](const std::string& file) { fs::create_symlink("/dev/zero", file); }},
        {"a folder", false, [](const std::string& file) { fs::create_directory(file); }},
        {"larger than any settings file", false,
         [](const std::string& file) {
             WriteWhole(file, "[Software\\Test\\Options]\n\"Metric\"=dword:00000002\n");
             // The size becomes 300 * 1,048,576 = 314,572,800 bytes. Extending a file this way
             // normally leaves a hole, so little disk space is used.
             truncate(file.c_str(), off_t(300) << 20);
         }},
        {"binary data", false,
         [](const std::string& file) {
             // The length is given because the data contains zero bytes, at which a plain C string
             // would end.
             WriteWhole(file, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n[Software]\n", 22));
         }},
        {"no line of settings", false,
         [](const std::string& file) {
             WriteWhole(file, "<?xml version=\"1.0\"?>\n<settings/>\n");
         }},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        platform::SetRegistryFolders(folder.path(), machine.path());
        const std::string file = platform::UserRegistryFile();
        fs::create_directories(fs::path(file).parent_path());
        c.make(file);
        struct stat before;
        // lstat() describes the link itself, so the check notices a replaced link instead of
        // following it to the device.
        ASSERT_EQ(lstat(file.c_str(), &before), 0);
        // Only small regular files are read: opening the pipe would block, and the device never
        // ends. An empty string means that the content isn't compared below.
        const std::string content =
            S_ISREG(before.st_mode) && before.st_size < 1000 ? ReadWhole(file) : std::string();
        const std::string messages = folder.path() + "/messages";
        // The redirection of descriptor 2 stays within the child. Its exit code names the step
        // that failed, and 0 means that all of them behaved.
        const int result = RunInChild(
            [&] {
                // The diagnostic output goes to a file, to count the messages.
                const int out = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
                if (out < 0 || dup2(out, 2) < 0)
                    return 10;
                DWORD value = 0;
                if (ReadNumber(kOptions, "Metric", value) != ERROR_FILE_NOT_FOUND)
                    return 1; // runs on the defaults
                for (int i = 0; i < 3; ++i)
                    if (WriteNumber(kOptions, "Metric", 1) == ERROR_SUCCESS)
                        return 2;
                // Inside a batch a write may succeed in memory, so the failure may show up as late
                // as Finish(). It is wrong only if both report success.
                platform::RegistryBatch batch;
                if (WriteNumber(kOptions, "Language", 1031) == ERROR_SUCCESS &&
                    batch.Finish() == ERROR_SUCCESS)
                    return 3;
                // The refused value must not be readable afterwards, even in the process that
                // tried to write it.
                return ReadNumber(kOptions, "Language", value) == ERROR_FILE_NOT_FOUND ? 0 : 4;
            },
            c.unprivileged);
        EXPECT_EQ(result, 0);
        struct stat after;
        ASSERT_EQ(lstat(file.c_str(), &after), 0);
        // A new inode would show a replacement by renaming; a changed size or time would show
        // writing in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        if (!content.empty()) {
            EXPECT_EQ(ReadWhole(file), content);
        }
        std::string said = ReadWhole(messages);
        size_t count = 0;
        for (size_t at = said.find("settings store"); at != std::string::npos;
             at = said.find("settings store", at + 1))
            ++count;
        // The child made several reads and failing writes, yet the user is told once, not once per
        // attempt.
        EXPECT_EQ(count, 1u) << said;
        // Switches back before the case's own folder is removed at the end of the loop body.
        platform::SetRegistryFolders(user.path(), machine.path());
    }
}

TEST_F(SharedHive, AFileTheUserMayNotWriteIsNotReplaced) {
    WriteWhole(File(), "[Software\\Test\\Options]\n\"Metric\"=dword:00000002\n");
    const std::string before = ReadWhole(File());
    GiveToUnprivilegedUser(user.path());
    // The owner may still read the file but not write it. The folder stays writable, so the
    // refusal has to come from the file's mode and not from a failing rename.
    chmod(File().c_str(), 0400);
    EXPECT_EQ(RunInChild(
                  [] {
                      if (NumberOr(kOptions, "Metric", 0) != 2)
                          return 1;
                      // The child expects the old value 2 after the refusal, so the store may not
                      // keep the 1 that it couldn't save.
                      if (WriteNumber(kOptions, "Metric", 1) != ERROR_ACCESS_DENIED)
                          return 2;
                      return NumberOr(kOptions, "Metric", 0) == 2 ? 0 : 3;
                  },
                  true),
              0);
    EXPECT_EQ(ReadWhole(File()), before);
    struct stat info;
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0400u);
}

// The settings name the user's recent files and folders: no other user may read them, whatever
// the mode a file had before (an older build wrote it with the umask) or the umask is now.
TEST_F(SharedHive, TheSettingsFileIsPrivateOnceWritten) {
    const struct {
        const char* what;
        const char* content; // null: no file yet
        mode_t mode;
        bool keptAside; // damaged: the old file is kept as "<file>.damaged"
    } cases[] = {
        {"a new file", nullptr, 0, false},
        {"a file open to every reader", "[Software\\Test\\Options]\n\"Metric\"=dword:00000002\n",
         0644, false},
        {"a damaged file open to every writer", "[Software\\Test\\Options]\n\"Bad\"=dword:zz\n",
         0666, true},
    };
    // With a mask of 0 nothing is taken from the mode a file is created with, so the store has to
    // ask for 0600 itself. The mask is process-wide and is put back after the loop.
    const mode_t mask = umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        platform::SetRegistryFolders(folder.path(), machine.path());
        if (c.content) {
            WriteWhole(File(), c.content);
            // The mode is set explicitly, as a file created under this mask would be open to all
            // writers and the 0644 case wouldn't be met.
            ASSERT_EQ(chmod(File().c_str(), c.mode), 0);
        }
        ASSERT_EQ(WriteNumber(kOptions, "Metric", 1), ERROR_SUCCESS);
        std::vector<std::string> files = {File()};
        // The copy kept aside holds the same settings, so it must lose its 0666 as well.
        if (c.keptAside)
            files.push_back(File() + ".damaged");
        for (const std::string& file : files) {
            struct stat info;
            ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
            // The mask 07777 also covers the set-ID and sticky bits, which must be clear.
            EXPECT_EQ(info.st_mode & 07777, 0600u) << file;
        }
        platform::SetRegistryFolders(user.path(), machine.path());
    }
    umask(mask);
}

TEST_F(SharedHive, KeyPathsHaveADepthBound) {
    // A line nesting 200,000 keys is skipped like any damaged line; the rest of the file reads.
    std::string deep = "[k";
    for (int i = 0; i < 200000; ++i)
        deep += "\\k";
    WriteWhole(File(), deep + "]\n\"Deep\"=dword:00000001\n[Software\\Test\\Options]\n"
                              "\"Metric\"=dword:00000002\n");
    EXPECT_EQ(NumberOr(kOptions, "Metric", 0), 2u);
    HKEY none = nullptr;
    // The skipped line leaves no trace: not even the first key of its path was created.
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "k", KEY_READ, &none), ERROR_FILE_NOT_FOUND);

    // The path starts with one key and the loop adds 511, which makes 512, the deepest path
    // accepted. One more gives 513 and is refused.
    std::string path = "Software";
    for (size_t depth = 2; depth <= 512; ++depth)
        path += "\\n";
    ASSERT_EQ(WriteNumber(path.c_str(), "Bottom", 7), ERROR_SUCCESS);
    EXPECT_EQ(WriteNumber((path + "\\n").c_str(), "Below", 8), ERROR_INVALID_PARAMETER);
    // Reading the deepest key back from the file shows that loading accepts what writing allows.
    Restart();
    EXPECT_EQ(NumberOr(path.c_str(), "Bottom", 0), 7u);
    EXPECT_EQ(NumberOr(kOptions, "Metric", 0), 2u);
    // The write of "Bottom" replaced the damaged file, and the line dropped while loading survives
    // in the copy kept aside.
    EXPECT_NE(ReadWhole(File() + ".damaged").find("\\k\\k\\k"), std::string::npos);
}

} // namespace
