/*
 * Keeps a logical pen position in fine units and turns moves and arcs into rounded relative
 * strokes for the writer. A move adds its vector to position_, clips the segment against window_,
 * cuts it by the dash pattern if the current record is dashed, and passes each stretch to EmitTo.
 * emitted_ holds what the writer was really given, so the rounding left over from one stroke goes
 * into the next. The bits of flags_ decide the pen state, and SyncPen must run after they change
 * and before the next stroke is emitted. Arcs become chords, each sent through MoveRelative, so
 * clipping, dashing and pen-up moves held back work for them as for lines.
 */
#include "penwork/geometry/plot_geometry.h"

#include <cmath>
#include <cstdlib>

namespace penwork {

namespace {

constexpr int32_t kQuarterDegree = 0x4000;

// Integer division truncates toward zero, so an inexact negative quotient is lowered by one to get
// a true floor. Clockwise arcs can pass below zero: -1.9 degrees becomes -2, where truncation
// alone would give -1.75.
inline int64_t FloorToQuarterDegree(int64_t angle) {
    int64_t q = angle / kQuarterDegree;
    if (angle < 0 && q * kQuarterDegree != angle)
        --q;
    return q * kQuarterDegree;
}

// Adds in 64 bits, since two int32 values can overflow before the range test. out is written only
// on success, so callers can refuse a move with their position unchanged.
inline bool Sum(PlotPoint a, PlotPoint d, PlotPoint& out) {
    int64_t x = int64_t(a.x) + d.x;
    int64_t y = int64_t(a.y) + d.y;
    if (!FineInRange(x) || !FineInRange(y))
        return false;
    out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

// Truncating map through a record's M.
inline bool MapM(const double m[4], UserVector v, PlotPoint& out) {
    return TruncateFine(m[0] * v.x + m[1] * v.y, out.x) &&
           TruncateFine(m[2] * v.x + m[3] * v.y, out.y);
}

} // namespace

// The four tests are independent, with no else between them: in an empty box the minima are
// INT32_MAX and the maxima INT32_MIN, and the first point has to replace both.
void PlotBox::Extend(int32_t x, int32_t y) {
    if (x < minX)
        minX = x;
    if (x > maxX)
        maxX = x;
    if (y < minY)
        minY = y;
    if (y > maxY)
        maxY = y;
}

// An empty box reads as zeros, the same as a box holding only the point (0, 0).
PlotRect PlotBox::Read() const {
    if (Empty())
        return {};
    return {minX, minY, maxX, maxY};
}

// The limit of 0x1FFFFFFF fine units is about 21 m each way from the origin, well inside the range
// a position may take.
PlotRect DefaultWindow() {
    return {-kDefaultWindowLimit, -kDefaultWindowLimit, kDefaultWindowLimit, kDefaultWindowLimit};
}

// Takes the arc tangent of the smaller component over the larger, so partial stays within 0 to 45
// degrees and neither division can be by zero. The quadrant is then added from the signs. The zero
// vector gives angle 0 and length 0.
Polar ToPolar(int32_t x, int32_t y) {
    Polar result;
    if (x == 0 && y == 0)
        return result;
    double a = std::fabs(static_cast<double>(x));
    double b = std::fabs(static_cast<double>(y));
    constexpr double toAngle = 180.0 / kPi * kAngleUnit;
    int32_t partial;
    int32_t angle;
    if (a >= b) {
        partial = static_cast<int32_t>(std::atan(b / a) * toAngle);
        // y == 0 is grouped with the negative side, so a vector along positive x gets a full turn,
        // 360 degrees, and not 0. For (-100, 100) the base is a half turn and partial is 45
        // degrees, subtracted to give about 135.
        int32_t base = x < 0 ? kHalfTurn : (y <= 0 ? kFullTurn : 0);
        bool subtract = (x < 0) != (y <= 0);
        angle = subtract ? base - partial : base + partial;
    } else {
        partial = static_cast<int32_t>(std::atan(a / b) * toAngle);
        if (y <= 0)
            angle = x < 0 ? kThreeQuarterTurn - partial : kThreeQuarterTurn + partial;
        else
            angle = x > 0 ? kQuarterTurn - partial : kQuarterTurn + partial;
    }
    result.angle = angle;
    // With partial at most 45 degrees the cosine stays above 0.7, and the length is never less
    // than the larger component. Any nonzero vector therefore has a length of at least 1, which
    // StepDash needs for its division.
    result.length = TruncateSaturated(std::max(a, b) / std::cos(AngleToRadians(partial)));
    return result;
}

// Answers 0 when both ends are inside, the outcode when the segment was cut, and the outcode plus
// kClipRejected when nothing is visible. The segment changes only when it was cut. An outcode is
// at most 0xFF, so adding 256 keeps the two results apart.
int ClipSegment(const PlotRect& w, PlotSegment& s) {
    auto code = [&w](int32_t x, int32_t y) {
        int c = 0;
        if (x < w.x0)
            c |= 0x01;
        if (x > w.x1)
            c |= 0x02;
        if (y < w.y0)
            c |= 0x04;
        if (y > w.y1)
            c |= 0x08;
        return c;
    };
    // The end point's code takes the low four bits and the start's the high four. MoveRelative
    // relies on this: 0xF0 means the line enters the window and 0x0F means it leaves.
    int outcode = code(s.x1, s.y1) | (code(s.x0, s.y0) << 4);
    if (outcode == 0)
        return 0;
    // Both ends beyond the same edge means the line cannot touch the window. Past this test the
    // ends differ in x if one lies beyond a side edge, so the first division below has a nonzero
    // divisor.
    if ((outcode & 0x11) == 0x11 || (outcode & 0x22) == 0x22 || (outcode & 0x44) == 0x44 ||
        (outcode & 0x88) == 0x88)
        return outcode + kClipRejected;
    double x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;
    // Moves (px, py) along the line from the fixed point (fx, fy) onto the window; false when the
    // moved point misses it.
    auto clip = [&w](double& px, double& py, double fx, double fy) {
        if (px < w.x0 || px > w.x1) {
            double edge = px < w.x0 ? w.x0 : w.x1;
            py = fy + (py - fy) * (edge - fx) / (px - fx);
            px = edge;
        }
        // Tests py after the x step may have moved it. With a window of 0 to 100, the line (-50,
        // 80) to (50, 180) has its end moved to (-30, 100), which is left of the window, so the
        // segment is rejected with 0x18 + 256 = 280.
        if (py < w.y0 || py > w.y1) {
            double edge = py < w.y0 ? w.y0 : w.y1;
            px = fx + (px - fx) * (edge - fy) / (py - fy);
            py = edge;
        }
        return px >= w.x0 && px <= w.x1 && py >= w.y0 && py <= w.y1;
    };
    if (outcode & 0x0F) {
        if (!clip(x1, y1, x0, y0))
            return outcode + kClipRejected;
    }
    if (outcode & 0xF0) {
        if (!clip(x0, y0, x1, y1))
            return outcode + kClipRejected;
    }
    // Window edges are whole numbers, so truncating a coordinate that lies between them cannot
    // push it outside.
    s = {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
         static_cast<int32_t>(y1)};
    return outcode;
}

// The larger the radius, the finer the angle, which keeps the chords close to the curve. The
// limits are in fine units: 5120 is 0.2 mm and 586752 is 22.92 mm. Each step is a whole number of
// quarter degrees, so TraceArc stays on its quarter-degree grid.
int32_t ArcStepAngle(double r) {
    if (r < 5120)
        return 30 * kAngleUnit;
    if (r < 25600)
        return 10 * kAngleUnit;
    if (r < 117248)
        return 3 * kAngleUnit;
    if (r < 133888)
        return 5 * kAngleUnit / 2;
    if (r < 195584)
        return 2 * kAngleUnit;
    if (r < 293376)
        return 3 * kAngleUnit / 2;
    if (r < 586752)
        return kAngleUnit;
    return kAngleUnit / 2;
}

PlotEngine::PlotEngine(HpglWriter& writer, TransformSet& transforms)
    : writer_(writer), transforms_(transforms), window_(DefaultWindow()) {
    // Until another table is built, the pattern is a dash of no length and a gap of INT32_MAX; the
    // next element has zero repeats and ends the table. Both references are kept, so writer and
    // transforms must outlive the engine.
    lineType_.table[0] = {0, INT32_MAX, 1};
}

void PlotEngine::SetOutsideBy(PlotPoint p) {
    if (Inside(p))
        flags_ &= ~kOutside;
    else
        flags_ |= kOutside;
}

// Compares the wanted pen state with kPenIsDown, which records what the writer was last told, and
// sends a change only when they differ. kDrawMode is not consulted: the pen goes down as soon as
// no kPenMustBeUp bit is set.
void PlotEngine::SyncPen() {
    if (flags_ & kPenMustBeUp) {
        if (flags_ & kPenIsDown) {
            flags_ &= ~kPenIsDown;
            writer_.StrokeControl(2, 0);
        }
    } else if (!(flags_ & kPenIsDown)) {
        flags_ |= kPenIsDown;
        writer_.StrokeControl(2, 3);
    }
}

// Clears kDashGap without telling the writer; the next SyncPen acts on it.
void PlotEngine::ResetDash() {
    LineTypeState& lt = lineType_;
    lt.element = 0;
    lt.repeatsLeft = lt.table[0].repeats;
    lt.lengthLeft = lt.table[0].on;
    lt.phase = DashPhase::Dash;
    lt.vertexDot = VertexDotState::Reset;
    flags_ &= ~kDashGap;
}

// Moves the start of s to the next pattern boundary or to the end of s, whichever comes first, and
// sets kDashGap to match the stretch just passed. The caller then syncs the pen and emits. Pattern
// state stays in lineType_, so a dash can run on round a corner into the next segment.
void PlotEngine::StepDash(PlotSegment& s) {
    LineTypeState& lt = lineType_;
    if (!TakeStep()) {
        // The run's budget is spent: the rest of the segment is passed over.
        s.x0 = s.x1;
        s.y0 = s.y1;
        return;
    }
    // This type ignores the table. For (0, 0) to (5000, 0), the first step moves x to 512 with the
    // pen down and the second jumps to the end as a gap, giving one dot at the start of the
    // segment.
    if (lt.type == kVertexDotLineType) {
        if (lt.vertexDot == VertexDotState::AfterDot) {
            s.x0 = s.x1;
            s.y0 = s.y1;
            lt.phase = DashPhase::Gap;
            lt.vertexDot = VertexDotState::AfterGap;
            flags_ |= kDashGap;
        } else {
            s.x0 = static_cast<int32_t>(std::min<int64_t>(int64_t(s.x0) + kDotLength, kMaxFine));
            lt.phase = DashPhase::Dash;
            lt.vertexDot = VertexDotState::AfterDot;
            flags_ &= ~kDashGap;
        }
        return;
    }
    // The ends may lie further apart than an int32 can hold, so the difference is taken in 64 bits
    // and saturated for ToPolar.
    int64_t dx = int64_t(s.x1) - s.x0;
    int64_t dy = int64_t(s.y1) - s.y0;
    int32_t length =
        ToPolar(TruncateSaturated(static_cast<double>(dx)), TruncateSaturated(double(dy))).length;
    if (lt.phase == DashPhase::Gap)
        flags_ |= kDashGap;
    else
        flags_ &= ~kDashGap;
    // The boundary falls inside the segment. With 1000 left of a dash and 4000 to go along x, the
    // fraction is 0.25 and the start advances by 1000. A zero-length dash or gap moves nothing but
    // still switches the phase below.
    if (lt.lengthLeft < length) {
        double fraction = static_cast<double>(lt.lengthLeft) / length;
        if (dx != 0)
            s.x0 = static_cast<int32_t>(s.x0 + static_cast<int64_t>(dx * fraction));
        if (dy != 0)
            s.y0 = static_cast<int32_t>(s.y0 + static_cast<int64_t>(dy * fraction));
        lt.lengthLeft = 0;
    } else {
        s.x0 = s.x1;
        s.y0 = s.y1;
        lt.lengthLeft -= length;
    }
    if (lt.lengthLeft != 0)
        return;
    // A dash with its gap counts as one repeat, so repeats drop only when a gap ends. Elements
    // {100, 50, 2} and {20, 50, 1} give dashes of 100, 100 and 20 before starting over. The size
    // test comes first so that the pattern wraps even when no zero repeat is met.
    if (lt.phase == DashPhase::Gap) {
        if (--lt.repeatsLeft <= 0) {
            ++lt.element;
            if (lt.element >= static_cast<int>(lt.table.size()) - 1 ||
                lt.table[lt.element].repeats == 0)
                lt.element = 0;
            lt.repeatsLeft = lt.table[lt.element].repeats;
        }
        lt.lengthLeft = lt.table[lt.element].on;
        lt.phase = DashPhase::Dash;
    } else {
        lt.lengthLeft = lt.table[lt.element].off;
        lt.phase = DashPhase::Gap;
    }
}

// Advances the pattern over a stretch that the window hides, writing nothing. The visible part
// then shows the dashes it would have if the whole line were drawn. Its steps count against the
// step budget too.
void PlotEngine::RunDashOver(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    PlotSegment s{x0, y0, x1, y1};
    while (s.x0 != s.x1 || s.y0 != s.y1)
        StepDash(s);
}

// Turns the vector from the box origin back into the unrotated frame of the plot record copied by
// BeginBox. position_ is the unclipped target, so the box can reach beyond the window.
void PlotEngine::ExtendDrawnBox() {
    int64_t vx = int64_t(position_.x) - box_.origin.x;
    int64_t vy = int64_t(position_.y) - box_.origin.y;
    int64_t x, y;
    uint16_t f = box_.plotCopy.flags;
    if (f & kTransformFreeRotation) {
        const double* m = box_.inverseRotation;
        x = TruncateSaturated(m[0] * vx + m[1] * vy);
        y = TruncateSaturated(m[2] * vx + m[3] * vy);
    } else {
        // Quarter turns and mirrored forms need only swaps and sign changes, which are exact in
        // integers. In case 1 the vector (0, 10) becomes (10, 0), undoing a turn of 90 degrees;
        // cases 4 to 7 include a mirroring.
        switch (f & 0x07) {
        case 0:
            x = vx, y = vy;
            break;
        case 1:
            x = vy, y = -vx;
            break;
        case 2:
            x = -vx, y = -vy;
            break;
        case 3:
            x = -vy, y = vx;
            break;
        case 4:
            x = -vx, y = vy;
            break;
        case 5:
            x = -vy, y = -vx;
            break;
        case 6:
            x = vx, y = -vy;
            break;
        default:
            x = vy, y = vx;
            break;
        }
    }
    box_.drawn.Extend(TruncateSaturated(double(x)), TruncateSaturated(double(y)));
}

// While suppressed, only virtual_ moves. Otherwise a pen-up move is held back unless
// kImmediateMoves is set, and a drawn one is clipped, dashed and emitted. The range check comes
// before any change of state.
int PlotEngine::MoveRelative(PlotPoint d) {
    if (flags_ & kSuppressed) {
        PlotPoint v;
        if (!Sum(virtual_, d, v))
            return kBadArgument;
        virtual_ = v;
        SetOutsideBy(virtual_);
        return 0;
    }
    PlotPoint target;
    if (!Sum(position_, d, target))
        return kBadArgument;
    // The common case: a solid line drawn inside the window with the pen already down.
    if ((flags_ & (kDrawMode | kPenIsDown | kPenMustBeUp | kTrackBox)) ==
            (kDrawMode | kPenIsDown) &&
        !Dashed() && Inside(target) && Inside(position_)) {
        position_ = target;
        EmitTo(target.x, target.y);
        return 0;
    }
    SyncPen();
    // Only position_ moves here, so a run of pen-up moves merges into one trip from emitted_ to
    // the last target.
    if (!(flags_ & (kDrawMode | kImmediateMoves))) {
        position_ = target;
        flags_ |= kMovePending;
        SetOutsideBy(position_);
        return 0;
    }
    PlotSegment real{position_.x, position_.y, target.x, target.y};
    PlotSegment s = real;
    position_ = target;
    bool dashedDrawing = (flags_ & kDrawMode) && Dashed();
    int outcode = Inside(target) && Inside({real.x0, real.y0}) ? 0 : ClipSegment(window_, s);
    // Nothing is visible, but a dashed line still uses up its pattern so that later segments keep
    // the right phase.
    if (outcode >= kClipRejected) {
        if (dashedDrawing)
            RunDashOver(real.x0, real.y0, real.x1, real.y1);
        return 0;
    }
    // The line enters the window: the pen travels up to the entry point and may go down only
    // there. Clearing kMovePending here also keeps the next block from repeating the trip.
    if (outcode & 0xF0) {
        if (dashedDrawing)
            RunDashOver(real.x0, real.y0, s.x0, s.y0);
        EmitTo(s.x0, s.y0);
        flags_ &= ~(kMovePending | kOutside);
        SyncPen();
    }
    // A held-back move is paid off by going to the start of this segment with the pen still up;
    // SyncPen then lowers it for the drawing.
    if (flags_ & kMovePending) {
        EmitTo(s.x0, s.y0);
        flags_ &= ~(kMovePending | kOutside);
        SyncPen();
    }
    if (dashedDrawing) {
        while (s.x0 != s.x1 || s.y0 != s.y1) {
            StepDash(s);
            SyncPen();
            EmitTo(s.x0, s.y0);
        }
    } else {
        EmitTo(s.x1, s.y1);
    }
    // kOutside must be set before FlushPlot, whose SyncPen lifts the pen at the point where the
    // line leaves the window.
    if (outcode & 0x0F) {
        flags_ |= kOutside;
        if (dashedDrawing)
            RunDashOver(s.x1, s.y1, real.x1, real.y1);
        FlushPlot();
    }
    if ((flags_ & kDrawMode) && (flags_ & kTrackBox))
        ExtendDrawnBox();
    return 0;
}

// Runs as a relative move, so clipping and dashing apply as usual, then writes the end as an
// absolute position in output units from originOffset_. The division truncates toward zero: 25600
// gives 100 and -300 gives -1.
int PlotEngine::MoveAbsolute(PlotPoint p) {
    if (!FineInRange(p.x) || !FineInRange(p.y))
        return kBadArgument;
    if (flags_ & kSuppressed) {
        virtual_ = p;
        SetOutsideBy(virtual_);
        return 0;
    }
    PlotPoint d{static_cast<int32_t>(int64_t(p.x) - position_.x),
                static_cast<int32_t>(int64_t(p.y) - position_.y)};
    writer_.SetCoordinatesOff(true);
    MoveRelative(d);
    writer_.SetCoordinatesOff(false);
    // A pen-up move that is still held back is written when it is flushed, as one absolute
    // position from the emitted one; writing it now too would leave the emitted position behind
    // the device's.
    if (flags_ & kMovePending)
        return 0;
    writer_.WriteAbsolute(static_cast<int32_t>((int64_t(position_.x) - originOffset_.x) / 256),
                          static_cast<int32_t>((int64_t(position_.y) - originOffset_.y) / 256));
    return 0;
}

// Without a record the vector is in millimetres, unrotated: 1.5 becomes 38400. current_ is set
// before the move because Dashed reads it, and it stays set as a pointer afterwards, so the record
// must outlive its use here.
int PlotEngine::MoveUser(UserVector v, const TransformRecord* record) {
    PlotPoint d;
    if (record) {
        if (!MapM(record->m, v, d))
            return kBadArgument;
        current_ = record;
        if (record == &transforms_.character)
            lastCharVector_ = v;
    } else {
        if (!TruncateFine(v.x * 256 * 100, d.x) || !TruncateFine(v.y * 256 * 100, d.y))
            return kBadArgument;
        current_ = &transforms_.size;
    }
    return MoveRelative(d);
}

// Replays the held-back move from emitted_ to position_, with kImmediateMoves set so that it is
// not held back again. The other flags then return to their saved values, kOutside among them,
// which already described the target.
void PlotEngine::FlushDeferredMove() {
    if ((flags_ & kMovePending) && !(flags_ & kSuppressed)) {
        uint16_t saved = flags_;
        flags_ |= kImmediateMoves;
        PlotPoint target = position_;
        position_ = emitted_;
        MoveAbsolute(target);
        // The pen state stays as the move left it: it is what the writer was told.
        flags_ =
            static_cast<uint16_t>((saved & ~(kMovePending | kPenIsDown)) | (flags_ & kPenIsDown));
    }
    writer_.StrokeFlush();
}

// The pen change from SyncPen comes after the flush inside FlushDeferredMove, so a second flush is
// needed to send it on. While suppressed, a held-back move stays pending.
void PlotEngine::FlushPlot() {
    if (!(flags_ & kSuppressed))
        FlushDeferredMove();
    SyncPen();
    writer_.StrokeFlush();
}

// Mode 3 flushes a held-back move and, coming from pen-up mode, restarts the dash pattern; mode 2
// does neither. Other values leave the mode alone, and the answer is the resulting state, 3 or 0.
int PlotEngine::SetPenMode(int mode) {
    switch (mode) {
    case 0:
        flags_ |= kPenUpMode;
        flags_ &= ~kDrawMode;
        break;
    case 3: {
        // Must precede the flag changes: while kPenUpMode is still set, the held-back move travels
        // with the pen up.
        FlushDeferredMove();
        if (flags_ & kPenUpMode)
            ResetDash();
        flags_ |= kDrawMode;
        flags_ &= ~kPenUpMode;
        break;
    }
    case 2:
        flags_ |= kDrawMode;
        flags_ &= ~kPenUpMode;
        break;
    default:
        break;
    }
    // Moves add only their targets to the box, so the point where drawing begins is added here.
    if ((flags_ & kDrawMode) && (flags_ & kTrackBox))
        ExtendDrawnBox();
    if (mode == 0 || mode == 2 || mode == 3)
        SyncPen();
    return (flags_ & kDrawMode) ? 3 : 0;
}

// Switching deferral off flushes at once, so no held-back move is left over. The answer is the
// former setting, for the caller to restore.
bool PlotEngine::SetDeferredMoves(bool deferred) {
    bool previous = !(flags_ & kImmediateMoves);
    if (deferred) {
        flags_ &= ~kImmediateMoves;
    } else {
        flags_ |= kImmediateMoves;
        FlushPlot();
    }
    return previous;
}

// kOutside is recomputed for whichever position now counts. virtual_ is not set from position_,
// and the pen itself changes only at the next SyncPen.
bool PlotEngine::SetSuppressed(bool suppressed) {
    bool previous = (flags_ & kSuppressed) != 0;
    if (suppressed) {
        flags_ |= kSuppressed;
        SetOutsideBy(virtual_);
    } else {
        flags_ &= ~kSuppressed;
        SetOutsideBy(position_);
    }
    return previous;
}

void PlotEngine::SetWindow(const PlotRect* window) {
    window_ = window ? *window : DefaultWindow();
}

// The anchor remembers where this offset was valid; DrawArc compares it with the position.
void PlotEngine::SetArcCenter(UserVector v) {
    arc_.centerOffset = v;
    arc_.anchor = position_;
}

// A zero offset puts the end on the start, which is taken as a full circle.
void PlotEngine::SetArcEnd(UserVector v) {
    arc_.endOffset = v;
    arc_.mode = (v.x == 0 && v.y == 0) ? ArcMode::FullCircle : ArcMode::ToEndPoint;
}

void PlotEngine::SetArcSweep(double degrees) {
    if (degrees == 0 || !std::isfinite(degrees)) {
        arc_.mode = ArcMode::FullCircle;
        return;
    }
    // Large values are reduced first so that the loops below run only a few times. -90 becomes
    // 270, 450 becomes 90 and 720 becomes 360; the turning direction comes from DrawArc, not from
    // the sign.
    if (std::fabs(degrees) > 3600)
        degrees = std::fmod(degrees, 360.0);
    while (degrees < 0)
        degrees += 360;
    while (degrees > 360)
        degrees -= 360;
    // The small addition keeps a product just under a whole number from being truncated to the
    // unit below.
    arc_.sweep = static_cast<int32_t>(degrees * kAngleUnit + 0.001);
    arc_.mode = ArcMode::Sweep;
}

int PlotEngine::DrawArc(int16_t direction, const TransformRecord* record) {
    if (!record)
        record = &transforms_.size;
    current_ = record;
    arc_.direction = direction;
    // The pen has moved since the centre was set, as after an arc that ended elsewhere. The offset
    // is worked out again from the stored absolute centre, so consecutive arcs can share one
    // centre.
    if (!(position_ == arc_.anchor)) {
        const double* inv = record->inverse;
        double cx = double(arc_.absoluteCenter.x) - position_.x;
        double cy = double(arc_.absoluteCenter.y) - position_.y;
        arc_.centerOffset = {inv[0] * cx + inv[1] * cy, inv[2] * cx + inv[3] * cy};
    }
    bool ccw = direction == 1;
    if (record->flags & (kTransformUnequalScale | kTransformSlanted))
        return ArcGeneral(ccw);
    return ArcSimilarity(ccw);
}

// Works in device units, since a circle stays a circle under this record. Vectors run from the
// centre, so the start is the negated centre offset. A mirrored record reverses the turning
// direction.
int PlotEngine::ArcSimilarity(bool ccw) {
    PlotPoint mc;
    if (!MapM(current_->m, arc_.centerOffset, mc) || !Sum(position_, mc, arc_.absoluteCenter))
        return kBadArgument;
    PlotPoint s{-mc.x, -mc.y};
    Polar start = ToPolar(s.x, s.y);
    int32_t radius = start.length;
    int32_t endAngle;
    PlotPoint end = s;
    if (current_->flags & kTransformMirrored)
        ccw = !ccw;
    if (arc_.mode == ArcMode::ToEndPoint) {
        PlotPoint me;
        if (!MapM(current_->m, arc_.endOffset, me))
            return kBadArgument;
        end = {static_cast<int32_t>(int64_t(me.x) - mc.x),
               static_cast<int32_t>(int64_t(me.y) - mc.y)};
        Polar e = ToPolar(end.x, end.y);
        endAngle = e.angle;
        // The end point's radius replaces the start's. If the two differ, the first chord bridges
        // the gap and the arc finishes on its end point.
        radius = e.length;
    } else if (arc_.mode == ArcMode::Sweep) {
        endAngle = ccw ? start.angle + arc_.sweep : start.angle - arc_.sweep;
        double a = AngleToRadians(endAngle);
        end = {TruncateSaturated(radius * std::cos(a)), TruncateSaturated(radius * std::sin(a))};
    } else {
        endAngle = ccw ? start.angle + kFullTurn : start.angle - kFullTurn;
    }
    if (radius == 0) {
        SyncPen();
        return 0;
    }
    return TraceArc(s, end, start.angle, endAngle, radius, ArcStepAngle(radius), ccw, nullptr);
}

// Traces a true circle before mapping and sends each chord through the record's r, which gives the
// stretched or slanted curve. Angles are taken before the map, so no mirror test is made here.
int PlotEngine::ArcGeneral(bool ccw) {
    PlotPoint mc;
    if (!MapM(current_->m, arc_.centerOffset, mc) || !Sum(position_, mc, arc_.absoluteCenter))
        return kBadArgument;
    PlotPoint s;
    if (!TruncateFine(-arc_.centerOffset.x * kFinePerMm, s.x) ||
        !TruncateFine(-arc_.centerOffset.y * kFinePerMm, s.y))
        return kBadArgument;
    Polar start = ToPolar(s.x, s.y);
    int32_t radius = start.length;
    int32_t endAngle;
    PlotPoint end = s;
    if (arc_.mode == ArcMode::ToEndPoint) {
        PlotPoint eo;
        if (!TruncateFine(arc_.endOffset.x * kFinePerMm, eo.x) ||
            !TruncateFine(arc_.endOffset.y * kFinePerMm, eo.y) || !Sum(s, eo, end))
            return kBadArgument;
        Polar e = ToPolar(end.x, end.y);
        endAngle = e.angle;
        radius = e.length;
    } else if (arc_.mode == ArcMode::Sweep) {
        endAngle = ccw ? start.angle + arc_.sweep : start.angle - arc_.sweep;
        double a = AngleToRadians(endAngle);
        end = {TruncateSaturated(radius * std::cos(a)), TruncateSaturated(radius * std::sin(a))};
    } else {
        endAngle = ccw ? start.angle + kFullTurn : start.angle - kFullTurn;
    }
    if (radius == 0) {
        SyncPen();
        return 0;
    }
    // The radius is scaled by sizeMin first, because the chords are mapped only after the step is
    // chosen.
    int32_t step = ArcStepAngle(radius * current_->sizeMin);
    return TraceArc(s, end, start.angle, endAngle, radius, step, ccw, current_->r);
}

// Each chord is the difference of two truncated points, so without a map the chords add up exactly
// to end minus start and a full circle closes. An error stops the arc, leaving the chords already
// made.
int PlotEngine::TraceArc(PlotPoint start, PlotPoint end, int32_t startAngle, int32_t endAngle,
                         int32_t radius, int32_t step, bool ccw, const double* map) {
    auto moveBy = [this, map](PlotPoint from, PlotPoint to) {
        PlotPoint d{static_cast<int32_t>(int64_t(to.x) - from.x),
                    static_cast<int32_t>(int64_t(to.y) - from.y)};
        if (map && !MapFine(d, map, d))
            return kBadArgument;
        return MoveRelative(d);
    };
    auto pointAt = [radius](int64_t angle) {
        double a = AngleToRadians(static_cast<double>(angle));
        return PlotPoint{TruncateSaturated(radius * std::cos(a)),
                         TruncateSaturated(radius * std::sin(a))};
    };
    int64_t end64 = endAngle;
    PlotPoint previous = start;
    if (ccw) {
        // Puts the end ahead of the start: from 350 to 10 degrees the end becomes 370.
        if (end64 < startAngle)
            end64 += kFullTurn;
        // Only the first step is shortened to reach the grid: a start of 10.1 with step 3 gives
        // 13, 16 and so on. The smallest step is half a degree, so the first angle still lies past
        // the start.
        int64_t angle = FloorToQuarterDegree(int64_t(startAngle) + step);
        for (; angle < end64; angle += step) {
            PlotPoint p = pointAt(angle);
            if (int r = moveBy(previous, p))
                return r;
            previous = p;
        }
    } else {
        if (end64 > startAngle)
            end64 -= kFullTurn;
        int64_t angle = FloorToQuarterDegree(int64_t(startAngle) - step);
        for (; angle > end64; angle -= step) {
            PlotPoint p = pointAt(angle);
            if (int r = moveBy(previous, p))
                return r;
            previous = p;
        }
    }
    // The last chord goes to the given end, not to a computed point, and may be shorter than the
    // others.
    return moveBy(previous, end);
}

bool PlotEngine::MapUserToDevice(UserVector v, const TransformRecord& record,
                                 PlotPoint& out) const {
    return MapM(record.m, v, out);
}

// Uses the inverse of the plot record, whatever record the last move used.
UserVector PlotEngine::DeviceToUser(PlotPoint d) const {
    const double* inv = transforms_.plot.inverse;
    return {inv[0] * d.x + inv[1] * d.y, inv[2] * d.x + inv[3] * d.y};
}

// Truncates each product before adding, unlike MapM: with factors of 0.5, (1, 1) gives 0 here and
// 1 there. out is written last, and d is a copy, so a caller may pass the same point for both.
bool PlotEngine::MapFine(PlotPoint d, const double m[4], PlotPoint& out) {
    int32_t a, b, c, e;
    if (!TruncateFine(d.x * m[0], a) || !TruncateFine(d.y * m[1], b) ||
        !TruncateFine(d.x * m[2], c) || !TruncateFine(d.y * m[3], e))
        return false;
    int64_t x = int64_t(a) + b;
    int64_t y = int64_t(c) + e;
    if (!FineInRange(x) || !FineInRange(y))
        return false;
    out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

// Switching on takes point as the origin and empties both boxes; switching off hands the origin
// back through point and leaves the boxes readable. The record is copied so that later transform
// changes do not turn the box frame.
void PlotEngine::BeginBox(bool on, PlotPoint& point) {
    if (!on) {
        flags_ &= ~kTrackBox;
        point = box_.origin;
        return;
    }
    flags_ |= kTrackBox;
    box_.drawn = {};
    box_.marked = {};
    box_.origin = point;
    box_.plotCopy = transforms_.plot;
    const double* r = box_.plotCopy.r;
    double s = box_.plotCopy.mirrorSign;
    // This is the inverse of r as long as its determinant equals mirrorSign, 1 or -1, because
    // dividing by that sign is the same as multiplying by it.
    box_.inverseRotation[0] = r[3] * s;
    box_.inverseRotation[1] = -r[1] * s;
    box_.inverseRotation[2] = -r[2] * s;
    box_.inverseRotation[3] = r[0] * s;
}

// Extends only the marked box and does not look at kTrackBox.
void PlotEngine::AddBoxPoint(PlotPoint p) {
    double vx = double(p.x) - box_.origin.x;
    double vy = double(p.y) - box_.origin.y;
    const double* m = box_.inverseRotation;
    box_.marked.Extend(TruncateSaturated(m[0] * vx + m[1] * vy),
                       TruncateSaturated(m[2] * vx + m[3] * vy));
}

// flags_ is kept, so the writer is told the pen state that still holds. virtual_, the arc, the
// boxes and the step budget are left as they are.
void PlotEngine::ResetGeometry() {
    lineType_.patternScale = 1.0;
    lineType_.lengthLeft = 0;
    lineType_.type = kSolidLineType;
    window_ = DefaultWindow();
    position_ = {};
    emitted_ = {};
    writer_.ResetWriterState((flags_ & kPenIsDown) != 0);
}

} // namespace penwork
