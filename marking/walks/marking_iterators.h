#pragma once

// Walks over a marking, one TDMarkingDescriptor2 per place, in the order pages, spaces of the
// template's frame, stencils placed in each space, elements of each stencil. Each walk is a
// snapshot taken on first use (TDIteratorAdapter).

#include "marking/core/descriptors.h"
#include "marking/core/iterator_adapter.h"

class TDBaseComponent;
class TDBaseDocument;
class TDMarking;
class TDMarkingStencil;

// Every element place whose element passes the state filter (bit 1 marked, bit 2 unmarked; 3
// all) and whose stencil is the filter stencil when one is set; all indices and links filled,
// the carrier location being the page's for the space, the carrier that location's for the
// stencil and the content that carrier's for the element (null links where the page lacks one).
class TDMarkingContentIterator2 : public TDIteratorAdapter<TDMarkingDescriptor2> {
public:
    // The marking is the component's owner document; no places when that is no marking.
    TDMarkingContentIterator2(TDMarkingStencil* stencilFilter, TDBaseComponent* component);
    // The same with the document itself.
    TDMarkingContentIterator2(TDMarkingStencil* stencilFilter, TDBaseDocument* document);

    TDMarking* GetMarking() const { return Marking; }

protected:
    void Fill(TDObjArray<TDMarkingDescriptor2>& list) override;

private:
    TDMarking* Marking;
    TDMarkingStencil* StencilFilter;
    int State = 3;
};

// One place per page, space and placed stencil: element index -1, element and content links
// null.
class TDMarkingCarrierIterator2 : public TDIteratorAdapter<TDMarkingDescriptor2> {
public:
    explicit TDMarkingCarrierIterator2(TDMarking* marking) : Marking(marking) {}

protected:
    void Fill(TDObjArray<TDMarkingDescriptor2>& list) override;

private:
    TDMarking* Marking;
};
