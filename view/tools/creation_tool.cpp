/*
 * Carries a drawing tool from its first press to the shape added to the model. A press enters
 * through CountLeftPress, which starts a sequence, cancels it or counts the click; the box helpers
 * build on that count to keep two corners and the caller's valid flag in step, and Commit hands
 * the result over and starts again. The tool's state, ClickCount, FirstPoint and SecondPoint are
 * shared by these steps. Editor and Model may be null, in which case the work that needs them is
 * skipped.
 */
#include "view/tools/creation_tool.h"

#include "vector/geometry/geometry_helpers.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_object.h"
#include "view/operations/operation_editor.h"
#include "view/screen_engine.h"

#include <utility>

void TDVOCreationTool::ShowCursor(int slot) const {
    if (Editor && Editor->GetCursorIndex() != slot)
        Editor->SetCursorIndex(slot);
}

double TDVOCreationTool::PickDistance() const {
    TDGraphicEngineScreen* engine = Editor ? Editor->GetLastEngine() : nullptr;
    return engine ? engine->GetPickDistanceWorld() : 0.0;
}

void TDVOCreationTool::ShowRubberBand(const TDVecObject& object) const {
    if (Editor)
        Editor->ShowPreview(&object, true);
}

void TDVOCreationTool::ClearRubberBand() const {
    if (!Editor)
        return;
    // The preview is dropped before the redraw is requested, or the repaint could show it again.
    Editor->DropPreview();
    Editor->InvalidateViews();
}

void TDVOCreationTool::BeReady(int firstCursor) {
    Reset();
    SetState(kOperationReady);
    ShowCursor(firstCursor);
}

bool TDVOCreationTool::StartSequence(int firstCursor) {
    // While a sequence is in progress a press belongs to it, so the points collected so far are
    // kept.
    if (GetState() != kOperationReady && GetState() != kOperationFinished)
        return false;
    SetState(kOperationInProgress);
    Reset();
    ShowCursor(firstCursor);
    return true;
}

void TDVOCreationTool::Cancel(uint8_t state, int firstCursor) {
    ClearRubberBand();
    Reset();
    SetState(state);
    // Asked after SetState, because whether the tool ends depends on the new state.
    if (!IsEnding())
        ShowCursor(firstCursor);
}

void TDVOCreationTool::AddToModel(std::unique_ptr<TDVecObject> object) const {
    object->SetSelected(false);
    // Without a model the object is still owned here and is destroyed on return. It must not be
    // null in either case.
    if (!Model)
        return;
    // Colour and update come first, so the model receives a complete object; release then passes
    // ownership to it.
    object->SetColor(Model->GetDefaultColor());
    object->Update();
    Model->AddObject(object.release());
}

bool TDVOCreationTool::Finish() {
    SetState(kOperationFinished);
    return IsEnding();
}

void TDVOCreationTool::Commit(std::unique_ptr<TDVecObject> object, int firstCursor) {
    // Added before the rubber band is cleared, so the redraw already includes the new shape.
    // Finish comes last and leaves the state from which the next press starts a new sequence.
    AddToModel(std::move(object));
    Reset();
    ClearRubberBand();
    ShowCursor(firstCursor);
    Finish();
}

bool TDVOCreationTool::CountLeftPress(uint8_t button, int firstCursor, uint8_t cancelState,
                                      int maxCount, bool* started) {
    *started = StartSequence(firstCursor);
    // Tested after StartSequence, so a right press on a ready tool also reports started and the
    // caller clears its own flags.
    if (button == 3) {
        Cancel(cancelState, firstCursor);
        return false;
    }
    if (button != 1)
        return false;
    // With maxCount 2 the count runs 1, 2, 3; the next press finds 3 > 2, resets and counts as 1.
    if (ClickCount > maxCount)
        Reset();
    ++ClickCount;
    return true;
}

void TDVOCreationTool::PressBoxCorner(uint8_t button, double x, double y, bool& valid,
                                      int firstCursor) {
    bool started = false;
    const bool left = CountLeftPress(button, firstCursor, kOperationFinished, 2, &started);
    if (started)
        valid = false;
    if (!left)
        return;
    if (ClickCount == 1) {
        // Both corners are set, so the first move has a stored point to trail from.
        FirstPoint = SecondPoint = TDMatPoint(x, y);
    } else if (ClickCount == 2) {
        SecondPoint = TDMatPoint(x, y);
        valid = DifferInXAndY(FirstPoint, SecondPoint);
        if (!valid) {
            // Corners (0, 0) and (5, 0) share their y and make no box; the count returns to 1 so
            // that the next press tries the second corner again.
            ClickCount = 1;
            Refuse();
        }
    }
}

bool TDVOCreationTool::MoveBoxCorner(uint8_t button, double x, double y, bool& valid,
                                     TDMatPoint* shown, int firstCursor, int secondCursor) {
    if (ClickCount == 1 && button == 1)
        ClickCount = 2; // the first press is being dragged
    if (ClickCount < 1)
        return false;
    *shown = TrailPointer(SecondPoint, x, y);
    // Judged on the new corner, not on the one shown. With the first corner (0, 0), a stored (4,
    // 3) and the pointer now at (6, 0), the band reaches (4, 3) but valid is false.
    valid = DifferInXAndY(FirstPoint, SecondPoint);
    ShowCursor(valid ? secondCursor : firstCursor);
    return true;
}

bool TDVOCreationTool::ReleaseBoxCorner(uint8_t button, bool& valid) {
    // The release after a plain first click finds a count of 1 and completes nothing; a drag has
    // raised the count to 2 in MoveBoxCorner.
    if (button == 1 && valid)
        return ClickCount == 2 && !SamePoint(FirstPoint, SecondPoint);
    if (ClickCount == 2 && !valid) {
        ClickCount = 1;
        Refuse();
    }
    return false;
}

bool DifferInXAndY(const TDMatPoint& a, const TDMatPoint& b) {
    return !IsNearlyEqual(b.X, a.X, 4) && !IsNearlyEqual(b.Y, a.Y, 4);
}

TDMatPoint TrailPointer(TDMatPoint& stored, double x, double y) {
    const TDMatPoint previous = stored;
    stored = TDMatPoint(x, y);
    return previous;
}
