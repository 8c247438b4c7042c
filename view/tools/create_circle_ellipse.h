#pragma once

// The circle and ellipse tools. Every one adds a vector ellipse; a circle is one with equal
// radii, angle 0 and proportional resizing, so that scaling keeps it round.
// - by radius: the centre and a point on the circle, or both ends of a diameter;
// - by box: two opposite corners of the axis-parallel box that holds the ellipse, or the circle
//   whose diameter is the box's longer side;
// - a circle through three points;
// - an ellipse from its centre, the end of its first axis and a point setting the other radius.

#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/geometry_types.h"
#include "view/tools/creation_tool.h"

#include <memory>

class TDVecEllipse;
class TDVecLine;

// The two circle tools of a centre or diameter and a second point, told apart by their geometry.
class TDVOCRadiusCircleTool : public TDVOCreationTool {
public:
    TDVOCRadiusCircleTool(TDVecModel* model, TDViewOperationEditor* editor,
                          TDViewOperationManager* manager);
    TDVOCRadiusCircleTool(const TDVOCRadiusCircleTool& other);
    ~TDVOCRadiusCircleTool() override;

    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

protected:
    // The circle of the first point and the second one.
    virtual TDMatCircle CircleOf(const TDMatPoint& first, const TDMatPoint& second) const = 0;

private:
    std::unique_ptr<TDVecEllipse> Preview;
    TDMatCircle Circle;
    bool Valid = false;
};

class TDVOCCircleMidpoint : public TDVOCRadiusCircleTool {
public:
    using TDVOCRadiusCircleTool::TDVOCRadiusCircleTool;
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCCircleMidpoint>(*this);
    }

protected:
    TDMatCircle CircleOf(const TDMatPoint& first, const TDMatPoint& second) const override {
        return CircleFromCenterAndPoint(first.X, first.Y, second.X, second.Y);
    }
};

class TDVOCCircleDiameter : public TDVOCRadiusCircleTool {
public:
    using TDVOCRadiusCircleTool::TDVOCRadiusCircleTool;
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCCircleDiameter>(*this);
    }

protected:
    TDMatCircle CircleOf(const TDMatPoint& first, const TDMatPoint& second) const override {
        return CircleFromDiameter(first.X, first.Y, second.X, second.Y);
    }
};

// The two tools that span a box by two corners.
class TDVOCBoxEllipseTool : public TDVOCreationTool {
public:
    // The first and second cursor; whether the result resizes proportionally (a circle).
    TDVOCBoxEllipseTool(TDVecModel* model, TDViewOperationEditor* editor,
                        TDViewOperationManager* manager, int firstCursor, int secondCursor,
                        bool circle);
    TDVOCBoxEllipseTool(const TDVOCBoxEllipseTool& other);
    ~TDVOCBoxEllipseTool() override;

    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

protected:
    virtual TDMatEllipse EllipseOf(const TDMatPoint& a, const TDMatPoint& b) const = 0;

private:
    // Both radii at least the pick distance.
    bool LargeEnough() const;

    std::unique_ptr<TDVecEllipse> Preview;
    TDMatEllipse Ellipse;
    bool Valid = false;
    int FirstCursor, SecondCursor;
    bool Circle;
};

class TDVOCEllipseOrthogonal : public TDVOCBoxEllipseTool {
public:
    TDVOCEllipseOrthogonal(TDVecModel* model, TDViewOperationEditor* editor,
                           TDViewOperationManager* manager);
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCEllipseOrthogonal>(*this);
    }

protected:
    TDMatEllipse EllipseOf(const TDMatPoint& a, const TDMatPoint& b) const override;
};

class TDVOCCircleDiagonal : public TDVOCBoxEllipseTool {
public:
    TDVOCCircleDiagonal(TDVecModel* model, TDViewOperationEditor* editor,
                        TDViewOperationManager* manager);
    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCCircleDiagonal>(*this);
    }

protected:
    TDMatEllipse EllipseOf(const TDMatPoint& a, const TDMatPoint& b) const override;
};

// A circle through three points: two clicks on the circle, then a third click or a drag of the
// second press. The second point follows the pointer.
class TDVOCCircleEdge : public TDVOCreationTool {
public:
    TDVOCCircleEdge(TDVecModel* model, TDViewOperationEditor* editor,
                    TDViewOperationManager* manager);
    TDVOCCircleEdge(const TDVOCCircleEdge& other);
    ~TDVOCCircleEdge() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCCircleEdge>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

private:
    std::unique_ptr<TDVecEllipse> Preview;
    TDMatCircle Circle;
};

// An ellipse from its centre, the end of its first axis and a third point whose distance from
// that axis is the other radius.
class TDVOCEllipseMidpoint : public TDVOCreationTool {
public:
    TDVOCEllipseMidpoint(TDVecModel* model, TDViewOperationEditor* editor,
                         TDViewOperationManager* manager);
    TDVOCEllipseMidpoint(const TDVOCEllipseMidpoint& other);
    ~TDVOCEllipseMidpoint() override;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCEllipseMidpoint>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

private:
    std::unique_ptr<TDVecEllipse> Preview;
    std::unique_ptr<TDVecLine> AxisPreview;
    TDMatEllipse Ellipse;
    TDMatLine Axis;
    bool EllipseValid = false;
    bool AxisValid = false;
};

// The circle through three points; false when they are collinear or two of them coincide.
bool CircleThroughPoints(const TDMatPoint& a, const TDMatPoint& b, const TDMatPoint& c,
                         TDMatCircle* out);
