#pragma once

// What the exported functions ask of the text side of the library: font selection, the
// preparation of a caller's text, its length, and the replay of HP-GL files. The driver holds
// one of these; without the vector-font renderer only the built-in selection of the drawing
// calls ("HP_2", 35, 100, 0, upright) is accepted, and text, length and file calls fail.

#include "penwork/interpreter.h"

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
    virtual int SelectFont(std::string_view font, int height, int width, int angle, bool mirrored) = 0;
    // The caller's text as command-language text shorter than size; 0 or -1.
    virtual int PrepareApiText(std::string_view text, std::string& out, size_t size) = 0;
    // The length of a prepared text in micrometres, or a negative result.
    virtual int MeasureText(std::string_view prepared) = 0;
    // Replays an HP-GL file: scale in thousandths, offset in micrometres, angle; 0 when replayed.
    virtual int PlotHpglFile(const std::string& path, int scale, int x, int y, int angle) = 0;
};

// The text side over the library's vector-font renderer, text measurement and HP-GL reader; null
// in a build without them.
std::unique_ptr<DriverText> MakeRendererText(Interpreter& interpreter);

// The stand-in while no renderer is bound.
class BuiltInDriverText final : public DriverText {
public:
    explicit BuiltInDriverText(Interpreter& interpreter) : interpreter_(interpreter) {}
    void SetFontFolder(const std::string&) override {}
    int SelectFont(std::string_view font, int height, int width, int angle, bool mirrored) override;
    int PrepareApiText(std::string_view, std::string&, size_t) override { return -1; }
    int MeasureText(std::string_view) override { return -2; }
    int PlotHpglFile(const std::string&, int, int, int, int) override { return -2; }

private:
    Interpreter& interpreter_;
    bool selected_ = false;
};

} // namespace penwork
