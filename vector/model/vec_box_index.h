#pragma once

// The bounding boxes of a list's objects side by side, so that a hit test over a large drawing
// rejects far objects by one pass over packed boxes, without calling into each object. Only the
// classes whose own hit test starts with the same quick reject on the same box (lines, polygons,
// polygon areas, poly-curves and poly-curve areas) are rejected here, so the answers are exactly
// the objects' own; every other object is always asked. The owner invalidates the index on every
// change of the list or of an object; the next hit test rebuilds it.

#include <cstdint>
#include <vector>

class TDGraphicEngine;
class TDVecObjList;
class TDVecObject;

class TDVecBoxIndex {
public:
    void Invalidate() { valid_ = false; }
    // The highest index of the list whose object the point hits within the tolerance, -1 when
    // none.
    int HitTop(const TDVecObjList& list, TDGraphicEngine* engine, double x, double y,
               int32_t tolerance) const;

private:
    struct Box {
        double minX, minY, maxX, maxY;
    };
    static Box BoxOf(const TDVecObject* object);
    void Rebuild(const TDVecObjList& list) const;

    mutable std::vector<Box> boxes_;
    mutable bool valid_ = false;
};
