/*
 * Turns the editor's page, space and carrier into one number, renewed only when one of the three
 * differs from the last answer.
 */
#include "editors/markings/marking_import_target.h"

int32_t TDMarkingImportTarget::GetCurrentCarrier() const {
    const TDMarkingDescriptor& current = TargetEditor.GetCurrent();
    if (Serial == 0 || current.PageIndex != Page || current.SpaceIndex != Space ||
        current.StencilIndex != Carrier) {
        Page = current.PageIndex;
        Space = current.SpaceIndex;
        Carrier = current.StencilIndex;
        // After 2147483647 comes 1, so the cast stays positive.
        Serial = Serial % 0x7FFFFFFFu + 1; // 1 and up: never the feeding's "none yet" of -1
    }
    return int32_t(Serial);
}
