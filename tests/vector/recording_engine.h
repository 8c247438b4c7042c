/*
 * Stands in for a screen: each drawing call becomes a formatted line in a public list that tests
 * compare with expected text. The coordinate conversions are plain arithmetic on a scale and an
 * origin fixed at construction, so hit tests get real pixel positions without a window. Shape
 * helpers turn quads and point arrays into text before the common formatter stores the line. A
 * derived engine adds a counter around the four point conversions and otherwise logs and maps in
 * the same way.
 */
#pragma once

// A graphic engine for the tests: it logs every drawing call as one line of text and maps drawing
// coordinates to device pixels as the screen engine does, RoundToInt((x - origin) / scale).

#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/point_arrays.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

class RecordingEngine : public TDGraphicEngine {
public:
    // Scale is drawing units per pixel and must not be zero, as the conversions divide by it. The
    // defaults map a whole coordinate to the pixel of the same number.
    RecordingEngine(double scale = 1.0, double originX = 0.0, double originY = 0.0)
        : scale_(scale), originX_(originX), originY_(originY) {}

    // Lines stay in call order and the engine never clears them, so a test that draws twice finds
    // both runs here.
    std::vector<std::string> calls;

    void DrawEllipse(const TDMatEllipse& e, bool xorMode) override {
        Log("DrawEllipse %g %g %g %g %g xor=%d", e.CenterX, e.CenterY, e.RadiusX, e.RadiusY,
            e.Angle, xorMode);
    }
    void DrawLine(const TDMatLine& l, bool xorMode, bool glyph, double width) override {
        Log("DrawLine %g %g %g %g xor=%d glyph=%d width=%g", l.P1.X, l.P1.Y, l.P2.X, l.P2.Y,
            xorMode, glyph, width);
    }
    void DrawRectangle(const TDMatQuad& q, bool xorMode, double radius, bool frame) override {
        Log("DrawRectangle %s xor=%d radius=%g frame=%d", Quad(q).c_str(), xorMode, radius, frame);
    }
    void DrawPolyline(const TDMatPointArray* points, bool xorMode) override {
        Log("DrawPolyline %s xor=%d", Points(points).c_str(), xorMode);
    }
    void DrawXorLine(const TDMatLine& l) override {
        Log("DrawXorLine %g %g %g %g", l.P1.X, l.P1.Y, l.P2.X, l.P2.Y);
    }
    void DrawXorPolyline(const TDMatPointArray* points) override {
        Log("DrawXorPolyline %s", Points(points).c_str());
    }
    void DrawXorRectangle(double x1, double y1, double x2, double y2) override {
        Log("DrawXorRectangle %g %g %g %g", x1, y1, x2, y2);
    }
    void DrawNodeImage(double x, double y, int8_t kind, bool locked) override {
        Log("Node %g %g kind=%d locked=%d", x, y, kind, locked);
    }
    void DrawXorFrame(const TDMatQuad& q) override { Log("DrawXorFrame %s", Quad(q).c_str()); }

    // With scale 2 and origin 10, x = 16 gives pixel 3, and DeviceToWorldX(3) gives 16 again.
    int32_t WorldToDeviceX(double x) override { return RoundToInt((x - originX_) / scale_); }
    int32_t WorldToDeviceY(double y) override { return RoundToInt((y - originY_) / scale_); }
    // The integer forms go through the virtual double forms, so an override of WorldToDeviceX also
    // sees these calls.
    int32_t WorldToDeviceXi(int32_t x) override { return WorldToDeviceX(x); }
    int32_t WorldToDeviceYi(int32_t y) override { return WorldToDeviceY(y); }
    int32_t WorldLengthToDeviceX(double length) override {
        // Only the scale loses its sign here, so a mirrored scale keeps the sign of the length;
        // the reverse conversions make the whole result non-negative.
        return RoundToInt(length / std::fabs(scale_));
    }
    int32_t WorldLengthToDeviceY(double length) override {
        return RoundToInt(length / std::fabs(scale_));
    }
    int32_t WorldLengthToDeviceXi(int32_t length) override { return WorldLengthToDeviceX(length); }
    int32_t WorldLengthToDeviceYi(int32_t length) override { return WorldLengthToDeviceY(length); }
    double DeviceToWorldX(int32_t x) override { return x * scale_ + originX_; }
    double DeviceToWorldY(int32_t y) override { return y * scale_ + originY_; }
    double DeviceLengthToWorldX(int32_t length) override { return std::fabs(length * scale_); }
    double DeviceLengthToWorldY(int32_t length) override { return std::fabs(length * scale_); }

    void SetColor(int32_t color) override {
        color_ = color;
        Log("SetColor 0x%06X", unsigned(color));
    }
    int32_t GetColor() override { return color_; }
    int32_t GetNodeSize() override { return nodeSize_; }
    void SetNodeSize(int32_t size) override { nodeSize_ = size; }

private:
    // The arguments go through C varargs: bool arrives as int for %d, and strings must be passed
    // as c_str(). A temporary such as Quad(q) lives until Log returns. Text beyond 4095 characters
    // is cut.
    template <typename... A> void Log(const char* format, A... args) {
        char line[4096];
        std::snprintf(line, sizeof(line), format, args...);
        calls.emplace_back(line);
    }
    static std::string Quad(const TDMatQuad& q) {
        char text[256];
        std::snprintf(text, sizeof(text), "(%g,%g)(%g,%g)(%g,%g)(%g,%g)", q.P1.X, q.P1.Y, q.P2.X,
                      q.P2.Y, q.P3.X, q.P3.Y, q.P4.X, q.P4.Y);
        return text;
    }
    static std::string Points(const TDMatPointArray* points) {
        // Null logs as "null" but an empty array as nothing, which leaves two spaces in a line
        // such as "DrawPolyline  xor=0".
        if (!points)
            return "null";
        std::string text;
        for (int i = 0; i < points->GetCount(); ++i) {
            char one[64];
            std::snprintf(one, sizeof(one), "(%g,%g)", points->GetItem(i)->X,
                          points->GetItem(i)->Y);
            text += one;
        }
        return text;
    }

    double scale_;
    double originX_;
    double originY_;
    int32_t color_ = 0;
    int32_t nodeSize_ = 3;
};

// The recording engine that also counts the conversions between drawing and device coordinates,
// to show how much of a shape a hit test looks at.
class CountingEngine : public RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    int conversions = 0;
    // The qualified call skips virtual dispatch, so one conversion counts once. Conversions of
    // lengths are not counted.
    int32_t WorldToDeviceX(double x) override { return Count(RecordingEngine::WorldToDeviceX(x)); }
    int32_t WorldToDeviceY(double y) override { return Count(RecordingEngine::WorldToDeviceY(y)); }
    double DeviceToWorldX(int32_t x) override { return Count(RecordingEngine::DeviceToWorldX(x)); }
    double DeviceToWorldY(int32_t y) override { return Count(RecordingEngine::DeviceToWorldY(y)); }

private:
    template <typename T> T Count(T value) {
        ++conversions;
        return value;
    }
};

} // namespace test_support
