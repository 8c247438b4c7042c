#pragma once

// The tools that build one object from a sequence of clicks: a polygon, a Bezier curve, a
// B-spline and a poly-curve of line and quadratic-spline points. Each left press places a point,
// Shift closes the figure back to its first point and a right release ends the figure and adds
// the object. The rubber band ends where the pointer was at the previous event.

#include "vector/geometry/geometry_types.h"
#include "view/tools/creation_tool.h"

#include <memory>
#include <vector>

class TDVecLine;
class TDVecPolygon;

// What the four tools share: the start and the end of a figure and the placing of points.
class TDVOCPointSequenceTool : public TDVOCreationTool {
public:
    TDVOCPointSequenceTool(TDVecModel* model, TDViewOperationEditor* editor,
                           TDViewOperationManager* manager, int firstCursor);
    TDVOCPointSequenceTool(const TDVOCPointSequenceTool& other);
    ~TDVOCPointSequenceTool() override;

protected:
    // A press while ready or finished starts a figure (a finished tool first forgets the last
    // one); then the tool is in progress, showing its first cursor when showCursor.
    void StartFigure(bool showCursor);
    // Clears the rubber band, forgets the figure and finishes; the first cursor unless the finish
    // ends the tool.
    void EndFigure();
    // The rubber band's start becomes its end, its end the point (x, y).
    void StepRubberBand(double x, double y);
    // Polygon and Bezier: the segment from the rubber band's start to its end, then the pointer
    // becomes the end.
    void MoveRubberLine(double x, double y);
    // Shows the polygon of the points in plain drawing, which stays on the page while the rubber
    // band moves on.
    void ShowOutline(const std::vector<TDMatPoint>& points) const;
    // Places (x, y) as the next point, or with Shift copies the first point again.
    void PlaceOrClose(uint8_t modifier, double x, double y);
    // The figure's own data, forgotten at its start after a finish and at its end.
    virtual void ClearFigure();

    std::vector<TDMatPoint> Points;
    int FirstCursor;

private:
    std::unique_ptr<TDVecLine> RubberLine;
};

class TDVOCPolygonSmartline : public TDVOCPointSequenceTool {
public:
    TDVOCPolygonSmartline(TDVecModel* model, TDViewOperationEditor* editor,
                          TDViewOperationManager* manager);
    TDVOCPolygonSmartline(const TDVOCPolygonSmartline& other);
    ~TDVOCPolygonSmartline() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCPolygonSmartline>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

protected:
    void ClearFigure() override;

private:
    // The points closed with Shift, shown as they accumulate.
    std::unique_ptr<TDVecPolygon> Outline;
};

class TDVOCBezierCurveControlPoint : public TDVOCPointSequenceTool {
public:
    TDVOCBezierCurveControlPoint(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager);

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCBezierCurveControlPoint>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
};

// The B-spline's degree, resolution and display flags from the host.
class TDVOCBSPLineControlPtExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOCBSPLineControlPtExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOCBSPLineControlPtExtVar>(*this);
    }

    // 0 stands for the defaults: order 2, resolution 50.
    void SetOrder(int32_t order) { Order = order == 0 ? 2 : order; }
    int32_t GetOrder() const { return Order; }
    void SetResolution(int32_t resolution) { Resolution = resolution == 0 ? 50 : resolution; }
    int32_t GetResolution() const { return Resolution; }
    void SetShowControls(bool show) { ShowControls = show; }
    bool GetShowControls() const { return ShowControls; }
    void SetShowPolygon(bool show) { ShowPolygon = show; }
    bool GetShowPolygon() const { return ShowPolygon; }

private:
    int32_t Order = 2;
    int32_t Resolution = 50;
    bool ShowControls = true;
    bool ShowPolygon = true;
};

class TDVOCBSPLineControlPoint : public TDVOCPointSequenceTool {
public:
    TDVOCBSPLineControlPoint(TDVecModel* model, TDViewOperationEditor* editor,
                             TDViewOperationManager* manager);
    TDVOCBSPLineControlPoint(const TDVOCBSPLineControlPoint& other);
    ~TDVOCBSPLineControlPoint() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCBSPLineControlPoint>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    // Asks the host for its values.
    void Activate() override;
    // Takes order, resolution and display flags over.
    void ApplyExternalVariables() override;

    TDVOCBSPLineControlPtExtVar* GetVariables() const { return Variables; }

private:
    TDVOCBSPLineControlPtExtVar* Variables;
    int32_t Order = 2;
    bool ShowPolygon = true;
    bool ShowControls = true;
    int32_t Resolution = 50;
};

// The poly-curve's resolution and display flags; the tool reads them at each move and at the
// end of the figure.
class TDVOCPolyCurveExtVar : public TDVOPExternalVariables {
public:
    explicit TDVOCPolyCurveExtVar(TDViewOperation* owner) : TDVOPExternalVariables(owner) {}
    std::unique_ptr<TDVOPExternalVariables> Clone() const override {
        return std::make_unique<TDVOCPolyCurveExtVar>(*this);
    }

    void SetResolution(int32_t resolution) { Resolution = resolution; }
    int32_t GetResolution() const { return Resolution; }
    void SetShowControls(bool show) { ShowControls = show; }
    bool GetShowControls() const { return ShowControls; }
    void SetShowPolygon(bool show) { ShowPolygon = show; }
    bool GetShowPolygon() const { return ShowPolygon; }

private:
    int32_t Resolution = 5;
    bool ShowControls = true;
    bool ShowPolygon = true;
};

// Line points by left presses, a quadratic-spline control point between two of them by a
// Ctrl+left press.
class TDVOCPolyCurve : public TDVOCPointSequenceTool {
public:
    TDVOCPolyCurve(TDVecModel* model, TDViewOperationEditor* editor,
                   TDViewOperationManager* manager);
    TDVOCPolyCurve(const TDVOCPolyCurve& other);
    ~TDVOCPolyCurve() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCPolyCurve>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;
    // Asks the host for its values.
    void Activate() override;

    TDVOCPolyCurveExtVar* GetVariables() const { return Variables; }

protected:
    void ClearFigure() override;

private:
    // Adds the poly-curve of the contour points, closed through the first point when asked.
    void CommitCurve(bool close);

    TDVOCPolyCurveExtVar* Variables;
    std::vector<TDMatConturPoint> Contour;
    bool Accepted = false;
    uint8_t LastKind = kConturPointLine;
};
