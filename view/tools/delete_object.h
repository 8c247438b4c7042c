#pragma once

// The delete tool: a left click on an object marks it, a second click on the same object deletes
// it; a click on another object moves the mark there, a click on empty space removes it.

#include "view/operations/view_operation.h"

#include <memory>

class TDVOMDeleteObject : public TDVOModify {
public:
    TDVOMDeleteObject(TDVecModel* model, TDViewOperationEditor* editor,
                      TDViewOperationManager* manager);
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMDeleteObject>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t, uint8_t, double, double) override {}
    void MouseMove(uint8_t, uint8_t, double, double) override {}
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

private:
    bool Armed = false;     // an object is marked
    int32_t Candidate = -1; // the marked object
};
