#include "view/operations/program_tools.h"

#include "view/operations/operation_registry.h"

#include <cstddef>
#include <iterator>

// Each tool unit's registration; add a line per new tool.
extern const TDViewOperationRegistration kChangeEdgeRoundNodeRegistration;
extern const TDViewOperationRegistration kDeleteNodeRegistration;
extern const TDViewOperationRegistration kInsertNodeRegistration;
extern const TDViewOperationRegistration kModifyCurveAttributeRegistration;
extern const TDViewOperationRegistration kMoveBSplineControlPointRegistration;
extern const TDViewOperationRegistration kMoveNodeRegistration;
extern const TDViewOperationRegistration kRotateObjectActivePointRegistration;
extern const TDViewOperationRegistration kScaleObject3PointRegistration;
extern const TDViewOperationRegistration kZoomInOutRegistration;

void KeepProgramTools() {
    // A volatile read the compiler must keep, so the object file names every registration.
    static const TDViewOperationRegistration* const volatile units[] = {
        &kChangeEdgeRoundNodeRegistration,
        &kDeleteNodeRegistration,
        &kInsertNodeRegistration,
        &kModifyCurveAttributeRegistration,
        &kMoveBSplineControlPointRegistration,
        &kMoveNodeRegistration,
        &kRotateObjectActivePointRegistration,
        &kScaleObject3PointRegistration,
        &kZoomInOutRegistration,
    };
    for (std::size_t i = 0; i < std::size(units); ++i) {
        const TDViewOperationRegistration* unit = units[i];
        static_cast<void>(unit);
    }
}
