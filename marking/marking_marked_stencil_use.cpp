// Marked stencils and markings: placing one into a marking, and making one of a marking's first
// stencil and carrier.

#include "marking/marking.h"
#include "marking/marking_marked_stencil.h"
#include "marking/marking_page.h"
#include "marking/marking_template.h"

bool TDMarking::PlaceMarkedStencil(const TDMarkingMarkedStencil* document, int spaceIndex,
                                   int32_t x, int32_t y) {
    const TDMarkingStencil* stencil = document ? document->GetStencil() : nullptr;
    if (!stencil || !Template)
        return false;
    auto* placed = new TDMarkingStencil(*stencil);
    if (!Template->PlaceStencil(placed, spaceIndex, x, y)) {
        delete placed;
        return false;
    }
    const TDMarkingCarrier* source = document->GetCarrier();
    const int pages = GetPageCount();
    for (int p = 0; p < pages; ++p) {
        const TDMarkingPage* page = GetPage(p);
        TDMarkingCarrierLocation* location = page ? page->GetCarrierLocation(spaceIndex)
                                                  : nullptr;
        if (!location)
            continue;
        // Without a carrier in the document the page gets one made from the stencil, so that
        // the carriers stay parallel to the stencils.
        auto* carrier = source ? new TDMarkingCarrier(*source, this)
                               : new TDMarkingCarrier(this, placed);
        if (!location->AddCarrier(carrier))
            delete carrier;
    }
    return true;
}

TDMarkingMarkedStencil* TDMarking::CreateMarkedStencil() const {
    TDMarkingStencil* stencil = GetStencil(0, 0);
    const TDMarkingPage* page = GetPage(0);
    const TDMarkingCarrierLocation* location = page ? page->GetCarrierLocation(0) : nullptr;
    TDMarkingCarrier* carrier = location ? location->GetCarrier(0) : nullptr;
    if (!stencil || !carrier || !TextRef)
        return nullptr;
    auto* document = new TDMarkingMarkedStencil(stencil, carrier, TextRef);
    if (Meta) {
        document->SetName(Meta->Name);
        document->SetDescription(Meta->Description);
    }
    return document;
}
