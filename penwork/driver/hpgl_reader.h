#pragma once

// The HP-GL reader: replays HP-GL files, and the HP-GL strings that form the glyphs of some
// vector fonts, through the plot geometry engine, the transforms and the text renderer. What comes
// out is the library's own HP-GL, not a copy of the input. Output instructions are accepted and
// answered with nothing.
//
// Every number, label and count is bounded: a damaged file ends with the reader's error codes
// recorded, never a read past its data or a hang.

#include "penwork/interpreter/interpreter.h"
#include "penwork/text/font_renderer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace penwork {

namespace hpgl {
struct Instruction;
}

enum HpglError : int {
    kHpglOk = 0,
    kHpglUnknown = 1,
    kHpglWrongCount = 2,
    kHpglOutOfRange = 4,
    kHpglUnprintable = 5,
};

struct HpglState {
    double p1x = 170, p1y = 602, p2x = 15370, p2y = 10620;
    bool scaling = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool rotation = false;
    bool relativeDirection = true;
    double run = 1, rise = 0;
    bool relativeSize = true;
    double width = 0.0075, height = 0.015;
    int standardSet = 0, alternateSet = 0;
    double slant = 0;
    char terminator = 3;
    bool alternateSelected = false;
    bool relativePlotting = false;
    int wantedPen = 0;
    int chordMode = 0;
    bool window = false;
    double windowCorners[4] = {0, 0, 0, 0};
    double offsetX = 0, offsetY = 0; // fine units
};

class HpglReader {
public:
    // The longest HP-GL file replayed.
    static constexpr uint64_t kMaxHpglFile = uint64_t(1) << 26;
    HpglReader(Interpreter& interpreter, FontRenderer& renderer);
    ~HpglReader();

    // Replays an HP-GL file at a scale (per mille, > 0), an offset (micrometres) and an angle
    // (degrees); 0, or -3 when the file cannot be opened.
    int PlotHpglFile(const std::string& path, double scale, double xOffset, double yOffset,
                     double angle);
    // The same for HP-GL already in memory.
    int PlotHpglData(std::string_view data, double scale, double xOffset, double yOffset,
                     double angle);
    // A glyph's HP-GL, in the fine character record; 0.
    int PlotHpglString(std::string_view text);
    // Resets the file placement (offset 0, scale 1, angle 0).
    void ResetPlacement();
    // The file placement of the last replay: offset (fine units), scale and angle.
    double PlacementX() const { return fileOffsetX_; }
    double PlacementY() const { return fileOffsetY_; }
    double PlacementScale() const { return fileScale_; }
    double PlacementAngle() const { return fileAngle_; }
    int ApplyHpglContext();

    int LastError() const { return lastError_; }
    const HpglState& State() const { return state_; }

    // The character a label draws for a byte in a character set; 255 when it is unprintable.
    static int MapLabelCharacter(int set, int c);

private:
    struct Source;
    void Begin(double scale, double xOffset, double yOffset, double angle);
    void Run();
    int Next();
    void Back(int c);
    bool ReadNumber(double& value);
    int CollectNumbers(int max);
    int Execute(const hpgl::Instruction& instruction);
    int Plot(int code);
    int Arc(int code);
    int Circle();
    int Label();
    int Uc();
    int CharacterPlot();
    int Window(int code);
    int Initialise(bool full);
    int SkipNumbers();
    int ReadTerminated(size_t keep);
    bool ToDevice(double x, double y, PlotPoint& out) const;
    void PushLabelContext();
    void PopLabelContext();
    int EnsurePen();

    Interpreter& in_;
    FontRenderer& renderer_;
    Source* source_ = nullptr;
    HpglState state_;
    int lastError_ = 0;
    bool glyphMode_ = false;
    int enginePen_ = -1;
    double fileOffsetX_ = 0, fileOffsetY_ = 0, fileScale_ = 1.0, fileAngle_ = 0;
    LineTypeRecord labelLineType_;
    CoordinateRecord labelRecord_;
    TextRecord labelText_;
    PlotPoint labelLineStart_;
    bool labelEndedWithSource_ = false;
    // The numbers of the current instruction.
    static constexpr int kMaxNumbers = 10;
    double numbers_[kMaxNumbers];
    int count_ = 0;
    int pushed_[4];
    int pushedCount_ = 0;
    bool ended_ = false;
};

} // namespace penwork
