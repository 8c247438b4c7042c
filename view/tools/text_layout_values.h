#pragma once

// The layout values, font and font name of a text as the text tools' companions hold them: the
// fields of a text-attribute record without its scale dependency and line width.

#include "vector/texts/vec_text.h"

#include <cstdint>

struct TDTextLayoutValues {
    double ScaleX = 1, ScaleY = 1, Angle = 0, Incline = 0, LineSpacing = 1, CharSpacing = 1;
    uint8_t Vertical = 0, Underline = 0;
    int8_t Justification = 0, VerticalAlignment = 0;
    int32_t Resolution = 4;
    char FontName[TDVecText::kNameSize] = {};
    TDVecFont* Font = nullptr; // not owned

    // From the record; its font name need not end within its array (at most 31 characters
    // are taken).
    void Take(const TDVecTextAttributes& attributes);
    // Into the record, whose other fields stay.
    void Give(TDVecTextAttributes& attributes) const;
};
