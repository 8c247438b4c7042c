#pragma once

// The interactive tools of the vector editor: the base every tool derives from, the bases of the
// creating and the modifying tools, and the companion through which a tool and its host exchange
// option values.

#include "vector/geometry/geometry_types.h"

#include <cstdint>
#include <memory>
#include <utility>

class TDVecModel;
class TDViewOperationEditor;
class TDViewOperationManager;
class TDVOPExternalVariables;

// Tool states.
enum : uint8_t {
    kOperationNotSet = 0,
    kOperationReady = 1,      // waiting for the first click
    kOperationInProgress = 2, // a drag or click sequence is under way
    kOperationFinished = 3,
    kOperationCancelled = 4,
    kOperationOver = 5, // to be replaced by the default tool
};

class TDViewOperation {
public:
    // Stores the links (null leaves one unset) and shows the selected objects' nodes without
    // their selection-frame handles.
    TDViewOperation(TDVecModel* model, TDViewOperationEditor* editor,
                    TDViewOperationManager* manager);
    // A copy has a copy of the companion, owned by the copy.
    TDViewOperation(const TDViewOperation& other);
    TDViewOperation& operator=(const TDViewOperation&) = delete;
    virtual ~TDViewOperation() = default;

    virtual std::unique_ptr<TDViewOperation> Clone() const = 0;
    // Button 1 left, 2 middle, 3 right, 0 none; modifier 1 Shift, else 2 Ctrl, else 4 Alt, else
    // 0; x and y in world micrometres.
    virtual void MouseDown(uint8_t button, uint8_t modifier, double x, double y) = 0;
    virtual void MouseUp(uint8_t button, uint8_t modifier, double x, double y) = 0;
    virtual void MouseMove(uint8_t button, uint8_t modifier, double x, double y) = 0;
    virtual void KeyDown(int key, int modifier) = 0;
    virtual void KeyUp(int key, int modifier) = 0;
    // Back to the start of the tool's sequence, leaving the model alone.
    virtual void Reset() = 0;
    // Called once by the manager right after the tool became current.
    virtual void Activate() {}
    // The host changed values in the companion.
    virtual void ApplyExternalVariables() {}

    // Stores the state. A finish (3) with return-after-finish while another tool than the chosen
    // one is current, or a cancel (4) with return-after-cancel, asks the manager for the chosen
    // tool, which replaces this one once the running handler has returned.
    void SetState(uint8_t state);
    uint8_t GetState() const { return State; }
    // Whether the manager replaces this tool once the running handler has returned.
    bool IsEnding() const;
    // The manager's return-after-finish flag; 0 without a manager.
    uint8_t GetReturnAfterFinish() const;
    TDVOPExternalVariables* GetExternalVariables() const { return ExternalVariables.get(); }
    TDViewOperationManager* GetManager() const { return Manager; }

protected:
    // Tells the manager's host that the tool asks for the context menu.
    void RequestContextMenu() const;
    // Sounds the beep of a refused input.
    static void Refuse();
    // Makes the companion this tool's own and answers it in its own type.
    template <typename Variables> Variables* AdoptVariables(std::unique_ptr<Variables> variables) {
        Variables* typed = variables.get();
        ExternalVariables = std::move(variables);
        return typed;
    }
    // The companion in the concrete tool's type.
    template <typename Variables> Variables* VariablesAs() const {
        return static_cast<Variables*>(ExternalVariables.get());
    }

    TDVecModel* Model;
    TDViewOperationEditor* Editor;
    TDViewOperationManager* Manager;
    // Made by the concrete tool (AdoptVariables).
    std::unique_ptr<TDVOPExternalVariables> ExternalVariables;

private:
    uint8_t State = kOperationNotSet;
};

// Base of the tools that create objects.
class TDVOCreate : public TDViewOperation {
public:
    using TDViewOperation::TDViewOperation;
    void Reset() override;

protected:
    TDMatPoint FirstPoint, SecondPoint, ThirdPoint;
    int ClickCount = 0;
};

// Base of the tools that change existing objects.
class TDVOModify : public TDViewOperation {
public:
    using TDViewOperation::TDViewOperation;
    void Reset() override;
    // Called by the select tools when the right button goes down.
    void RequestContextMenu() const { TDViewOperation::RequestContextMenu(); }

protected:
    TDMatPoint DragStart, LastDrag;
};

// A tool's option values; concrete companions add the fields.
class TDVOPExternalVariables {
public:
    explicit TDVOPExternalVariables(TDViewOperation* owner) : Owner(owner) {}
    TDVOPExternalVariables(const TDVOPExternalVariables&) = default;
    TDVOPExternalVariables& operator=(const TDVOPExternalVariables&) = delete;
    virtual ~TDVOPExternalVariables() = default;
    virtual std::unique_ptr<TDVOPExternalVariables> Clone() const = 0;

    void SetOwner(TDViewOperation* owner) { Owner = owner; }
    TDViewOperation* GetOwner() const { return Owner; }
    // The tool changed values: tells the owner's manager's host, skipping any missing link.
    void Changed() const;
    // The host wrote new values: the owner takes them over.
    void Apply() const;

private:
    TDViewOperation* Owner;
};
