/*
 * Drives TDInstanceWindow mostly by passing messages straight to WindowProc, and once through its
 * socket as a later program start would. The window answers with the application window's handle,
 * relays copy data to a target, restores the main form and counts timer ticks for the splash.
 * Application window and copy-data target are set from outside, so the answers depend on whether
 * those calls came first.
 */
#include "foundation/ui/instance_window.h"

#include "copy_data_sink.h"
#include "qt_app.h"
#include "run_beside.h"
#include "temp_runtime_dir.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kNeverMs = 3600 * 1000; // splash ticks are driven by hand

} // namespace

TEST(InstanceWindow, AnswersTheApplicationWindowAndRelaysCopyData) {
    EnsureQApplication();
    platform::ApplicationWindow& app = platform::ApplicationWindow::Instance();
    TDInstanceWindow window(false, 100, kNeverMs);
    EXPECT_EQ(window.WindowProc(WM_GET_MAIN_WINDOW, 0), 0);
    window.SetApplicationWindow(&app);
    EXPECT_EQ(window.WindowProc(WM_GET_MAIN_WINDOW, 0),
              static_cast<std::int64_t>(platform::HandleOf(&app)));

    // Without a target the answer is -1. The length given to std::string keeps the zero byte that
    // a plain literal would lose.
    EXPECT_EQ(window.WindowProc(WM_COPYDATA, 0, 1, std::string("x\0", 2)), -1);
    CopyDataSink target(42);
    window.SetCopyDataTarget(&target);
    EXPECT_EQ(window.WindowProc(WM_COPYDATA, 77, 1, std::string("ptl a\0", 6)), 42);
    // The target sees the relaying window as the sender, not the 77 passed in the message.
    EXPECT_EQ(target.sender, platform::HandleOf(&window));
    EXPECT_EQ(target.kind, 1u);
    EXPECT_EQ(target.data, std::string("ptl a\0", 6));
}

TEST(InstanceWindow, BringToFrontRestoresOnlyItsOwnApplicationWindow) {
    EnsureQApplication();
    platform::ApplicationWindow& app = platform::ApplicationWindow::Instance();
    QWidget form;
    app.SetMainForm(&form);
    form.showMinimized();
    ASSERT_TRUE(form.isMinimized());
    TDInstanceWindow window(false, 100, kNeverMs);
    window.SetApplicationWindow(&app);

    EXPECT_EQ(window.WindowProc(WM_BRING_TO_FRONT, 12345), 0);
    EXPECT_TRUE(form.isMinimized());
    EXPECT_EQ(window.WindowProc(WM_BRING_TO_FRONT, platform::HandleOf(&app)), 1);
    EXPECT_FALSE(form.isMinimized());
    // The application window is a shared object that outlives the local form, so it must let go of
    // the form here.
    app.SetMainForm(nullptr);
}

TEST(InstanceWindow, SplashEndsAtTheFourthTickOrTheFirstTickAfterADismissal) {
    EnsureQApplication();
    struct Step {
        UINT message;
        bool shownAfter;
    };
    const struct {
        const char* what;
        // The flag is the splash state expected after the message. A dismissal before the first
        // tick takes effect at that tick, one after a tick takes effect at once, and without a
        // dismissal the fourth tick ends the splash.
        std::vector<Step> steps;
    } cases[] = {
        {"no dismissal", {{WM_TIMER, true}, {WM_TIMER, true}, {WM_TIMER, true}, {WM_TIMER, false}}},
        {"dismissed before the first tick", {{WM_DISMISS_SPLASH, true}, {WM_TIMER, false}}},
        {"click after a tick", {{WM_TIMER, true}, {WM_LBUTTONDOWN, false}}},
        {"key after a tick", {{WM_TIMER, true}, {WM_TIMER, true}, {WM_KEYDOWN, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDInstanceWindow window(true, 100, kNeverMs);
        window.Create();
        ASSERT_TRUE(window.IsSplashShown());
        for (const Step& step : c.steps) {
            EXPECT_EQ(window.WindowProc(step.message, 1), 0);
            EXPECT_EQ(window.IsSplashShown(), step.shownAfter);
        }
    }
    TDInstanceWindow quiet(false, 100, kNeverMs);
    quiet.Create();
    EXPECT_FALSE(quiet.IsSplashShown());
}

TEST(InstanceWindow, LaterStartsReachItThroughItsClassName) {
    EnsureQApplication();
    TempRuntimeDir runtime;
    platform::ApplicationWindow& app = platform::ApplicationWindow::Instance();
    TDInstanceWindow window(false, 100, kNeverMs);
    window.SetApplicationWindow(&app);
    ASSERT_TRUE(window.Register(platform::InstanceSocket::Choose("WindowTestInterface")));
    TDInstanceWindow second(false, 100, kNeverMs);
    // The spelling differs in case alone, so the name is already taken.
    EXPECT_FALSE(second.Register(platform::InstanceSocket::Choose("windowtestinterface")));

    auto client = platform::InstanceChannelClient::Connect("WINDOWTESTINTERFACE");
    ASSERT_TRUE(client);
    const auto answer = RunBeside([&] { return client->Send({WM_GET_MAIN_WINDOW, 0, 0, {}}); });
    // Two layers are checked: the result of RunBeside and, inside it, the answer from Send.
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(**answer, static_cast<std::int64_t>(platform::HandleOf(&app)));
}
