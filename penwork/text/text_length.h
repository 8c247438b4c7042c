#pragma once

// The length of a text on the plotter before it is plotted: the text is laid out with the real
// glyph programs while the geometry engine only tracks positions, and the advance from the text
// start to the end of the last character is returned in micrometres.

#include "penwork/interpreter/interpreter.h"
#include "penwork/text/font_renderer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace penwork {

// Character bearings of a font: left and right bearing of each character code, in units of
// 1 / divisor glyph units.
struct BearingTable {
    std::vector<int32_t> left;
    std::vector<int32_t> right;
    uint16_t divisor = 1;
};

class TextLength {
public:
    TextLength(Interpreter& interpreter, FontRenderer& renderer)
        : in_(interpreter), renderer_(renderer) {}

    // A prepared text's width in micrometres, or -2 when a glyph or command fails. Fonts with a
    // bearing table are measured character by character, all others through a frame.
    int MeasureText(std::string_view prepared, const BearingTable* bearings = nullptr);
    int MeasureWithBearings(std::string_view prepared, const BearingTable& bearings);
    int MeasureWithFrame(std::string_view prepared);
    // A caller's text in the selected font, as the export measures it: prepared, measured with
    // the HP-GL writer's output off, the output state restored. The width, -1 when the text
    // cannot be prepared, or -2.
    int MeasureApiText(std::string_view text);

    // The glyphs of a text in display order from the shaping face; the face is not available
    // here, so the list is always empty (0).
    static int QueryGlyphOrder(std::string_view text, std::vector<uint16_t>& glyphs);
    // The first and last printable characters of a prepared text outside its command parts
    // (from a carriage return up to and including the next "T/"); npos for both when none.
    static std::pair<size_t, size_t> FindPrintableRange(std::string_view prepared);
    // Runs the command part that starts at the carriage return at `at`; `at` moves past its
    // "T/". 0 or the interpreter's result.
    uint16_t RunEmbeddedCommands(std::string_view prepared, size_t& at);

private:
    int Micrometres(int32_t fine) const;

    Interpreter& in_;
    FontRenderer& renderer_;
};

} // namespace penwork
