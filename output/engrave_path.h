#pragma once

// The engraving path: the flat list of points in machine steps that engraving and direct
// plotting send to their device, each point saying whether the tool travels raised to it or
// engraves a straight stroke to it; the scale from micrometres to steps, the switches of a build
// and the small helpers every path writer shares.

#include "foundation/containers/array.h"
#include "foundation/geometry/rect.h"
#include "platform/types/win_types.h"

#include <cstdint>

struct TDEngravePathSeg {
    int32_t X = 0;    // machine steps
    int32_t Y = 0;    // machine steps, growing in the document's downward direction
    uint8_t Draw = 0; // 0 travel raised to the point, 1 engrave a stroke to it
};

using TDEngravePath = TDArray<TDEngravePathSeg>;

// A machine's travel in millimetres and the same travel in motor steps: a length v in micrometres
// is MulDiv(v, StepsX, LengthX * 1000) steps along x, likewise along y.
struct EngraveScale {
    int32_t LengthX = 0;
    int32_t LengthY = 0;
    int32_t StepsX = 0;
    int32_t StepsY = 0;
};

// A travel in millimetres as micrometres, the denominator of every conversion; 32-bit
// arithmetic that wraps, as the machine records' fields do.
constexpr int32_t TravelMicrometres(int32_t millimetres) {
    return int32_t(uint32_t(millimetres) * 1000u);
}

struct EngraveOptions {
    int32_t FirstPage = 1; // 1-based, inclusive (markings only)
    int32_t LastPage = 1;
    uint8_t Border = 0;     // element borders, or the frames of framed texts in drawings
    uint8_t Content = 0;    // text contents, or the strokes of vector-font text in drawings
    uint8_t MarkedOnly = 0; // only marked elements, or selected objects in drawings
    uint8_t MirrorX = 0;    // mirror the finished path along x
};

struct EngraveProgress {
    int32_t Index = 0; // 0-based
    int32_t Total = 0;
};

// Answers false to stop the build.
using EngraveProgressCallback = bool (*)(const EngraveProgress& progress, void* userData);

// The text mapping mode and baseline alignment of the measuring device, and the scale.
constexpr int32_t kMapModeText = 1;        // MM_TEXT
constexpr int32_t kTextAlignBaseline = 24; // TA_BASELINE

struct EngraveContext {
    int32_t MapMode = kMapModeText;
    int32_t TextAlign = kTextAlignBaseline;
    int32_t LengthX = 0;
    int32_t StepsX = 0;
    int32_t LengthY = 0;
    int32_t StepsY = 0;
};

EngraveContext MakeEngraveContext(const EngraveScale& scale);

// Edge bits of AppendRectBorder.
constexpr uint8_t kEdgeTop = 1;
constexpr uint8_t kEdgeLeft = 2;
constexpr uint8_t kEdgeBottom = 4;
constexpr uint8_t kEdgeRight = 8;
constexpr uint8_t kEdgesAll = kEdgeTop | kEdgeLeft | kEdgeBottom | kEdgeRight;

// Appends one point at the end of the path; nothing for a null path.
void AppendPathPoint(TDEngravePath* path, int32_t x, int32_t y, uint8_t draw);
// Five points round the rectangle from (left, top) raised through the top, right, bottom and
// left edges back to it; an edge whose bit is clear is a raised move. Neither clipped nor tested
// for repeats.
void AppendRectBorder(const RECT& rect, TDEngravePath* path, uint8_t edges);
// Left and right with the x scale, top and bottom with the y scale; no offsets.
RECT ScaleRectToSteps(const RECT& micrometres, const EngraveContext& context);
// Where a text of `size` starts in `space` for an alignment: (space - size) / 2 cut toward zero
// for centred (2), space - size for the far side (3), 0 otherwise.
int32_t AlignOffset(int32_t size, int32_t space, int alignment);
// x becomes width - x for every point.
void MirrorPathX(TDEngravePath* path, int32_t width);
