// The HP-GL reader: the scanner, the run of instructions, the placement and scaling context, and
// the drawing instructions. The instruction table is in hpgl_instructions.cpp, the labels in
// hpgl_labels.cpp.

#include "penwork/driver/hpgl_reader.h"

#include "penwork/driver/hpgl_instructions.h"
#include "penwork/support/regular_file.h"

#include <cmath>
#include <vector>

namespace penwork {

namespace {

// One plotter unit in millimetres, 40 units to the millimetre.
constexpr double kMmPerUnit = 0.025;
// Eighteen decimal digits fit in an int64_t, and this is also the last index of kPowers in
// ReadNumber.
constexpr int kMaxDigits = 18;

// The semicolon is left out on purpose: before a number it ends the list, and Run uses it to drop
// a half-read key.
bool IsSeparator(int c) {
    return c == '\n' || c == '\r' || c == ' ' || c == ',';
}

// The axis directions are answered exactly, without rounding from atan2. Other results are brought
// into the range from 0 to 360: (-1,-1) gives -135 and so 225.
double DirectionAngle(double x, double y) {
    if (y == 0)
        return x > 0 ? 0 : 180;
    if (x == 0)
        return y > 0 ? 90 : 270;
    double a = std::atan2(y, x) * 180.0 / kPi;
    return a < 0 ? a + 360 : a;
}

// fmod keeps the sign of its argument, hence the added turn: -90 becomes 270, and 450 becomes 90.
// Infinities and NaN become 0.
double Below360(double a) {
    if (!std::isfinite(a))
        return 0;
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

} // namespace

// A file read in blocks, or bytes in memory.
struct HpglReader::Source {
    FILE* file = nullptr;
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool zeroEnds = false; // glyph strings end at their first zero byte
    std::vector<unsigned char> block;

    // Serves bytes from the current block and refills it from the file when it is used up. Once it
    // has returned -1 it keeps doing so. The file is not closed here; that is left to
    // PlotHpglFile.
    int Next() {
        if (at < size) {
            int c = data[at++];
            if (c == 0 && zeroEnds) {
                // Jumping to the end makes later calls return -1 as well, instead of reading on
                // behind the zero byte.
                at = size;
                return -1;
            }
            return c;
        }
        if (!file)
            return -1;
        block.resize(65536);
        size = std::fread(block.data(), 1, block.size(), file);
        data = block.data();
        at = 0;
        // Only a read of zero bytes ends the file; a short block is used up first and then another
        // read is tried.
        if (size == 0) {
            file = nullptr;
            return -1;
        }
        return data[at++];
    }
};

// Both callbacks hold a pointer to this reader. The destructor takes them out again, so the
// renderer must outlive the reader.
HpglReader::HpglReader(Interpreter& interpreter, FontRenderer& renderer)
    : in_(interpreter), renderer_(renderer) {
    renderer_.hpglGlyphRunner = [this](std::string_view text) { return PlotHpglString(text); };
    renderer_.placementReset = [this] { ResetPlacement(); };
}

HpglReader::~HpglReader() {
    renderer_.hpglGlyphRunner = nullptr;
    renderer_.placementReset = nullptr;
}

// Only the stored values change; they reach the coordinate records with the next ApplyHpglContext.
void HpglReader::ResetPlacement() {
    fileOffsetX_ = fileOffsetY_ = 0;
    fileScale_ = 1.0;
    fileAngle_ = 0;
}

// Pushed-back characters come first, the latest one first. Running out of source sets ended_,
// which the reading loops test to stop.
int HpglReader::Next() {
    if (pushedCount_ > 0)
        return pushed_[--pushedCount_];
    int c = source_ ? source_->Next() : -1;
    if (c < 0)
        ended_ = true;
    return c;
}

// The end mark -1 is not stored, so callers can hand back whatever Next gave them.
void HpglReader::Back(int c) {
    if (c >= 0 && pushedCount_ < 4)
        pushed_[pushedCount_++] = c;
}

// Collects whole and fraction digits as integers and joins them at the end: "-12.50" gives 12 and
// 50 with two fraction digits, so -(12 + 50/100) = -12.5. A second point ends the number, so
// "1.2.3" reads as 1.2 and then 0.3. Returns false, with value 0, when there is no digit.
bool HpglReader::ReadNumber(double& value) {
    value = 0;
    int c = Next();
    while (IsSeparator(c))
        c = Next();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = Next();
    }
    int64_t whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    bool digits = false, point = false;
    while (c >= 0) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (!point) {
                // Repeated leading zeros do not use up the digit allowance. Digits beyond
                // kMaxDigits are read but dropped, so the integers cannot overflow.
                if (wholeDigits < kMaxDigits && (whole > 0 || c != '0' || wholeDigits == 0))
                    whole = whole * 10 + (c - '0'), ++wholeDigits;
            } else if (fractionDigits < kMaxDigits) {
                fraction = fraction * 10 + (c - '0'), ++fractionDigits;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        c = Next();
    }
    if (!digits) {
        // This is usually the first letter of the next instruction, which Run still has to see.
        Back(c);
        return false;
    }
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    value = double(whole) + double(fraction) / kPowers[fractionDigits];
    if (negative)
        value = -value;
    // Semicolons are skipped after a number too, so "1,2;3,4" is one list of four. Reading ahead
    // also sets ended_ as soon as the last number of the source is taken, so a true result can
    // come with ended_ set.
    while (IsSeparator(c) || c == ';')
        c = Next();
    Back(c);
    return true;
}

// Stores at most kMaxNumbers values but returns how many were read: twelve numbers fill ten places
// and return 12. Callers must check the returned count before they use numbers_, which keeps older
// values behind count_.
int HpglReader::CollectNumbers(int max) {
    count_ = 0;
    int total = 0;
    double v;
    while (!ended_ && ReadNumber(v)) {
        if (count_ < kMaxNumbers)
            numbers_[count_++] = v;
        ++total;
        if (total > max)
            max = total; // read on: the count decides
    }
    return total;
}

// Returns 0 so that a handler can pass it on as its status.
int HpglReader::SkipNumbers() {
    double v;
    while (!ended_ && ReadNumber(v)) {
    }
    return 0;
}

// Maps user coordinates to fine device units with the size matrix and the offset that
// ApplyHpglContext computed. It returns false when either coordinate is refused by TruncateFine.
bool HpglReader::ToDevice(double x, double y, PlotPoint& out) const {
    const double* m = in_.records.size.m;
    return TruncateFine(m[0] * x + m[1] * y + state_.offsetX, out.x) &&
           TruncateFine(m[2] * x + m[3] * y + state_.offsetY, out.y);
}

// Rebuilds the stroke record, the offset and the label records from state_ and the file placement.
// It must run after a change to P1, P2, scaling, rotation, label direction or size. During a glyph
// it does nothing, because the records then belong to the text being drawn.
int HpglReader::ApplyHpglContext() {
    if (glyphMode_)
        return 0;
    HpglState& s = state_;
    CoordinateRecord c;
    double offsetMmX = 0, offsetMmY = 0;
    if (!s.scaling) {
        c.factorX = c.factorY = kMmPerUnit;
        if (s.rotation) {
            // A quarter turn counterclockwise, the origin moved to the right so that the plot
            // stays on the sheet: the rotated y axis runs from right to left over P2x..P1x.
            c.angle = 90;
            // With the default P1 and P2 the sum is 15540 units, or 388.5 mm, so a y of 170 lands
            // at x 15370.
            offsetMmX = (s.p1x + s.p2x) * kMmPerUnit;
        }
    } else {
        // Signed millimetres per user unit. With the default P1 and P2 and x from 0 to 100, gx is
        // 15200 * 0.025 / 100 = 3.8. The divisors are not zero because the scale instruction
        // refuses equal limits.
        const double gx = (s.p2x - s.p1x) * kMmPerUnit / (s.xmax - s.xmin);
        const double gy = (s.p2y - s.p1y) * kMmPerUnit / (s.ymax - s.ymin);
        // (xmin, ymin) lands on P1.
        offsetMmX = s.p1x * kMmPerUnit - s.xmin * gx;
        offsetMmY = s.p1y * kMmPerUnit - s.ymin * gy;
        // The record takes sizes without sign, so the signs become a mirror and a half turn. The
        // mirror alone reverses x, the half turn reverses both axes, and the two together reverse
        // y only.
        c.factorX = std::fabs(gx);
        c.factorY = std::fabs(gy);
        if (gx >= 0 && gy < 0) {
            c.mirror = 1;
            c.angle = 180;
        } else if (gx < 0 && gy >= 0) {
            c.mirror = 1;
        } else if (gx < 0 && gy < 0) {
            c.angle = 180;
        }
    }
    const PlotterKind& kind = PlotterKindRow(in_.plotterKind);
    const double a = fileAngle_ * kPi / 180.0;
    const double ox = offsetMmX * fileScale_, oy = offsetMmY * fileScale_;
    // The plot's own offset is turned and scaled with the file before the file offset is added;
    // the file offset itself is not turned.
    s.offsetX = (ox * std::cos(a) - oy * std::sin(a)) * kFinePerMm * kind.x + fileOffsetX_ -
                kind.originX * kFinePerMm;
    s.offsetY = (ox * std::sin(a) + oy * std::cos(a)) * kFinePerMm * kind.y + fileOffsetY_ -
                kind.originY * kFinePerMm;
    c.scale = fileScale_;
    c.angle = Below360(c.angle + fileAngle_);
    in_.Coordinate() = c;

    // The label record: the label direction, signs of the sizes, the file angle.
    labelRecord_ = c;
    // Label sizes are in millimetres already, so the user scale must not be applied to them again.
    labelRecord_.factorX = labelRecord_.factorY = 1.0;
    // A relative direction is measured in fractions of the P1 to P2 distances: run 1 and rise 1
    // over the default 15200 by 10018 units give about 33.4 degrees, not 45.
    double direction = s.relativeDirection
                           ? DirectionAngle(s.run * (s.p2x - s.p1x), s.rise * (s.p2y - s.p1y))
                           : DirectionAngle(s.run, s.rise);
    double width = s.width, height = s.height;
    // Negative sizes turn or mirror the text: both negative make a half turn, a negative width a
    // mirror, and a negative height both. The mirror is toggled because the scaling may have set
    // it already.
    if (width < 0 && height < 0) {
        direction += 180;
    } else if (width < 0) {
        labelRecord_.mirror ^= 1;
    } else if (height < 0) {
        direction += 180;
        labelRecord_.mirror ^= 1;
    }
    width = std::fabs(width);
    height = std::fabs(height);
    direction += fileAngle_;
    labelRecord_.angle = Below360(direction);

    labelText_ = in_.text;
    // Relative sizes are fractions of the P1 to P2 distances: the defaults give a height of 0.015
    // * 10018 * 0.025, about 3.76 mm, and a width of 2.85 mm. Absolute sizes are in centimetres,
    // hence the 10.
    if (s.relativeSize) {
        labelText_.height = (s.p2y - s.p1y) * kMmPerUnit * height;
        width = (s.p2x - s.p1x) * kMmPerUnit * width;
    } else {
        labelText_.height = 10 * height;
        width = 10 * width;
    }
    labelText_.height = std::fabs(labelText_.height);
    // For the default sizes this is 1.5 * 2.85 / 3.76, about 1.14. A zero height gets 1.0 instead
    // of a division by zero.
    labelText_.widthFactor =
        labelText_.height > 0 ? 1.5 * std::fabs(width) / labelText_.height : 1.0;
    // The slant is a tangent and the record wants hundredths of a degree with 9000 as upright: a
    // slant of 1 is 45 degrees and gives 13500. The extra 0.5 rounds to the nearest step.
    const double slant = std::floor(std::atan(s.slant) * 100 * 180 / kPi + 9000.5);
    labelText_.slant = s.slant == 0 ? 9000 : static_cast<uint16_t>(std::clamp(slant, 0.0, 18000.0));
    labelText_.lineDistanceRelative = 2.0;
    labelText_.placeCursor = 0;
    labelText_.options |= kOptionOutside; // labels are clipped at the window like all strokes
    labelText_.flags &= ~kTextLineDistanceAbsolute;
    in_.ApplyContext();
    return 0;
}

// enginePen_ remembers the mode last sent, so a repeated mode costs no call. Code that sets the
// engine's pen mode directly must store the new mode or -1 here.
int HpglReader::EnsurePen() {
    if (enginePen_ != state_.wantedPen) {
        in_.engine.SetPenMode(state_.wantedPen);
        enginePen_ = state_.wantedPen;
    }
    return 0;
}

// Converts per mille and micrometres, so a scale of 1000 becomes 1.0. The placement and glyphMode_
// must be set before Initialise, which builds the records from them.
void HpglReader::Begin(double scale, double xOffset, double yOffset, double angle) {
    fileOffsetX_ = xOffset * kFinePerMm / 1000.0;
    fileOffsetY_ = yOffset * kFinePerMm / 1000.0;
    fileScale_ = scale / 1000.0;
    fileAngle_ = angle;
    glyphMode_ = false;
    lastError_ = 0;
    pushedCount_ = 0;
    ended_ = false;
    Initialise(true);
}

// Returns 0 once the file is open, even if instructions failed; those errors show only in
// LastError.
int HpglReader::PlotHpglFile(const std::string& path, double scale, double xOffset, double yOffset,
                             double angle) {
    FILE* f = OpenRegularStream(path, kMaxHpglFile);
    if (!f)
        return -3;
    Source source;
    source.file = f;
    source_ = &source;
    Begin(scale, xOffset, yOffset, angle);
    Run();
    source_ = nullptr;
    std::fclose(f);
    return 0;
}

// The bytes are not copied, so they must stay valid during the call.
int HpglReader::PlotHpglData(std::string_view data, double scale, double xOffset, double yOffset,
                             double angle) {
    Source source;
    source.data = reinterpret_cast<const unsigned char*>(data.data());
    source.size = data.size();
    source_ = &source;
    Begin(scale, xOffset, yOffset, angle);
    Run();
    source_ = nullptr;
    return 0;
}

// Can run in the middle of another replay, when a label draws a glyph that is itself HP-GL. The
// outer source, pushed-back characters, state and flags are therefore saved and restored;
// otherwise the outer label would read on from the wrong place.
int HpglReader::PlotHpglString(std::string_view text) {
    Source source;
    source.data = reinterpret_cast<const unsigned char*>(text.data());
    source.size = text.size();
    source.zeroEnds = true;
    Source* outer = source_;
    const bool outerGlyph = glyphMode_, outerEnded = ended_;
    int saved[4];
    const int savedCount = pushedCount_;
    std::copy(pushed_, pushed_ + 4, saved);
    const HpglState outerState = state_;
    source_ = &source;
    glyphMode_ = true;
    pushedCount_ = 0;
    ended_ = false;
    // The glyph's origin is the current position, so its absolute coordinates count from there.
    state_.offsetX = in_.engine.GetPosition().x;
    state_.offsetY = in_.engine.GetPosition().y;
    state_.relativePlotting = false;
    enginePen_ = -1;
    Run();
    state_ = outerState;
    source_ = outer;
    glyphMode_ = outerGlyph;
    ended_ = outerEnded;
    pushedCount_ = savedCount;
    std::copy(saved, saved + 4, pushed_);
    // The glyph may have left the pen in another mode than the outer replay last sent.
    enginePen_ = -1;
    return 0;
}

// Gathers two letters as a key, runs the instruction and repeats until the source ends. Lower case
// counts as upper case and separators may stand between the letters, so "p d" is the key PD.
// LastError reports the latest instruction or stray character, and a later success clears it.
void HpglReader::Run() {
    bool junkInRow = false;
    while (!ended_) {
        int key[2];
        int letters = 0;
        while (letters < 2) {
            int c = Next();
            if (c < 0)
                return;
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
                key[letters++] = c >= 'a' && c <= 'z' ? c - 32 : c;
                continue;
            }
            if (IsSeparator(c))
                continue;
            // Any other character drops a half-read key, so the next letter starts a new one.
            letters = 0;
            if (c == ';')
                continue;
            if (!junkInRow)
                lastError_ = kHpglUnknown;
            junkInRow = true;
        }
        junkInRow = false;
        const hpgl::Instruction* instruction = hpgl::FindInstruction(key[0], key[1]);
        // The numbers of an instruction missing from the table are read past, so that they are not
        // taken for stray characters.
        const int result = instruction ? Execute(*instruction) : SkipNumbers();
        count_ = 0;
        lastError_ = result; // also when the source ended inside the instruction
        if (ended_)
            return;
    }
}

// Handlers shared by several instructions tell them apart by the code. Most cases check the count
// and range before they change state_, so a refused instruction leaves the old setting in force.
int HpglReader::Execute(const hpgl::Instruction& ins) {
    using namespace hpgl;
    HpglState& s = state_;
    switch (ins.family) {
    case kPlot:
        return Plot(ins.code);
    case kArc:
        return Arc(ins.code);
    case kCircle:
        return Circle();
    case kChord: {
        int n = CollectNumbers(1);
        if (n > 1)
            return kHpglWrongCount;
        if (n && numbers_[0] != 0 && numbers_[0] != 1)
            return kHpglOutOfRange;
        s.chordMode = n && numbers_[0] == 1 ? 1 : 0;
        return 0;
    }
    case kTerminator: {
        // The terminator is one raw byte, read without skipping separators. A line feed or
        // semicolon means that none was given and restores the default 3.
        int c = Next();
        if (c < 0 || c == 0 || c == 27)
            return 0;
        s.terminator = (c == '\n' || c == ';') ? char(3) : char(c);
        return 0;
    }
    case kLabel:
        return Label();
    case kCharPlot:
        return CharacterPlot();
    case kUserChar:
        return Uc();
    case kWriteDisplay:
        return ReadTerminated(48);
    case kCharSet: {
        int n = CollectNumbers(1);
        if (n > 1)
            return kHpglWrongCount;
        // Range first: only a value that truncates to 0..39 becomes an integer.
        const double value = n ? numbers_[0] + 0.01 : 0.0;
        // The added 0.01 lifts a value just below a whole number: 6.995 selects set 7. The test
        // also fails for NaN, which must not reach the cast.
        if (!(value > -1.0 && value < 40.0))
            return kHpglUnprintable;
        const int set = static_cast<int>(value);
        if (!((set <= 4) || set == 6 || set == 7 || set == 9 || set >= 30))
            return kHpglUnprintable;
        (ins.code == 11 ? s.alternateSet : s.standardSet) = set;
        return 0;
    }
    case kSelectSet:
        SkipNumbers();
        // This is the same flag that bytes 14 and 15 set inside a label.
        s.alternateSelected = ins.code == 89;
        return 0;
    case kDirection: {
        int n = CollectNumbers(2);
        if (n != 0 && n != 2)
            return kHpglWrongCount;
        // A zero vector has no direction.
        if (n == 2 && numbers_[0] == 0 && numbers_[1] == 0)
            return kHpglOutOfRange;
        s.run = n ? numbers_[0] : 1;
        s.rise = n ? numbers_[1] : 0;
        s.relativeDirection = ins.code == 25;
        return ApplyHpglContext();
    }
    case kSize: {
        int n = CollectNumbers(2);
        if (n != 0 && n != 2)
            return kHpglWrongCount;
        if (ins.code == 93) {
            s.relativeSize = false;
            s.width = n ? numbers_[0] : 0.187;
            s.height = n ? numbers_[1] : 0.269;
        } else {
            s.relativeSize = true;
            // Given in percent, kept as fractions; the absolute sizes above stay in centimetres.
            s.width = (n ? numbers_[0] : 0.75) / 100;
            s.height = (n ? numbers_[1] : 1.5) / 100;
        }
        return ApplyHpglContext();
    }
    case kInputP: {
        int n = CollectNumbers(4);
        if (n == 2) {
            // With P1 alone, P2 follows at the same distance: 0,0 from the defaults puts P2 at
            // 15200,10018.
            const double dx = numbers_[0] - s.p1x, dy = numbers_[1] - s.p1y;
            s.p1x += dx, s.p1y += dy, s.p2x += dx, s.p2y += dy;
        } else if (n == 4) {
            s.p1x = numbers_[0], s.p1y = numbers_[1], s.p2x = numbers_[2], s.p2y = numbers_[3];
        } else if (n != 0) {
            return kHpglWrongCount;
        }
        // P1 and P2 must differ in both axes, or a scale factor computed from them would be zero.
        if (s.p2x == s.p1x)
            s.p2x += 1;
        if (s.p2y == s.p1y)
            s.p2y += 1;
        return ApplyHpglContext();
    }
    case kInputWindow:
    case kSoftWindow:
        return Window(ins.code);
    case kRotate: {
        int n = CollectNumbers(1);
        if (n > 1)
            return kHpglWrongCount;
        if (n == 0 || numbers_[0] == 0)
            s.rotation = false;
        else if (numbers_[0] == 90)
            s.rotation = true;
        else
            return kHpglOutOfRange;
        return ApplyHpglContext();
    }
    case kScale: {
        int n = CollectNumbers(4);
        if (n == 0) {
            s.scaling = false;
        } else if (n == 4) {
            // Equal limits would divide by zero in ApplyHpglContext. Reversed limits are allowed
            // and mirror the axis.
            if (numbers_[0] == numbers_[1] || numbers_[2] == numbers_[3])
                return kHpglOutOfRange;
            s.scaling = true;
            s.xmin = numbers_[0], s.xmax = numbers_[1], s.ymin = numbers_[2], s.ymax = numbers_[3];
        } else {
            return kHpglWrongCount;
        }
        return ApplyHpglContext();
    }
    case kInit:
        SkipNumbers();
        return Initialise(true);
    case kDefault:
        SkipNumbers();
        return Initialise(false);
    case kIgnoredLetterFirst: {
        // A letter straight after the key belongs to this instruction; left unread, it would start
        // the next key.
        int c = Next();
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            Back(c);
        return SkipNumbers();
    }
    case kIgnoredNumbers:
    case kOutput:
    case kNoEffect:
        return SkipNumbers();
    case kUnknown:
        SkipNumbers();
        return kHpglUnknown;
    }
    return 0;
}

// Resets the state to its defaults. The partial form keeps P1, P2 and the rotation; the full form
// also raises the pen, clears the window and takes the current line type for labels.
int HpglReader::Initialise(bool full) {
    HpglState& s = state_;
    const HpglState previous = s;
    s = HpglState{};
    if (!full) {
        s.p1x = previous.p1x, s.p1y = previous.p1y, s.p2x = previous.p2x, s.p2y = previous.p2y;
        s.rotation = previous.rotation;
    } else {
        in_.engine.SetDeferredMoves(true);
        in_.engine.SetPenMode(0);
        enginePen_ = 0;
    }
    if (full)
        in_.engine.SetWindow(nullptr);
    ApplyHpglContext();
    if (full)
        labelLineType_ = in_.lineType;
    return 0;
}

// Plots each pair as soon as it is read, so the list is not limited by kMaxNumbers. An x without a
// y returns an error, but the pairs before it are already plotted. Codes 78 and 73 select relative
// and absolute plotting, 75 and 81 pen down and up, and each choice stays for later instructions.
int HpglReader::Plot(int code) {
    HpglState& s = state_;
    const bool relative = code == 78 ? true : code == 73 ? false : s.relativePlotting;
    if (relative != s.relativePlotting) {
        s.relativePlotting = relative;
        ApplyHpglContext();
    }
    if (code == 75)
        s.wantedPen = 3;
    else if (code == 81)
        s.wantedPen = 0;
    EnsurePen();
    PlotEngine& engine = in_.engine;
    const TransformRecord* record = glyphMode_ ? &in_.records.fineCharacter : &in_.records.size;
    double x, y;
    while (!ended_ && ReadNumber(x)) {
        if (!ReadNumber(y))
            return kHpglWrongCount;
        if (relative || glyphMode_) {
            if (glyphMode_ && !relative) {
                // Absolute glyph coordinates run from the glyph's start.
                PlotPoint at;
                const double* m = record->m;
                if (!TruncateFine(m[0] * x + m[1] * y + s.offsetX, at.x) ||
                    !TruncateFine(m[2] * x + m[3] * y + s.offsetY, at.y))
                    return kHpglOutOfRange;
                engine.MoveAbsolute(at);
            } else if (engine.MoveUser({x, y}, record) != 0) {
                return kHpglOutOfRange;
            }
        } else {
            PlotPoint at;
            if (!ToDevice(x, y, at) || engine.MoveAbsolute(at) != 0)
                return kHpglOutOfRange;
        }
    }
    return 0;
}

int HpglReader::Arc(int code) {
    int n = CollectNumbers(4);
    if (n < 3 || n > 4)
        return kHpglWrongCount;
    PlotEngine& engine = in_.engine;
    const TransformRecord& size = in_.records.size;
    UserVector center{numbers_[0], numbers_[1]};
    // The engine wants the centre relative to the current position. For code 1 it is absolute, so
    // the position, brought back to user units by the inverse matrix, is subtracted: from 100,50 a
    // centre of 150,50 becomes 50,0.
    if (code == 1) {
        const PlotPoint p = engine.GetPosition();
        const double dx = p.x - state_.offsetX, dy = p.y - state_.offsetY;
        const double* inv = size.inverse;
        center.x -= inv[0] * dx + inv[1] * dy;
        center.y -= inv[2] * dx + inv[3] * dy;
    }
    EnsurePen();
    engine.SetArcCenter(center);
    engine.SetArcSweep(std::fabs(numbers_[2]));
    // A sweep of 0 must stop here, because DrawArc takes it as a full circle, as Circle uses it.
    if (numbers_[2] == 0)
        return 0;
    return engine.DrawArc(numbers_[2] >= 0 ? 1 : -1, &size) == 0 ? 0 : kHpglOutOfRange;
}

// Goes out to the rim with the pen up, draws a full turn about the starting point and comes back.
// The circle is drawn even when the wanted pen is up, and a radius of 0 draws nothing.
int HpglReader::Circle() {
    int n = CollectNumbers(2);
    if (n < 1 || n > 2)
        return kHpglWrongCount;
    const double r = numbers_[0];
    PlotEngine& engine = in_.engine;
    const TransformRecord* size = &in_.records.size;
    const PlotPoint at = engine.GetPosition();
    engine.SetPenMode(0);
    int status = 0;
    if (r != 0 && engine.MoveUser({r, 0}, size) == 0) {
        engine.SetPenMode(3);
        engine.SetArcCenter({-r, 0});
        engine.SetArcSweep(0);
        if (engine.DrawArc(1, size) != 0)
            status = kHpglOutOfRange;
        engine.SetPenMode(0);
    }
    engine.MoveAbsolute(at);
    // The pen mode was set directly above, so the cached value is dropped and the wanted mode sent
    // again.
    enginePen_ = -1;
    EnsurePen();
    return status;
}

// Reads past the text and its terminator, so that its letters are not run as instructions.
int HpglReader::ReadTerminated(size_t keep) {
    size_t kept = 0;
    for (int c = Next(); c >= 0 && c != state_.terminator; c = Next())
        if (kept < keep)
            ++kept;
    return 0;
}

// Code 47 stores or clears the corners; the other code takes no numbers and applies the stored
// ones again. They are kept in user coordinates, so the window follows the scaling in force at the
// time of the call.
int HpglReader::Window(int code) {
    HpglState& s = state_;
    int n = CollectNumbers(4);
    if (code == 47) {
        if (n == 0) {
            s.window = false;
        } else if (n == 4) {
            if (numbers_[0] == numbers_[2] || numbers_[1] == numbers_[3])
                return kHpglOutOfRange;
            s.window = true;
            std::copy(numbers_, numbers_ + 4, s.windowCorners);
        } else {
            return kHpglWrongCount;
        }
    } else if (n != 0) {
        return kHpglWrongCount;
    }
    if (!s.window) {
        in_.engine.SetWindow(nullptr);
        return 0;
    }
    PlotPoint a, b;
    if (!ToDevice(s.windowCorners[0], s.windowCorners[1], a) ||
        !ToDevice(s.windowCorners[2], s.windowCorners[3], b))
        return kHpglOutOfRange;
    const PlotRect limit = DefaultWindow();
    // The corners may come in any order, and turning or mirroring can swap them, so they are
    // sorted before being cut to the default window.
    PlotRect w{std::max(std::min(a.x, b.x), limit.x0), std::max(std::min(a.y, b.y), limit.y0),
               std::min(std::max(a.x, b.x), limit.x1), std::min(std::max(a.y, b.y), limit.y1)};
    in_.engine.SetWindow(&w);
    return 0;
}

} // namespace penwork
