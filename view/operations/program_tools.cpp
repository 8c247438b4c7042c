#include "view/operations/program_tools.h"

#include "view/operations/operation_registry.h"

#include <cstddef>
#include <iterator>

// Each tool unit's registration; add a line per new tool.
extern const TDViewOperationRegistration kDeleteObjectRegistration;
extern const TDViewOperationRegistration kInsertObjectsRegistration;
extern const TDViewOperationRegistration kMoveObjectRegistration;
extern const TDViewOperationRegistration kSelectMoveNodeObjectRegistration;
extern const TDViewOperationRegistration kSelectMoveObjectScaleFrameRegistration;
extern const TDViewOperationRegistration kSelectObjectRegistration;
extern const TDViewOperationRegistration kZoomInOutRegistration;

void KeepProgramTools() {
    // A volatile read the compiler must keep, so the object file names every registration.
    static const TDViewOperationRegistration* const volatile units[] = {
        &kDeleteObjectRegistration,
        &kInsertObjectsRegistration,
        &kMoveObjectRegistration,
        &kSelectMoveNodeObjectRegistration,
        &kSelectMoveObjectScaleFrameRegistration,
        &kSelectObjectRegistration,
        &kZoomInOutRegistration,
    };
    for (std::size_t i = 0; i < std::size(units); ++i) {
        const TDViewOperationRegistration* unit = units[i];
        static_cast<void>(unit);
    }
}
