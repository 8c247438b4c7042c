/*
 * Divides drawing coordinates by one scale, fixed at construction, and rounds them to whole
 * pixels, with the origin at zero. Each drawing call returns at once, so a caller pays only for
 * its own computing and for the mapping. The integer variants forward to the floating-point ones,
 * so both round alike. The way back multiplies by the scale and does not undo the rounding.
 */
#pragma once

// A graphic engine that draws nothing and maps drawing coordinates to pixels as the screen engine
// does, RoundToInt((x - origin) / scale): what hit tests and flattening cost without a device.

#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"

#include <cmath>

class MappingEngine : public TDGraphicEngine {
public:
    // The scale is in drawing units a pixel and must not be zero, since the mappings divide by it.
    // At 10, x = 1234 becomes pixel 123, which maps back to 1230.
    explicit MappingEngine(double scale) : scale_(scale) {}

    void DrawEllipse(const TDMatEllipse&, bool) override {}
    void DrawLine(const TDMatLine&, bool, bool, double) override {}
    void DrawRectangle(const TDMatQuad&, bool, double, bool) override {}
    void DrawPolyline(const TDMatPointArray*, bool) override {}
    void DrawXorLine(const TDMatLine&) override {}
    void DrawXorPolyline(const TDMatPointArray*) override {}
    void DrawXorRectangle(double, double, double, double) override {}
    void DrawNodeImage(double, double, int8_t, bool) override {}
    void DrawXorFrame(const TDMatQuad&) override {}

    int32_t WorldToDeviceX(double x) override { return RoundToInt(x / scale_); }
    int32_t WorldToDeviceY(double y) override { return RoundToInt(y / scale_); }
    int32_t WorldToDeviceXi(int32_t x) override { return WorldToDeviceX(x); }
    int32_t WorldToDeviceYi(int32_t y) override { return WorldToDeviceY(y); }
    // Lengths ignore the sign of the scale while positions follow it: at -10 a length of 50 is
    // still 5 pixels, but x = 50 falls on pixel -5.
    int32_t WorldLengthToDeviceX(double l) override { return RoundToInt(l / std::fabs(scale_)); }
    int32_t WorldLengthToDeviceY(double l) override { return RoundToInt(l / std::fabs(scale_)); }
    int32_t WorldLengthToDeviceXi(int32_t l) override { return WorldLengthToDeviceX(l); }
    int32_t WorldLengthToDeviceYi(int32_t l) override { return WorldLengthToDeviceY(l); }
    double DeviceToWorldX(int32_t x) override { return x * scale_; }
    double DeviceToWorldY(int32_t y) override { return y * scale_; }
    // Here the whole product loses its sign, so a negative pixel length also comes back positive.
    double DeviceLengthToWorldX(int32_t l) override { return std::fabs(l * scale_); }
    double DeviceLengthToWorldY(int32_t l) override { return std::fabs(l * scale_); }
    void SetColor(int32_t color) override { color_ = color; }
    int32_t GetColor() override { return color_; }
    int32_t GetNodeSize() override { return 3; }
    void SetNodeSize(int32_t) override {}

private:
    double scale_;
    int32_t color_ = 0;
};
