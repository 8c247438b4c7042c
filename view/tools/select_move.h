#pragma once

// The select-and-move machine shared by the default tool and the frame-scale tool: a click
// selects (Shift toggles), a press on empty space starts a band selection (Shift adds to the
// selection), a drag moves the one selected object or all selected objects, and a drag on a mark
// of the one selected object changes it: its node (default tool) or its frame handle (frame-scale
// tool). A drag starts once the pointer is the hit tolerance plus two pixels away from the press.
// A right press outside a drag asks the host for the context menu. The companion tells the host
// the frame of the one selected object (or of the dragged copy) and the number selected.

#include "vector/geometry/geometry_types.h"
#include "view/operations/view_operation.h"

#include <cstdint>
#include <memory>

class TDGroupDragPreview;
class TDVecGroup;
class TDVecObject;

class TDVOMSelectMoveExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOMSelectMoveExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOMSelectMoveExtVar>(*this);
    }

    // The four bounding corners of the one selected object or its dragged copy (world
    // micrometres); all (0, 0) at first.
    void SetFrame(const TDMatQuad& frame) { Frame = frame; }
    const TDMatQuad& GetFrame() const { return Frame; }
    // The lengths of the frame's first and second edge.
    void SetWidth(double width) { Width = width; }
    double GetWidth() const { return Width; }
    void SetHeight(double height) { Height = height; }
    double GetHeight() const { return Height; }
    void SetSelectedCount(int32_t count) { SelectedCount = count; }
    int32_t GetSelectedCount() const { return SelectedCount; }

private:
    TDMatQuad Frame;
    double Width = 0;
    double Height = 0;
    int32_t SelectedCount = 0;
};

class TDVOMSelectMove : public TDVOModify {
public:
    // Which marks of the one selected object a press grabs.
    enum class Marks : uint8_t { Nodes, FrameHandles };

    TDVOMSelectMove(TDVecModel* model, TDViewOperationEditor* editor,
                    TDViewOperationManager* manager, Marks marks);
    TDVOMSelectMove(const TDVOMSelectMove& other);
    ~TDVOMSelectMove() override;

    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

    TDVOMSelectMoveExtVar* GetVariables() const { return Variables; }

private:
    // Forgets the gesture's grab, drag and band (the views are drawn again by the caller).
    void ClearGesture();
    // The one selected object, or null.
    TDVecObject* OneSelected() const;
    // Refreshes the companion from the object's frame and the count, and tells the host.
    void Report(const TDVecObject& object, int count);
    void SetCursorUnlessAlready(int cursor);
    // Moves the mark (node or frame handle) of the object by the drag.
    void DragMark(TDVecObject& object, double dx, double dy, const TDMatPoint& position) const;
    // Shows the dragged copy of the one selected object once the drag has begun.
    void ShowDraggedCopy(const TDVecObject& copy);
    void ApplyThreshold(double x, double y);
    // Ends the gesture: the views drawn again from the model, the state finished.
    void EndGesture();

    Marks MarkKind;
    TDVOMSelectMoveExtVar* Variables;
    std::unique_ptr<TDVecGroup> MoveGroup;
    std::unique_ptr<TDGroupDragPreview> GroupPreview; // the move group as the views show it
    bool ObjectGrabbed = false;
    bool MarkGrabbed = false; // a node or a frame handle
    bool Dragged = false;
    bool SelectionChanged = false;
    bool RubberBand = false;
    bool BandShown = false;
    bool GroupGrabbed = false;
    int32_t MarkIndex = -1;
    int32_t HitIndex = -1;
    bool ThresholdPassed = false;
    bool Idle = true;
};
