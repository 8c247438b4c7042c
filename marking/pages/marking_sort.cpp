// Sorting the elements of placed stencils, the contents of every page following them.

#include "foundation/containers/selection_sort.h"
#include "marking/contents/content_array.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_template.h"

namespace {

struct TDSortContext {
    TDMarking* marking;
    TDMarkingStencil* stencil;
    int spaceIndex;
    int stencilIndex;
    int8_t order;
    // The page whose contents stay at their indices; -1 for none.
    int keptPage;
};

int CompareElements(int a, int b, void* context) {
    const auto* c = static_cast<const TDSortContext*>(context);
    return TDMarkingElement::Compare(c->stencil->GetElement(a), c->stencil->GetElement(b),
                                     c->order);
}

// Exchanges two element positions: the elements' fields, and on every page (but the kept one)
// the two contents at those indices of the stencil's carrier.
void ExchangePositions(int a, int b, void* context) {
    if (a == b)
        return;
    const auto* c = static_cast<const TDSortContext*>(context);
    TDMarkingElement* x = c->stencil->GetElement(a);
    TDMarkingElement* y = c->stencil->GetElement(b);
    if (x && y)
        x->ExchangeFields(*y);
    const int pages = c->marking->GetPageCount();
    for (int p = 0; p < pages; ++p) {
        if (p == c->keptPage)
            continue;
        TDMarkingPage* page = c->marking->GetPage(p);
        TDMarkingCarrierLocation* location =
            page ? page->GetCarrierLocation(c->spaceIndex) : nullptr;
        TDMarkingCarrier* carrier = location ? location->GetCarrier(c->stencilIndex) : nullptr;
        if (!carrier)
            continue;
        TDContentArray& contents = carrier->GetContents();
        TDContent* first = contents.GetItem(a);
        TDContent* second = contents.GetItem(b);
        if (first && second) {
            contents.SetItem(a, second);
            contents.SetItem(b, first);
        }
    }
}

// The indices an index selects: itself, or 0..count-1 when it is negative.
struct TDSelection {
    int first;
    int end;
};

TDSelection Select(int index, int count) {
    if (index < 0)
        return {0, count};
    return {index, index < count ? index + 1 : index};
}

} // namespace

void TDMarking::SortElements(int pageIndex, int spaceIndex, int stencilIndex, int8_t order,
                             bool keepPage) {
    if (order == -1 || !Template)
        return;
    const TDSelection pages = Select(pageIndex, GetPageCount());
    const TDSelection spaces = Select(spaceIndex, GetSpaceCount());
    for (int p = pages.first; p < pages.end; ++p)
        for (int s = spaces.first; s < spaces.end; ++s) {
            const TDSelection stencils = Select(stencilIndex, GetStencilCount(s));
            for (int t = stencils.first; t < stencils.end; ++t) {
                TDMarkingStencil* stencil = GetStencil(s, t);
                if (!stencil)
                    continue;
                stencil->SetElementOrderValue(order);
                TDSortContext context{this, stencil, s, t, order, keepPage ? p : -1};
                SelectionSort(stencil->GetElementCount(), CompareElements, ExchangePositions,
                              &context);
            }
        }
}
