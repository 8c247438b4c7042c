/*
 * Plays both the running program and a later start: TDProgInstance opens an instance window, is
 * found through its class name and receives data. FindRunning searches for the name last given to
 * SetClassName, so that call has to come first. The later start's searches and sends go through
 * RunBeside.
 */
#include "foundation/ui/prog_instance.h"

#include "copy_data_sink.h"
#include "foundation/ui/instance_window.h"
#include "qt_app.h"
#include "run_beside.h"
#include "temp_runtime_dir.h"

#include <gtest/gtest.h>

namespace {

TDProgInstance* FindRunningBeside() {
    return RunBeside([] { return TDProgInstance::FindRunning(); }).value_or(nullptr);
}

// -1000 marks a call that gave no result, which keeps it apart from the -1 that SendData itself
// returns.
int SendBeside(TDProgInstance* instance, int kind, const void* data, int size) {
    return RunBeside([=] { return instance->SendData(kind, data, size); }).value_or(-1000);
}

} // namespace

TEST(ProgInstance, ALaterStartFindsTheRunningInstanceAndHandsItsDataOver) {
    EnsureQApplication();
    TempRuntimeDir runtime;
    platform::ApplicationWindow& app = platform::ApplicationWindow::Instance();
    TDProgInstance::SetClassName("ProgInstanceTestInterface");
    TDProgInstance* own = TDProgInstance::GetOwn(&app);
    EXPECT_EQ(TDProgInstance::GetOwn(nullptr), own);
    EXPECT_EQ(own->GetMainWindow(), platform::HandleOf(&app));

    // Before OpenInstanceWindow there is nothing to find, although the own instance exists.
    EXPECT_EQ(FindRunningBeside(), nullptr);
    own->OpenInstanceWindow(false, 100, 2500);
    ASSERT_NE(own->GetInstanceWindow(), 0u);

    // The class name compares ignoring case.
    TDProgInstance::SetClassName("PROGINSTANCETESTINTERFACE");
    TDProgInstance* running = FindRunningBeside();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, own);
    EXPECT_EQ(running->GetMainWindow(), platform::HandleOf(&app));

    // Without a copy-data target the instance answers -1.
    EXPECT_EQ(SendBeside(running, 1, "ptl", -1), -1);
    CopyDataSink sink(7);
    own->SetCopyDataTarget(&sink);
    // Size -1 stands for a zero-terminated string and sends the zero too: 10 characters make 11
    // bytes. A given size is taken literally, so 2 sends "ab" below.
    EXPECT_EQ(SendBeside(running, 1, "ptl --velk", -1), 7);
    EXPECT_EQ(sink.kind, 1u);
    EXPECT_EQ(sink.data, std::string("ptl --velk\0", 11)); // with its terminating zero
    EXPECT_EQ(SendBeside(running, 3, "abcdef", 2), 7);
    EXPECT_EQ(sink.kind, 3u);
    EXPECT_EQ(sink.data, "ab");
    EXPECT_EQ(SendBeside(running, -1, "x", -1), -1);
    // The own instance relays through its own instance window as well.
    EXPECT_EQ(own->SendData(2, "x", -1), 7);
    // The sink is a local object and the own instance is not, so the pointer is withdrawn.
    own->SetCopyDataTarget(nullptr);

    // An instance window that answers no main window: nothing can be handed to it.
    TDInstanceWindow silent(false, 100, 2500);
    // No application window is set on this one, so its main window handle is 0 and data sent to it
    // gets -1.
    ASSERT_TRUE(silent.Register(platform::InstanceSocket::Choose("SilentTestInterface")));
    TDProgInstance::SetClassName("SilentTestInterface");
    running = FindRunningBeside();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->GetMainWindow(), 0u);
    running->BringToFront();
    EXPECT_EQ(SendBeside(running, 1, "ptl", -1), -1);
}
