/*
 * Selects objects by click or rubber band and drags the selection, a frame handle or a node. A
 * press sorts out what it hit and sets the grab flags; moves past a small threshold show the
 * change on a clone or a group; the release applies the whole displacement to the model. So the
 * model's geometry changes only in MouseUp, while the selection can change already in MouseDown.
 * ClearGesture wipes the flags at a new press, and Idle is false while a drag or band is under
 * way.
 */
#include "view/tools/select_move.h"

#include "vector/geometry/geometry_helpers.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_object.h"
#include "view/operations/operation_editor.h"
#include "view/screen_engine.h"
#include "view/tools/group_drag_preview.h"
#include "view/vector_view.h"

#include <cstdlib>
#include <memory>

namespace {
constexpr uint8_t kLeft = 1, kRight = 3;
constexpr uint8_t kShift = 1;
constexpr int kArrowCursor = 0, kBandCursor = 3, kDragCursor = 4, kLockedCursor = 5;
} // namespace

TDVOMSelectMove::TDVOMSelectMove(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager, Marks marks)
    : TDVOModify(model, editor, manager), MarkKind(marks),
      Variables(AdoptVariables(std::make_unique<TDVOMSelectMoveExtVar>(this))) {
    SetState(kOperationInProgress);
    if (Editor)
        Editor->SetCursorIndex(kArrowCursor);
}

TDVOMSelectMove::TDVOMSelectMove(const TDVOMSelectMove& other)
    : TDVOModify(other), MarkKind(other.MarkKind), Variables(VariablesAs<TDVOMSelectMoveExtVar>()),
      MoveGroup(other.MoveGroup ? static_cast<TDVecGroup*>(other.MoveGroup->Clone()) : nullptr),
      GroupPreview(MoveGroup ? std::make_unique<TDGroupDragPreview>(*MoveGroup) : nullptr),
      ObjectGrabbed(other.ObjectGrabbed), MarkGrabbed(other.MarkGrabbed), Dragged(other.Dragged),
      SelectionChanged(other.SelectionChanged), RubberBand(other.RubberBand),
      GroupGrabbed(other.GroupGrabbed), MarkIndex(other.MarkIndex), HitIndex(other.HitIndex),
      ThresholdPassed(other.ThresholdPassed), Idle(other.Idle) {}

TDVOMSelectMove::~TDVOMSelectMove() {
    GroupPreview.reset();
    MoveGroup.reset();
    Reset();
}

// GroupPreview goes before MoveGroup because it was built on that group. An index of -1 stands for
// no mark or no object.
void TDVOMSelectMove::ClearGesture() {
    GroupPreview.reset();
    MoveGroup.reset();
    ObjectGrabbed = MarkGrabbed = Dragged = SelectionChanged = RubberBand = GroupGrabbed = false;
    BandShown = false;
    MarkIndex = HitIndex = -1;
    ThresholdPassed = false;
}

TDVecObject* TDVOMSelectMove::OneSelected() const {
    return Model->GetSelectedObject();
}

// Serves the selected object and the copy being dragged alike, so the companion follows the drag.
// Width is the side from P1 to P2, height the side from P2 to P3.
void TDVOMSelectMove::Report(const TDVecObject& object, int count) {
    const TDMatQuad corners = object.GetBoundingCorners();
    Variables->SetFrame(corners);
    Variables->SetWidth(Distance(corners.P1.X, corners.P1.Y, corners.P2.X, corners.P2.Y));
    Variables->SetHeight(Distance(corners.P2.X, corners.P2.Y, corners.P3.X, corners.P3.Y));
    Variables->SetSelectedCount(count);
    Variables->Changed();
}

void TDVOMSelectMove::SetCursorUnlessAlready(int cursor) {
    if (Editor->GetCursorIndex() != cursor)
        Editor->SetCursorIndex(cursor);
}

// Used on a clone at each move and on the object itself at the release, so that both go through
// the same operation.
void TDVOMSelectMove::DragMark(TDVecObject& object, double dx, double dy,
                               const TDMatPoint& position) const {
    if (MarkKind == Marks::Nodes)
        object.MoveNode(MarkIndex, dx, dy, position);
    else
        object.ScaleByHandle(MarkIndex, dx, dy, position);
}

// The grab flags are left standing, since the next press clears them. Idle turns true so that a
// right press can ask for the context menu again.
void TDVOMSelectMove::EndGesture() {
    Idle = true;
    Editor->SetCursorIndex(kArrowCursor);
    Editor->DropPreview();
    Editor->InvalidateViews();
    if (GroupPreview)
        GroupPreview->Forget();
    SetState(kOperationFinished);
}

void TDVOMSelectMove::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    if (!Model || !Editor)
        return;
    if (button == kRight) {
        if (!Idle)
            return; // a drag is under way
        RequestContextMenu();
        ClearGesture();
        Editor->SetCursorIndex(kArrowCursor);
        Editor->DropPreview();
        Editor->InvalidateViews();
        SetState(kOperationFinished);
        return;
    }
    if (GetState() == kOperationFinished) {
        Idle = true;
        SetState(kOperationInProgress);
        Reset();
        Editor->SetCursorIndex(kArrowCursor);
    }
    if (!Idle) {
        // Another button went down during a drag: its preview or band goes with it.
        Editor->DropPreview();
        Editor->InvalidateViews();
        Idle = true;
    }
    // Every press starts its own gesture: nothing of an earlier press that ended without a
    // drag (a locked object, a click) carries over into this one.
    ClearGesture();
    TDGraphicEngineScreen* engine = Editor->GetLastEngine();
    if (!engine)
        return;
    const int32_t tolerance = engine->GetHitTolerance();
    const int hit = MarkKind == Marks::Nodes
                        ? Editor->HitTestObjects(engine, int(x), int(y))
                        : Editor->HitTestObjectsOrHandles(engine, int(x), int(y));
    const TDMatPoint press(x, y);

    // Shift toggles the hit object, and on empty ground starts a band without dropping the present
    // selection.
    if (modifier == kShift) {
        if (hit >= 0) {
            Model->ToggleSelection(hit);
            SelectionChanged = true;
        } else {
            DragStart = LastDrag = press;
            RubberBand = true;
        }
    } else if (hit < 0) {
        SelectionChanged = Model->DeselectAll();
        // Both points begin equal, so a click without a move ends as a band of no size.
        DragStart = LastDrag = press;
        RubberBand = true;
    } else if (Model->GetSelectedCount() < 2) {
        // Selecting at once lets the grab test further down find this object, so one press can
        // both select and drag it.
        SelectionChanged = Model->SelectOnly(hit);
    } else if (Model->GetObject(hit)->IsSelected()) {
        // One of several selected objects was hit: this may become a drag of all or a mere click,
        // so the selection stays until the release decides, with HitIndex kept for the click.
        MoveGroup.reset(Model->CreateGroupOfSelected());
        if (MoveGroup)
            GroupPreview = std::make_unique<TDGroupDragPreview>(*MoveGroup);
        DragStart = LastDrag = press;
        GroupGrabbed = true;
        HitIndex = hit;
    } else {
        SelectionChanged = Model->SelectOnly(hit);
    }

    const int count = Model->GetSelectedCount();
    TDVecObject* selected = OneSelected();
    if (count == 1 && selected) {
        Report(*selected, 1);
    } else {
        Variables->SetSelectedCount(count);
        Variables->Changed();
    }

    // A Shift press only alters the selection and grabs no mark or outline.
    if (selected && modifier != kShift) {
        const bool onOutline = selected->HitTest(engine, x, y, tolerance);
        const int mark = MarkKind == Marks::Nodes
                             ? selected->HitNode(engine, x, y, tolerance)
                             : selected->HitFrameHandle(engine, x, y, tolerance);
        // A mark wins over the outline it lies on.
        MarkGrabbed = mark != -1;
        ObjectGrabbed = !MarkGrabbed && onOutline;
        if (MarkGrabbed || ObjectGrabbed)
            DragStart = LastDrag = press;
        MarkIndex = mark;
    }
}

void TDVOMSelectMove::ApplyThreshold(double x, double y) {
    if (!(ObjectGrabbed || MarkGrabbed || GroupGrabbed) || ThresholdPassed)
        return;
    TDGraphicEngineScreen* engine = Editor->GetLastEngine();
    if (!engine)
        return;
    // The way is measured in device units, so the zoom does not alter the threshold. A hit
    // tolerance of 3 gives a reach of 5: 4 on both axes is still a click, 5 on one is a drag. Once
    // passed, it holds for the gesture even if the pointer comes back.
    const int32_t reach = engine->GetHitTolerance() + 2;
    const int32_t px = engine->WorldLengthToDeviceX(x - DragStart.X);
    const int32_t py = engine->WorldLengthToDeviceY(y - DragStart.Y);
    ThresholdPassed = std::abs(px) >= reach || std::abs(py) >= reach;
}

void TDVOMSelectMove::ShowDraggedCopy(const TDVecObject& copy) {
    // Short of the threshold Dragged stays false, and the release then leaves the object where it
    // is.
    if (!ThresholdPassed)
        return;
    SetCursorUnlessAlready(kDragCursor);
    Editor->ShowPreview(&copy, true);
    Dragged = true;
    Idle = false;
    Report(copy, 1);
}

void TDVOMSelectMove::MouseMove(uint8_t button, uint8_t, double x, double y) {
    if (!Model || !Editor)
        return;
    ApplyThreshold(x, y);
    if (button != kLeft)
        return;
    const TDMatPoint position(x, y);
    // Only a grabbed mark or outline needs the one selected object: a rubber band or a group
    // drag looks at no single object, so its steps never walk the model.
    TDVecObject* selected = MarkGrabbed || ObjectGrabbed ? OneSelected() : nullptr;
    if (MarkGrabbed && !ObjectGrabbed && selected) {
        if (selected->GetLockResize()) {
            SetCursorUnlessAlready(kLockedCursor);
        } else if (MarkIndex != -1) {
            std::unique_ptr<TDVecObject> copy(selected->Clone());
            // The clone starts from the unchanged object, so it gets the displacement from
            // DragStart, not from the last move.
            DragMark(*copy, x - DragStart.X, y - DragStart.Y, position);
            LastDrag = position;
            ShowDraggedCopy(*copy);
        }
    }
    if (ObjectGrabbed && !MarkGrabbed && selected) {
        // Here LockSize bars the move, while LockResize above bars the pull on a mark.
        if (selected->GetLockSize()) {
            SetCursorUnlessAlready(kLockedCursor);
        } else {
            std::unique_ptr<TDVecObject> copy(selected->Clone());
            copy->Move(x - DragStart.X, y - DragStart.Y);
            LastDrag = position;
            ShowDraggedCopy(*copy);
        }
    }
    if (GroupGrabbed) {
        if (!MoveGroup) {
            SetCursorUnlessAlready(kLockedCursor); // nothing of the selection may move
        } else {
            const TDVecView* view = Editor->GetLastView();
            // A repeated position moves nothing and keeps what the drag has done so far.
            if (x != LastDrag.X || y != LastDrag.Y || (view && view->GetUseGrid())) {
                // The group keeps each step, so it gets only the difference from the last
                // position: X from 10 to 14 and then 19 makes 4 and 5, together the 9 that a
                // release there hands to MoveSelected. Steps short of the threshold count too, or
                // the group would lag behind the pointer once it shows.
                MoveGroup->Move(x - LastDrag.X, y - LastDrag.Y);
                GroupPreview->Move(*Editor, x - LastDrag.X, y - LastDrag.Y);
                LastDrag = position;
                if (ThresholdPassed) {
                    SetCursorUnlessAlready(kDragCursor);
                    GroupPreview->Show(*Editor);
                    Dragged = true;
                    Idle = false;
                    Report(*MoveGroup, Model->GetSelectedCount());
                }
            }
        }
    }
    if (!ObjectGrabbed && !MarkGrabbed && RubberBand) {
        TDGraphicEngineScreen* engine = Editor->GetLastEngine();
        SetCursorUnlessAlready(kBandCursor);
        // A second XOR drawing takes the rectangle off the page, so the old one is repeated before
        // LastDrag gets the new position.
        if (engine && BandShown)
            engine->DrawXorRectangle(DragStart.X, DragStart.Y, LastDrag.X, LastDrag.Y);
        LastDrag = position;
        if (engine)
            engine->DrawXorRectangle(DragStart.X, DragStart.Y, LastDrag.X, LastDrag.Y);
        BandShown = engine != nullptr;
        Dragged = false;
        Idle = false;
    }
}

void TDVOMSelectMove::MouseUp(uint8_t button, uint8_t, double x, double y) {
    if (!Model || !Editor)
        return;
    if (Editor->GetCursorIndex() == kLockedCursor)
        Editor->SetCursorIndex(kArrowCursor);
    // The selection the press changed is shown again whatever ends the gesture.
    if (SelectionChanged)
        Editor->InvalidateViews();
    const double dx = x - DragStart.X, dy = y - DragStart.Y;
    // Another button drops the gesture; no geometry needs restoring, because the moves changed
    // only the clone or the group.
    if (button != kLeft) {
        ObjectGrabbed = MarkGrabbed = false;
        MarkIndex = -1;
        BandShown = false; // the views are drawn again
        EndGesture();
        return;
    }
    // A plain click on a single object matches none of the branches below: the press has already
    // selected it, and the state stays in progress.
    TDVecObject* selected = OneSelected();
    if (MarkGrabbed && !ObjectGrabbed && Dragged && selected && MarkIndex != -1) {
        DragMark(*selected, dx, dy, TDMatPoint(x, y));
        selected->Update();
        EndGesture();
    } else if (ObjectGrabbed && !MarkGrabbed && Dragged && selected) {
        selected->Move(dx, dy);
        selected->Update();
        EndGesture();
    } else if (GroupGrabbed && MoveGroup) {
        if (Dragged)
            Model->MoveSelected(dx, dy);
        else
            Model->SelectOnly(HitIndex); // a click on one of several leaves that one selected
        EndGesture();
    } else if (RubberBand && !ObjectGrabbed && !MarkGrabbed && !Dragged) {
        TDGraphicEngineScreen* engine = Editor->GetLastEngine();
        if (engine && BandShown)
            engine->DrawXorRectangle(DragStart.X, DragStart.Y, LastDrag.X, LastDrag.Y);
        BandShown = false;
        // The band ends at the last move, not at the release point. This branch draws the views
        // again only if SelectInRect answers true, so the rectangle is erased above in either
        // case.
        if (Model->SelectInRect(DragStart.X, DragStart.Y, LastDrag.X, LastDrag.Y)) {
            Editor->DropPreview();
            Editor->InvalidateViews();
        }
        Idle = true;
        Editor->SetCursorIndex(kArrowCursor);
        SetState(kOperationFinished);
    }
}
