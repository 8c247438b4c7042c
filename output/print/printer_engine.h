#pragma once

// The graphic engine of a printer page: vector objects and vector-font text draw themselves on a
// QPainter whose device (a printer, a PDF file, an image standing in for a printer) has the given
// resolution. World micrometres become device pixels as
//   (world + world offset) * dpi * scale / 25,400,000 - device offset
// with 64-bit products rounded the way MulDiv rounds, so that metres of strip at high
// resolutions stay exact. The engine has no notion of pages or jobs, and the interactive
// operations of the screen do nothing here.

#include "vector/geometry/graphic_engine.h"

#include <QPen>

class QPainter;

class TDGraphicEnginePrinter : public TDGraphicEngine {
public:
    // The painter is not owned and must be active on its device. A plotter gets a standing pen
    // of 1 pixel; any other device one of 250 micrometres.
    TDGraphicEnginePrinter(QPainter* painter, int dpiX, int dpiY, bool plotter = false);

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

    // A Windows colour reference; the same colour keeps the standing pen.
    void SetColor(int32_t color) override;
    int32_t GetColor() override { return color_; }
    int32_t GetNodeSize() override { return 0; }
    void SetNodeSize(int32_t) override {}

    // Leave out rectangles drawn with the text-frame flag, lines drawn with the glyph-stroke flag.
    void SetSkipTextFrames(bool skip) { skipTextFrames_ = skip; }
    void SetSkipGlyphLines(bool skip) { skipGlyphLines_ = skip; }
    // Micrometres added to every world coordinate before scaling.
    void SetWorldOffsetX(int32_t offset) { worldOffsetX_ = offset; }
    void SetWorldOffsetY(int32_t offset) { worldOffsetY_ = offset; }

    const QPen& StandingPen() const { return pen_; }
    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }

private:
    void RebuildPen();

    QPainter* painter_;
    int dpiX_, dpiY_;
    bool plotter_;
    int32_t scale_ = 1000; // per mille
    int32_t deviceOffsetX_ = 0, deviceOffsetY_ = 0;
    int32_t color_ = 0;
    QPen pen_;
    bool skipTextFrames_ = false;
    bool skipGlyphLines_ = false;
    int32_t worldOffsetX_ = 0, worldOffsetY_ = 0;
};

// A Windows colour reference (0x00BBGGRR) as a Qt colour.
QColor ColorFromRef(int32_t color);
