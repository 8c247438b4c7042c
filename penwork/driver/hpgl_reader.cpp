// The HP-GL reader: scanner, instruction table and the drawing instructions.

#include "penwork/driver/hpgl_reader.h"

#include "penwork/support/regular_file.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace penwork {

namespace {

constexpr double kMmPerUnit = 0.025;
constexpr int kMaxDigits = 18;
constexpr size_t kMaxLabel = 1 << 20; // characters read into one label before it is ended

enum Family : uint8_t {
    kPlot,
    kArc,
    kCircle,
    kChord,
    kTerminator,
    kLabel,
    kCharPlot,
    kUserChar,
    kWriteDisplay,
    kCharSet,
    kSelectSet,
    kDirection,
    kSize,
    kInputP,
    kInputWindow,
    kRotate,
    kScale,
    kSoftWindow,
    kInit,
    kDefault,
    kIgnoredNumbers,
    kIgnoredLetterFirst,
    kOutput,
    kNoEffect,
    kUnknown,
};

struct Instruction {
    char name[3];
    uint8_t code;
    Family family;
};

constexpr Instruction kInstructions[] = {
    {"PA", 73, kPlot},
    {"PD", 75, kPlot},
    {"PR", 78, kPlot},
    {"PU", 81, kPlot},
    {"AA", 1, kArc},
    {"AR", 5, kArc},
    {"CI", 13, kCircle},
    {"CT", 18, kChord},
    {"DT", 27, kTerminator},
    {"LB", 49, kLabel},
    {"BL", 9, kLabel},
    {"CP", 15, kCharPlot},
    {"UC", 102, kUserChar},
    {"WD", 106, kWriteDisplay},
    {"CA", 11, kCharSet},
    {"CS", 17, kCharSet},
    {"SA", 89, kSelectSet},
    {"SS", 99, kSelectSet},
    {"DI", 22, kDirection},
    {"DR", 25, kDirection},
    {"SI", 93, kSize},
    {"SR", 98, kSize},
    {"IP", 45, kInputP},
    {"IW", 47, kInputWindow},
    {"RO", 84, kRotate},
    {"SC", 90, kScale},
    {"SO", 96, kSoftWindow},
    {"IN", 44, kInit},
    {"DF", 21, kDefault},
    {"SP", 97, kIgnoredNumbers},
    {"AS", 6, kIgnoredNumbers},
    {"PP", 110, kIgnoredNumbers},
    {"ST", 117, kIgnoredNumbers},
    {"VS", 104, kIgnoredLetterFirst},
    {"CR", 16, kIgnoredNumbers},
    {"FS", 36, kIgnoredNumbers},
    {"LV", 53, kIgnoredNumbers},
    {"RT", 88, kIgnoredNumbers},
    {"RV", 115, kIgnoredLetterFirst},
    {"SF", 91, kIgnoredNumbers},
    {"TR", 101, kIgnoredNumbers},
    {"_G", 113, kIgnoredNumbers},
    {"_C", 114, kIgnoredNumbers},
    {"_S", 111, kIgnoredNumbers},
    {"_H", 112, kIgnoredNumbers},
    {"_L", 116, kIgnoredLetterFirst},
    {"OA", 55, kOutput},
    {"OC", 56, kOutput},
    {"OD", 57, kOutput},
    {"OE", 58, kOutput},
    {"OF", 59, kOutput},
    {"OH", 61, kOutput},
    {"OI", 62, kOutput},
    {"OL", 64, kOutput},
    {"OO", 65, kOutput},
    {"OP", 66, kOutput},
    {"OS", 68, kOutput},
    {"OT", 69, kOutput},
    {"OV", 71, kOutput},
    {"OW", 70, kOutput},
    {"NR", 54, kNoEffect},
    {"LD", 50, kNoEffect},
    {"PG", 76, kNoEffect},
    {"AF", 2, kUnknown},
    {"AH", 3, kUnknown},
    {"AP", 4, kUnknown},
    {"AU", 7, kUnknown},
    {"BF", 8, kUnknown},
    {"BP", 10, kUnknown},
    {"CC", 12, kUnknown},
    {"CM", 14, kUnknown},
    {"CV", 19, kUnknown},
    {"DC", 20, kUnknown},
    {"DL", 23, kUnknown},
    {"DP", 24, kUnknown},
    {"DS", 26, kUnknown},
    {"EA", 28, kUnknown},
    {"EC", 29, kUnknown},
    {"EP", 30, kUnknown},
    {"ER", 31, kUnknown},
    {"ES", 32, kUnknown},
    {"EW", 33, kUnknown},
    {"FP", 34, kUnknown},
    {"FR", 35, kUnknown},
    {"FT", 37, kUnknown},
    {"GC", 38, kUnknown},
    {"GM", 39, kUnknown},
    {"GP", 40, kUnknown},
    {"GT", 41, kUnknown},
    {"HC", 42, kUnknown},
    {"IM", 43, kUnknown},
    {"IV", 46, kUnknown},
    {"KY", 48, kUnknown},
    {"LO", 51, kUnknown},
    {"LT", 52, kUnknown},
    {"OG", 60, kUnknown},
    {"OK", 63, kUnknown},
    {"OR", 67, kUnknown},
    {"PB", 74, kUnknown},
    {"PM", 77, kUnknown},
    {"PS", 79, kUnknown},
    {"PT", 80, kUnknown},
    {"PW", 82, kUnknown},
    {"RA", 83, kUnknown},
    {"RP", 85, kUnknown},
    {"RR", 86, kUnknown},
    {"RS", 87, kUnknown},
    {"SG", 92, kUnknown},
    {"SL", 94, kUnknown},
    {"SM", 95, kUnknown},
    {"TL", 100, kUnknown},
    {"UF", 103, kUnknown},
    {"VU", 105, kUnknown},
    {"WG", 107, kUnknown},
    {"XT", 108, kUnknown},
    {"YT", 109, kUnknown},
};
static_assert(std::size(kInstructions) == 116);

// Instruction rows by key; -1 for a key that is not in the table.
struct InstructionIndex {
    std::vector<int16_t> row = std::vector<int16_t>(65536, -1);
    InstructionIndex() {
        for (size_t i = 0; i < std::size(kInstructions); ++i)
            row[uint8_t(kInstructions[i].name[0]) * 256 + uint8_t(kInstructions[i].name[1])] =
                static_cast<int16_t>(i);
    }
};

const InstructionIndex& Index() {
    static const InstructionIndex index;
    return index;
}

// Labels: characters 32 to 127 in the standard set.
constexpr uint8_t kTableA[96] = {
    32,  34,  33,  35,  28,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,
    48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,
    64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  16,  17,  18,  2,   4,
    3,   97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 22,  23,  24,  5,   255,
};
// Set 7.
constexpr uint8_t kTableB[96] = {
    255, 182, 255, 255, 255, 255, 255, 255, 1,   3,   2,   255, 5,   255, 255, 255,
    255, 255, 255, 94,  128, 135, 165, 164, 255, 255, 255, 255, 255, 96,  255, 255,
    131, 136, 147, 150, 160, 130, 162, 163, 133, 138, 149, 151, 132, 137, 148, 129,
    143, 140, 159, 146, 134, 161, 158, 145, 142, 141, 153, 154, 170, 255, 126, 255,
    169, 167, 166, 255, 255, 171, 255, 172, 255, 184, 183, 175, 174, 124, 255, 255,
    255, 255, 186, 185, 188, 187, 255, 255, 255, 255, 255, 255, 157, 255, 36,  255,
};
// National sets 1, 2, 3, 4, 6, 9, 30 .. 39 for the fourteen characters below.
constexpr char kNationalChars[] = "#$'@[\\]^_`{|}~";
constexpr uint8_t kTableC[14][16] = {
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, // #
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, // $
    {39, 255, 39, 255, 39, 39, 39, 39, 39, 39, 39, 39, 39, 39, 39, 39},               // '
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 133, 255, 255, 255, 255, 255}, // @
    {255, 255, 159, 255, 255, 255, 142, 142, 146, 142, 94, 255, 94, 255, 167, 146},   // [
    {255, 135, 146, 255, 255, 255, 153, 153, 159, 153, 135, 255, 135, 165, 128, 159}, // '\'
    {255, 255, 158, 255, 255, 255, 143, 143, 143, 154, 255, 255, 130, 255, 255, 143}, // ]
    {255, 255, 145, 255, 255, 255, 255, 154, 255, 255, 255, 255, 255, 255, 255, 255}, // ^
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, // _
    {255, 255, 255, 255, 255, 255, 255, 130, 255, 255, 255, 255, 151, 255, 255, 255}, // `
    {255, 255, 255, 255, 255, 255, 132, 132, 145, 132, 130, 255, 133, 94, 166, 255},  // {
    {255, 255, 255, 255, 255, 255, 148, 148, 158, 148, 151, 255, 149, 164, 135, 158}, // |
    {255, 255, 255, 255, 255, 255, 134, 134, 134, 129, 138, 255, 138, 135, 255, 134}, // }
    {255, 255, 255, 255, 255, 255, 255, 129, 255, 126, 255, 255, 141, 255, 94, 255},  // ~
};

int NationalColumn(int set) {
    switch (set) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 6:
        return 4;
    case 9:
        return 5;
    default:
        return set >= 30 && set <= 39 ? 6 + (set - 30) : -1;
    }
}

bool IsSeparator(int c) {
    return c == '\n' || c == '\r' || c == ' ' || c == ',';
}

double DirectionAngle(double x, double y) {
    if (y == 0)
        return x > 0 ? 0 : 180;
    if (x == 0)
        return y > 0 ? 90 : 270;
    double a = std::atan2(y, x) * 180.0 / kPi;
    return a < 0 ? a + 360 : a;
}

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

    int Next() {
        if (at < size) {
            int c = data[at++];
            if (c == 0 && zeroEnds) {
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
        if (size == 0) {
            file = nullptr;
            return -1;
        }
        return data[at++];
    }
};

int HpglReader::MapLabelCharacter(int set, int c) {
    if (c < 32 || c > 127)
        return c > 127 && set != 8 ? c : 255;
    if (set == 8)
        return 255;
    if (set == 7)
        return kTableB[c - 32];
    const int column = NationalColumn(set);
    if (column >= 0)
        if (const char* p = std::strchr(kNationalChars, c); p && c != 0)
            return kTableC[p - kNationalChars][column];
    return kTableA[c - 32];
}

HpglReader::HpglReader(Interpreter& interpreter, FontRenderer& renderer)
    : in_(interpreter), renderer_(renderer) {
    renderer_.hpglGlyphRunner = [this](std::string_view text) { return PlotHpglString(text); };
    renderer_.placementReset = [this] { ResetPlacement(); };
}

HpglReader::~HpglReader() {
    renderer_.hpglGlyphRunner = nullptr;
    renderer_.placementReset = nullptr;
}

void HpglReader::ResetPlacement() {
    fileOffsetX_ = fileOffsetY_ = 0;
    fileScale_ = 1.0;
    fileAngle_ = 0;
}

int HpglReader::Next() {
    if (pushedCount_ > 0)
        return pushed_[--pushedCount_];
    int c = source_ ? source_->Next() : -1;
    if (c < 0)
        ended_ = true;
    return c;
}

void HpglReader::Back(int c) {
    if (c >= 0 && pushedCount_ < 4)
        pushed_[pushedCount_++] = c;
}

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
        Back(c);
        return false;
    }
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    value = double(whole) + double(fraction) / kPowers[fractionDigits];
    if (negative)
        value = -value;
    while (IsSeparator(c) || c == ';')
        c = Next();
    Back(c);
    return true;
}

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

int HpglReader::SkipNumbers() {
    double v;
    while (!ended_ && ReadNumber(v)) {
    }
    return 0;
}

bool HpglReader::ToDevice(double x, double y, PlotPoint& out) const {
    const double* m = in_.records.size.m;
    return TruncateFine(m[0] * x + m[1] * y + state_.offsetX, out.x) &&
           TruncateFine(m[2] * x + m[3] * y + state_.offsetY, out.y);
}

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
            offsetMmX = (s.p1x + s.p2x) * kMmPerUnit;
        }
    } else {
        const double gx = (s.p2x - s.p1x) * kMmPerUnit / (s.xmax - s.xmin);
        const double gy = (s.p2y - s.p1y) * kMmPerUnit / (s.ymax - s.ymin);
        // (xmin, ymin) lands on P1.
        offsetMmX = s.p1x * kMmPerUnit - s.xmin * gx;
        offsetMmY = s.p1y * kMmPerUnit - s.ymin * gy;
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
    s.offsetX = (ox * std::cos(a) - oy * std::sin(a)) * kFinePerMm * kind.x + fileOffsetX_ -
                kind.originX * kFinePerMm;
    s.offsetY = (ox * std::sin(a) + oy * std::cos(a)) * kFinePerMm * kind.y + fileOffsetY_ -
                kind.originY * kFinePerMm;
    c.scale = fileScale_;
    c.angle = Below360(c.angle + fileAngle_);
    in_.Coordinate() = c;

    // The label record: the label direction, signs of the sizes, the file angle.
    labelRecord_ = c;
    labelRecord_.factorX = labelRecord_.factorY = 1.0;
    double direction = s.relativeDirection
                           ? DirectionAngle(s.run * (s.p2x - s.p1x), s.rise * (s.p2y - s.p1y))
                           : DirectionAngle(s.run, s.rise);
    double width = s.width, height = s.height;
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
    if (s.relativeSize) {
        labelText_.height = (s.p2y - s.p1y) * kMmPerUnit * height;
        width = (s.p2x - s.p1x) * kMmPerUnit * width;
    } else {
        labelText_.height = 10 * height;
        width = 10 * width;
    }
    labelText_.height = std::fabs(labelText_.height);
    labelText_.widthFactor =
        labelText_.height > 0 ? 1.5 * std::fabs(width) / labelText_.height : 1.0;
    const double slant = std::floor(std::atan(s.slant) * 100 * 180 / kPi + 9000.5);
    labelText_.slant = s.slant == 0 ? 9000 : static_cast<uint16_t>(std::clamp(slant, 0.0, 18000.0));
    labelText_.lineDistanceRelative = 2.0;
    labelText_.placeCursor = 0;
    labelText_.options |= kOptionOutside; // labels are clipped at the window like all strokes
    labelText_.flags &= ~kTextLineDistanceAbsolute;
    in_.ApplyContext();
    return 0;
}

void HpglReader::PushLabelContext() {
    in_.coordinates.push_back(labelRecord_);
    std::swap(in_.text, labelText_);
    std::swap(in_.lineType, labelLineType_);
    in_.ApplyContext();
}

void HpglReader::PopLabelContext() {
    in_.coordinates.pop_back();
    std::swap(in_.text, labelText_);
    std::swap(in_.lineType, labelLineType_);
    in_.ApplyContext();
    enginePen_ = -1;
}

int HpglReader::EnsurePen() {
    if (enginePen_ != state_.wantedPen) {
        in_.engine.SetPenMode(state_.wantedPen);
        enginePen_ = state_.wantedPen;
    }
    return 0;
}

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
    enginePen_ = -1;
    return 0;
}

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
            letters = 0;
            if (c == ';')
                continue;
            if (!junkInRow)
                lastError_ = kHpglUnknown;
            junkInRow = true;
        }
        junkInRow = false;
        const int row = Index().row[key[0] * 256 + key[1]];
        const int result = row < 0 ? SkipNumbers() : Execute(row);
        count_ = 0;
        lastError_ = result; // also when the source ended inside the instruction
        if (ended_)
            return;
    }
}

int HpglReader::Execute(int row) {
    const Instruction& ins = kInstructions[row];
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
        s.alternateSelected = ins.code == 89;
        return 0;
    case kDirection: {
        int n = CollectNumbers(2);
        if (n != 0 && n != 2)
            return kHpglWrongCount;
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
            s.width = (n ? numbers_[0] : 0.75) / 100;
            s.height = (n ? numbers_[1] : 1.5) / 100;
        }
        return ApplyHpglContext();
    }
    case kInputP: {
        int n = CollectNumbers(4);
        if (n == 2) {
            const double dx = numbers_[0] - s.p1x, dy = numbers_[1] - s.p1y;
            s.p1x += dx, s.p1y += dy, s.p2x += dx, s.p2y += dy;
        } else if (n == 4) {
            s.p1x = numbers_[0], s.p1y = numbers_[1], s.p2x = numbers_[2], s.p2y = numbers_[3];
        } else if (n != 0) {
            return kHpglWrongCount;
        }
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
    if (numbers_[2] == 0)
        return 0;
    return engine.DrawArc(numbers_[2] >= 0 ? 1 : -1, &size) == 0 ? 0 : kHpglOutOfRange;
}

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
    enginePen_ = -1;
    EnsurePen();
    return status;
}

int HpglReader::ReadTerminated(size_t keep) {
    size_t kept = 0;
    for (int c = Next(); c >= 0 && c != state_.terminator; c = Next())
        if (kept < keep)
            ++kept;
    return 0;
}

int HpglReader::Label() {
    PlotEngine& engine = in_.engine;
    if (!labelEndedWithSource_)
        labelLineStart_ = engine.GetPosition();
    PushLabelContext();
    renderer_.SetLineStart(labelLineStart_);
    renderer_.SetTextStart(labelLineStart_);
    const bool measuring = renderer_.Measuring();
    renderer_.SetMeasuring(false);
    ExecutionContext context;
    int status = 0;
    size_t read = 0;
    int c;
    for (c = Next(); c >= 0 && c != state_.terminator && read < kMaxLabel; c = Next(), ++read) {
        const TransformRecord* character = &in_.records.character;
        switch (c) {
        case 8:
            engine.MoveUser({-10, 0}, character);
            continue;
        case 9:
            engine.MoveUser({-5, 0}, character);
            continue;
        case 10:
        case 11: {
            // The line start moves with the line, so that the next carriage return starts the
            // new line instead of going back to the first.
            const PlotPoint from = engine.GetPosition();
            engine.MoveUser({0, c == 10 ? -20.0 : 20.0}, character);
            const PlotPoint to = engine.GetPosition();
            const int64_t x = int64_t(labelLineStart_.x) + to.x - from.x;
            const int64_t y = int64_t(labelLineStart_.y) + to.y - from.y;
            if (FineInRange(x) && FineInRange(y))
                labelLineStart_ = {int32_t(x), int32_t(y)};
            continue;
        }
        case 13:
            engine.MoveAbsolute(labelLineStart_);
            continue;
        case 14:
            state_.alternateSelected = true;
            continue;
        case 15:
            state_.alternateSelected = false;
            continue;
        default:
            break;
        }
        if (c < 32)
            continue;
        const int set = state_.alternateSelected ? state_.alternateSet : state_.standardSet;
        int glyph = MapLabelCharacter(set, c);
        if (glyph == 255) {
            status = kHpglUnprintable;
            glyph = ' ';
        }
        if (renderer_.DrawChar(context, static_cast<uint16_t>(glyph)) != 0) {
            status = kHpglUnprintable;
            renderer_.DrawChar(context, ' ');
        }
    }
    labelEndedWithSource_ = c < 0;
    renderer_.SetMeasuring(measuring);
    PopLabelContext();
    return status;
}

int HpglReader::CharacterPlot() {
    int n = CollectNumbers(2);
    if (n != 0 && n != 2)
        return kHpglWrongCount;
    PushLabelContext();
    PlotEngine& engine = in_.engine;
    const TransformRecord* character = &in_.records.character;
    if (n == 0) {
        engine.MoveAbsolute(labelLineStart_);
        engine.MoveUser({0, -20}, character);
        labelLineStart_ = engine.GetPosition();
    } else {
        engine.MoveUser({10 * numbers_[0], 20 * numbers_[1]}, character);
    }
    PopLabelContext();
    return 0;
}

int HpglReader::Uc() {
    PushLabelContext();
    PlotEngine& engine = in_.engine;
    const TransformRecord* character = &in_.records.character;
    const PlotPoint start = engine.GetPosition();
    int status = 0, pen = 0;
    double v[2];
    int have = 0;
    double value;
    while (!ended_ && ReadNumber(value)) {
        if (value >= 98.9999) {
            if (pen != 3)
                engine.SetPenMode(pen = 3);
            continue;
        }
        if (value <= -98.9999) {
            if (pen != 0)
                engine.SetPenMode(pen = 0);
            continue;
        }
        if (value < -128 || value >= 128) {
            status = kHpglOutOfRange;
            break;
        }
        v[have++] = value;
        if (have == 2) {
            engine.MoveUser({10 * v[0] / 6, 10 * v[1] / 8}, character);
            have = 0;
        }
    }
    engine.SetPenMode(0);
    engine.MoveAbsolute(start);
    engine.MoveUser({10, 0}, character);
    PopLabelContext();
    return status;
}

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
    PlotRect w{std::max(std::min(a.x, b.x), limit.x0), std::max(std::min(a.y, b.y), limit.y0),
               std::min(std::max(a.x, b.x), limit.x1), std::min(std::max(a.y, b.y), limit.y1)};
    in_.engine.SetWindow(&w);
    return 0;
}

} // namespace penwork
