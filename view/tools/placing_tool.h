#pragma once

// What the move and the insert tool share: a rubber band of what they place that starts at its
// centre and follows the pointer step by step, a right press that cancels, and the end of the
// tool (state over, so that the manager puts the default tool back).

#include "view/operations/view_operation.h"
#include "view/tools/placement_preview.h"

class TDVOMPlacingTool : public TDVOModify {
public:
    using TDVOModify::TDVOModify;

    // The right button cancels.
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    // The band follows the pointer.
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

protected:
    // Both drag points at the band's centre, the diagonal cross cursor, the tool in progress.
    void StartPlacing();
    // The band forgotten, the views drawn again, the tool over (the default tool takes over at the
    // next event).
    void EndPlacing();

    TDPlacementPreview Band;
    bool Active = false; // there is something to place
};
