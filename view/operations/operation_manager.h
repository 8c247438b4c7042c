#pragma once

// The owner of the current tool of one vector editor window: creates tools by id, routes the
// editor's mouse and key commands to the current tool by its state, replaces finished tools and
// tells its host when the current tool changes.
//
// A tool is never destroyed inside one of its own calls: a tool asked for while the current
// tool's handler runs (the tool finishing or cancelling, the tool asking for the chosen tool, the
// host answering a notice the tool sent) takes over once that handler has returned.

#include <cstdint>
#include <memory>
#include <optional>

class TDVecModel;
class TDViewOperation;
class TDViewOperationEditor;
class TDViewOperationRegistry;
class TDVOPExternalVariables;
class TDVOPManagerInterfaceBase;

// Key commands of the editor's key table the manager acts on; the others do nothing here.
enum : uint8_t {
    kOperationCommandDelete = 1,
    kOperationCommandCancel = 2,
};

class TDViewOperationManager {
public:
    // Stores the links (null leaves one unset), registers with the editor and, with both links
    // set, makes the default tool current, so that a manager created for a replaced model (an
    // undo) takes mouse input at once. The tools come from `tools`, the program's by default.
    TDViewOperationManager(TDVecModel* model, TDViewOperationEditor* editor,
                           const TDViewOperationRegistry* tools = nullptr);
    TDViewOperationManager(const TDViewOperationManager&) = delete;
    TDViewOperationManager& operator=(const TDViewOperationManager&) = delete;
    // Deletes the current tool (the host hears OperationEnding) and detaches from the editor.
    ~TDViewOperationManager();

    // A null host is ignored.
    void SetInterface(TDVOPManagerInterfaceBase* host);
    TDVOPManagerInterfaceBase* GetInterface() const { return Host; }

    void SetSelectedToolId(uint16_t id) { ChosenId = id; }
    uint16_t GetSelectedToolId() const { return ChosenId; }
    void SetRestoreOnEscape(uint8_t flag) { RestoreOnEscape = flag; }
    uint8_t GetRestoreOnEscape() const { return RestoreOnEscape; }
    void SetReturnAfterFinish(uint8_t flag) { ReturnAfterFinish = flag; }
    uint8_t GetReturnAfterFinish() const { return ReturnAfterFinish; }
    // Never set: a cancelled tool stays current.
    uint8_t GetReturnAfterCancel() const { return ReturnAfterCancel; }

    // Replaces the current tool by a new one of the id; an id without a tool leaves none. A new
    // tool that is over at once is replaced by the default tool. Nothing without model or editor.
    // Asked while the current tool's handler runs, the replacement happens once it has returned
    // (a later request in the same handler wins).
    void SetOperation(uint16_t id);
    // The id the current tool reports (kToolSelectMoveNodeObject for the default tool); 0 with
    // no current tool.
    uint16_t GetOperationId() const;
    // Makes the chosen tool current unless it already is (after the running handler, as above).
    void RestoreChosenTool();
    // The current tool finished or cancelled and hands over to the chosen tool: after its running
    // handler, or at the next event or tool change when no handler runs.
    void RequestChosenTool(const TDViewOperation& tool);
    // Whether the tool is current and will be replaced once its running handler returns.
    bool WillReplace(const TDViewOperation& tool) const;
    TDVOPExternalVariables* GetCurrentOperationVariables() const;
    TDViewOperation* GetCurrentOperation() const { return Current.get(); }

    // The editor's events: button and modifier codes as the tools take them, world micrometres.
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y);
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y);
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y);
    void KeyDown(uint8_t command, uint8_t modifier);
    void KeyUp(uint8_t command, uint8_t modifier);
    // The host wrote new values into the current tool's companion: the tool takes them over. A
    // replacement this asks for waits for the next event or tool change.
    void ApplyCurrentVariables();

private:
    class HandlerScope;

    // Deletes the current tool and tells the host.
    void EndCurrent();
    // Makes a new tool of the id current, activates it and tells the host; false when none was
    // created or the tool asked to be replaced while activating.
    bool StartOperation(uint16_t id);
    // SetOperation outside every handler.
    void Replace(uint16_t id);
    // Makes the tools asked for current while no handler runs.
    void ReplacePending();
    // The id of the tool current once the requests are carried out.
    uint16_t NextOperationId() const;
    // Replaces a current tool that is over by the default tool; true when it did.
    bool ReplaceWhenOver();

    TDVOPManagerInterfaceBase* Host = nullptr;
    std::unique_ptr<TDViewOperation> Current;
    uint16_t CurrentId = 0;
    int HandlerDepth = 0;              // calls into the current tool under way
    std::optional<uint16_t> PendingId; // the tool asked for, to start after the handler
    TDVecModel* Model;
    TDViewOperationEditor* Editor;
    const TDViewOperationRegistry* Tools;
    uint16_t ChosenId = 0;
    uint8_t RestoreOnEscape = 0;
    uint8_t ReturnAfterFinish = 0;
    uint8_t ReturnAfterCancel = 0;
};
