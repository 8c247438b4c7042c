/*
 * Lists the names of enumeration values through a caller's callback, in table order and with the
 * caller's userData passed along, and steps an orientation through its cycle of four.
 */
#include "marking/marking_enums.h"

#include <cstddef>

namespace {

struct TDNameRow {
    int8_t value;
    const char* name;
};

template <size_t N> void EnumRows(const TDNameRow (&rows)[N], TDEnumNameCallback callback,
                                  void* userData) {
    // A null callback makes the listing do nothing.
    if (!callback)
        return;
    for (const TDNameRow& row : rows)
        callback(row.value, row.name, userData);
}

constexpr TDNameRow kMarkingElementType[] = {
    {0, "Undefined"},
    {1, "Border"},
    {2, "Normal"},
};
constexpr TDNameRow kContentType[] = {
    {-1, "Undefined"}, {0, "Empty"}, {1, "Text"}, {2, "Metafile"}, {3, "Bitmap"},
};

} // namespace

void EnumMarkingElementTypeNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kMarkingElementType, callback, userData);
}

void EnumContentTypeNames(TDEnumNameCallback callback, void* userData) {
    EnumRows(kContentType, callback, userData);
}

int8_t RotateOrientation(int8_t orientation) {
    // Values outside 0..3 are not wrapped into the cycle.
    if (orientation < 0 || orientation > 3)
        return kOrientationUndefined;
    // The remainder closes the cycle: 2 gives 3, and 3 gives 4 % 4 = 0.
    return int8_t((orientation + 1) % 4);
}
