#pragma once

// The walk over the elements of one marking page that engraving and printing share: spaces of
// the frame, stencils placed in each space, elements of each stencil, with the content the
// page's carrier gives the element and the element's rectangle (micrometres) on the page, moved
// by the offsets of its group when the group is measured.

#include "foundation/geometry/rect.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "platform/types/win_types.h"

struct MarkingElementPlace {
    const TDMarkingStencil* Stencil = nullptr;
    const TDMarkingElement* Element = nullptr;
    const TDContent* Content = nullptr; // null when the carrier has none
    RECT Rect{};
};

// Calls visit(place) for every element of the page; a false answer ends the walk, and the walk
// then answers false.
template <typename Visit>
bool ForEachPageElement(const TDMarking& marking, const TDMarkingPage& page, Visit&& visit) {
    const TDMarkingFrame* frame = marking.GetFrame();
    const int spaces = frame ? frame->GetSpaceCount() : 0;
    for (int j = 0; j < spaces; ++j) {
        const TDMarkingSpace* space = frame->GetSpace(j);
        const TDMarkingStencilLocation* location = marking.GetStencilLocation(j);
        const TDMarkingCarrierLocation* carriers = page.GetCarrierLocation(j);
        if (!space || !location || !carriers)
            continue;
        for (int k = 0; k < location->GetStencilCount(); ++k) {
            const TDMarkingStencil* stencil = location->GetStencil(k);
            if (!stencil)
                continue;
            const TDMarkingCarrier* carrier = carriers->GetCarrier(k);
            // Document lengths add with the wrap of their 32-bit fields.
            using rect_detail::Add;
            const int32_t baseX = Add(stencil->GetX(), space->GetX());
            const int32_t baseY = Add(stencil->GetY(), space->GetY());
            for (int l = 0; l < stencil->GetElementCount(); ++l) {
                const TDMarkingElement* element = stencil->GetElement(l);
                if (!element)
                    continue;
                const TDMarkingGroup* group = stencil->GetGroup(element->GetGroupIndex());
                int32_t offsetX = 0, offsetY = 0;
                if (group && group->IsMeasured()) {
                    offsetX = group->GetOffsetX();
                    offsetY = group->GetOffsetY();
                }
                const int32_t left = Add(Add(element->GetX(), baseX), offsetX);
                const int32_t top = Add(Add(element->GetY(), baseY), offsetY);
                const MarkingElementPlace place{stencil, element,
                                                carrier ? carrier->GetContent(l) : nullptr,
                                                RECT{left, top, Add(left, element->GetWidth()),
                                                     Add(top, element->GetHeight())}};
                if (!visit(place))
                    return false;
            }
        }
    }
    return true;
}
