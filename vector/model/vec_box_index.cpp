/*
 * Finds the topmost object under a point by testing cached boxes first and calling HitTest just on
 * objects the probe does not reject. The cache is filled on demand by a const method, hence the
 * mutable members.
 */
#include "vector/model/vec_box_index.h"

#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "vector/shapes/vec_polygon.h"
#include "vector/shapes/vec_polygon_area.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

TDVecBoxIndex::Box TDVecBoxIndex::BoxOf(const TDVecObject* object) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // An empty slot is never hit; an object of another class is always asked.
    if (!object)
        return Box{kInfinity, kInfinity, -kInfinity, -kInfinity};
    // typeid compares the exact class, so a class derived from one of these five gets the infinite
    // box, as its hit test may differ.
    const std::type_info& kind = typeid(*object);
    if (kind != typeid(TDVecLine) && kind != typeid(TDVecPolygon) &&
        kind != typeid(TDVecPolygonArea) && kind != typeid(TDVecPolyCurve) &&
        kind != typeid(TDVecPolyCurveArea))
        return Box{-kInfinity, -kInfinity, kInfinity, kInfinity};
    // The sorted box these classes' own quick reject takes.
    const TDMatQuad q = object->GetBoundingCorners();
    // P1 and P3 may come in either order: X values 10 and 4 give a box from 4 to 10.
    return Box{std::min(q.P1.X, q.P3.X), std::min(q.P1.Y, q.P3.Y), std::max(q.P1.X, q.P3.X),
               std::max(q.P1.Y, q.P3.Y)};
}

void TDVecBoxIndex::Rebuild(const TDVecObjList& list) const {
    const int n = list.GetCount();
    boxes_.resize(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i)
        boxes_[size_t(i)] = BoxOf(list.Get(i));
    valid_ = true;
}

int TDVecBoxIndex::HitTop(const TDVecObjList& list, TDGraphicEngine* engine, double x, double y,
                          int32_t tolerance) const {
    if (!engine)
        return -1;
    // The size comparison notices a changed count only; replacing, reordering or moving objects
    // needs Invalidate.
    if (!valid_ || boxes_.size() != size_t(list.GetCount()))
        Rebuild(list);
    const vec_detail::TDFarProbe probe(engine, x, y, tolerance);
    const Box* box = boxes_.data();
    // Going down from the end makes the first hit the highest index.
    for (int i = int(boxes_.size()) - 1; i >= 0; --i) {
        if (probe.Rejects(box[i].minX, box[i].minY, box[i].maxX, box[i].maxY))
            continue;
        const TDVecObject* object = list.Get(i);
        if (object && object->HitTest(engine, x, y, tolerance))
            return i;
    }
    return -1;
}
