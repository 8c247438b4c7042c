#pragma once

// The curve attribute tool: shows the host the attributes of the one selected B-spline (its
// degree, resolution and display flags) or poly-curve (resolution and flags) and applies the
// values the host writes back, to the curve itself or to a new copy of it. It takes no mouse
// input. A degree the curve's control points cannot carry is refused with the beep, and the
// companion then shows the curve's own values again.

#include "view/operations/view_operation.h"

#include <memory>

class TDVecBSpline;
class TDVecPolyCurve;

// The values exchanged with the host; all are set when the tool is activated.
class TDVOMModifyCurveAttributeExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOMModifyCurveAttributeExtVar(TDViewOperation* owner)
        : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOMModifyCurveAttributeExtVar>(*this);
    }

    // A B-spline's degree (the host calls it order); 0 for a poly-curve.
    void SetOrder(int32_t order) { Order = order; }
    int32_t GetOrder() const { return Order; }
    void SetResolution(int32_t resolution) { Resolution = resolution; }
    int32_t GetResolution() const { return Resolution; }
    void SetShowControls(uint8_t show) { ShowControls = show; }
    uint8_t GetShowControls() const { return ShowControls; }
    void SetShowPolygon(uint8_t show) { ShowPolygon = show; }
    uint8_t GetShowPolygon() const { return ShowPolygon; }
    // Apply to a new copy instead of the curve itself.
    void SetCopy(uint8_t copy) { Copy = copy; }
    uint8_t GetCopy() const { return Copy; }
    // The curve's object type, from which the host picks its caption and layout.
    void SetObjectType(uint8_t type) { ObjectType = type; }
    uint8_t GetObjectType() const { return ObjectType; }

private:
    int32_t Order = 0;
    int32_t Resolution = 0;
    uint8_t ShowControls = 0;
    uint8_t ShowPolygon = 0;
    uint8_t Copy = 0;
    uint8_t ObjectType = 0;
};

class TDVOMModifyCurveAttribute : public TDVOModify {
public:
    TDVOMModifyCurveAttribute(TDVecModel* model, TDViewOperationEditor* editor,
                              TDViewOperationManager* manager);
    TDVOMModifyCurveAttribute(const TDVOMModifyCurveAttribute& other);
    ~TDVOMModifyCurveAttribute() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOMModifyCurveAttribute>(*this);
    }
    void MouseDown(uint8_t, uint8_t, double, double) override {}
    void MouseUp(uint8_t, uint8_t, double, double) override {}
    void MouseMove(uint8_t, uint8_t, double, double) override {}
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}
    // Loads the selected curve's attributes into the companion and tells the host; over
    // without one selected B-spline or poly-curve.
    void Activate() override;
    // Applies the companion's values while the curve is still the one selected object.
    void ApplyExternalVariables() override;

    TDVOMModifyCurveAttributeExtVar* GetVariables() const { return Variables; }

private:
    void ApplyToPolyCurve();
    void ApplyToBSpline();
    // The curve's own values into the companion.
    void LoadVariables();

    TDVOMModifyCurveAttributeExtVar* Variables;
    TDVecBSpline* BSpline = nullptr; // the curve found by Activate, one of the two
    TDVecPolyCurve* PolyCurve = nullptr;
    bool Valid = false;
    // The values of the last apply.
    int32_t Degree = 0;
    int32_t Resolution = 0;
    uint8_t ShowPolygon = 0;
    uint8_t ShowControls = 0;
    uint8_t Copy = 0;
};
