/*
 * Checks the last error code and the stack that saves it: a push stores the current code, and a
 * pop makes the newest stored code current again. Both belong to the thread, so each test pops
 * what it pushed and ends with the code cleared.
 */
#include "foundation/system/last_error_stack.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

TEST(LastErrorStack, PopRestoresInReverseOrder) {
    SetLastErrorCode(ENOENT);
    PushLastError();
    SetLastErrorCode(EACCES);
    PushLastError();
    ClearLastError();
    EXPECT_EQ(GetLastErrorCode(), 0);
    PopLastError();
    EXPECT_EQ(GetLastErrorCode(), EACCES);
    PopLastError();
    EXPECT_EQ(GetLastErrorCode(), ENOENT);
    SetLastErrorCode(EIO);
    PopLastError(); // nothing saved: ignored
    EXPECT_EQ(GetLastErrorCode(), EIO);
    ClearLastError();
}

TEST(LastErrorStack, KeepsTenCodesAndIgnoresFurtherPushes) {
    // Codes 11 and 12 find the stack full and are dropped, so the pops return 10 down to 1.
    for (int code = 1; code <= 12; ++code) {
        SetLastErrorCode(code);
        PushLastError();
    }
    for (int code = 10; code >= 1; --code) {
        // -1 was never pushed, so a pop that did nothing would be noticed.
        SetLastErrorCode(-1);
        PopLastError();
        EXPECT_EQ(GetLastErrorCode(), code);
    }
    SetLastErrorCode(-1);
    PopLastError();
    EXPECT_EQ(GetLastErrorCode(), -1);
    ClearLastError();
}

TEST(LastErrorStack, EachThreadHasItsOwnErrorAndStack) {
    SetLastErrorCode(EPERM);
    PushLastError();
    std::thread other([] {
        EXPECT_EQ(GetLastErrorCode(), 0);
        SetLastErrorCode(EINVAL);
        PopLastError(); // this thread saved nothing
        EXPECT_EQ(GetLastErrorCode(), EINVAL);
    });
    other.join();
    EXPECT_EQ(GetLastErrorCode(), EPERM);
    // Clearing changes the current code only; the EPERM that follows comes from the stack.
    ClearLastError();
    PopLastError();
    EXPECT_EQ(GetLastErrorCode(), EPERM);
    ClearLastError();
}
