/*
 * Checks the lock file that keeps two users of one device apart, and the choice of the folder it
 * lies in. Locks are taken on real files in a temporary folder, while the time limit runs on a
 * manual clock handed to the lock. Lock() returns 0 or an errno value, and a holder may nest it as
 * long as each Lock() is matched by an Unlock(). The folder tests change environment variables,
 * which ScopedVariable puts back at the end of its scope.
 */
#include "penlink/usblink/device_lock_file.h"
#include "penlink/usblink/sim/manual_clock.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace usblink;

namespace {

TEST(DeviceLockFile, ASecondHolderWaitsBoundedAndGetsTheLockOnceReleased) {
    const TempFolder folder;
    const std::string path = DeviceLockFile::PathFor(folder.path(), "1-2.3");
    EXPECT_EQ(std::filesystem::path(path).filename(), "usblink-1-2.3.lock");
    sim::ManualClock clock;
    // Two objects on one path stand for two separate holders; the second gives up after 500 ms.
    DeviceLockFile first(path, clock), second(path, clock, 500);
    ASSERT_EQ(first.Lock(), 0);
    ASSERT_EQ(first.Lock(), 0); // nested
    const std::uint64_t start = clock.NowMs();
    EXPECT_EQ(second.Lock(), ETIMEDOUT);
    EXPECT_GE(clock.NowMs() - start, 500u);
    // The wait may overshoot its limit by less than 20 ms, so the pauses between attempts have to
    // stay short.
    EXPECT_LT(clock.NowMs() - start, 520u);
    first.Unlock();
    // Two calls of Lock() need two of Unlock(); after the first one the file is still locked for
    // others.
    EXPECT_EQ(second.Lock(), ETIMEDOUT) << "still held by the outer lock";
    first.Unlock();
    EXPECT_EQ(second.Lock(), 0);
    EXPECT_EQ(first.Lock(), ETIMEDOUT);
    second.Unlock();
    EXPECT_EQ(first.Lock(), 0);
    first.Unlock();
}

TEST(DeviceLockFile, APlantedLinkIsNotFollowed) {
    const TempFolder temp;
    const std::string folder = temp.path();
    const std::string target = folder + "/victim";
    const std::string path = DeviceLockFile::PathFor(folder, "2-1");
    // The target does not exist, so opening the lock file through the link with creation allowed
    // would make it. Its absence at the end shows that nothing went through the link.
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    sim::ManualClock clock;
    DeviceLockFile lock(path, clock);
    EXPECT_EQ(lock.Lock(), ELOOP);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The holder's nesting is its own: another thread waits until the holder's last unlock, and an
// unlock by a thread that holds nothing leaves the lock held.
TEST(DeviceLockFile, AnotherThreadWaitsUntilTheHoldersLastUnlock) {
    const TempFolder folder;
    const std::string path = DeviceLockFile::PathFor(folder.path(), "1-4");
    sim::ManualClock clock;
    DeviceLockFile lock(path, clock);
    ASSERT_EQ(lock.Lock(), 0);
    ASSERT_EQ(lock.Lock(), 0);
    std::atomic<bool> entered = false;
    // Both threads use the same object here, unlike the two objects above, so the depth has to be
    // kept per thread: 0 in this one while the main thread is at 2.
    std::thread other([&] {
        lock.Unlock(); // holds nothing: no effect
        EXPECT_EQ(lock.Depth(), 0);
        EXPECT_EQ(lock.Lock(), 0);
        entered = true;
        EXPECT_EQ(lock.Depth(), 1);
        lock.Unlock();
    });
    // Real time has to pass here to give the other thread a chance to enter. The check fails only
    // if that thread did get in.
    const auto stillOutside = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !entered.load();
    };
    EXPECT_TRUE(stillOutside());
    EXPECT_EQ(lock.Depth(), 2);
    lock.Unlock();
    EXPECT_TRUE(stillOutside()) << "still held by the outer lock";
    lock.Unlock();
    // Only after the join is it certain that the other thread has set the flag and released its
    // lock.
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_EQ(lock.Depth(), 0);
}

TEST(DeviceLockFile, WithoutAFolderOfItsOwnEveryLockFails) {
    sim::ManualClock clock;
    // An empty folder, as DefaultFolder() returns when it finds no suitable one, makes Lock() fail
    // with EACCES instead of using some other place.
    DeviceLockFile lock(DeviceLockFile::PathFor("", "1-4"), clock);
    EXPECT_EQ(lock.Lock(), EACCES);
    EXPECT_EQ(lock.Depth(), 0);
}

// Sets an environment variable for a scope.
class ScopedVariable {
public:
    // The old value is copied, because a later setenv() may invalidate the pointer from getenv().
    // No value means that the variable is removed. The name is kept as a pointer and has to
    // outlive the object.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Objects for the same variable nest, since they are destroyed in reverse order and each
    // restores what it found.
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The runtime folder holds the locks only when it is this user's own private folder; otherwise
// they go below the user's cache folder, and with no private folder there either, nowhere.
TEST(DeviceLockFolder, OnlyAPrivateFolderOfTheUserHoldsTheLocks) {
    const TempFolder temp;
    const std::string root = temp.path();
    const std::string own = root + "/own", open = root + "/open", link = root + "/link",
                      foreign = root + "/foreign", cache = root + "/cache";
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // The mode given to mkdir() is cut by the umask, so chmod() sets the open permissions for
    // certain.
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    ASSERT_EQ(::symlink(own.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
    // Giving a folder to another user takes root rights. Without them the case is skipped below.
    const bool canGiveAway = ::geteuid() == 0 && ::chown(foreign.c_str(), 65534, 65534) == 0;
    // The test never creates this folder, so DefaultFolder() has to make both it and the lock
    // folder in it.
    const ScopedVariable cacheHome("XDG_CACHE_HOME", cache);
    struct Case {
        const char* what;
        std::optional<std::string> runtime;
        std::string folder;
    } cases[] = {
        {"own private folder", own, own},
        {"open to others", open, cache + "/usblink"},
        {"a link to a private folder", link, cache + "/usblink"},
        {"relative", std::string("own"), cache + "/usblink"},
        {"unset", std::nullopt, cache + "/usblink"},
        {"another user's folder", foreign, canGiveAway ? cache + "/usblink" : own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's folder" && !canGiveAway)
            continue;
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(DeviceLockFile::DefaultFolder(), c.folder);
    }
    struct stat info {};
    // lstat() looks at the entry itself, so a link in place of the folder would not pass for a
    // private one.
    ASSERT_EQ(::lstat((cache + "/usblink").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A cache folder whose lock folder is taken by something else gives no folder.
    const std::string taken = root + "/taken";
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(own.c_str(), (taken + "/usblink").c_str()), 0);
    const ScopedVariable takenCache("XDG_CACHE_HOME", taken);
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(DeviceLockFile::DefaultFolder(), "");
}

} // namespace
