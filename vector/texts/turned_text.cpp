#include "vector/texts/turned_text.h"

#include "foundation/geometry/oriented_frame.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/texts/vec_text.h"

void PlaceTurnedText(TDVecText& text, int orientation, int8_t horizontal, int8_t vertical,
                     const TDRect& rect) {
    const RECT extent = text.GetTextExtent();
    const int32_t width = extent.left, height = extent.top;
    double turn = 0;
    // The alignments along the rectangle's x and y, and the size the turned text takes there.
    int8_t alongX = horizontal, alongY = vertical;
    int32_t sizeX = width, sizeY = height;
    switch (orientation) {
    case 1:
        turn = 270;
        alongX = vertical;
        alongY = ReverseHorizontalAlign(horizontal);
        break;
    case 2:
        turn = 180;
        alongX = ReverseHorizontalAlign(horizontal);
        alongY = ReverseVerticalAlign(vertical);
        break;
    case 3:
        turn = 90;
        alongX = ReverseVerticalAlign(vertical);
        alongY = horizontal;
        break;
    default:
        break;
    }
    // A quarter turn about the centre stands the extent up: it then starts (w - h) / 2 to the
    // right of the origin and as much above it.
    double shift = 0;
    if (orientation == 1 || orientation == 3) {
        sizeX = height;
        sizeY = width;
        shift = (double(width) - double(height)) / 2;
    }
    if (turn != 0)
        text.Rotate(width / 2.0, height / 2.0, turn);
    text.Move(double(rect.X) + GetAlignOffset(sizeX, rect.Width, alongX) - shift,
              double(rect.Y) + GetAlignOffset(sizeY, rect.Height, alongY) + shift);
}
