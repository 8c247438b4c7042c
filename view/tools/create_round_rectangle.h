#pragma once

// The rounded-rectangle tool: an axis-parallel rectangle with quadratic-spline corners from two
// opposite corners, drawn like the axis-parallel rectangle. Its companion brings the corner
// radius, the curve resolution and two display flags from the host and reports the size of the
// rectangle shown.

#include "vector/geometry/geometry_types.h"
#include "view/tools/creation_tool.h"

#include <memory>

class TDVecPolyCurveArea;

class TDVOCRoundRectNotRotExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOCRoundRectNotRotExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOCRoundRectNotRotExtVar>(*this);
    }

    void SetRadius(double radius) { Radius = radius; }
    double GetRadius() const { return Radius; }
    // 0 stands for the default resolution 5.
    void SetResolution(int32_t resolution) { Resolution = resolution == 0 ? 5 : resolution; }
    int32_t GetResolution() const { return Resolution; }
    void SetShowControls(bool show) { ShowControls = show; }
    bool GetShowControls() const { return ShowControls; }
    void SetShowPolygon(bool show) { ShowPolygon = show; }
    bool GetShowPolygon() const { return ShowPolygon; }
    // Set by the tool once it has taken the host's values over.
    void SetApplied(bool applied) { Applied = applied; }
    bool GetApplied() const { return Applied; }
    // The rectangle shown, written by the tool at each move.
    void SetWidth(double width) { Width = width; }
    double GetWidth() const { return Width; }
    void SetHeight(double height) { Height = height; }
    double GetHeight() const { return Height; }

private:
    double Radius = 0;
    int32_t Resolution = 5;
    bool ShowControls = false;
    bool ShowPolygon = false;
    bool Applied = false;
    double Width = 0;
    double Height = 0;
};

class TDVOCRoundRectangleNotRotated : public TDVOCreationTool {
public:
    TDVOCRoundRectangleNotRotated(TDVecModel* model, TDViewOperationEditor* editor,
                                  TDViewOperationManager* manager);
    TDVOCRoundRectangleNotRotated(const TDVOCRoundRectangleNotRotated& other);
    ~TDVOCRoundRectangleNotRotated() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCRoundRectangleNotRotated>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    // Asks the host for its option values.
    void Activate() override;
    // Takes the radius (by its magnitude), resolution and display flags over.
    void ApplyExternalVariables() override;

    TDVOCRoundRectNotRotExtVar* GetVariables() const { return Variables; }

private:
    // The closed contour of the box of a and b with the tool's corners; *width and *height
    // receive the box's size.
    std::unique_ptr<TDVecPolyCurveArea> NewContour(const TDMatPoint& a, const TDMatPoint& b,
                                                   double* width, double* height);

    TDVOCRoundRectNotRotExtVar* Variables;
    TDMatQuad Corners;
    bool Valid = false;
    double Radius = 0;
    int32_t Resolution = 5;
    bool ShowControls = false;
    bool ShowPolygon = false;
};
