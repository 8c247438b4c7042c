/*
 * Hands each enumeration value with its XML name to a callback, in ascending order of value, and
 * steps an orientation by one quarter turn.
 */
#include "marking/core/marking_enums.h"

void EnumMarkingElementTypeNames(TDEnumNameCallback callback, void* userData) {
    if (!callback)
        return;
    callback(kElementTypeUndefined, "Undefined", userData);
    callback(kElementTypeBorder, "Border", userData);
    callback(kElementTypeNormal, "Normal", userData);
}

void EnumContentTypeNames(TDEnumNameCallback callback, void* userData) {
    if (!callback)
        return;
    callback(kContentTypeUndefined, "Undefined", userData);
    callback(kContentTypeEmpty, "Empty", userData);
    callback(kContentTypeText, "Text", userData);
    callback(kContentTypeMetafile, "Metafile", userData);
    callback(kContentTypeBitmap, "Bitmap", userData);
}

int8_t RotateOrientation(int8_t orientation) {
    // Checked before the sum, since -1 would otherwise become (-1 + 1) % 4 = 0, a real
    // orientation.
    if (orientation < 0 || orientation > 3)
        return kOrientationUndefined;
    return int8_t((orientation + 1) % 4);
}
