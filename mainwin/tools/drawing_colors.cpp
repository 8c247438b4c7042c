/*
 * Maps the entries of the colour box to colours and back over one fixed table, searched from the
 * front.
 */
#include "mainwin/tools/drawing_colors.h"

#include "platform/types/win_types.h"

namespace {

constexpr COLORREF kColors[kDrawingColorCount] = {
    RGB(0, 0, 0),     RGB(127, 0, 0),   RGB(0, 127, 0),     RGB(127, 127, 0),   RGB(0, 0, 127),
    RGB(127, 0, 127), RGB(0, 127, 127), RGB(191, 191, 191), RGB(127, 127, 127), RGB(255, 0, 0),
    RGB(0, 255, 0),   RGB(255, 255, 0), RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),
};

} // namespace

int32_t DrawingColorOfEntry(int index) {
    // RGB leaves the top byte zero, so no entry can be mistaken for -1.
    return index >= 0 && index < kDrawingColorCount ? int32_t(kColors[index]) : -1;
}

int DrawingColorEntry(int32_t color) {
    for (int i = 0; i < kDrawingColorCount; ++i)
        if (int32_t(kColors[i]) == color)
            return i;
    return -1;
}
