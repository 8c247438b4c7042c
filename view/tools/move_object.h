#pragma once

// The move tool: the selected objects follow the pointer by their centre as a rubber band; a
// left release moves them there (they stay selected), a right press cancels. The tool is over
// once it is done, and at once when nothing selected can move.

#include "view/tools/placing_tool.h"

#include <memory>

class TDVOMMoveObject : public TDVOMPlacingTool {
public:
    TDVOMMoveObject(TDVecModel* model, TDViewOperationEditor* editor,
                    TDViewOperationManager* manager);
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMMoveObject>(*this);
    }
    // A left release moves the selection by the way the band went.
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
};
