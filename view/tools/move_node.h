#pragma once

// The node drag tool: a press on a node of the one selected object grabs it, the left button
// drags a preview of the object with the node moved, and the release moves the node of the
// object itself by the whole displacement since the press. Any button presses and releases; a
// press on the outline away from a node waits for the next press, one beside the object
// cancels.

#include "view/operations/view_operation.h"

#include <memory>

class TDVecObject;

class TDVOMMoveNode : public TDVOModify {
public:
    // Ready with one selected object, over without.
    TDVOMMoveNode(TDVecModel* model, TDViewOperationEditor* editor,
                  TDViewOperationManager* manager);
    TDVOMMoveNode(const TDVOMMoveNode& other);
    ~TDVOMMoveNode() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMMoveNode>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

private:
    std::unique_ptr<TDVecObject> PreviewCopy; // the object as pressed, its node moved so far
    bool Grabbed = false;
    int32_t NodeIndex = -1;
};
