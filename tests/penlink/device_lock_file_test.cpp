#include "penlink/usblink/device_lock_file.h"
#include "penlink/usblink/sim/manual_clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

using namespace usblink;

namespace {

std::string freshFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         (name + std::string("_") + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

TEST(DeviceLockFile, ASecondHolderWaitsBoundedAndGetsTheLockOnceReleased) {
    const std::string path = DeviceLockFile::pathFor(freshFolder("locks1"), "1-2.3");
    EXPECT_EQ(std::filesystem::path(path).filename(), "usblink-1-2.3.lock");
    sim::ManualClock clock;
    DeviceLockFile first(path, clock), second(path, clock, 500);
    ASSERT_EQ(first.lock(), 0);
    ASSERT_EQ(first.lock(), 0); // nested
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(second.lock(), ETIMEDOUT);
    EXPECT_GE(clock.nowMs() - start, 500u);
    EXPECT_LT(clock.nowMs() - start, 520u);
    first.unlock();
    EXPECT_EQ(second.lock(), ETIMEDOUT) << "still held by the outer lock";
    first.unlock();
    EXPECT_EQ(second.lock(), 0);
    EXPECT_EQ(first.lock(), ETIMEDOUT);
    second.unlock();
    EXPECT_EQ(first.lock(), 0);
    first.unlock();
}

TEST(DeviceLockFile, APlantedLinkIsNotFollowed) {
    const std::string folder = freshFolder("locks2");
    const std::string target = folder + "/victim";
    const std::string path = DeviceLockFile::pathFor(folder, "2-1");
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    sim::ManualClock clock;
    DeviceLockFile lock(path, clock);
    EXPECT_EQ(lock.lock(), ELOOP);
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
