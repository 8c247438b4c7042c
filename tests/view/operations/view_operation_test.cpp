#include "operations/operation_fakes.h"

#include "platform/input/system_beep.h"
#include "vector/model/vec_model.h"
#include "view/operations/model_interface_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;

namespace {

using ViewOperation = OperationFixture;

TEST_F(ViewOperation, SetStateRestoresTheChosenToolAfterAFinish) {
    constexpr uint8_t kUntouched = 7;
    struct Case {
        const char* what;
        uint8_t returnAfterFinish;
        uint16_t current; // the chosen tool is kToolLine
        uint8_t state;
        uint8_t returned;
        uint16_t currentAfter;
    } cases[] = {
        {"finish, another tool current", 1, kToolZoomInOut, kOperationFinished, 1, kToolLine},
        {"finish, the chosen tool current", 1, kToolLine, kOperationFinished, kUntouched,
         kToolLine},
        {"finish without return-after-finish", 0, kToolZoomInOut, kOperationFinished, 0,
         kToolZoomInOut},
        // Return-after-cancel is never set: a cancel keeps the tool.
        {"cancel", 1, kToolZoomInOut, kOperationCancelled, 0, kToolZoomInOut},
        {"ready", 1, kToolZoomInOut, kOperationReady, 0, kToolZoomInOut},
        {"in progress", 1, kToolZoomInOut, kOperationInProgress, 0, kToolZoomInOut},
        {"over", 1, kToolZoomInOut, kOperationOver, 0, kToolZoomInOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDViewOperationManager& manager = Open(kToolLine, c.returnAfterFinish);
        manager.SetOperation(c.current);
        TDViewOperation* tool = manager.GetCurrentOperation();
        uint8_t returned = kUntouched;
        tool->SetState(c.state, &returned);
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(manager.GetOperationId(), c.currentAfter);
        if (returned != 1) {
            EXPECT_EQ(tool->GetState(), c.state);
        }
        EXPECT_EQ(manager.GetReturnAfterCancel(), 0);
    }
}

// A tool that finishes inside its mouse handler is destroyed there and hands over to the chosen
// tool; the event is not passed on.
TEST_F(ViewOperation, AToolFinishingInItsMouseDownHandsOverToTheChosenTool) {
    uint8_t returned = 0;
    Scripts()[kToolSelectObject].OnDown = [&](FakeTool& tool) {
        tool.SetState(kOperationFinished, &returned);
    };
    TDViewOperationManager& manager = Open(kToolLine, 1);
    manager.SetOperation(kToolSelectObject);
    EventLog().clear();
    manager.MouseDown(1, 0, 1, 2);
    EXPECT_EQ(returned, 1);
    EXPECT_THAT(EventLog(), ElementsAre("down 100 1 0 1 2", "destroy 100", "ending", "create 1",
                                        "activate 1", "started"));
}

TEST_F(ViewOperation, AFreshToolShowsNodesWithoutFrameAndRefersToItsManager) {
    TDViewOperationManager& manager = Open(kToolLine, 1);
    EXPECT_TRUE(Editor.ShowNodes);
    EXPECT_FALSE(Editor.ShowFrame);
    TDViewOperation* tool = manager.GetCurrentOperation();
    EXPECT_EQ(tool->GetManager(), &manager);
    EXPECT_EQ(tool->GetReturnAfterFinish(), 1);
    EXPECT_EQ(tool->GetState(), kOperationReady);
    FakeTool loose(nullptr, nullptr, nullptr, kToolLine);
    EXPECT_EQ(loose.GetReturnAfterFinish(), 0);
}

TEST_F(ViewOperation, TheCompanionReportsAndAppliesThroughEveryLinkThatIsSet) {
    // Owner with manager and host.
    TDViewOperationManager& manager = Open(kToolLine, 1);
    TDVOPExternalVariables* variables = manager.GetCurrentOperationVariables();
    ASSERT_NE(variables, nullptr);
    variables->Changed();
    variables->Apply();
    EXPECT_THAT(EventLog(), ElementsAre("variables", "apply 109"));

    // Owner whose manager has no host, owner without manager, no owner: nothing is heard.
    TDViewOperationManager hostless(&Model, &Editor, &Tools);
    FakeTool loose(nullptr, nullptr, nullptr, kToolLine);
    FakeVariables orphan(nullptr);
    EventLog().clear();
    hostless.GetCurrentOperationVariables()->Changed();
    loose.GetExternalVariables()->Changed();
    orphan.Changed();
    orphan.Apply();
    EXPECT_TRUE(EventLog().empty());

    // A copy keeps its owner until it is given another.
    FakeVariables copy(*static_cast<FakeVariables*>(loose.GetExternalVariables()));
    EXPECT_EQ(copy.GetOwner(), &loose);
    copy.SetOwner(manager.GetCurrentOperation());
    copy.Changed();
    EXPECT_THAT(EventLog(), ElementsAre("variables"));
}

TEST_F(ViewOperation, AContextMenuRequestReachesTheHost) {
    TDViewOperationManager& manager = Open(kToolLine, 1);
    static_cast<FakeTool*>(manager.GetCurrentOperation())->RequestContextMenu();
    FakeTool(nullptr, nullptr, nullptr, kToolLine).RequestContextMenu();
    EXPECT_THAT(EventLog(), ElementsAre("menu", "create 1", "destroy 1"));
}

int beeps = 0;
uint32_t lastBeep = 0;

TEST_F(ViewOperation, ARefusalSoundsTheSimpleBeep) {
    platform::BeepHook previous = platform::SetBeepHook([](uint32_t type) {
        ++beeps;
        lastBeep = type;
    });
    beeps = 0;
    FakeTool::Refuse();
    platform::SetBeepHook(previous);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(lastBeep, 1u);
}

TEST_F(ViewOperation, ACloneHasItsOwnCompanion) {
    FakeTool tool(&Model, &Editor, nullptr, kToolLine);
    tool.SetState(kOperationInProgress);
    std::unique_ptr<TDViewOperation> clone(tool.Clone());
    EXPECT_EQ(clone->GetState(), kOperationInProgress);
    ASSERT_NE(clone->GetExternalVariables(), nullptr);
    EXPECT_NE(clone->GetExternalVariables(), tool.GetExternalVariables());
    EXPECT_EQ(clone->GetExternalVariables()->GetOwner(), clone.get());
}

struct Counter {
    void A() { ++Calls[0]; }
    void B() { ++Calls[1]; }
    void C() { ++Calls[2]; }
    void D() { ++Calls[3]; }
    int Calls[4] = {};
};

TEST(OperationAdapters, EachSlotCallsItsMemberAndAnUnsetSlotDoesNothing) {
    Counter counter;
    TDVOPManagerInterfaceTemplate<Counter> host(&counter, &Counter::A, nullptr, &Counter::C,
                                                &Counter::D);
    TDVOPManagerInterfaceBase& base = host;
    base.ExternalVariablesChanged();
    base.OperationEnding();
    base.OperationStarted();
    base.ContextMenuRequested();
    base.ContextMenuRequested();
    EXPECT_THAT(counter.Calls, ElementsAre(1, 0, 1, 2));

    TDVOPManagerInterfaceTemplate<Counter> unbound; // no host: every slot does nothing
    unbound.SetOperationEnding(&Counter::B);
    unbound.OperationEnding();
    unbound.SetHost(&counter);
    unbound.OperationEnding();
    unbound.OperationStarted();
    EXPECT_THAT(counter.Calls, ElementsAre(1, 1, 1, 2));
}

TEST(OperationAdapters, TheModelObserverAdapterCallsItsMembers) {
    Counter counter;
    TDVecModelInterfaceTemplate<Counter> observer(&counter, &Counter::A, &Counter::B, nullptr,
                                                  &Counter::D);
    TDVecModel model;
    ASSERT_TRUE(model.SetInterface(&observer));
    model.NotifyModelChanged();
    model.NotifyObjectsAdded();
    model.NotifyObjectsDeleted();
    model.NotifySelectionChanged();
    EXPECT_THAT(counter.Calls, ElementsAre(1, 1, 0, 1));
    model.RemoveInterface(&observer);
}

} // namespace
