/*
 * Follows the manager through tool changes, mouse input, commands and its own destruction, and
 * compares the exact order of events in the log. A change of tool reads "destroy", "ending",
 * "create", "activate", "started"; departures from that sequence are what several tests are about.
 * Three ids must be kept apart: the chosen tool set by Open, the current tool set by SetOperation,
 * and the default tool, 109, which a manager creates for itself. Most tests clear the log just
 * before the step they examine, so the expected list holds that step alone.
 */
#include "operations/operation_fakes.h"

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using OperationManager = OperationFixture;

// A finished or cancelled tool still takes a mouse-down, which can begin its next gesture, but
// moves and mouse-ups reach a tool solely while it is in progress.
TEST_F(OperationManager, MouseEventsReachTheToolByItsState) {
    struct Case {
        uint8_t state;
        bool down, up, move;
    } cases[] = {
        {kOperationNotSet, false, false, false},   {kOperationReady, true, false, false},
        {kOperationInProgress, true, true, true},  {kOperationFinished, true, false, false},
        {kOperationCancelled, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        TDViewOperationManager& manager = Open(kToolLine);
        manager.SetOperation(kToolLine);
        // The line tool is both chosen and current, so setting it finished does not hand over to
        // another tool and the state stays put for the events below.
        manager.GetCurrentOperation()->SetState(c.state);
        EventLog().clear();
        manager.MouseDown(1, 1, 10, 20);
        manager.MouseMove(1, 2, 30, 40);
        // Button and modifier differ from those of the other two events, so swapped or remembered
        // arguments would show in the log.
        manager.MouseUp(3, 4, 50, 60);
        std::vector<std::string> expected;
        if (c.down)
            expected.push_back("down 1 1 1 10 20");
        if (c.move)
            expected.push_back("move 1 1 2 30 40");
        if (c.up)
            expected.push_back("up 1 3 4 50 60");
        EXPECT_EQ(EventLog(), expected);
    }
}

// Marking a tool as over from outside does not replace it at once; the next mouse event does. That
// event is used up by the replacement: neither the old tool nor the new one logs it. The successor
// is the default tool 109, although the line tool, 1, is the chosen one.
TEST_F(OperationManager, AToolThatIsOverIsReplacedByTheDefaultToolWithoutTheEvent) {
    using Event = void (TDViewOperationManager::*)(uint8_t, uint8_t, double, double);
    for (Event event : {&TDViewOperationManager::MouseDown, &TDViewOperationManager::MouseUp,
                        &TDViewOperationManager::MouseMove}) {
        TDViewOperationManager& manager = Open(kToolLine);
        manager.SetOperation(kToolLine);
        manager.GetCurrentOperation()->SetState(kOperationOver);
        EventLog().clear();
        (manager.*event)(1, 0, 10, 20);
        EXPECT_THAT(EventLog(),
                    ElementsAre("destroy 1", "ending", "create 109", "activate 109", "started"));
        EXPECT_EQ(manager.GetOperationId(), kToolSelectMoveNodeObject);
    }
}

// However a handler ends its tool, the tool lives until the handler has returned: it goes on
// using its members after the change (a freed tool would fail here under the address
// sanitizer), and only then the manager destroys it and starts the next one.
TEST_F(OperationManager, AToolEndedInsideItsHandlerIsReplacedOnlyAfterItReturns) {
    using Event = void (TDViewOperationManager::*)(uint8_t, uint8_t, double, double);
    struct Case {
        const char* what;
        Event event;
        const char* delivered;
        std::function<void(TDViewOperationManager&, FakeTool&)> end;
        // Id expected to be current after the event: the chosen line tool, or the zoom tool where
        // the host's choice stands.
        uint16_t next;
    } cases[] = {
        {"a click that finishes", &TDViewOperationManager::MouseDown, "down 100 1 0 1 2",
         [](TDViewOperationManager&, FakeTool& tool) { tool.SetState(kOperationFinished); },
         kToolLine},
        {"a gesture completing on mouse-up", &TDViewOperationManager::MouseUp, "up 100 1 0 1 2",
         [](TDViewOperationManager&, FakeTool& tool) { tool.SetState(kOperationFinished); },
         kToolLine},
        {"a right-click cancel back to the chosen tool", &TDViewOperationManager::MouseDown,
         "down 100 1 0 1 2",
         [](TDViewOperationManager& manager, FakeTool&) { manager.RestoreChosenTool(); },
         kToolLine},
        {"the host choosing a tool from the tool's notice", &TDViewOperationManager::MouseDown,
         "down 100 1 0 1 2",
         [](TDViewOperationManager&, FakeTool& tool) { tool.GetExternalVariables()->Changed(); },
         kToolZoomInOut},
        {"a finish after the host chose a tool", &TDViewOperationManager::MouseUp, "up 100 1 0 1 2",
         [](TDViewOperationManager& manager, FakeTool& tool) {
             // Two requests in one handler: the first asks for the zoom tool, then the finish asks
             // for the chosen tool. The later one wins, so the line tool is created and the zoom
             // tool never is.
             manager.SetOperation(kToolZoomInOut);
             tool.SetState(kOperationFinished);
         },
         kToolLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDViewOperationManager& manager = Open(kToolLine);
        // Takes the call back into the manager from within a tool's handler: Changed notifies the
        // host, and the host answers by setting another tool while the first is still running.
        Host.OnVariables = [&] { manager.SetOperation(kToolZoomInOut); };
        auto handler = [&](FakeTool& tool) {
            c.end(manager, tool);
            // The request is merely recorded at this point: the tool is marked as ending but is
            // still the current one.
            EXPECT_EQ(manager.GetCurrentOperation(), &tool);
            EXPECT_TRUE(tool.IsEnding());
            tool.Touch();
        };
        Scripts()[kToolSelectObject].OnDown = handler;
        Scripts()[kToolSelectObject].OnUp = handler;
        // A mouse-up is delivered only to a tool in progress, and a mouse-down is accepted in that
        // state too, so one setting serves both kinds of event.
        Scripts()[kToolSelectObject].InitialState = kOperationInProgress;
        manager.SetOperation(kToolSelectObject);
        EventLog().clear();
        (manager.*c.event)(1, 0, 1, 2);
        std::vector<std::string> log = EventLog();
        // The notice shows up just where a case makes the host hear of a change; removing it lets
        // one expected list fit all cases.
        log.erase(std::remove(log.begin(), log.end(), "variables"), log.end());
        const std::string id = std::to_string(c.next);
        // "touch 100" before "destroy 100" is the point: the handler ran to its end before the
        // tool was freed.
        EXPECT_THAT(log, ElementsAre(c.delivered, "touch 100", "destroy 100", "ending",
                                     "create " + id, "activate " + id, "started"));
        EXPECT_EQ(manager.GetOperationId(), c.next);
        // The callbacks refer to this round's manager and case, so they are dropped before the
        // next round replaces both.
        Host.OnVariables = nullptr;
        Scripts().clear();
    }
}

// A tool that finishes while it activates never becomes the started tool.
TEST_F(OperationManager, AToolFinishingInActivateHandsOverToTheChosenTool) {
    Scripts()[kToolSelectObject].ActivateState = kOperationFinished;
    Open(kToolLine).SetOperation(kToolSelectObject);
    EXPECT_EQ(Manager->GetOperationId(), kToolLine);
    // Two tools end but just one is reported as started. Tool 100 finishes inside Activate, so it
    // is destroyed before its own "started" would be sent, and the line tool gets that notice
    // instead.
    const std::vector<std::string> expected = {"destroy 109",  "ending",      "create 100",
                                               "activate 100", "destroy 100", "ending",
                                               "create 1",     "activate 1",  "started"};
    EXPECT_EQ(EventLog(), expected);
}

TEST_F(OperationManager, ToolIdsAndWhatTheyMakeCurrent) {
    TDViewOperationManager& manager = Open(kToolDefault);
    // The default id is reported as 109, the tool it stands for. Id 50 has no tool, so 0 is
    // reported and no operation is current.
    struct Case {
        uint16_t id, reported;
    } cases[] = {{kToolDefault, 109},
                 {kToolSelectMoveNodeObject, 109},
                 {kToolInsertObjects, 113},
                 {kToolZoomInOut, 1000},
                 {50, 0},
                 {kToolLine, 1}};
    // One manager runs through all rows, so the line tool after id 50 also shows that a failed
    // choice does not block the next one.
    for (const Case& c : cases) {
        manager.SetOperation(c.id);
        EXPECT_EQ(manager.GetOperationId(), c.reported) << c.id;
        EXPECT_EQ(manager.GetCurrentOperation() != nullptr, c.reported != 0) << c.id;
    }
}

TEST_F(OperationManager, AnIdWithoutAToolLeavesNoneAndMouseInputIsIgnored) {
    TDViewOperationManager& manager = Open(kToolLine);
    manager.SetOperation(kToolLine);
    EventLog().clear();
    manager.SetOperation(50);
    // The old tool is ended before the new id proves to have no tool, so the host hears "ending"
    // with no "started" after it.
    EXPECT_THAT(EventLog(), ElementsAre("destroy 1", "ending"));
    EventLog().clear();
    manager.MouseDown(1, 0, 0, 0);
    manager.MouseMove(1, 0, 0, 0);
    manager.MouseUp(1, 0, 0, 0);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ(manager.GetCurrentOperationVariables(), nullptr);
}

TEST_F(OperationManager, SettingAToolReportsEndingAndStartedAroundTheChange) {
    TDViewOperationManager& manager = Open(kToolLine);
    manager.SetOperation(kToolLine);
    // The host hears "ending" once the old tool is already destroyed, and "started" after the new
    // one was activated, so it must not expect the old tool to exist during either notice.
    EXPECT_THAT(EventLog(),
                ElementsAre("destroy 109", "ending", "create 1", "activate 1", "started"));
    ASSERT_NE(manager.GetCurrentOperationVariables(), nullptr);
    EXPECT_EQ(manager.GetCurrentOperationVariables()->GetOwner(), manager.GetCurrentOperation());
}

// Being over in Activate differs from finishing there: "started" is still sent for 103 before it
// is replaced, all within the one SetOperation call. The default tool follows, not the chosen one;
// the chosen tool is 103 itself, whose script would end it again.
TEST_F(OperationManager, AToolOverInActivateNeverSeesAMouseEvent) {
    Scripts()[kToolMoveNode].ActivateState = kOperationOver;
    TDViewOperationManager& manager = Open(kToolMoveNode);
    manager.SetOperation(kToolMoveNode);
    EXPECT_THAT(EventLog(),
                ElementsAre("destroy 109", "ending", "create 103", "activate 103", "started",
                            "destroy 103", "ending", "create 109", "activate 109", "started"));
    EventLog().clear();
    manager.MouseDown(1, 0, 5, 6);
    EXPECT_THAT(EventLog(), ElementsAre("down 109 1 0 5 6"));
}

TEST_F(OperationManager, ReplacingAToolInProgressDropsItsPreview) {
    TDViewOperationManager& manager = Open(kToolLine);
    manager.SetOperation(kToolLine);
    manager.SetOperation(kToolSelectObject);
    // Two tools were replaced so far, the default one and the line tool, both in the ready state,
    // and neither touched the preview.
    EXPECT_EQ(Editor.Invalidations, 0);
    EXPECT_EQ(Editor.PreviewsDropped, 0);
    // Being in progress is what makes the next replacement clean up: one dropped preview and one
    // redraw.
    manager.GetCurrentOperation()->SetState(kOperationInProgress);
    manager.SetOperation(kToolLine);
    EXPECT_EQ(Editor.Invalidations, 1);
    EXPECT_EQ(Editor.PreviewsDropped, 1);
}

TEST_F(OperationManager, WithoutModelOrEditorNoToolIsSet) {
    FakeEditor editor;
    TDViewOperationManager noModel(nullptr, &editor, &Tools);
    noModel.SetOperation(kToolLine);
    EXPECT_EQ(noModel.GetOperationId(), 0);
    // The editor learns of its manager even when there is no model to work on.
    EXPECT_EQ(editor.Manager, &noModel);
    TDViewOperationManager noEditor(&Model, nullptr, &Tools);
    noEditor.SetOperation(kToolLine);
    EXPECT_EQ(noEditor.GetOperationId(), 0);
    // Not even the default tool was created, since that would have logged a line.
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(OperationManager, TheDeleteKeyDeletesTheSelectionOnlyWithTheChosenToolCurrent) {
    // Both rounds share the fixture's model and editor, so object count and invalidations carry
    // over and are compared with values read in the same round. With the chosen tool current, the
    // second round goes from 2 objects to 1.
    for (bool chosenCurrent : {false, true}) {
        SCOPED_TRACE(chosenCurrent);
        TDViewOperationManager& manager = Open(kToolMoveNode);
        Model.AddObject(new TDVecLine());
        ASSERT_TRUE(Model.SelectOnly(Model.GetObjectCount() - 1));
        int count = Model.GetObjectCount();
        int invalidations = Editor.Invalidations;
        // Open chose the move-node tool, so just the second round has the chosen tool current,
        // which the delete command requires.
        manager.SetOperation(chosenCurrent ? kToolMoveNode : kToolSelectObject);
        manager.KeyDown(kOperationCommandDelete, 0);
        EXPECT_EQ(Model.GetObjectCount(), chosenCurrent ? count - 1 : count);
        EXPECT_EQ(Editor.Invalidations, invalidations + (chosenCurrent ? 1 : 0));
        // Nothing left selected: the key deletes nothing and invalidates nothing.
        Model.DeselectAll();
        manager.KeyDown(kOperationCommandDelete, 0);
        EXPECT_EQ(Editor.Invalidations, invalidations + (chosenCurrent ? 1 : 0));
    }
}

TEST_F(OperationManager, EscapeRestoresTheChosenToolWhenAnotherIsCurrent) {
    TDViewOperationManager& manager = Open(kToolLine);
    manager.SetOperation(kToolLine);
    EventLog().clear();
    manager.KeyDown(kOperationCommandCancel, 0);
    EXPECT_TRUE(EventLog().empty()); // the chosen tool is current: not created again

    manager.SetOperation(kToolZoomInOut);
    EventLog().clear();
    manager.KeyDown(kOperationCommandCancel, 0);
    EXPECT_THAT(EventLog(),
                ElementsAre("destroy 1000", "ending", "create 1", "activate 1", "started"));

    // With the rule switched off, cancel leaves the zoom tool current although the line tool is
    // still the chosen one.
    manager.SetRestoreOnEscape(0);
    manager.SetOperation(kToolZoomInOut);
    EventLog().clear();
    manager.KeyDown(kOperationCommandCancel, 0);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ(manager.GetOperationId(), kToolZoomInOut);
}

TEST_F(OperationManager, OtherCommandsAndKeyUpsDoNothing) {
    TDViewOperationManager& manager = Open(kToolMoveNode);
    Model.AddObject(new TDVecLine());
    Model.SelectAll();
    // The current tool differs from the chosen one, so a key-up mistaken for a cancel would show
    // as a change of tool.
    manager.SetOperation(kToolZoomInOut);
    EventLog().clear();
    for (uint8_t command = 0; command < 10; ++command) {
        // Key-ups are sent for all ten commands, delete and cancel included; key-downs leave those
        // two out because they do have an effect.
        manager.KeyUp(command, 0);
        if (command != kOperationCommandDelete && command != kOperationCommandCancel)
            manager.KeyDown(command, 0);
    }
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ(Model.GetObjectCount(), 1);
    EXPECT_EQ(manager.GetOperationId(), kToolZoomInOut);
}

// The window replaces its manager whenever it attaches a model, an undo's included: the new
// manager takes the mouse at once through the default tool.
TEST_F(OperationManager, AManagerForAReplacedModelHasTheDefaultToolCurrent) {
    TDViewOperationManager& first = Open(kToolLine);
    first.SetOperation(kToolLine);
    // The first manager must be gone before the next one attaches, since destroying a manager
    // detaches the shared editor.
    Manager.reset();
    TDVecModel restored;
    TDViewOperationManager manager(&restored, &Editor, &Tools);
    // Naming the chosen tool does not make it current: the manager keeps 109 until SetOperation is
    // called.
    manager.SetSelectedToolId(kToolLine);
    manager.SetInterface(&Adapter);
    EXPECT_EQ(Editor.Manager, &manager);
    EXPECT_EQ(manager.GetOperationId(), kToolSelectMoveNodeObject);
    EventLog().clear();
    manager.MouseDown(1, 0, 100, 200);
    EXPECT_THAT(EventLog(), ElementsAre("down 109 1 0 100 200"));
}

TEST_F(OperationManager, DestroyingTheManagerEndsTheToolAndDetachesTheEditor) {
    Open(kToolLine).SetOperation(kToolLine);
    EventLog().clear();
    Manager.reset();
    // The host is still told of the ending while the manager is being destroyed, so host and
    // adapter must outlive it.
    EXPECT_THAT(EventLog(), ElementsAre("destroy 1", "ending"));
    EXPECT_EQ(Editor.Manager, nullptr);
}

TEST_F(OperationManager, ANullHostIsIgnored) {
    TDViewOperationManager& manager = Open(kToolLine);
    manager.SetInterface(nullptr);
    // Passing null does not detach the host; the adapter set by Open stays in place.
    EXPECT_EQ(manager.GetInterface(), &Adapter);
}

} // namespace
