/*
 * Converts text values between the panel's whole numbers and the fractional attributes of the text
 * tools, in both directions. Height is tied to the font, so each direction settles the font first
 * and then uses its line height as divisor or factor.
 */
#include "mainwin/tools/text_panel_state.h"

#include "vector/fonts/font_manager.h"
#include "vector/fonts/vec_font.h"

#include <cmath>
#include <cstring>

namespace {

// The result is above zero even for a null font, so callers may divide by it. Both conversions use
// it, which lets a height survive the round trip.
double LineHeight(const TDVecFont* font) {
    const double height = font ? font->GetLineHeight() : 0.0;
    return height > 0.0 ? height : 1.0;
}

// Rounds to the nearest number, halves away from zero: 9999.9999 gives 10000, where a plain cast
// would give 9999.
int32_t Rounded(double value) {
    return int32_t(std::lround(value));
}

} // namespace

// A null name counts as empty, and a longer one is cut to 31 bytes. The name must not point into
// FontName itself, as strncpy forbids overlap.
void TDTextPanelState::SetFontName(const char* name) {
    std::strncpy(FontName, name ? name : "", sizeof FontName - 1);
    FontName[sizeof FontName - 1] = 0;
}

void PanelToTextAttributes(const TDTextPanelState& panel, TDFontManager& fonts,
                           TDVecTextAttributes& attributes) {
    TDVecFont* font = fonts.FindFont(panel.FontName, 0);
    // ScaleY must be set before ScaleX, which builds on it. Height 10000 with line height 20 gives
    // 500; width factor 900 then gives 450.
    attributes.ScaleY = panel.Height / LineHeight(font);
    attributes.ScaleX = panel.WidthFactor * attributes.ScaleY / 1000.0;
    // The sign flips as well as the unit: 90000 becomes -90.0. The way back flips it again.
    attributes.Angle = -panel.Angle / 1000.0;
    attributes.Incline = panel.Incline / 1000.0;
    attributes.LineSpacing = panel.LineSpacing;
    attributes.CharSpacing = panel.CharSpacing;
    attributes.Vertical = panel.Vertical;
    attributes.Underline = panel.Underline;
    attributes.Justification = int8_t(panel.Justification);
    attributes.VerticalAlignment = int8_t(panel.VerticalAlignment);
    attributes.Resolution = panel.Resolution;
    // Keeps the copy below from reading past the panel's name if either array changes size.
    static_assert(sizeof attributes.FontName <= sizeof panel.FontName);
    std::memcpy(attributes.FontName, panel.FontName, sizeof attributes.FontName);
    attributes.FontName[sizeof attributes.FontName - 1] = 0;
    attributes.Font = font;
}

void TextAttributesToPanel(const TDVecTextAttributes& attributes, TDFontManager& fonts,
                           TDTextPanelState& panel) {
    // One zeroed byte more than the source, so the name ends properly even if the attribute array
    // is full.
    char name[sizeof attributes.FontName + 1] = {};
    std::memcpy(name, attributes.FontName, sizeof attributes.FontName);
    const TDVecFont* font = attributes.Font ? attributes.Font : fonts.FindFont(name, 0);
    // Scale 500 with line height 20 gives 10000 again. A zero ScaleY gives height 0, and the width
    // then falls back to 1000 instead of dividing by zero.
    panel.Height = Rounded(attributes.ScaleY * LineHeight(font));
    // The edit tool gives no height for texts of different heights.
    panel.WidthFactor =
        attributes.ScaleY == 0.0 ? 1000 : Rounded(attributes.ScaleX / attributes.ScaleY * 1000.0);
    panel.Angle = Rounded(-1000.0 * attributes.Angle);
    panel.Incline = Rounded(1000.0 * attributes.Incline);
    panel.LineSpacing = Rounded(attributes.LineSpacing);
    panel.CharSpacing = Rounded(attributes.CharSpacing);
    panel.Vertical = attributes.Vertical;
    panel.Underline = attributes.Underline;
    panel.Justification = uint8_t(attributes.Justification);
    panel.VerticalAlignment = uint8_t(attributes.VerticalAlignment);
    panel.Resolution = attributes.Resolution;
    panel.SetFontName(name);
}
