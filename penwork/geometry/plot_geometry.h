#pragma once

// The plot geometry engine: the logical pen position in fine units, moves and arcs mapped through
// the current transform record, clipping against the plot window, dashing by the current line
// type, pen-up moves held back until something is drawn, and rounded relative moves and pen
// changes handed to the HP-GL writer's stroke pipeline.
//
// The library keeps one engine for its one plot job. Moves answer 0, or kBadArgument when a
// position or vector would leave the fine range (nothing then changes).

#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/line_type.h"
#include "penwork/geometry/plot_units.h"
#include "penwork/geometry/transform_record.h"

#include <cstdint>

namespace penwork {

enum PlotFlags : uint16_t {
    kPenUpMode = 0x0001,
    kDrawMode = 0x0002,
    kPenIsDown = 0x0004,
    kDashGap = 0x0008,
    kImmediateMoves = 0x0010,
    kOutside = 0x0040,
    kMovePending = 0x0100,
    kSuppressed = 0x0200,
    kTrackBox = 0x0800,
    // The pen must be up while any of these is set.
    kPenMustBeUp = kPenUpMode | kDashGap | kOutside | kMovePending | kSuppressed,
};

constexpr int32_t kDefaultWindowLimit = 0x1FFFFFFF;
constexpr int kClipRejected = 256;

enum class ArcMode : uint8_t { FullCircle, Sweep, ToEndPoint };

struct ArcRecord {
    UserVector centerOffset;
    UserVector endOffset;
    PlotPoint absoluteCenter;
    PlotPoint anchor;
    int32_t sweep = 0;
    int16_t direction = 0;
    ArcMode mode = ArcMode::FullCircle;
};

enum class DashPhase : uint8_t { Dash, Gap };
enum class VertexDotState : uint8_t { Reset, AfterDot, AfterGap };

struct LineTypeState {
    LineTypeTable table{};
    int16_t type = kSolidLineType;
    double patternScale = 1.0;
    int32_t elementLength = 0; // A
    int32_t patternLength = 0; // P
    int element = 0;
    int16_t repeatsLeft = 0;
    int32_t lengthLeft = 0;
    DashPhase phase = DashPhase::Dash;
    VertexDotState vertexDot = VertexDotState::Reset;
};

struct PlotBox {
    int32_t minX = INT32_MAX;
    int32_t minY = INT32_MAX;
    int32_t maxX = INT32_MIN;
    int32_t maxY = INT32_MIN;
    bool Empty() const { return minX > maxX; }
    void Extend(int32_t x, int32_t y);
    PlotRect Read() const; // zeros when empty
};

struct BoxState {
    PlotPoint origin;
    TransformRecord plotCopy;
    double inverseRotation[4] = {1, 0, 0, 1};
    PlotBox drawn;
    PlotBox marked;
};

struct PlotSegment {
    int32_t x0, y0, x1, y1;
};

// Polar form of a vector: angle in 1/65536 degree, length truncated.
struct Polar {
    int32_t angle = 0;
    int32_t length = 0;
};

Polar ToPolar(int32_t x, int32_t y);
int ClipSegment(const PlotRect& window, PlotSegment& segment);
// The chord step of an arc by its radius in fine units.
int32_t ArcStepAngle(double radius);
PlotRect DefaultWindow();

class PlotEngine {
public:
    PlotEngine(HpglWriter& writer, TransformSet& transforms);

    int MoveRelative(PlotPoint d);
    int MoveAbsolute(PlotPoint p);
    int MoveUser(UserVector v, const TransformRecord* record);
    int SetPenMode(int mode);
    void FlushPlot();
    bool SetDeferredMoves(bool deferred);
    bool SetSuppressed(bool suppressed);

    PlotPoint GetPosition() const { return position_; }
    PlotPoint GetEmittedPosition() const { return emitted_; }
    PlotPoint GetVirtualPosition() const { return virtual_; }
    bool IsOutside() const { return (flags_ & kOutside) != 0; }
    void SetWindow(const PlotRect* window);
    PlotRect GetWindow() const { return window_; }

    void SetArcCenter(UserVector v);
    void SetArcEnd(UserVector v);
    void SetArcSweep(double degrees);
    int DrawArc(int16_t direction, const TransformRecord* record);
    const ArcRecord& Arc() const { return arc_; }

    bool MapUserToDevice(UserVector v, const TransformRecord& record, PlotPoint& out) const;
    UserVector DeviceToUser(PlotPoint d) const;
    static bool MapFine(PlotPoint d, const double m[4], PlotPoint& out);

    void BeginBox(bool on, PlotPoint& point);
    PlotRect GetDrawnBox() const { return box_.drawn.Read(); }
    PlotRect GetMarkedBox() const { return box_.marked.Read(); }
    void AddBoxPoint(PlotPoint p);

    UserVector GetLastCharVector() const { return lastCharVector_; }
    void ClearLastCharVector() { lastCharVector_ = {}; }

    void ResetGeometry();

    // The line-type state, set up by the coordinate and character transforms.
    LineTypeState& LineType() { return lineType_; }
    void ResetDash();

    // The steps (strokes written, dash steps and what a caller counts) left to the current run;
    // once they are spent nothing more is drawn. Unbounded unless a caller sets a budget.
    static constexpr uint64_t kUnboundedSteps = UINT64_MAX;
    void SetStepBudget(uint64_t steps) { stepsLeft_ = steps; }
    bool TakeStep() {
        if (stepsLeft_ == 0)
            return false;
        --stepsLeft_;
        return true;
    }

    void SetOriginOffset(PlotPoint offset) { originOffset_ = offset; }
    PlotPoint OriginOffset() const { return originOffset_; }
    uint16_t Flags() const { return flags_; }
    const TransformRecord* CurrentTransform() const { return current_; }
    HpglWriter& Writer() { return writer_; }

private:
    bool Inside(PlotPoint p) const {
        return window_.x0 <= p.x && p.x <= window_.x1 && window_.y0 <= p.y && p.y <= window_.y1;
    }
    void SetOutsideBy(PlotPoint p);
    void SyncPen();
    // Inline: it is the per-move path of every drawn line.
    void EmitTo(int32_t x, int32_t y) {
        const int64_t dx = RoundToOutput(int64_t(x) - emitted_.x);
        const int64_t dy = RoundToOutput(int64_t(y) - emitted_.y);
        if ((dx == 0 && dy == 0) || !TakeStep())
            return;
        writer_.StrokeAppend(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
        emitted_.x = static_cast<int32_t>(emitted_.x + dx * kFinePerOutput);
        emitted_.y = static_cast<int32_t>(emitted_.y + dy * kFinePerOutput);
    }
    // Rounds a fine delta to output units, halves away from zero.
    static int64_t RoundToOutput(int64_t d) {
        const int64_t r = ((d < 0 ? -d : d) + 128) >> 8;
        return d < 0 ? -r : r;
    }
    bool Dashed() const { return current_ && (current_->flags & kTransformDashed); }
    void StepDash(PlotSegment& s);
    void RunDashOver(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void ExtendDrawnBox();
    void FlushDeferredMove();
    int ArcSimilarity(bool counterclockwise);
    int ArcGeneral(bool counterclockwise);
    int TraceArc(PlotPoint start, PlotPoint end, int32_t startAngle, int32_t endAngle,
                 int32_t radius, int32_t step, bool counterclockwise, const double* map);

    HpglWriter& writer_;
    TransformSet& transforms_;
    const TransformRecord* current_ = nullptr;
    PlotPoint position_;
    PlotPoint emitted_;
    PlotPoint virtual_;
    uint16_t flags_ = 0;
    PlotRect window_;
    PlotPoint originOffset_;
    uint64_t stepsLeft_ = kUnboundedSteps;
    ArcRecord arc_;
    LineTypeState lineType_;
    BoxState box_;
    UserVector lastCharVector_;
};

} // namespace penwork
