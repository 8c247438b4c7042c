#pragma once

// What the exported functions ask of the text side of the library: font selection, the
// preparation of a caller's text, its length, and the replay of HP-GL files. The driver holds
// one of these.

#include "penwork/interpreter/interpreter.h"

#include <memory>
#include <string>
#include <string_view>

namespace penwork {

class DriverText {
public:
    virtual ~DriverText() = default;
    virtual void SetFontFolder(const std::string& folder) = 0;
    // 0, or nonzero when the font cannot be selected; a changed selection re-initialises the
    // interpreter.
    virtual int SelectFont(std::string_view font, int height, int width, int angle,
                           bool mirrored) = 0;
    // The caller's text as command-language text shorter than size; 0 or -1.
    virtual int PrepareApiText(std::string_view text, std::string& out, size_t size) = 0;
    // The length of a prepared text in micrometres, or a negative result.
    virtual int MeasureText(std::string_view prepared) = 0;
    // Replays an HP-GL file: scale in thousandths, offset in micrometres, angle; 0 when replayed.
    virtual int PlotHpglFile(const std::string& path, int scale, int x, int y, int angle) = 0;
};

// The text side over the library's vector-font renderer, text measurement and HP-GL reader.
std::unique_ptr<DriverText> MakeRendererText(Interpreter& interpreter);

} // namespace penwork
