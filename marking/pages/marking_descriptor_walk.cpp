// Resolving a marking descriptor into the objects it names, and stepping it over the positions
// whose element exists.

#include "marking/pages/marking.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_template.h"

namespace {

// -2 names the last entry of a list of count entries (-1, none, for an empty list).
void ResolveLast(int32_t& index, int count) {
    // With 3 entries, -2 becomes 2. Other values pass unchanged, even those out of range, and the
    // lookup that follows then finds nothing.
    if (index == TDMarkingDescriptor::kLast)
        index = count - 1;
}

} // namespace

// Follows the template side first and the page side second. A missing object ends its branch and
// leaves the later members of the path unset; a -2 below it also stays in the descriptor, as there
// is no list to resolve it against.
TDMarkingPath TDMarking::ResolveDescriptor(TDMarking* marking, TDMarkingDescriptor* descriptor) {
    TDMarkingPath path;
    if (!marking || !descriptor)
        return path;
    TDMarkingDescriptor& d = *descriptor;
    path.Marking = marking;
    path.Template = marking->Template;
    if (path.Template) {
        path.Frame = path.Template->GetFrame();
        if (path.Frame) {
            path.SpaceCount = path.Frame->GetSpaceCount();
            // The real index is written back before the lookup, and the stencil location below
            // uses it too.
            ResolveLast(d.SpaceIndex, path.SpaceCount);
            path.Space = path.Frame->GetSpace(d.SpaceIndex);
        }
        path.StencilLocation = path.Template->GetStencilLocation(d.SpaceIndex);
        if (path.StencilLocation) {
            path.StencilCount = path.StencilLocation->GetStencilCount();
            ResolveLast(d.StencilIndex, path.StencilCount);
            path.Stencil = path.StencilLocation->GetStencil(d.StencilIndex);
            if (path.Stencil) {
                path.ElementCount = path.Stencil->GetElementCount();
                ResolveLast(d.ElementIndex, path.ElementCount);
                path.Element = path.Stencil->GetElement(d.ElementIndex);
            }
        }
    }
    // The page side comes last because its lookups reuse the space, stencil and element indices,
    // which by now are resolved.
    path.PageCount = marking->GetPageCount();
    ResolveLast(d.PageIndex, path.PageCount);
    path.Page = marking->GetPage(d.PageIndex);
    if (path.Page) {
        path.CarrierLocation = path.Page->GetCarrierLocation(d.SpaceIndex);
        if (path.CarrierLocation) {
            path.Carrier = path.CarrierLocation->GetCarrier(d.StencilIndex);
            if (path.Carrier)
                path.Content = path.Carrier->GetContent(d.ElementIndex);
        }
    }
    return path;
}

// Works like an odometer: element is the fastest index, then stencil, space and page. Each loop
// runs while its object is missing, resets the faster indices and moves the next slower one.
// Stepping back from page 1, space 0, stencil 0, element 0 tries element -1, stencil -1 and space
// -1, then lands on the last element of the last stencil and space of page 0, if these exist.
bool TDMarking::StepDescriptor(TDMarking* marking, TDMarkingDescriptor* descriptor, int direction) {
    if (!marking || !descriptor || (direction != kNext && direction != kPrevious))
        return false;
    const int32_t step = direction == kNext ? 1 : -1;
    // Going back, a reset index must start at the end of a list whose length is not known yet, so
    // it is set to -2 and ResolveDescriptor turns it into the real index.
    const int32_t reset = direction == kNext ? 0 : TDMarkingDescriptor::kLast;
    // The walk moves a copy, so the caller's descriptor stays as it was when no position is found.
    TDMarkingDescriptor at = *descriptor;
    at.ElementIndex += step;
    TDMarkingPath path = ResolveDescriptor(marking, &at);
    while (!path.Element) {
        // An empty stencil has no element to offer, so the loop goes on to the next one.
        at.ElementIndex = reset;
        at.StencilIndex += step;
        path = ResolveDescriptor(marking, &at);
        while (!path.Stencil) {
            at.ElementIndex = at.StencilIndex = reset;
            at.SpaceIndex += step;
            path = ResolveDescriptor(marking, &at);
            while (!path.Space) {
                at.ElementIndex = at.StencilIndex = at.SpaceIndex = reset;
                at.PageIndex += step;
                path = ResolveDescriptor(marking, &at);
                // Running off the page list ends the walk, even when the template has no elements
                // at all.
                if (!path.Page)
                    return false;
            }
        }
    }
    *descriptor = at;
    return true;
}
