/*
 * Drives a real operation manager without a window and turns what it does into lines of text that
 * tests compare. Open builds the manager over the fixture's model, editor and registry; the
 * manager creates fake tools through that registry, and a tool looks up its behaviour in Scripts
 * by id and writes to EventLog, as the host does. Log and scripts are shared statics that outlive
 * a test, so the fixture clears both before and after. InitialState must be scripted before the
 * tool is created, while the handlers are looked up afresh at every event.
 */
#pragma once

// Fakes for the operation framework's tests: an editor that counts what the framework asks of
// it, a host that records its notices, and scriptable tools registered under real tool ids in a
// registry of the test's own.

#include "vector/model/vec_model.h"
#include "view/operations/manager_interface.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_manager.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FakeEditor : TDViewOperationEditor {
    void SetManager(TDViewOperationManager* manager) override { Manager = manager; }
    TDViewOperationManager* GetManager() const override { return Manager; }
    void InvalidateViews() override { ++Invalidations; }
    void DropPreview() override { ++PreviewsDropped; }
    void SetCursorIndex(int index) override { Cursor = index; }
    int GetCursorIndex() const override { return Cursor; }
    void ShowPreview(const TDVecObject*, bool) override {}
    void DrawObject(TDVecObject*, bool) override {}
    void DrawNodeImageOnViews(double, double, int8_t, bool) override {}
    int HitTestObjects(TDGraphicEngineScreen*, int, int) const override { return -1; }
    int HitTestObjectsOrHandles(TDGraphicEngineScreen*, int, int) const override { return -1; }
    TDMatPoint GetTopLeft() const override { return TDMatPoint(); }
    TDMatPoint GetBottomRight() const override { return TDMatPoint(); }
    TDVecView* GetLastView() const override { return nullptr; }
    TDGraphicEngineScreen* GetLastEngine() const override { return nullptr; }
    void SetShowSelectedNodes(bool show) override { ShowNodes = show; }
    void SetShowSelectionFrame(bool show) override { ShowFrame = show; }

    TDViewOperationManager* Manager = nullptr;
    int Invalidations = 0;
    int PreviewsDropped = 0;
    int Cursor = -1;
    // Both flags start as the opposite of what a fresh tool is expected to set, so a test can tell
    // that the calls were made.
    bool ShowNodes = false;
    bool ShowFrame = true;
};

// What happened, in order: "create 103", "activate 103", "down 103 1 0 10 20", "started",
// "ending", "destroy 103", ...
inline std::vector<std::string>& EventLog() {
    // A static inside an inline function is one object for the whole program, so fakes used from
    // several test files write to the same log.
    static std::vector<std::string> log;
    return log;
}

struct FakeHost {
    void VariablesChanged() {
        // Logged before the callback runs, so the notice stands ahead of whatever the callback
        // makes the manager do.
        EventLog().push_back("variables");
        if (OnVariables)
            OnVariables();
    }
    void Ending() { EventLog().push_back("ending"); }
    void Started() { EventLog().push_back("started"); }
    void ContextMenu() { EventLog().push_back("menu"); }

    std::function<void()> OnVariables; // answers a notice, as the main window may
};

class FakeTool;

// How the fake tool of one id behaves; reset by each test.
struct FakeScript {
    uint8_t InitialState = kOperationReady;
    uint8_t ActivateState = kOperationNotSet; // set in Activate unless 0
    std::function<void(FakeTool&)> OnDown;
    std::function<void(FakeTool&)> OnUp;
};

// Looked up with operator[], which adds a default script for an unknown id: such a tool starts
// ready and has no handlers.
inline std::map<uint16_t, FakeScript>& Scripts() {
    static std::map<uint16_t, FakeScript> scripts;
    return scripts;
}

struct FakeVariables : TDVOPExternalVariables {
    using TDVOPExternalVariables::TDVOPExternalVariables;
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<FakeVariables>(*this);
    }
    int Value = 0;
};

class FakeTool : public TDVOModify {
public:
    FakeTool(TDVecModel* model, TDViewOperationEditor* editor, TDViewOperationManager* manager,
             uint16_t id)
        : TDVOModify(model, editor, manager), Id(id) {
        // The variables get this tool as their owner, the link through which Changed finds the
        // host and Apply finds the tool.
        AdoptVariables(std::make_unique<FakeVariables>(this));
        Log("create");
        Reset();
        SetState(Scripts()[Id].InitialState);
    }
    // A copy writes no "create" line, yet its destructor still writes "destroy", so the two do not
    // pair up once a tool was cloned.
    FakeTool(const FakeTool& other) = default;
    ~FakeTool() override { Log("destroy"); }

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<FakeTool>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override {
        Log("down", button, modifier, x, y);
        // Takes a copy of the handler, so the running function stays alive even if the script is
        // changed or cleared meanwhile.
        if (auto onDown = Scripts()[Id].OnDown)
            onDown(*this);
    }
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override {
        Log("up", button, modifier, x, y);
        if (auto onUp = Scripts()[Id].OnUp)
            onUp(*this);
    }
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override {
        Log("move", button, modifier, x, y);
    }
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}
    void Activate() override {
        Log("activate");
        // Runs inside the manager's own change of tool, which lets a test end a tool before that
        // change is complete.
        if (uint8_t state = Scripts()[Id].ActivateState)
            SetState(state);
    }
    void ApplyExternalVariables() override { Log("apply"); }

    using TDViewOperation::Refuse;
    using TDViewOperation::RequestContextMenu;

    // Writes and reads members, as a handler does after it changed the state: "touch 103".
    void Touch() {
        ++Touches;
        // The text depends on the member just written, so the line needs both a write to and a
        // read from the tool's memory.
        Log(Touches > 0 ? "touch" : "never");
    }

private:
    // The inner parentheses make a std::string first; adding the literal directly to the char
    // pointer would not compile.
    void Log(const char* what) const { EventLog().push_back(what + (" " + std::to_string(Id))); }
    void Log(const char* what, uint8_t button, uint8_t modifier, double x, double y) const {
        // Coordinates are cut to whole numbers to keep the text short: button 1, modifier 0 at
        // (10.0, 20.0) on tool 103 gives "down 103 1 0 10 20".
        EventLog().push_back(std::string(what) + " " + std::to_string(Id) + " " +
                             std::to_string(button) + " " + std::to_string(modifier) + " " +
                             std::to_string(int(x)) + " " + std::to_string(int(y)));
    }

    uint16_t Id;
    int Touches = 0;
};

// The registry takes a plain function that is not told the id, so the id is built in as a template
// argument, giving one function per tool.
template <uint16_t Id>
std::unique_ptr<TDViewOperation> MakeFakeTool(TDVecModel* model, TDViewOperationEditor* editor,
                                              TDViewOperationManager* manager) {
    return std::make_unique<FakeTool>(model, editor, manager, Id);
}

// The fake tools under the ids the tests use.
inline TDViewOperationRegistry FakeTools() {
    TDViewOperationRegistry tools;
    tools.Register(kToolSelectMoveNodeObject, &MakeFakeTool<kToolSelectMoveNodeObject>);
    tools.Register(kToolLine, &MakeFakeTool<kToolLine>);
    tools.Register(kToolSelectObject, &MakeFakeTool<kToolSelectObject>);
    tools.Register(kToolMoveNode, &MakeFakeTool<kToolMoveNode>);
    tools.Register(kToolInsertObjects, &MakeFakeTool<kToolInsertObjects>);
    tools.Register(kToolZoomInOut, &MakeFakeTool<kToolZoomInOut>);
    return tools;
}

using FakeHostAdapter = TDVOPManagerInterfaceTemplate<FakeHost>;

inline FakeHostAdapter MakeHostAdapter(FakeHost& host) {
    // The order must be variables, ending, started, menu. All four members have the same type, so
    // a swapped pair would still compile and report the wrong notice.
    return FakeHostAdapter(&host, &FakeHost::VariablesChanged, &FakeHost::Ending,
                           &FakeHost::Started, &FakeHost::ContextMenu);
}

// A model, an editor, the fake tools and a host, and a manager set up as the window sets one up:
// chosen tool, both return rules and its host. The event log starts empty.
class OperationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog().clear();
        Scripts().clear();
    }
    void TearDown() override {
        // Goes first because destroying the manager ends its tool, which writes to the log;
        // clearing afterwards keeps those lines out of the next test.
        Manager.reset();
        EventLog().clear();
        Scripts().clear();
    }
    TDViewOperationManager& Open(uint16_t chosen, uint8_t returnAfterFinish = 1) {
        // When a test calls Open again, the new manager is built before the assignment destroys
        // the old one, so for a moment both refer to the same editor.
        Manager = std::make_unique<TDViewOperationManager>(&Model, &Editor, &Tools);
        Manager->SetSelectedToolId(chosen);
        Manager->SetRestoreOnEscape(1);
        Manager->SetReturnAfterFinish(returnAfterFinish);
        Manager->SetInterface(&Adapter);
        // Drops the lines written while the default tool was created and an earlier manager went
        // away. The default tool, 109, stays current here whatever id was chosen, so a first
        // SetOperation logs "destroy 109".
        EventLog().clear();
        return *Manager;
    }

    // Declaration order matters: the manager comes last and is destroyed first, while the model,
    // editor, registry and adapter it points to still exist. Host must precede Adapter, which is
    // built from its address.
    TDVecModel Model;
    FakeEditor Editor;
    TDViewOperationRegistry Tools = FakeTools();
    FakeHost Host;
    FakeHostAdapter Adapter = MakeHostAdapter(Host);
    std::unique_ptr<TDViewOperationManager> Manager;
};
