#pragma once

// The values behind the main window's vector-text tool window, and their conversion to and from
// the text attributes of the text tools. Lengths are micrometres, angles and the slant
// thousandths of a degree, the width thousandths of the normal width.

#include "vector/texts/vec_text.h"

#include <cstdint>
#include <string>

class TDFontManager;

// The values a valid flag stands for, in this order; the last says that the text belongs to
// one object.
enum : int {
    kPanelHeight,
    kPanelWidth,
    kPanelAngle,
    kPanelLineSpacing,
    kPanelCharSpacing,
    kPanelIncline,
    kPanelVertical,
    kPanelUnderline,
    kPanelFont,
    kPanelResolution,
    kPanelJustification,
    kPanelVerticalAlignment,
    kPanelSingleObject,
    kPanelValidCount,
};

struct TDTextPanelState {
    int32_t Height = 10000;
    int32_t WidthFactor = 1000;
    int32_t Angle = 0;
    int32_t LineSpacing = 0;
    int32_t CharSpacing = 0;
    int32_t Incline = 0;
    uint8_t Vertical = 0;
    uint8_t Underline = 0;
    char FontName[32] = {}; // empty: the font manager's default font
    int32_t Resolution = 4; // 1 to 8
    uint8_t FrameText = 0;
    uint8_t Justification = 0;     // 0 left, 1 centre, 2 right
    uint8_t VerticalAlignment = 0; // 0, 1, 2
    // A cleared flag: the value differs across the selected texts or was left empty.
    uint8_t Valid[kPanelValidCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::u16string Text;
    uint8_t Modified = 0;

    bool IsValid(int value) const { return Valid[value] != 0; }
    void SetFontName(const char* name);
};

// The attribute fields of the panel's values, with the font of FontName from the manager. The
// height is a multiple of the font's line height (a font without line height counts it as 1).
void PanelToTextAttributes(const TDTextPanelState& panel, TDFontManager& fonts,
                           TDVecTextAttributes& attributes);
// The panel's values of the attributes; the font's line height comes from the attributes' font,
// else from the manager's font of their name. The valid flags, the frame-text flag and the text
// stay as they are.
void TextAttributesToPanel(const TDVecTextAttributes& attributes, TDFontManager& fonts,
                           TDTextPanelState& panel);
