#pragma once

// The font choice exchanged by value between the font dialog, the font preferences, the main
// window's default text attributes, the reader context and the text attributes.

#include "platform/types/win_types.h"

#include <cstdint>

struct TDFontSelection {
    LOGFONTA LogFont;
    COLORREF Color;
    int32_t WidthFactor; // per mille; 0 or less means normal
    uint8_t FaceMixed;
    uint8_t StyleMixed; // italic or bold differ
    uint8_t HeightMixed;
    uint8_t ColorMixed;
    uint8_t WidthMixed;
    uint8_t PlotterFont; // 0, 1, or 2 for mixed

    TDFontSelection()
        : LogFont{}, Color(0), WidthFactor(0), FaceMixed(0), StyleMixed(0), HeightMixed(0),
          ColorMixed(0), WidthMixed(0), PlotterFont(0) {}

    // The LOGFONT and the colour; width factor and mixed marks 0, the plotter flag as given.
    static TDFontSelection CreateFromLogFont(const LOGFONTA& font, COLORREF color,
                                             uint8_t plotter) {
        TDFontSelection selection;
        selection.LogFont = font;
        selection.Color = color;
        selection.PlotterFont = plotter;
        return selection;
    }
};
