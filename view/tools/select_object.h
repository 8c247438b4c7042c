#pragma once

// The select tool: a left click on an object makes it the only selected one (with Shift the
// selection stays as it is) and finishes the tool; a left click beside every object deselects
// all.

#include "view/operations/view_operation.h"

#include <memory>

class TDVOMSelectObject : public TDVOModify {
public:
    TDVOMSelectObject(TDVecModel* model, TDViewOperationEditor* editor,
                      TDViewOperationManager* manager);
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMSelectObject>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t, uint8_t, double, double) override {}
    void MouseMove(uint8_t, uint8_t, double, double) override {}
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

private:
    int32_t HitIndex = -1; // of the latest left press
};
