#pragma once

// The corner tool: a left press on a point of the one selected poly-curve or poly-curve area
// and the release switch it between a sharp corner and a rounded one; a refusal beeps.

#include "view/tools/node_edit_target.h"

#include <memory>

class TDVOMChangeEdgeRoundNode : public TDVONodeEdit {
public:
    TDVOMChangeEdgeRoundNode(TDVecModel* model, TDViewOperationEditor* editor,
                             TDViewOperationManager* manager);
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMChangeEdgeRoundNode>(*this);
    }
};
