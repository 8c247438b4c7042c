#pragma once

// The node insert tool: a left press on a segment of the one selected polygon, polygon area,
// B-spline (its control polygon), poly-curve or poly-curve area inserts a node there into a
// preview, the drag moves the new node and the release inserts it into the object where the
// preview showed it. With Ctrl a poly-curve's new node is a rounded corner, refused unless both
// neighbours are sharp.

#include "view/operations/view_operation.h"
#include "view/tools/node_edit_target.h"

#include <memory>

class TDVecObject;

class TDVOMInsertNode : public TDVOModify {
public:
    // Ready on one selected object of an edited kind, over otherwise.
    TDVOMInsertNode(TDVecModel* model, TDViewOperationEditor* editor,
                    TDViewOperationManager* manager);
    TDVOMInsertNode(const TDVOMInsertNode& other);
    ~TDVOMInsertNode() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMInsertNode>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

private:
    TDNodeEditTarget Target;
    bool Grabbed = false;
    int32_t SegmentIndex = -1;                // the new node goes to SegmentIndex + 1
    std::unique_ptr<TDVecObject> WorkingCopy; // the pressed object with the new node
};
