#include "view/operations/program_tools.h"

#include "view/operations/operation_registry.h"

#include <cstddef>
#include <iterator>

// Each tool unit's registration; add a line per new tool.
extern const TDViewOperationRegistration kBezierCurveControlPointRegistration;
extern const TDViewOperationRegistration kBSplineControlPointRegistration;
extern const TDViewOperationRegistration kCircleDiagonalRegistration;
extern const TDViewOperationRegistration kCircleDiameterRegistration;
extern const TDViewOperationRegistration kCircleEdgeRegistration;
extern const TDViewOperationRegistration kCircleMidpointRegistration;
extern const TDViewOperationRegistration kDeleteObjectRegistration;
extern const TDViewOperationRegistration kEllipseMidpointRegistration;
extern const TDViewOperationRegistration kEllipseOrthogonalRegistration;
extern const TDViewOperationRegistration kInsertObjectsRegistration;
extern const TDViewOperationRegistration kLineRegistration;
extern const TDViewOperationRegistration kModifyVecTextRegistration;
extern const TDViewOperationRegistration kMoveObjectRegistration;
extern const TDViewOperationRegistration kPolyCurveRegistration;
extern const TDViewOperationRegistration kPolygonSmartlineRegistration;
extern const TDViewOperationRegistration kRectangleNotRotatedRegistration;
extern const TDViewOperationRegistration kRectangleRotatedRegistration;
extern const TDViewOperationRegistration kRoundRectangleNotRotatedRegistration;
extern const TDViewOperationRegistration kSelectMoveNodeObjectRegistration;
extern const TDViewOperationRegistration kSelectMoveObjectScaleFrameRegistration;
extern const TDViewOperationRegistration kSelectObjectRegistration;
extern const TDViewOperationRegistration kVecFrameTextEmptyRegistration;
extern const TDViewOperationRegistration kVecTextRegistration;
extern const TDViewOperationRegistration kZoomInOutRegistration;

void KeepProgramTools() {
    // A volatile read the compiler must keep, so the object file names every registration.
    static const TDViewOperationRegistration* const volatile units[] = {
        &kBezierCurveControlPointRegistration,
        &kBSplineControlPointRegistration,
        &kCircleDiagonalRegistration,
        &kCircleDiameterRegistration,
        &kCircleEdgeRegistration,
        &kCircleMidpointRegistration,
        &kDeleteObjectRegistration,
        &kEllipseMidpointRegistration,
        &kEllipseOrthogonalRegistration,
        &kInsertObjectsRegistration,
        &kLineRegistration,
        &kModifyVecTextRegistration,
        &kMoveObjectRegistration,
        &kPolyCurveRegistration,
        &kPolygonSmartlineRegistration,
        &kRectangleNotRotatedRegistration,
        &kRectangleRotatedRegistration,
        &kRoundRectangleNotRotatedRegistration,
        &kSelectMoveNodeObjectRegistration,
        &kSelectMoveObjectScaleFrameRegistration,
        &kSelectObjectRegistration,
        &kVecFrameTextEmptyRegistration,
        &kVecTextRegistration,
        &kZoomInOutRegistration,
    };
    for (std::size_t i = 0; i < std::size(units); ++i) {
        const TDViewOperationRegistration* unit = units[i];
        static_cast<void>(unit);
    }
}
