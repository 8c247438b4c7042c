#pragma once

// The select, move and frame-scale tool: selects and moves objects like the default tool, but
// shows the selection frame with its eight handles in place of the nodes, and a drag on a handle
// of the one selected object resizes it with the opposite handle fixed (see TDVOMSelectMove).

#include "view/tools/select_move.h"

#include <memory>

using TDVOMSelectMoveObjScaleFrameExtVar = TDVOMSelectMoveExtVar;

class TDVOMSelectMoveObjectScaleFrame : public TDVOMSelectMove {
public:
    // Shows the selected objects with their frame and handles instead of their nodes.
    TDVOMSelectMoveObjectScaleFrame(TDVecModel* model, TDViewOperationEditor* editor,
                                    TDViewOperationManager* manager);
    TDVOMSelectMoveObjectScaleFrame(const TDVOMSelectMoveObjectScaleFrame&) = default;
    // The views are drawn again, with the display flags of the tool that follows.
    ~TDVOMSelectMoveObjectScaleFrame() override;
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMSelectMoveObjectScaleFrame>(*this);
    }
};
