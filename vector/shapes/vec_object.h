#pragma once

// The abstract base of every drawable vector object. It holds what all objects share (selection,
// type, the two locks, proportional resizing, layer, colour, owning model), writes that shared
// part in both document forms, and fixes the operations through which models, tools and output
// engines draw, hit-test and transform objects without knowing their class.
//
// The locks: LockSize refuses Move and Rotate, LockResize refuses MoveNode and Scale;
// TranslateToOrigin and TranslateFromOrigin always act (groups carry members between their own
// space and drawing space with them). Hit tests take a drawing point and a tolerance in device
// pixels and compare in device pixels through the engine's conversions.

#include "foundation/persistence/persistent_data.h"
#include "vector/geometry/geometry_types.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/name_tables.h"
#include "vector/geometry/point_arrays.h"

#include <cstdint>

class TDBinaryReader;
class TDBinaryWriter;
class TDXmlReader;
class TDXmlWriter;

class TDVecObject;

// What holds objects and wants to hear of their changes (the model): an object knows its owner
// only through this.
class TDVecObjectOwner {
public:
    virtual void ObjectChanged(TDVecObject* object) = 0;

protected:
    ~TDVecObjectOwner() = default;
};

// Node images of the engines' node image list; the locked variant is kind + 1.
enum : int8_t {
    kNodeNone = 0,
    kNodeShape = 1,        // node of a shape, frame handle
    kNodeProportional = 3, // frame handle of an object that resizes proportionally
    kNodeControl = 5,      // control point of a curve, text origin
    kNodeFirst = 7,        // first point of an open polyline
    kNodeLast = 9,         // last point of an open polyline
    kNodeCenter = 11,      // centre of an object
};

class TDVecObject : public TDPersistentData {
public:
    // Bytes of the shared part at the start of every object's binary record.
    static constexpr int kSharedRecordSize = 16;

    // Every flag false, layer 0, colour 0, no owner.
    explicit TDVecObject(uint8_t type);
    // Copies everything but the owner.
    TDVecObject(const TDVecObject& other);
    TDVecObject& operator=(const TDVecObject&) = delete;
    // The shared part as stored, the type included; no owner.
    explicit TDVecObject(TDBinaryReader& reader);
    // Every field 0: the subclass enters its element and calls ReadXmlAttributes.
    explicit TDVecObject(TDXmlReader& reader);
    ~TDVecObject() override;

    // The shared part; subclasses write it first.
    int WriteBinary(TDBinaryWriter& writer) const override;

    virtual TDVecObject* Clone() const = 0;
    // Sets the engine's colour; subclasses then draw their outline.
    virtual void Draw(TDGraphicEngine* engine, bool xorMode) const;
    virtual void DrawNodes(TDGraphicEngine* engine) const = 0;
    // Appends the outline as flagged polylines, creating the list on first use; true when
    // something was appended.
    virtual bool GetOutline(TDMatVarPointArrayList*& list) const = 0;
    virtual bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const = 0;
    // The index of the node within the tolerance, -1 when none.
    virtual int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const = 0;
    virtual void Move(double dx, double dy) = 0;
    // position: the pointer in drawing coordinates, for shapes whose nodes are constrained.
    virtual void MoveNode(int index, double dx, double dy, const TDMatPoint& position) = 0;
    virtual void Rotate(double cx, double cy, double degrees) = 0;
    virtual void TranslateToOrigin(double x, double y) = 0;
    virtual void TranslateFromOrigin(double x, double y) = 0;
    virtual void Scale(double cx, double cy, double sx, double sy) = 0;
    virtual TDMatQuad GetBoundingCorners() const = 0;
    virtual TDMatPoint GetCenter() const = 0;
    // Recomputes derived data after an edit; classes that do so notify the owner.
    virtual void Update() = 0;
    virtual void SetColor(int32_t color) { Color = color; }
    virtual int32_t GetColor() const { return Color; }

    // The shared values inside the element the subclass has opened: "Type" (by name),
    // "LockResize", "LockSize", "ResizeProportional", "Layer", "Color". Selected is not written.
    void WriteXmlAttributes(TDXmlWriter& writer) const;
    void ReadXmlAttributes(TDXmlReader& reader);

    // The selection frame and its eight handles; nothing without an engine.
    void DrawFrameHandles(TDGraphicEngine* engine) const;
    // The handle under the point (corners 0, 2, 4, 6 first, then the midpoints 1, 3, 5, 7); -1
    // when none or when the object is not selected.
    int HitFrameHandle(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;
    // The same on the corners and edge midpoints of another frame.
    int HitFrameHandle(TDGraphicEngine* engine, const TDMatQuad& frame, double x, double y,
                       int32_t tolerance) const;

    // Resizes the object by dragging frame handle 0..7 (numbered as HitFrameHandle numbers them)
    // by (dx, dy) while the opposite handle stays, through one Scale; nothing with LockResize.
    // The frame counts as turned unless its first edge lies along an axis; the position is not
    // used.
    void ScaleByHandle(int handle, double dx, double dy, const TDMatPoint& position);

    void SetSelected(bool selected) { Selected = selected; }
    bool IsSelected() const { return Selected; }
    uint8_t GetType() const { return Type; }
    void SetLockResize(bool lock) { LockResize = lock; }
    bool GetLockResize() const { return LockResize; }
    void SetLockSize(bool lock) { LockSize = lock; }
    bool GetLockSize() const { return LockSize; }
    void SetResizeProportional(bool proportional) { ResizeProportional = proportional; }
    bool GetResizeProportional() const { return ResizeProportional; }
    void SetLayer(int32_t layer) { Layer = layer; }
    int32_t GetLayer() const { return Layer; }
    void SetOwner(TDVecObjectOwner* owner) { Owner = owner; }
    // The owner is told of changes only through an object that is itself writable.
    const TDVecObjectOwner* GetOwner() const { return Owner; }
    TDVecObjectOwner* GetOwner() { return Owner; }
    // Tells the owner, when there is one, that the object changed.
    void NotifyChanged();

protected:
    // The eight frame nodes (kind 3 when resizing proportionally, else 1; locked with
    // LockResize), then the centre (kind 11, locked with LockSize).
    void DrawFrameNodesAndCenter(TDGraphicEngine* engine) const;
    // The handle drag of ScaleByHandle for a frame turned by angle degrees: an edge handle
    // scales along the frame's own axis when the frame lies along the axes, else along the other.
    void DragFrameHandle(int handle, double dx, double dy, double angle);
    // The same for another frame and centre.
    void DrawFrameNodesAndCenter(TDGraphicEngine* engine, const TDMatQuad& frame,
                                 const TDMatPoint& center) const;

    bool Selected = false;
    uint8_t Type = 0;
    bool LockResize = false;
    bool LockSize = false;
    int32_t Layer = 0;
    int32_t Color = 0;
    TDVecObjectOwner* Owner = nullptr;
    bool ResizeProportional = false;
};

// Node marks and hit tests shared by the shapes.
namespace vec_detail {
// The point in device pixels.
POINT ToDevice(TDGraphicEngine* engine, double x, double y);
POINT ToDevice(TDGraphicEngine* engine, const TDMatPoint& p);
// Euclidean device distance of two device points is at most the tolerance.
bool WithinTolerance(const POINT& a, const POINT& b, int32_t tolerance);
// The sorted box of the points of any point array; the all-zero quad without points.
template <typename Points> TDMatQuad BoxOfPoints(const Points& points) {
    const int n = points.GetCount();
    if (n <= 0)
        return kEmptyQuad;
    const auto* p = points.GetItem(0);
    double minX = p[0].X, maxX = p[0].X, minY = p[0].Y, maxY = p[0].Y;
    for (int i = 1; i < n; ++i) {
        minX = p[i].X < minX ? p[i].X : minX;
        maxX = p[i].X > maxX ? p[i].X : maxX;
        minY = p[i].Y < minY ? p[i].Y : minY;
        maxY = p[i].Y > maxY ? p[i].Y : maxY;
    }
    TDMatQuad q;
    q.SetRect(TDMatPoint(minX, minY), TDMatPoint(maxX, maxY));
    return q;
}
inline TDMatQuad PointBox(const TDMatPointArray& points) {
    return BoxOfPoints(points);
}
// A flagged copy of the points (flag 1), closed back to the first point when asked.
TDMatVarPointArray OutlineOf(const TDMatPointArray& points, bool closed);
void MovePoints(TDMatPointArray& points, double dx, double dy);
void RotatePoints(TDMatPointArray& points, double cx, double cy, double degrees);
void ScalePoints(TDMatPointArray& points, double cx, double cy, double sx, double sy);
// A quick reject for the hit tests: true only where the device box test, widened by the
// tolerance, surely fails for the probe (x, y) and the box [minX, maxX] x [minY, maxY], the ends
// as the device test takes them. It compares in drawing units, the tolerance taken into them once
// through the engine with a margin for the rounding to device pixels, so that far objects cost no
// conversion of their points. False where it cannot tell. Assumes, as every box test does, that
// device coordinates grow with drawing coordinates.
// TDFarProbe is that reject for one probe against any number of boxes, the conversions taken once.
class TDFarProbe {
public:
    TDFarProbe(TDGraphicEngine* engine, double x, double y, int32_t tolerance)
        : x_(x), y_(y), slackX_(0.0), slackY_(0.0), testX_(false), testY_(false) {
        if (tolerance > kSafe)
            return;
        testY_ = Testable(engine->WorldToDeviceY(y));
        slackY_ = engine->DeviceLengthToWorldY(Pixels(tolerance)) + 1.0;
        testX_ = Testable(engine->WorldToDeviceX(x));
        slackX_ = engine->DeviceLengthToWorldX(Pixels(tolerance)) + 1.0;
    }
    bool Rejects(double minX, double minY, double maxX, double maxY) const {
        const bool outsideY = Outside(y_, minY, maxY, slackY_);
        const bool outsideX = Outside(x_, minX, maxX, slackX_);
        return (testY_ & outsideY) | (testX_ & outsideX);
    }

    // Device coordinates saturate at the ends of the int32 range, where only the device test can
    // tell: the probe must lie within 2^30 pixels of the device origin, the tolerance be at most
    // 2^29 pixels.
    static constexpr int32_t kSafe = 1 << 29;
    static bool Testable(int32_t p) { return (p >= -2 * kSafe) & (p <= 2 * kSafe); }
    // Two pixels cover the rounding of probe and box to whole pixels with room for the floating
    // error; one micrometre (added to the slack) covers engines that round to whole micrometres
    // first.
    static int32_t Pixels(int32_t tolerance) { return (tolerance > 0 ? tolerance : 0) + 2; }
    // One branch for both sides: far objects lie on either side of the probe alike.
    static bool Outside(double p, double low, double high, double slack) {
        return (p - high > slack) | (low - p > slack);
    }

private:
    double x_, y_, slackX_, slackY_;
    bool testX_, testY_;
};
inline bool FarOutsideBox(TDGraphicEngine* engine, double x, double y, double minX, double minY,
                          double maxX, double maxY, int32_t tolerance) {
    using P = TDFarProbe;
    if (tolerance > P::kSafe)
        return false;
    // The x conversion only when the y band cannot tell.
    const bool testY = P::Testable(engine->WorldToDeviceY(y));
    const double slackY = engine->DeviceLengthToWorldY(P::Pixels(tolerance)) + 1.0;
    if (testY & P::Outside(y, minY, maxY, slackY))
        return true;
    const bool testX = P::Testable(engine->WorldToDeviceX(x));
    const double slackX = engine->DeviceLengthToWorldX(P::Pixels(tolerance)) + 1.0;
    return testX & P::Outside(x, minX, maxX, slackX);
}
// Whether the device band [low, high] of an axis, widened by the tolerance, misses the device
// coordinate p of the probe at world coordinate probe. Only the ends needed are converted, the
// one on the probe's side first, as most shapes of a drawing lie wholly to one side; when the
// band holds p, both device ends are answered.
bool OutsideBand(TDGraphicEngine* engine, bool yAxis, int32_t p, double probe, double low,
                 double high, int32_t tolerance, int32_t& deviceLow, int32_t& deviceHigh);
// Node marks at the quad's corners P1..P4, then at its edge midpoints.
void DrawFrameNodes(TDGraphicEngine* engine, const TDMatQuad& quad, int8_t kind, bool locked);
// The first point within the tolerance, -1 when none.
int HitPoint(TDGraphicEngine* engine, const TDMatPointArray& points, double x, double y,
             int32_t tolerance);
// The sorted box of a point list, kept until the owner says that the points changed: hit tests
// over a large drawing reject most shapes by it without reading their points.
class TDPointBoxCache {
public:
    const TDMatQuad& Get(const TDMatPointArray& points) const {
        if (!valid_) {
            box_ = PointBox(points);
            valid_ = true;
        }
        return box_;
    }
    void Invalidate() { valid_ = false; }

private:
    mutable TDMatQuad box_;
    mutable bool valid_ = false;
};
// The first segment of the polyline (closed when asked) that the segment hit rule accepts
// after the box of the points, widened by the tolerance, holds the point; -1 when none.
int HitPolylineSegment(TDGraphicEngine* engine, const TDMatPointArray& points, const TDMatQuad& box,
                       bool closed, double x, double y, int32_t tolerance);
} // namespace vec_detail
