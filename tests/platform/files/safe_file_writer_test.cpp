/*
 * Checks that a save either replaces a document completely or leaves it as it was, with its
 * permissions, owner and links kept and no temporary file left behind. Each test works in its own
 * folder under /tmp, saves through SaveFileSafely or drives a SafeFileWriter step by step, and
 * then looks at the content, the last error and the number of entries in the folder. Permission
 * rules are tried in code run as an unprivileged user, since root passes most permission checks;
 * tests that need files of a second user are skipped without root. Child processes play killed
 * saves and a watching user.
 */
#include "platform/files/safe_file_writer.h"

#include "platform/files/last_error.h"
#include "unprivileged.h"

#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Follows a link to its file, and gives an empty string for a file that cannot be opened.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stands in for write(): odd calls write at most 3 bytes, even calls fail with a full disk. A save
// of 10 bytes thus gets 3 out, has to call again for the other 7, and fails there. The counter
// lives on between saves, so where a later save starts depends on the calls made before it.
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
        char pattern[] = "/tmp/ptl-safe-file-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The write function is shared by the whole process; it is put back here too, so that a
        // test that stops early does not pass its failing one on to the next.
        platform::SetFileWriteFunction(nullptr);
        fs::remove_all(dir_);
    }
    // Counts files, folders and links directly in the folder. One entry after a save means the
    // target alone, with no temporary file beside it.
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
    // The content now sits in a new file, so 0640 is there only if the save copied it from the old
    // one.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriterTest, AFailingWriteLeavesTheTargetAndNoTemporaryFile) {
    const fs::path target = dir_ / "doc";
    std::ofstream(target) << "old";
    platform::SetFileWriteFunction(ShortThenFull);
    EXPECT_FALSE(platform::SaveFileSafely(target.string(), "0123456789", 10));
    EXPECT_EQ(platform::GetLastError(), ENOSPC);
    platform::SetFileWriteFunction(nullptr);
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Entries(), 1u);

    // An open writer puts its bytes in a second file beside the target, so there are two entries
    // until Discard() removes it; the target keeps "old" throughout.
    platform::SafeFileWriter abandoned(target.string());
    ASSERT_TRUE(abandoned.Open());
    ASSERT_TRUE(abandoned.Write("partial", 7));
    EXPECT_EQ(Entries(), 2u);
    abandoned.Discard();
    EXPECT_EQ(Entries(), 1u);
    EXPECT_EQ(ReadAll(target), "old");
}

TEST_F(SafeFileWriterTest, AFileTheUserMayNotWriteIsRefused) {
    const fs::path target = dir_ / "read-only";
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0444);
    ASSERT_TRUE(test_support::GiveToUnprivileged(dir_.string())); // the folder, not the file
    // Replacing a file by a rename needs write access to the folder only, which this user has. The
    // refusal must therefore come from the mode of the file itself.
    const int result = test_support::RunUnprivileged([&] {
        if (platform::SaveFileSafely(target.string(), "new", 3))
            return 1;
        return platform::GetLastError() == EACCES ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: replaced, 2: another error, 125: no unprivileged user";
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

// A save that cannot flush its folder (one this user may write and enter but not read) fails
// before the target is touched; a save that replaced the target does not report failure.
TEST_F(SafeFileWriterTest, ASaveThatCannotFlushItsFolderFailsBeforeTheTargetIsReplaced) {
    const fs::path target = dir_ / "document";
    std::ofstream(target) << "old";
    ASSERT_TRUE(test_support::GiveToUnprivileged(dir_.string()));
    // The user owns the target as well, so the folder's mode is the only thing that can stop the
    // save.
    ASSERT_TRUE(test_support::GiveToUnprivileged(target.string()));
    // 0700 is the control case, where the save works. 0300 allows creating and renaming entries
    // but not opening the folder for reading, which flushing it needs.
    for (const mode_t mode : {0700, 0300}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(dir_.c_str(), mode), 0);
        const int result = test_support::RunUnprivileged([&] {
            const bool saved = platform::SaveFileSafely(target.string(), "new", 3);
            if (!saved && platform::GetLastError() != EACCES)
                return 3;
            return saved ? 1 : 2;
        });
        // Read access has to be back before Entries() lists the folder and TearDown() removes it.
        ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
        EXPECT_EQ(result, mode == 0700 ? 1 : 2) << "3: another error, 125: no unprivileged user";
        // Reported as saved exactly when the target holds the new content.
        EXPECT_EQ(ReadAll(target), result == 1 ? "new" : "old");
        EXPECT_EQ(Entries(), 1u);
        // Puts the old content back for the next mode, as the first round has replaced it.
        std::ofstream(target) << "old";
    }
}

TEST_F(SafeFileWriterTest, ALinkStaysALinkToTheReplacedFile) {
    const fs::path real = dir_ / "real";
    const fs::path link = dir_ / "link";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    ASSERT_TRUE(platform::SaveFileSafely(link.string(), "via link", 8));
    // A rename onto the link's own name would have put a plain file in its place and left "real"
    // with the old content.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "via link");
}

// A link in a folder that everybody may write and that keeps others' entries (sticky, as /tmp)
// is followed only where the system would follow it: the user's own link, or its folder's
// owner's. Another user's link there would replace a file of the user's choosing by theirs.
TEST_F(SafeFileWriterTest, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root to make";
    const uid_t other = kUnprivilegedUser;
    // The saving user is root, uid 0. A link is refused only when three things meet: the folder is
    // sticky, others may write in it, and the link belongs to neither the saving user nor the
    // folder's owner. Each of the four followed cases breaks one of these.
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a shared sticky folder", 01777, 0, other, false},
        {"the user's own link there", 01777, 0, 0, true},
        {"the folder owner's link there", 01777, other, other, true},
        {"another user's link in a folder without the sticky bit", 0777, 0, other, true},
        {"another user's link in a sticky folder only its owner writes", 01755, 0, other, true},
    };
    const fs::path victim = dir_ / "victim";
    const fs::path shared = dir_ / "shared";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(victim) << "the user's own file";
        fs::create_directory(shared);
        ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        const fs::path link = shared / "doc";
        fs::create_symlink(victim, link);
        // lchown changes the owner of the link itself; chown would follow it and give away the
        // victim file.
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        const bool saved = platform::SaveFileSafely(link.string(), "new", 3);
        EXPECT_EQ(saved, c.followed);
        EXPECT_EQ(ReadAll(victim), c.followed ? "new" : "the user's own file");
        EXPECT_TRUE(fs::is_symlink(link));
        if (!c.followed) {
            EXPECT_EQ(platform::GetLastError(), EACCES);
            // Only the link is left, so the refused save put no temporary file in the shared
            // folder.
            EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
        }
        fs::remove_all(shared);
    }
    // A chain of links is checked link by link: the user's own link to another user's one.
    std::ofstream(victim) << "the user's own file";
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(victim, shared / "planted");
    ASSERT_EQ(lchown((shared / "planted").c_str(), other, other), 0);
    // "mine" lies outside the shared folder and belongs to root, so the first step is allowed; the
    // refusal has to come from "planted", the second step.
    fs::create_symlink(shared / "planted", dir_ / "mine");
    EXPECT_FALSE(platform::SaveFileSafely((dir_ / "mine").string(), "new", 3));
    EXPECT_EQ(platform::GetLastError(), EACCES);
    EXPECT_EQ(ReadAll(victim), "the user's own file");
}

TEST_F(SafeFileWriterTest, AFolderThatDoesNotExistFailsWithItsError) {
    EXPECT_FALSE(platform::SaveFileSafely((dir_ / "no" / "file").string(), "x", 1));
    EXPECT_EQ(platform::GetLastError(), ENOENT);
}

TEST_F(SafeFileWriterTest, ALinkThatNamesNoFileIsRefusedAndStays) {
    struct Case {
        const char* what;
        int error;
        std::function<void(const fs::path& target)> make;
    };
    // The loop is "doc" to "other" and back to "doc". The pipe is no link at all, but it is
    // refused as well, since a save would put a plain file in its place.
    const std::vector<Case> cases = {
        {"dangling", ENOENT,
         [](const fs::path& t) { fs::create_symlink(t.parent_path() / "gone", t); }},
        {"a loop", ELOOP,
         [](const fs::path& t) {
             fs::create_symlink(t.parent_path() / "other", t);
             fs::create_symlink(t, t.parent_path() / "other");
         }},
        {"a pipe", EINVAL, [](const fs::path& t) { mkfifo(t.c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is rebuilt for each case, because the names left by the one before would make
        // the next symlink or mkfifo fail.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        const fs::path target = dir_ / "doc";
        c.make(target);
        // Counted before the save, since the cases differ: one entry for the dangling link and for
        // the pipe, two for the loop.
        const size_t entries = Entries();
        EXPECT_FALSE(platform::SaveFileSafely(target.string(), "content", 7));
        EXPECT_EQ(platform::GetLastError(), c.error);
        // symlink_status looks at the entry itself; status would try to follow the dangling link
        // or the loop.
        EXPECT_EQ(fs::symlink_status(target).type(),
                  c.error == EINVAL ? fs::file_type::fifo : fs::file_type::symlink);
        EXPECT_EQ(Entries(), entries);
    }
}

TEST_F(SafeFileWriterTest, ModeOwnerAndGroupAreKept) {
    const fs::path target = dir_ / "doc";
    std::ofstream(target) << "old";
    // Only root can give a file to another user, so without root just the mode is checked.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);
    }
    // 0604 is not what a new file gets under a common umask: 022 gives 0644 and 027 gives 0640. It
    // can only have been carried over.
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    ASSERT_TRUE(platform::SaveFileSafely(target.string(), "new", 3));
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(info.st_uid, kUnprivilegedUser);
        EXPECT_EQ(info.st_gid, kUnprivilegedGroup);
    }
    // A new file gets the mode asked for, or what creating it would give.
    const mode_t mask = umask(027);
    ASSERT_TRUE(platform::SaveFileSafely((dir_ / "private").string(), "x", 1, 0600));
    ASSERT_TRUE(platform::SaveFileSafely((dir_ / "plain").string(), "x", 1));
    umask(mask);
    ASSERT_EQ(stat((dir_ / "private").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat((dir_ / "plain").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// What killed saves left in a folder goes with the next save there, whichever document it was
// for; what a running save holds, what another user owns and the user's own files stay.
TEST_F(SafeFileWriterTest, TemporaryFilesOfKilledSavesGoWithTheNextSaveInTheFolder) {
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    // Until it is waited for, an ended child stays as a zombie and its id still counts as
    // existing.
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // The parent process stands for a save that is still running.
    const std::string alive = std::to_string(getppid());
    const std::string token = "k3v9q2x7m1c8d0za"; // as a save names its file
    // Two forms count as left over: 16 lower-case letters or digits between ".~" and ".tmp", or
    // the id of an ended process, a dash and a number. The document's name in front makes no
    // difference.
    const std::set<std::string> stale = {
        "doc.~" + token + ".tmp",  "other.~" + token + ".tmp",   "other.lqc.~" + token + ".tmp",
        "doc.~" + dead + "-0.tmp", "other.~" + dead + "-17.tmp", // an earlier build's names
    };
    const std::string held = "held.~0123456789abcdef.tmp";
    const std::string foreign = "foreign.~" + token + ".tmp";
    // Near misses that must stay: a live process id, "x" where the number belongs, a word too
    // short for a token, upper-case letters, and a missing dot before "~". "held" has a proper
    // temporary name and is kept only by its lock.
    std::set<std::string> kept = {
        "doc",
        held,
        "doc.~" + alive + "-3.tmp", // an earlier build's running save
        "doc.~" + dead + "-x.tmp",  // the user's own files
        "notes.~draft.tmp",
        "doc.~K3V9Q2X7M1C8D0ZA.tmp",
        "doc~" + token + ".tmp",
    };
    for (const std::string& name : stale)
        std::ofstream(dir_ / name) << "left over";
    for (const std::string& name : kept)
        std::ofstream(dir_ / name) << "kept";
    // A save in progress holds its file's lock.
    const int running = open((dir_ / held).c_str(), O_RDONLY);
    // flock belongs to the open file description, so the save meets this lock as a stranger's even
    // though it runs in the same process.
    ASSERT_EQ(flock(running, LOCK_EX), 0);
    if (geteuid() == 0) {
        std::ofstream(dir_ / foreign) << "another user's";
        ASSERT_EQ(chown((dir_ / foreign).c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);
        // Expected to stay only where it could be made, which takes root.
        kept.insert(foreign);
    }

    ASSERT_TRUE(platform::SaveFileSafely((dir_ / "doc").string(), "saved", 5));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, kept);
    // Closing drops the lock, so it has to wait until the save has run.
    close(running);
    for (const std::string& name : stale)
        EXPECT_TRUE(platform::IsSaveTemporaryName(name)) << name;
    EXPECT_FALSE(platform::IsSaveTemporaryName("notes.~draft.tmp"));
    EXPECT_FALSE(platform::IsSaveTemporaryName("doc.~" + dead + "-x.tmp"));
}

// A save killed while it writes leaves its temporary file; the next save of another document in
// the folder removes it.
TEST_F(SafeFileWriterTest, WhatAKilledSaveLeftGoesWithTheNextSaveOfAnyDocumentThere) {
    const pid_t killed = fork();
    if (killed == 0) {
        platform::SafeFileWriter writer((dir_ / "report.lqc").string());
        // SIGKILL cannot be caught, so no destructor gets to remove the temporary file. The
        // _exit(1) is reached only if opening or writing failed, which the parent tells apart by
        // WIFSIGNALED.
        if (writer.Open() && writer.Write("half of it", 10))
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save in the child failed";
    ASSERT_EQ(Entries(), 1u); // its temporary file
    ASSERT_TRUE(platform::SaveFileSafely((dir_ / "other.lqc").string(), "saved", 5));
    // Still one entry, but another one: the leftover is gone and "other.lqc" has come.
    EXPECT_EQ(Entries(), 1u);
    EXPECT_EQ(ReadAll(dir_ / "other.lqc"), "saved");
}

// Another user plants files at the names of the saves in a shared folder (as /tmp): every name
// an earlier scheme would have tried, from this process's id and a counter. A save's name is
// random, so none of them stands in its way; the planted files stay.
TEST_F(SafeFileWriterTest, FilesPlantedByAnotherUserDoNotBlockASave) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    // mkdtemp makes the folder 0700; the search bit lets the other user pass through it to
    // "shared".
    ASSERT_EQ(chmod(dir_.c_str(), 0711), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    // Taken outside the lambda, so that the planted names carry the id of the process that will
    // save.
    const pid_t saver = getpid();
    constexpr int kPlanted = 3000;
    const int planted = test_support::RunUnprivileged([&] {
        for (int n = 0; n < kPlanted; ++n) {
            const fs::path name =
                shared / ("doc.~" + std::to_string(saver) + "-" + std::to_string(n) + ".tmp");
            const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                return 1;
            close(fd);
        }
        return 0;
    });
    ASSERT_EQ(planted, 0) << "125: no unprivileged user";

    // The first save creates "doc" and the next two replace it, so both ways are tried among the
    // planted files.
    for (int i = 0; i < 3; ++i) {
        const std::string content = "saved " + std::to_string(i);
        ASSERT_TRUE(
            platform::SaveFileSafely((shared / "doc").string(), content.data(), content.size()))
            << "save " << i << ": " << platform::GetLastError();
        EXPECT_EQ(ReadAll(shared / "doc"), content);
    }
    const size_t entries =
        size_t(std::distance(fs::directory_iterator(shared), fs::directory_iterator()));
    // The 3000 planted files and "doc": nothing was cleared away and no temporary file was added.
    EXPECT_EQ(entries, size_t(kPlanted) + 1);
}

// Another local user watches the folder and opens every new file at once; a private document
// must not be readable by them at any moment of its save.
TEST_F(SafeFileWriterTest, NoOtherUserCanReadAPrivateDocumentWhileItIsSaved) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    // Watching a folder needs read access to it and opening its files needs search access, so only
    // the mode of the files keeps the other user out.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const fs::path target = dir_ / "private.lqc";
    std::ofstream(target) << "old secret";
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string folder = dir_.string();
    const pid_t watcher = fork();
    if (watcher == 0) {
        // The user id goes last: once it is given up, the process may no longer change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
            setuid(kUnprivilegedUser) != 0)
            _exit(125);
        const int notify = inotify_init1(IN_CLOEXEC);
        if (notify < 0 || inotify_add_watch(notify, folder.c_str(), IN_CREATE) < 0)
            _exit(124);
        // Tells the parent that the watch is set; saves made before that would go unseen.
        write(ready[1], "r", 1);
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t n = read(notify, events, sizeof events);
            if (n <= 0)
                _exit(123);
            // One read can bring several events of different length, each a header followed by
            // "len" bytes of padded name, so the step is worked out event by event.
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // The final rename raises no IN_CREATE, so what is tried here is the temporary
                // file. An open that fails, because access is denied or the file is already gone,
                // just moves on to the next event.
                if (event->len > 0 && open((folder + "/" + event->name).c_str(), O_RDONLY) >= 0)
                    _exit(1); // read access to the new content
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // The watcher has to hit the short time in which the temporary file exists, so one save would
    // prove little.
    for (int i = 0; i < 500; ++i) {
        const std::string content = "new secret " + std::to_string(i);
        ASSERT_TRUE(platform::SaveFileSafely(target.string(), content.data(), content.size()));
        int status = 0;
        // WNOHANG only looks in: 0 means the watcher is still running and has opened nothing. Its
        // end for whatever reason fails the test, and the status tells which.
        if (waitpid(watcher, &status, WNOHANG) == watcher)
            FAIL() << "the other user opened a file of the save (" << WEXITSTATUS(status)
                   << ") at save " << i;
    }
    // The watcher loops until it succeeds or fails, so it has to be killed and then waited for.
    kill(watcher, SIGKILL);
    waitpid(watcher, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
