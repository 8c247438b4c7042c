#pragma once

// The one drawing interface through which vector objects and tools put geometry on a device:
// the screen, the printer and the engraving machine each implement it. World coordinates are
// micrometres (doubles, or integers for the Xi/Yi forms); device coordinates are integer pixels
// or device units.
//
// What every engine does:
// - The four drawing operations do nothing for missing geometry, and leave the device's drawing
//   state as they found it. World doubles are rounded to whole micrometres (RoundToInt) and then
//   converted with the integer transforms.
// - Length conversions use the magnitude of the scale: an axis' direction never changes the sign
//   of a length.
// - The interactive operations (DrawXorLine to DrawXorFrame) and the node size belong to the
//   screen; other engines do nothing there and answer a node size of 0.
// - DeviceToWorldX/Y is the exact inverse of WorldToDeviceX/Y before rounding.
// - The xor flag draws a preview that a second identical drawing removes again; the glyph-stroke
//   and text-frame flags let output engines leave out the strokes of vector-font text or the
//   frames of framed texts.

#include "foundation/geometry/rect.h"
#include "vector/geometry/geometry_types.h"

#include <cstdint>

class TDMatPointArray;

class TDGraphicEngine {
public:
    virtual ~TDGraphicEngine() = default;

    virtual void DrawEllipse(const TDMatEllipse& ellipse, bool xorMode) = 0;
    // A pen width of 0 is the engine's thinnest pen.
    virtual void DrawLine(const TDMatLine& line, bool xorMode, bool glyphStroke,
                          double penWidth) = 0;
    // The closed outline P1-P2-P3-P4, or with a radius other than 0 a rounded rectangle spanned
    // by P1 and P3.
    virtual void DrawRectangle(const TDMatQuad& quad, bool xorMode, double cornerRadius,
                               bool textFrame) = 0;
    // An open polyline; nothing for a null array or fewer than 2 points.
    virtual void DrawPolyline(const TDMatPointArray* points, bool xorMode) = 0;
    // A rubber-band line in device coordinates.
    virtual void DrawXorLine(const TDMatLine& deviceLine) = 0;
    virtual void DrawXorPolyline(const TDMatPointArray* points) = 0;
    virtual void DrawXorRectangle(double x1, double y1, double x2, double y2) = 0;
    // Image kind of the node image list centred on the point, kind + 1 when locked; kind 0 draws
    // nothing.
    virtual void DrawNodeImage(double x, double y, int8_t kind, bool locked) = 0;
    // The selection frame: a rubber-band quad drawn with the wide grey frame pen.
    virtual void DrawXorFrame(const TDMatQuad& quad) = 0;

    virtual int32_t WorldToDeviceX(double x) = 0;
    virtual int32_t WorldToDeviceY(double y) = 0;
    virtual int32_t WorldToDeviceXi(int32_t x) = 0;
    virtual int32_t WorldToDeviceYi(int32_t y) = 0;
    virtual int32_t WorldLengthToDeviceX(double length) = 0;
    virtual int32_t WorldLengthToDeviceY(double length) = 0;
    virtual int32_t WorldLengthToDeviceXi(int32_t length) = 0;
    virtual int32_t WorldLengthToDeviceYi(int32_t length) = 0;
    virtual double DeviceToWorldX(int32_t x) = 0;
    virtual double DeviceToWorldY(int32_t y) = 0;
    virtual double DeviceLengthToWorldX(int32_t length) = 0;
    virtual double DeviceLengthToWorldY(int32_t length) = 0;

    // A Windows colour reference (0x00BBGGRR) for the drawing that follows.
    virtual void SetColor(int32_t color) = 0;
    virtual int32_t GetColor() = 0;
    // Half size of a node mark in pixels: the offset of node images from their point and the half
    // side of node and handle squares in hit tests.
    virtual int32_t GetNodeSize() = 0;
    virtual void SetNodeSize(int32_t size) = 0;

    // The clip rectangle in world units (not owned, null at first); only the engraving engine
    // honours it.
    void SetClipRect(const TDRect* rect) { clipRect_ = rect; }
    const TDRect* GetClipRect() const { return clipRect_; }

private:
    const TDRect* clipRect_ = nullptr;
};
