#pragma once

// The three-point scale tool: on the one selected object, a first click fixes the reference
// point, a second the source point, and a third gives the target the source point is to reach;
// the object is scaled about the reference point separately in X and Y (a target beyond the
// reference point mirrors it). A rubber band of the scaled object follows the pointer while the
// target is sought; any other button cancels.

#include "view/operations/view_operation.h"

#include <memory>

class TDVecObject;

class TDVOMScaleObject3Point : public TDVOModify {
public:
    // Ready on one selected object without LockResize and LockSize; on a locked one a beep and
    // over, as with none or several selected.
    TDVOMScaleObject3Point(TDVecModel* model, TDViewOperationEditor* editor,
                           TDViewOperationManager* manager);
    TDVOMScaleObject3Point(const TDVOMScaleObject3Point& other);
    ~TDVOMScaleObject3Point() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMScaleObject3Point>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

    double GetScaleX() const { return ScaleX; }
    double GetScaleY() const { return ScaleY; }

private:
    // The factors that move the source point to the target; 1 on an axis where reference and
    // source coincide.
    void ComputeFactors(double x, double y);
    // Back to the first click.
    void Restart();
    // Erases the marks and the rubber band and finishes.
    void EndSequence();

    std::unique_ptr<TDVecObject> Preview; // the selected object as it was at the second click
    double ScaleX = 1.0, ScaleY = 1.0;
    double DeltaX = 0.0, DeltaY = 0.0; // reference minus source point
    TDMatPoint ReferencePoint, SourcePoint;
    int32_t Step = 0;   // presses taken in the current sequence
    bool Armed = false; // the source point is known
};
