#pragma once

// What the interpreter asks of the vector-font text renderer. The renderer draws through the
// interpreter's geometry engine; until a font renderer is attached, text commands draw nothing
// and measure nothing.

#include "penwork/geometry/plot_units.h"

#include <cstdint>
#include <string_view>

namespace penwork {

struct ExecutionContext;

class GlyphRenderer {
public:
    virtual ~GlyphRenderer() = default;
    // Draws one character; 0 or a result code.
    virtual int DrawChar(ExecutionContext&, uint16_t /*code*/) { return 0; }
    // Completes a pending underline before a move.
    virtual void CompleteUnderline() {}
    // Places the text start for the transforms just applied.
    virtual void PlaceTextStart() {}
    virtual void HeightChanged() {}
    virtual void BlockChanged(bool /*on*/) {}
    virtual int TabStop(int /*mode*/, double /*value*/) { return 0; }
    virtual int Frame(int /*kind*/) { return 0; }
    virtual void SetUnderlineOffset(double /*mm*/) {}
    // Loads the font of a code into the program memory, or with -1 the font loaded before the
    // last load again; 0 or a result code.
    virtual int LoadFont(int /*code*/) { return kMissingFontResult; }
    // Width of a text in millimetres at the current settings (STRW).
    virtual double TextWidth(std::string_view /*text*/) { return 0.0; }
    // Advance of the space character in millimetres at the current settings.
    virtual double SpaceAdvance() { return 0.0; }
    // The text frame's box in millimetres: upper x, upper y, lower x, lower y.
    virtual void FrameBox(double& xh, double& yh, double& xl, double& yl) { xh = yh = xl = yl = 0; }

    static constexpr int kMissingFontResult = 266;
};

} // namespace penwork
