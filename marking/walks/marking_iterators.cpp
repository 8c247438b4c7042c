/*
 * Builds the place lists of both iterators from one shared loop over pages, spaces and stencils.
 * ForEachCarrierPlace refreshes the links of a single descriptor at each level and hands it to a
 * callback. The carrier walk adds it as it comes, while the content walk goes on through the
 * stencil's elements and adds one entry for each that passes. Objects missing on the page give
 * null links and do not drop the place, so readers of the list must test them.
 */
#include "marking/walks/marking_iterators.h"

#include "marking/core/base_component.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_page.h"
#include "marking/strips/strip_cell.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/template/marking_template.h"

namespace {

// Calls place(descriptor) for every page, space and placed stencil, with the indices and the
// links down to the carrier filled.
template <typename Place> void ForEachCarrierPlace(TDMarking* marking, Place place) {
    if (!marking)
        return;
    TDMarkingTemplate* markingTemplate = marking->GetTemplate();
    TDMarkingFrame* frame = marking->GetFrame();
    if (!markingTemplate || !frame)
        return;
    TDMarkingDescriptor2 d;
    d.Marking = marking;
    d.Template = markingTemplate;
    d.Frame = frame;
    for (int p = 0; p < marking->GetPageCount(); ++p) {
        TDMarkingPage* page = marking->GetPage(p);
        for (int s = 0; s < frame->GetSpaceCount(); ++s) {
            d.Space = frame->GetSpace(s);
            d.StencilLocation = markingTemplate->GetStencilLocation(s);
            d.CarrierLocation = page ? page->GetCarrierLocation(s) : nullptr;
            // The count comes from the marking and not from the page, so a page without a carrier
            // location still yields its places.
            const int stencils = marking->GetStencilCount(s);
            for (int k = 0; k < stencils; ++k) {
                d.Stencil = marking->GetStencil(s, k);
                // A null stencil is passed over but keeps its number: of the stencils null and A,
                // the only place has stencil index 1.
                if (!d.Stencil)
                    continue;
                d.Carrier = d.CarrierLocation ? d.CarrierLocation->GetCarrier(k) : nullptr;
                d.Set(p, s, k, TDMarkingDescriptor::kNone);
                place(d);
            }
        }
    }
}

} // namespace

// A null component becomes a null document and then a null marking, for which the list stays
// empty.
TDMarkingContentIterator2::TDMarkingContentIterator2(TDMarkingStencil* stencilFilter,
                                                     TDBaseComponent* component)
    : TDMarkingContentIterator2(stencilFilter, component ? component->GetOwner() : nullptr) {}

TDMarkingContentIterator2::TDMarkingContentIterator2(TDMarkingStencil* stencilFilter,
                                                     TDBaseDocument* document)
    : Marking(dynamic_cast<TDMarking*>(document)), StencilFilter(stencilFilter) {}

void TDMarkingContentIterator2::Fill(TDObjArray<TDMarkingDescriptor2>& list) {
    // The descriptor comes by value, so the element fields set below stay out of the one the outer
    // loops reuse.
    ForEachCarrierPlace(Marking, [&](TDMarkingDescriptor2 d) {
        // The filter compares addresses, so a stencil placed in several spaces comes up for each
        // placement.
        if (StencilFilter && d.Stencil != StencilFilter)
            return;
        for (int e = 0; e < d.Stencil->GetElementCount(); ++e) {
            TDMarkingElement* element = d.Stencil->GetElement(e);
            if (!element || !PassesCellState(element->IsMarked(), State))
                continue;
            d.ElementIndex = e;
            d.Element = element;
            d.Content = d.Carrier ? d.Carrier->GetContent(e) : nullptr;
            list.Add(d);
        }
    });
}

void TDMarkingCarrierIterator2::Fill(TDObjArray<TDMarkingDescriptor2>& list) {
    ForEachCarrierPlace(Marking, [&](const TDMarkingDescriptor2& d) { list.Add(d); });
}
