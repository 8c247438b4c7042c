/*
 * Looks at the tool's side of the framework: what a change of state leads to, how a tool and its
 * variables object reach the manager and host, and what a clone carries over. Tools run under a
 * manager or stand alone with null links, which shows that a notice ends quietly where a link is
 * absent. The last tests need no tool: they check that the adapters turn each notice into a call
 * of one member of a host object.
 */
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

// A state set inside a handler: a finish with return-after-finish while another tool is current
// hands over to the chosen tool once the handler has returned; every other state keeps the tool.
TEST_F(ViewOperation, SetStateRestoresTheChosenToolAfterAFinish) {
    struct Case {
        const char* what;
        uint8_t returnAfterFinish;
        uint16_t current; // the chosen tool is kToolLine
        uint8_t state;
        // What IsEnding answers inside the handler, right after the state was set.
        bool ending;
        uint16_t currentAfter;
    } cases[] = {
        {"finish, another tool current", 1, kToolZoomInOut, kOperationFinished, true, kToolLine},
        {"finish, the chosen tool current", 1, kToolLine, kOperationFinished, false, kToolLine},
        {"finish without return-after-finish", 0, kToolZoomInOut, kOperationFinished, false,
         kToolZoomInOut},
        // Return-after-cancel is never set: a cancel keeps the tool.
        {"cancel", 1, kToolZoomInOut, kOperationCancelled, false, kToolZoomInOut},
        {"ready", 1, kToolZoomInOut, kOperationReady, false, kToolZoomInOut},
        {"in progress", 1, kToolZoomInOut, kOperationInProgress, false, kToolZoomInOut},
        {"over", 1, kToolZoomInOut, kOperationOver, false, kToolZoomInOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so a handler that never ran fails the
        // comparison.
        bool ending = !c.ending;
        // The script goes in before the tool exists; the handler refers to variables of this
        // round, which is why the scripts are cleared at its end.
        Scripts()[c.current].OnDown = [&](FakeTool& tool) {
            tool.SetState(c.state);
            // Read here because a tool that is ending is destroyed before MouseDown returns.
            ending = tool.IsEnding();
        };
        TDViewOperationManager& manager = Open(kToolLine, c.returnAfterFinish);
        manager.SetOperation(c.current);
        TDViewOperation* tool = manager.GetCurrentOperation();
        manager.MouseDown(1, 0, 0, 0);
        EXPECT_EQ(ending, c.ending);
        EXPECT_EQ(manager.GetOperationId(), c.currentAfter);
        // The saved pointer is valid only if the tool was kept. Even the "over" case keeps it:
        // that tool is replaced by the next mouse event, not by the one that set the state.
        if (!c.ending) {
            EXPECT_EQ(tool->GetState(), c.state);
        }
        EXPECT_EQ(manager.GetReturnAfterCancel(), 0);
        Scripts().clear();
    }
}

// A tool that finishes inside its mouse handler hands over to the chosen tool once the handler
// has returned; the event is not passed on.
TEST_F(ViewOperation, AToolFinishingInItsMouseDownHandsOverToTheChosenTool) {
    Scripts()[kToolSelectObject].OnDown = [&](FakeTool& tool) {
        tool.SetState(kOperationFinished);
        EXPECT_TRUE(tool.IsEnding());
    };
    TDViewOperationManager& manager = Open(kToolLine, 1);
    manager.SetOperation(kToolSelectObject);
    EventLog().clear();
    manager.MouseDown(1, 0, 1, 2);
    // There is no "down 1" line: the click that finished tool 100 does not also begin a line.
    EXPECT_THAT(EventLog(), ElementsAre("down 100 1 0 1 2", "destroy 100", "ending", "create 1",
                                        "activate 1", "started"));
}

TEST_F(ViewOperation, AFreshToolShowsNodesWithoutFrameAndRefersToItsManager) {
    TDViewOperationManager& manager = Open(kToolLine, 1);
    EXPECT_TRUE(Editor.ShowNodes);
    EXPECT_FALSE(Editor.ShowFrame);
    // Open makes no tool current by itself, so this is the default tool the manager created when
    // it was built.
    TDViewOperation* tool = manager.GetCurrentOperation();
    EXPECT_EQ(tool->GetManager(), &manager);
    EXPECT_EQ(tool->GetReturnAfterFinish(), 1);
    EXPECT_EQ(tool->GetState(), kOperationReady);
    FakeTool loose(nullptr, nullptr, nullptr, kToolLine);
    // The value comes from the manager, so a tool without one answers 0, not the 1 seen above.
    EXPECT_EQ(loose.GetReturnAfterFinish(), 0);
}

TEST_F(ViewOperation, TheCompanionReportsAndAppliesThroughEveryLinkThatIsSet) {
    // Owner with manager and host.
    TDViewOperationManager& manager = Open(kToolLine, 1);
    TDVOPExternalVariables* variables = manager.GetCurrentOperationVariables();
    ASSERT_NE(variables, nullptr);
    variables->Changed();
    variables->Apply();
    // The two calls run in opposite directions: Changed goes from the owner through its manager to
    // the host, Apply goes back to the owning tool, here 109.
    EXPECT_THAT(EventLog(), ElementsAre("variables", "apply 109"));

    // Owner whose manager has no host, owner without manager, no owner: nothing is heard.
    TDViewOperationManager hostless(&Model, &Editor, &Tools);
    FakeTool loose(nullptr, nullptr, nullptr, kToolLine);
    FakeVariables orphan(nullptr);
    // Creating the tools above wrote lines of its own, which must not count as notices.
    EventLog().clear();
    hostless.GetCurrentOperationVariables()->Changed();
    loose.GetExternalVariables()->Changed();
    orphan.Changed();
    orphan.Apply();
    EXPECT_TRUE(EventLog().empty());

    // A copy keeps its owner until it is given another.
    FakeVariables copy(*static_cast<FakeVariables*>(loose.GetExternalVariables()));
    EXPECT_EQ(copy.GetOwner(), &loose);
    // With an owner whose manager has a host, the same object that was silent a moment ago is
    // heard.
    copy.SetOwner(manager.GetCurrentOperation());
    copy.Changed();
    EXPECT_THAT(EventLog(), ElementsAre("variables"));
}

TEST_F(ViewOperation, AContextMenuRequestReachesTheHost) {
    TDViewOperationManager& manager = Open(kToolLine, 1);
    static_cast<FakeTool*>(manager.GetCurrentOperation())->RequestContextMenu();
    // This temporary tool has no manager, so its request goes nowhere: the log gains its "create
    // 1" and "destroy 1" but no second "menu".
    FakeTool(nullptr, nullptr, nullptr, kToolLine).RequestContextMenu();
    EXPECT_THAT(EventLog(), ElementsAre("menu", "create 1", "destroy 1"));
}

// The hook below captures nothing, so it leaves its results in these two globals.
int beeps = 0;
uint32_t lastBeep = 0;

TEST_F(ViewOperation, ARefusalSoundsTheSimpleBeep) {
    platform::BeepHook previous = platform::SetBeepHook([](uint32_t type) {
        ++beeps;
        lastBeep = type;
    });
    beeps = 0;
    FakeTool::Refuse();
    // Puts the earlier hook back before the checks, so later tests do not count into these
    // variables.
    platform::SetBeepHook(previous);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(lastBeep, 1u);
}

// State is copied, but the variables object is cloned and given the clone as its owner. If the two
// shared one, or the owner stayed the same, changes made on the clone would be reported through
// the original tool.
TEST_F(ViewOperation, ACloneHasItsOwnCompanion) {
    FakeTool tool(&Model, &Editor, nullptr, kToolLine);
    tool.SetState(kOperationInProgress);
    std::unique_ptr<TDViewOperation> clone(tool.Clone());
    EXPECT_EQ(clone->GetState(), kOperationInProgress);
    ASSERT_NE(clone->GetExternalVariables(), nullptr);
    EXPECT_NE(clone->GetExternalVariables(), tool.GetExternalVariables());
    EXPECT_EQ(clone->GetExternalVariables()->GetOwner(), clone.get());
}

// Stands in for a host and a model observer alike. Each member raises its own element, so a call
// that lands in the wrong slot shows up as a wrong position.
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
    // The second slot was left null, so the ending notice counts nothing; the menu was requested
    // twice.
    EXPECT_THAT(counter.Calls, ElementsAre(1, 0, 1, 2));

    TDVOPManagerInterfaceTemplate<Counter> unbound; // no host: every slot does nothing
    unbound.SetOperationEnding(&Counter::B);
    // The slot is set but there is no host to call it on, so B stays at 0. After SetHost the same
    // notice raises it to 1, while the started slot, never set, still does nothing.
    unbound.OperationEnding();
    unbound.SetHost(&counter);
    unbound.OperationEnding();
    unbound.OperationStarted();
    EXPECT_THAT(counter.Calls, ElementsAre(1, 1, 1, 2));
}

TEST(OperationAdapters, TheModelObserverAdapterCallsItsMembers) {
    Counter counter;
    // The slots follow the order changed, added, deleted, selection. Deleted is null, so its
    // notice is passed over and C stays at 0.
    TDVecModelInterfaceTemplate<Counter> observer(&counter, &Counter::A, &Counter::B, nullptr,
                                                  &Counter::D);
    TDVecModel model;
    ASSERT_TRUE(model.SetInterface(&observer));
    model.NotifyModelChanged();
    model.NotifyObjectsAdded();
    model.NotifyObjectsDeleted();
    model.NotifySelectionChanged();
    EXPECT_THAT(counter.Calls, ElementsAre(1, 1, 0, 1));
    // The model was given a pointer to the observer, so the link is undone while both still exist.
    model.RemoveInterface(&observer);
}

} // namespace
