/*
 * Drags a band from its own centre to the pointer in relative steps, which works only after
 * StartPlacing has set LastDrag.
 */
#include "view/tools/placing_tool.h"

#include "view/operations/operation_editor.h"

namespace {
constexpr int kPlaceCursor = 4; // a diagonal cross
} // namespace

void TDVOMPlacingTool::StartPlacing() {
    Reset();
    Active = true;
    DragStart = LastDrag = Band.GetCenter();
    Editor->SetCursorIndex(kPlaceCursor);
    SetState(kOperationInProgress);
}

void TDVOMPlacingTool::EndPlacing() {
    Band.Drop(*Editor);
    Editor->InvalidateViews();
    SetState(kOperationOver);
}

void TDVOMPlacingTool::MouseDown(uint8_t button, uint8_t, double, double) {
    if (button == 3 && Editor)
        EndPlacing();
}

void TDVOMPlacingTool::MouseMove(uint8_t, uint8_t, double x, double y) {
    if (!Active)
        return;
    // With the centre at (10, 5) and the first move to (30, 8), the band shifts by (20, 3).
    Band.MoveAndShow(*Editor, x - LastDrag.X, y - LastDrag.Y);
    LastDrag = TDMatPoint(x, y);
}
