#pragma once

// The font choice exchanged by value between the font dialog, the font preferences, the main
// window's default text attributes, the reader context and the text attributes.

#include "platform/win_types.h"

#include <cstdint>

struct TDFontSelection {
    // Every field starts zero.
    LOGFONTA LogFont{};
    COLORREF Color = 0;
    int32_t WidthFactor = 0; // per mille; 0 or less means normal
    uint8_t FaceMixed = 0;
    uint8_t StyleMixed = 0; // italic or bold differ
    uint8_t HeightMixed = 0;
    uint8_t ColorMixed = 0;
    uint8_t WidthMixed = 0;
    uint8_t PlotterFont = 0; // 0, 1, or 2 for mixed

    // The record of one font: the LOGFONT and colour, normal width, nothing mixed.
    static TDFontSelection CreateFromLogFont(const LOGFONTA& logFont, COLORREF color,
                                             bool plotterFont) {
        TDFontSelection selection;
        selection.LogFont = logFont;
        selection.Color = color;
        selection.PlotterFont = plotterFont ? 1 : 0;
        return selection;
    }
};
