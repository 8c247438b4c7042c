#pragma once

// The node delete tool: a left press on a node of the one selected polygon, polygon area,
// B-spline (a control point), poly-curve or poly-curve area and the release delete the node,
// unless the object would keep too few; a refusal beeps.

#include "view/tools/node_edit_target.h"

#include <memory>

class TDVOMDeleteNode : public TDVONodeEdit {
public:
    TDVOMDeleteNode(TDVecModel* model, TDViewOperationEditor* editor,
                    TDViewOperationManager* manager);
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMDeleteNode>(*this);
    }
};
