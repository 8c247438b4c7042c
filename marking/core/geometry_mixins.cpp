/*
 * Reads positions and sizes through the mix-in interfaces, with null objects allowed.
 */
#include "marking/core/geometry_mixins.h"

TDPoint TDHasOrigin::GetOrigin(const TDHasOrigin* object) {
    if (!object)
        return TDPoint(kNoValue, kNoValue);
    return TDPoint(object->GetX(), object->GetY());
}

TDSize TDHasSize::GetSize(const TDHasSize* object) {
    if (!object)
        return TDSize(kNoValue, kNoValue);
    return TDSize(object->GetWidth(), object->GetHeight());
}

// A null object converts to null for both bases, so both parts become kNoValue.
TDRect TDHasRectangle::GetRect(const TDHasRectangle* object) {
    return TDRect::CreatePointSize(GetOrigin(object), GetSize(object));
}
