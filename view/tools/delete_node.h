#pragma once

// The node delete tool: a left press on a node of the one selected polygon, polygon area,
// B-spline (a control point), poly-curve or poly-curve area and the release delete the node,
// unless the object would keep too few; a refusal beeps.

#include "view/tools/node_edit_target.h"

class TDVOMDeleteNode : public TDVONodeEdit {
public:
    TDVOMDeleteNode(TDVecModel* model, TDViewOperationEditor* editor,
                    TDViewOperationManager* manager);
    TDViewOperation* Clone() const override { return new TDVOMDeleteNode(*this); }
};
