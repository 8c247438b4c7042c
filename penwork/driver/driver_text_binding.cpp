// Binds the exported text, text-length and HP-GL file calls to the vector-font renderer, the text
// measurement and the HP-GL reader of this library.
#include "penwork/driver/driver_text.h"

#include "penwork/driver/hpgl_reader.h"
#include "penwork/text/font_renderer.h"
#include "penwork/text/text_length.h"

namespace penwork {

namespace {

// Owns the renderer, the measurement and the reader, and forwards each call to the one that does
// the work. Sharing one renderer means that a font selected here is on the same object that
// measurement and file replay were given.
class RendererDriverText final : public DriverText {
public:
    explicit RendererDriverText(Interpreter& interpreter)
        : renderer_(interpreter), length_(interpreter, renderer_), reader_(interpreter, renderer_) {
    }
    void SetFontFolder(const std::string& folder) override { renderer_.SetFontFolder(folder); }
    int SelectFont(std::string_view font, int height, int width, int angle,
                   bool mirrored) override {
        // The renderer takes the font name last and the mirror flag as an integer, so the
        // arguments are reordered here.
        return renderer_.SelectFont(height, width, angle, mirrored ? 1 : 0, font);
    }
    int PrepareApiText(std::string_view text, std::string& out, size_t size) override {
        return renderer_.PrepareApiText(text, out, size);
    }
    int MeasureText(std::string_view prepared) override { return length_.MeasureText(prepared); }
    int PlotHpglFile(const std::string& path, int scale, int x, int y, int angle) override {
        return reader_.PlotHpglFile(path, scale, x, y, angle);
    }

private:
    // Must stay declared before the other two: members are constructed in declaration order, and
    // both receive this renderer in their constructors.
    FontRenderer renderer_;
    TextLength length_;
    HpglReader reader_;
};

} // namespace

std::unique_ptr<DriverText> MakeRendererText(Interpreter& interpreter) {
    return std::make_unique<RendererDriverText>(interpreter);
}

} // namespace penwork
