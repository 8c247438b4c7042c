#pragma once

// The control-point drag tool: on the one selected B-spline or Bezier curve, a left press on a
// control point grabs it, the drag shows the curve with the point moved and the release moves
// the point of the curve itself by the whole displacement. A right press or release abandons
// the drag; a press on the curve away from its control points waits for the next press, one
// beside it cancels.

#include "view/operations/view_operation.h"

#include <memory>

class TDVecBezierCurve;
class TDVecBSpline;
class TDVecControlCurve;

class TDVOMMoveBSPLineControlPoint : public TDVOModify {
public:
    // Ready with one selected B-spline or Bezier curve, over otherwise.
    TDVOMMoveBSPLineControlPoint(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager);
    TDVOMMoveBSPLineControlPoint(const TDVOMMoveBSPLineControlPoint& other) = default;
    ~TDVOMMoveBSPLineControlPoint() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMMoveBSPLineControlPoint>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

private:
    // The one selected curve of a kind the tool handles; null otherwise.
    TDVecControlCurve* SelectedCurve() const;
    // Drops the drag and the preview and waits for the next press.
    void Abandon();

    // Which kind the gesture works on: the pressed curve as one of the two, the other null.
    TDVecBezierCurve* Bezier = nullptr;
    TDVecBSpline* BSpline = nullptr;
    bool Grabbed = false;
    int32_t ControlIndex = -1;
};
