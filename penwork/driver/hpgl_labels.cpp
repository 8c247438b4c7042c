// The HP-GL reader's labels: the character sets a label byte maps through, and the label,
// character plot and user character instructions, drawn by the text renderer in the label's own
// coordinate record, text record and line type.

#include "penwork/driver/hpgl_reader.h"

#include <cstring>

namespace penwork {

namespace {

constexpr size_t kMaxLabel = 1 << 20; // characters read into one label before it is ended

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
// Rows follow the order of kNationalChars and columns follow NationalColumn, so the three must
// change together. For example, '[' is row 4 and set 33 is column 9, which gives 142.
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

// Gives the kTableC column of a set, or -1 for a set without one, such as 0 or 7. Sets 30 to 39
// take columns 6 to 15.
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

} // namespace

// Bytes above 127 pass through unchanged, except in set 8, where the answer is 255 for every byte.
// For 32 to 127, set 7 has its own table; other sets try the national replacements first and then
// fall to kTableA. Byte 91, '[', gives 16 in set 0 and 142 in set 30.
int HpglReader::MapLabelCharacter(int set, int c) {
    if (c < 32 || c > 127)
        return c > 127 && set != 8 ? c : 255;
    if (set == 8)
        return 255;
    if (set == 7)
        return kTableB[c - 32];
    const int column = NationalColumn(set);
    // A character listed in kNationalChars is settled here even when its entry is 255; it does not
    // fall back to kTableA.
    if (column >= 0)
        if (const char* p = std::strchr(kNationalChars, c); p && c != 0)
            return kTableC[p - kNationalChars][column];
    return kTableA[c - 32];
}

// The swaps park the caller's text record and line type in labelText_ and labelLineType_ until
// PopLabelContext swaps them back. The two calls must be paired and not nested, because a second
// swap would bring the caller's values back into use.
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
    // Work done in the label context can set the pen mode without going through EnsurePen, so the
    // cached mode is marked unknown and the next EnsurePen sends it again.
    enginePen_ = -1;
}

// Handles one byte at a time until the terminator, the end of the source or the length limit. A
// character that cannot be drawn does not stop the label: it is replaced by a space and the error
// is returned at the end.
int HpglReader::Label() {
    PlotEngine& engine = in_.engine;
    // When the previous label ran out of source before its terminator, this one counts as its
    // continuation and keeps the old line start, so a carriage return still goes back to where the
    // first part began.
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
            // The line start is shifted by the distance actually moved, in device units, so
            // slanted and turned labels work too. The sum is made in 64 bits, and a result out of
            // range leaves the line start as it was.
            const int64_t x = int64_t(labelLineStart_.x) + to.x - from.x;
            const int64_t y = int64_t(labelLineStart_.y) + to.y - from.y;
            if (FineInRange(x) && FineInRange(y))
                labelLineStart_ = {int32_t(x), int32_t(y)};
            continue;
        }
        case 13:
            engine.MoveAbsolute(labelLineStart_);
            continue;
        // Bytes 14 and 15 change the reader's state, not just this label, so the chosen set stays
        // selected for later labels.
        case 14:
            state_.alternateSelected = true;
            continue;
        case 15:
            state_.alternateSelected = false;
            continue;
        default:
            break;
        }
        // Other control bytes draw nothing and raise no error, but they still count towards
        // kMaxLabel.
        if (c < 32)
            continue;
        const int set = state_.alternateSelected ? state_.alternateSet : state_.standardSet;
        int glyph = MapLabelCharacter(set, c);
        if (glyph == 255) {
            status = kHpglUnprintable;
            glyph = ' ';
        }
        // The mapping can succeed and the renderer still refuse the glyph; this case gets the same
        // space and the same error.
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

// Moves by whole character cells of 10 by 20 units, without drawing: 2,-1 becomes a move of
// 20,-20. With no numbers it acts as a carriage return and line feed, and the new position becomes
// the line start. The count is checked before the context is pushed, so the early return leaves
// nothing to pop.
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

// Numbers of 99 and above lower the pen, -99 and below raise it, and the others pair up as
// relative moves on a grid of 6 by 8 steps to 10 units. So 99,3,4 lowers the pen and moves by 5,5.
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
        // A pen number between an x and its y leaves the x waiting here; an x without a y at the
        // end is dropped.
        v[have++] = value;
        if (have == 2) {
            engine.MoveUser({10 * v[0] / 6, 10 * v[1] / 8}, character);
            have = 0;
        }
    }
    // Wherever the strokes ended, the position becomes one cell to the right of the start, as
    // after an ordinary character.
    engine.SetPenMode(0);
    engine.MoveAbsolute(start);
    engine.MoveUser({10, 0}, character);
    PopLabelContext();
    return status;
}

} // namespace penwork
