#pragma once

// The numeric ids by which the vector editor window picks its tools.

#include <cstdint>

enum : uint16_t {
    kToolDefault = 0, // the select-and-move tool, which reports itself as kToolSelectMoveNodeObject
    kToolLine = 1,
    kToolCircleEdge = 2,
    kToolCircleMidpoint = 3,
    kToolCircleDiameter = 4,
    kToolEllipseMidpoint = 5,
    kToolPolygonSmartline = 6,
    kToolBezierCurveControlPoint = 7,
    kToolRectangleNotRotated = 8,
    kToolRectangleRotated = 9,
    kToolBSplineControlPoint = 10,
    kToolPolyCurve = 11,
    kToolVecText = 12,
    kToolVecFrameTextEmpty = 13,
    kToolEllipseOrthogonal = 14,
    kToolRoundRectangleNotRotated = 15,
    kToolCircleDiagonal = 16,
    kToolSelectObject = 100,
    kToolDeleteObject = 101,
    kToolMoveObject = 102,
    kToolMoveNode = 103,
    kToolMoveBSplineControlPoint = 104,
    kToolModifyCurveAttribute = 105,
    kToolInsertNode = 106,
    kToolDeleteNode = 107,
    kToolRotateObjectActivePoint = 108,
    kToolSelectMoveNodeObject = 109,
    kToolScaleObject3Point = 110,
    kToolChangeEdgeRoundNode = 111,
    kToolModifyVecText = 112,
    kToolInsertObjects = 113,
    kToolSelectMoveObjectScaleFrame = 114,
    kToolZoomInOut = 1000,
};

// The id a tool made current by `id` reports: the default tool's class is the one of
// kToolSelectMoveNodeObject.
constexpr uint16_t ReportedToolId(uint16_t id) {
    return id == kToolDefault ? uint16_t(kToolSelectMoveNodeObject) : id;
}
