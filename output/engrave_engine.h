#pragma once

// The graphic engine of the engraving machines: vector objects draw themselves on it as on the
// screen, and it appends their geometry to an engraving path in machine steps. Lines are clipped
// to the clip rectangle (in steps, when one is set) and a line that repeats the last one exactly
// is dropped; ellipses, rounded rectangles and polylines become runs of points. What only makes
// sense on a screen (previews, node images, colours, node size) does nothing.
//
// World x becomes MulDiv(x + OffsetX, StepsX, LengthX * 1000) steps, likewise y; inside the
// drawing operations world doubles are first rounded to whole micrometres.

#include "output/engrave_path.h"
#include "vector/geometry/graphic_engine.h"

#include <cstdint>

class TDGraphicEngineEngrave : public TDGraphicEngine {
public:
    // The path is not owned and must outlive the engine.
    TDGraphicEngineEngrave(const EngraveScale& scale, TDEngravePath* path);

    void SetOffsetX(int32_t micrometres) { offsetX_ = micrometres; }
    void SetOffsetY(int32_t micrometres) { offsetY_ = micrometres; }
    // Rectangles drawn as text frames, or lines drawn as glyph strokes, are left out while set.
    void SetSkipTextFrames(bool skip) { skipTextFrames_ = skip; }
    void SetSkipGlyphLines(bool skip) { skipGlyphLines_ = skip; }
    // The clip rectangle (SetClipRect of the base) is in machine steps here.

    void DrawEllipse(const TDMatEllipse& ellipse, bool xorMode) override;
    void DrawLine(const TDMatLine& line, bool xorMode, bool glyphStroke, double penWidth) override;
    void DrawRectangle(const TDMatQuad& quad, bool xorMode, double cornerRadius,
                       bool textFrame) override;
    void DrawPolyline(const TDMatPointArray* points, bool xorMode) override;
    void DrawXorLine(const TDMatLine&) override {}
    void DrawXorPolyline(const TDMatPointArray*) override {}
    void DrawXorRectangle(double, double, double, double) override {}
    void DrawNodeImage(double, double, int8_t, bool) override {}
    void DrawXorFrame(const TDMatQuad&) override {}

    int32_t WorldToDeviceX(double x) override;
    int32_t WorldToDeviceY(double y) override;
    int32_t WorldToDeviceXi(int32_t x) override;
    int32_t WorldToDeviceYi(int32_t y) override;
    int32_t WorldLengthToDeviceX(double length) override;
    int32_t WorldLengthToDeviceY(double length) override;
    int32_t WorldLengthToDeviceXi(int32_t length) override;
    int32_t WorldLengthToDeviceYi(int32_t length) override;
    double DeviceToWorldX(int32_t x) override;
    double DeviceToWorldY(int32_t y) override;
    double DeviceLengthToWorldX(int32_t length) override;
    double DeviceLengthToWorldY(int32_t length) override;

    void SetColor(int32_t) override {}
    int32_t GetColor() override { return 0; }
    int32_t GetNodeSize() override { return 0; }
    void SetNodeSize(int32_t) override {}

private:
    POINT ToSteps(double x, double y);
    void AppendStepPoint(double x, double y, uint8_t draw);
    // The points of a quarter of a rounded corner after its start, chords of about 1.5 mm.
    void AppendArc(double cx, double cy, double a0, double a1, double rx, double ry);

    TDEngravePath* path_;
    EngraveScale scale_;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    bool skipTextFrames_ = false;
    bool skipGlyphLines_ = false;
    POINT lastStart_{-1, -1};
    POINT lastEnd_{-1, -1};
};
