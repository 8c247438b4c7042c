/*
 * Adds margins to the left and top edges and subtracts them from the right and bottom ones;
 * margins wider than the rectangle give crossed edges, not an empty rectangle.
 */
#include "output/content_rect.h"

#include "foundation/geometry/rect.h"
#include "marking/contents/content.h"

RECT ContentRect(const RECT& element, const TDContent& content) {
    using rect_detail::Add;
    using rect_detail::Sub;
    return RECT{Add(element.left, content.GetLeftMargin()),
                Add(element.top, content.GetTopMargin()),
                Sub(element.right, content.GetRightMargin()),
                Sub(element.bottom, content.GetBottomMargin())};
}
