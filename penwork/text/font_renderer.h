#pragma once

// The vector-font text renderer: the font-name and font-file tables, font selection and loading
// of font images from the library's folder, the preparation of a caller's text into a
// command-language text with font switches, and the drawing of characters through their glyph
// programs with control characters, tab stops, underline, bold repetition and frames.

#include "penwork/interpreter/glyph_renderer.h"
#include "penwork/interpreter/interpreter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace penwork {

// One entry of a character map: the replacement character and its font code (0: the code of the
// map's half; 254: the start code when that is 1 or 42, else 7; 255: unprintable).
struct CharMapEntry {
    uint8_t character;
    uint8_t code;
};
using CharMap = std::array<CharMapEntry, 256>;

struct FontNameRow {
    const char* name;
    int upperFirst; // 0, or 128 when the upper half has a font code of its own
    int code;
    const CharMap* lowerMap;
    int upperCode;
    const CharMap* upperMap;
};

struct FontFileRow {
    int code;
    int kind; // 1 an image, 2 a folder of programs
    const CharMap* map;
    const char* file; // relative to the library's folder, '/' separated
    double factor;
};

const FontNameRow* FindFontName(std::string_view name);
const FontFileRow* FindFontFile(int code);

// Renderer statuses.
enum RendererStatus : int {
    kStatusNotPrintable = 258,
    kStatusReducedTooHigh = 261,
    kStatusNestedTooDeep = 262,
    kStatusForbidden = 270,
    kStatusControlNotAllowed = 271,
    kStatusBadEscape = 272,
    kStatusOutsideWindow = 273,
    kStatusTabBelowZero = 288,
    kStatusTabTooFar = 289,
    kStatusTabTableFull = 290,
};

// DrawGlyph flag: advance by the glyph's width without running it.
constexpr uint32_t kGlyphMeasure = 0x2000;

class FontRenderer : public GlyphRenderer {
public:
    static constexpr size_t kMaxFontFile = 262144;
    static constexpr int kMaxGlyphNesting = 6;
    static constexpr int kTabStops = 40;
    static constexpr int kUnusedTab = 2000; // tenths of a millimetre

    explicit FontRenderer(Interpreter& interpreter);
    ~FontRenderer() override;

    // The folder the font files are looked up in; by default the folder of the binary that holds
    // this library.
    void SetFontFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& FontFolder() const { return folder_; }

    int SelectFont(int height, int width, int angle, int mirror, std::string_view name);
    int SelectFontFile(std::string_view name);
    int LoadFontFile(int code);
    // The caller's text with font switches for the selected font; 0, or -1 when the result would
    // not stay shorter than size. Control characters of the text are dropped.
    int PrepareApiText(std::string_view text, std::string& out, size_t size = 5120) const;
    double FontHeight(int code) const;

    int DrawGlyph(uint16_t code, uint32_t flags);

    // The runner of HP-GL glyph strings (fonts whose glyphs are HP-GL); set by the HP-GL reader.
    std::function<int(std::string_view)> hpglGlyphRunner;
    // Resets the HP-GL file placement on every font selection; set by the HP-GL reader.
    std::function<void()> placementReset;

    // GlyphRenderer.
    int DrawChar(ExecutionContext& context, uint16_t code) override;
    void CompleteUnderline() override;
    void PlaceTextStart() override;
    void HeightChanged() override {}
    void BlockChanged(bool) override {}
    int TabStop(int mode, double value) override;
    int Frame(int kind) override;
    void SetUnderlineOffset(double value) override { underlineOverhang_ = value; }
    int LoadFont(int code) override;
    double TextWidth(std::string_view text) override;
    double SpaceAdvance() override;
    void FrameBox(double& xh, double& yh, double& xl, double& yl) override;

    // State read by the measuring and the HP-GL reader.
    const std::string& SelectedName() const { return selectedName_; }
    int LoadedCode() const { return loadedCode_; }
    int Loads() const { return loads_; }
    int InterpreterInits() const { return inits_; }
    const std::array<int, kTabStops>& TabStops() const { return tabs_; }
    // The trailing spacing of the underline state in glyph units.
    double TrailingSpacing() const { return underlineOverhang_; }
    // The measuring flag for DrawChar: glyphs advance without running.
    void SetMeasuring(bool on) { measuring_ = on; }
    bool Measuring() const { return measuring_; }
    // Lines start where labels put them.
    void SetLineStart(PlotPoint p) { lineStart_ = p; }
    void SetTextStart(PlotPoint p) { textStart_ = p; }
    PlotPoint TextStart() const { return textStart_; }

private:
    int LineFeed(bool reverse);
    static bool EscapeStart(uint16_t code);
    int ContinueEscape(uint16_t code);
    int RunEscape(int n);
    void DrawMark(double radius, bool circle, bool cross);
    int NextTab();
    void MoveAlong(double mm, const TransformRecord* record);
    double GlyphUnitMm() const;
    bool CellFits(uint16_t code) const;
    int DrawPrintable(uint16_t code);
    int ReducedCharacter(uint16_t code);
    void MoveToWindowMiddle();

    Interpreter& in_;
    GlyphRenderer* previousRenderer_;
    std::string folder_;
    std::string selectedName_;
    const FontNameRow* selectedRow_ = nullptr;
    int lastHeight_ = -1, lastWidth_ = -1, lastAngle_ = -1, lastMirror_ = -1;
    bool firstSelection_ = true;
    int loadedCode_ = 0;
    int previousCode_ = 0;
    double loadedFactor_ = 1.0;
    int loads_ = 0;
    int inits_ = 0;
    int nesting_ = 0;
    bool measuring_ = false;
    // Underline.
    bool underlineActive_ = false;
    PlotPoint underlineStart_;
    double underlineOverhang_ = 2.0;
    // Lines, tabs, reduced mode.
    PlotPoint lineStart_;
    PlotPoint textStart_;
    bool haveLineStart_ = false;
    std::array<int, kTabStops> tabs_;
    bool reduced_ = false;
    double savedHeight_ = 0;
    PlotPoint savedPosition_;
    double baseline_ = 0; // reduced mode: the baseline in reduced heights above the saved one
    // Escape sequences: the start character, the digits so far, the drawings chosen.
    int escape_ = 0;
    int escapeDigits_ = 0;
    int escapeNumber_ = 0;
    bool escapeCircle_ = false;
    bool escapeCross_ = false;
    bool escapeInch_ = false;
    // Frames.
    int frameKind_ = 0;
    PlotRect frame_;
    PlotPoint lastEnd_;
};

} // namespace penwork
