/*
 * Copies the layout fields and font name between a text-attribute record and the tools' own
 * values, one method for each direction.
 */
#include "view/tools/text_layout_values.h"

#include <cstdio>

void TDTextLayoutValues::Take(const TDVecTextAttributes& a) {
    ScaleX = a.ScaleX;
    ScaleY = a.ScaleY;
    Angle = a.Angle;
    Incline = a.Incline;
    LineSpacing = a.LineSpacing;
    CharSpacing = a.CharSpacing;
    Vertical = a.Vertical;
    Underline = a.Underline;
    Justification = a.Justification;
    VerticalAlignment = a.VerticalAlignment;
    Resolution = a.Resolution;
    Font = a.Font;
    // The precision stops the read one short of the array size, so a source name without a
    // terminator is not read past that.
    std::snprintf(FontName, sizeof(FontName), "%.*s", int(sizeof(FontName) - 1), a.FontName);
}

void TDTextLayoutValues::Give(TDVecTextAttributes& a) const {
    a.ScaleX = ScaleX;
    a.ScaleY = ScaleY;
    a.Angle = Angle;
    a.Incline = Incline;
    a.LineSpacing = LineSpacing;
    a.CharSpacing = CharSpacing;
    a.Vertical = Vertical;
    a.Underline = Underline;
    a.Justification = Justification;
    a.VerticalAlignment = VerticalAlignment;
    a.Resolution = Resolution;
    a.Font = Font;
    // FontName starts zeroed and Take terminates it, so a plain %s suffices.
    std::snprintf(a.FontName, sizeof(a.FontName), "%s", FontName);
}
