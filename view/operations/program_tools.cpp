/*
 * Gives the linker a reference to the registration object of each tool unit, so tool units in a
 * static library are pulled into the program and their constructors can fill the registry. Every
 * name appears twice, as an extern declaration and as an entry in units; the declaration alone
 * creates no reference. ViewOperationTools calls KeepProgramTools before handing out the registry,
 * so code that uses the registry brings the tools in with it.
 */
#include "view/operations/program_tools.h"

#include "view/operations/operation_registry.h"

#include <cstddef>
#include <iterator>

// Each tool unit's registration; add a line per new tool.
extern const TDViewOperationRegistration kBezierCurveControlPointRegistration;
// A namespace-scope const object has internal linkage unless declared extern, so the unit that
// defines one of these has to give it external linkage too, or the address taken below does not
// resolve at link time.
extern const TDViewOperationRegistration kBSplineControlPointRegistration;
extern const TDViewOperationRegistration kChangeEdgeRoundNodeRegistration;
extern const TDViewOperationRegistration kCircleDiagonalRegistration;
extern const TDViewOperationRegistration kCircleDiameterRegistration;
extern const TDViewOperationRegistration kCircleEdgeRegistration;
extern const TDViewOperationRegistration kCircleMidpointRegistration;
extern const TDViewOperationRegistration kDeleteNodeRegistration;
extern const TDViewOperationRegistration kDeleteObjectRegistration;
extern const TDViewOperationRegistration kEllipseMidpointRegistration;
extern const TDViewOperationRegistration kEllipseOrthogonalRegistration;
extern const TDViewOperationRegistration kInsertNodeRegistration;
extern const TDViewOperationRegistration kInsertObjectsRegistration;
extern const TDViewOperationRegistration kLineRegistration;
extern const TDViewOperationRegistration kModifyCurveAttributeRegistration;
extern const TDViewOperationRegistration kModifyVecTextRegistration;
extern const TDViewOperationRegistration kMoveBSplineControlPointRegistration;
extern const TDViewOperationRegistration kMoveNodeRegistration;
extern const TDViewOperationRegistration kMoveObjectRegistration;
extern const TDViewOperationRegistration kPolyCurveRegistration;
extern const TDViewOperationRegistration kPolygonSmartlineRegistration;
extern const TDViewOperationRegistration kRectangleNotRotatedRegistration;
extern const TDViewOperationRegistration kRectangleRotatedRegistration;
extern const TDViewOperationRegistration kRotateObjectActivePointRegistration;
extern const TDViewOperationRegistration kRoundRectangleNotRotatedRegistration;
extern const TDViewOperationRegistration kScaleObject3PointRegistration;
extern const TDViewOperationRegistration kSelectMoveNodeObjectRegistration;
extern const TDViewOperationRegistration kSelectMoveObjectScaleFrameRegistration;
extern const TDViewOperationRegistration kSelectObjectRegistration;
extern const TDViewOperationRegistration kVecFrameTextEmptyRegistration;
extern const TDViewOperationRegistration kVecTextRegistration;
extern const TDViewOperationRegistration kZoomInOutRegistration;

// Runs on each ViewOperationTools call, including those made by the registrations' own
// constructors during static initialisation. Only addresses are used, so it does not matter which
// of the objects are constructed yet. Reading a member here would depend on that order, and
// calling the registry from here would recurse.
void KeepProgramTools() {
    // A volatile read the compiler must keep, so the object file names every registration.
    static const TDViewOperationRegistration* const volatile units[] = {
        &kBezierCurveControlPointRegistration,
        &kBSplineControlPointRegistration,
        &kChangeEdgeRoundNodeRegistration,
        &kCircleDiagonalRegistration,
        &kCircleDiameterRegistration,
        &kCircleEdgeRegistration,
        &kCircleMidpointRegistration,
        &kDeleteNodeRegistration,
        &kDeleteObjectRegistration,
        &kEllipseMidpointRegistration,
        &kEllipseOrthogonalRegistration,
        &kInsertNodeRegistration,
        &kInsertObjectsRegistration,
        &kLineRegistration,
        &kModifyCurveAttributeRegistration,
        &kModifyVecTextRegistration,
        &kMoveBSplineControlPointRegistration,
        &kMoveNodeRegistration,
        &kMoveObjectRegistration,
        &kPolyCurveRegistration,
        &kPolygonSmartlineRegistration,
        &kRectangleNotRotatedRegistration,
        &kRectangleRotatedRegistration,
        &kRotateObjectActivePointRegistration,
        &kRoundRectangleNotRotatedRegistration,
        &kScaleObject3PointRegistration,
        &kSelectMoveNodeObjectRegistration,
        &kSelectMoveObjectScaleFrameRegistration,
        &kSelectObjectRegistration,
        &kVecFrameTextEmptyRegistration,
        &kVecTextRegistration,
        &kZoomInOutRegistration,
    };
    for (std::size_t i = 0; i < std::size(units); ++i) {
        // The array elements themselves are volatile, so each pass performs a real pointer load;
        // the cast below only marks the local as used.
        const TDViewOperationRegistration* unit = units[i];
        static_cast<void>(unit);
    }
}
