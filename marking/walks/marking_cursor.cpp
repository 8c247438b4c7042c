/*
 * Steps a filtered walk through a marking by treating its four indices like an odometer. Seek
 * carries exhausted inner indices outward until it lands on a position whose objects all exist,
 * IsSkipped tests that position against the flags, and Advance moves one element on. All state is
 * in the cursor, so a step resumes from the indices the last one left. Advance may push the
 * element index past its end; the next Seek puts that right.
 */
#include "marking/walks/marking_cursor.h"

#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_template.h"

namespace {

using Cursor = TDMarkingCursor;

// The walk ran past its last position: the indices return to the start of the page (when the
// walk stays on it) or of the marking.
bool EndOfWalk(Cursor& c, bool keepPage) {
    c.SpaceIndex = c.StencilIndex = c.ElementIndex = 0;
    if (!keepPage)
        c.PageIndex = 0;
    return false;
}

// From the cursor's indices on, the first position whose ten objects all exist; its objects and
// list counts go into the cursor. False when none is left.
bool Seek(Cursor& c) {
    const bool givenPage = c.Flags & Cursor::kGivenPage;
    const bool pageOnly = c.Flags & Cursor::kCurrentPageOnly;
    TDMarkingTemplate* markingTemplate = (c.Flags & Cursor::kGivenTemplate)
                                             ? c.Template
                                             : (c.Marking ? c.Marking->GetTemplate() : nullptr);
    TDMarkingFrame* frame = markingTemplate ? markingTemplate->GetFrame() : nullptr;
    // With both a template and a page given, the walk needs no Marking at all.
    if (!frame || (!givenPage && !c.Marking))
        return false;
    // Negative indices are refused, while too large ones are carried over by the loop below.
    if (c.PageIndex < 0 || c.SpaceIndex < 0 || c.StencilIndex < 0 || c.ElementIndex < 0)
        return false;
    // A given page counts as the only one, so running off its last space ends the walk.
    const int pageCount = givenPage ? 1 : c.Marking->GetPageCount();
    const int spaceCount = frame->GetSpaceCount();
    for (;;) {
        if (!givenPage && c.PageIndex >= pageCount)
            return EndOfWalk(c, false);
        TDMarkingPage* page = givenPage ? c.Page : c.Marking->GetPage(c.PageIndex);
        if (!page || c.SpaceIndex >= spaceCount) {
            if (pageOnly)
                return EndOfWalk(c, true);
            c.SpaceIndex = c.StencilIndex = c.ElementIndex = 0;
            if (++c.PageIndex >= pageCount)
                return EndOfWalk(c, false);
            continue;
        }
        TDMarkingSpace* space = frame->GetSpace(c.SpaceIndex);
        TDMarkingStencilLocation* stencilLocation =
            markingTemplate->GetStencilLocation(c.SpaceIndex);
        TDMarkingCarrierLocation* carrierLocation = page->GetCarrierLocation(c.SpaceIndex);
        const int stencilCount = stencilLocation ? stencilLocation->GetStencilCount() : 0;
        // A missing stencil location has a count of 0 and so ends up here, which is why the lines
        // below can use stencilLocation without a test.
        if (!space || !carrierLocation || c.StencilIndex >= stencilCount) {
            c.StencilIndex = c.ElementIndex = 0;
            ++c.SpaceIndex;
            continue;
        }
        TDMarkingStencil* stencil = stencilLocation->GetStencil(c.StencilIndex);
        TDMarkingCarrier* carrier = carrierLocation->GetCarrier(c.StencilIndex);
        const int elementCount = stencil ? stencil->GetElementCount() : 0;
        // Stencil and carrier share one index. A null stencil has no elements and is passed over
        // here, before it would be used below.
        if (!carrier || c.ElementIndex >= elementCount) {
            c.ElementIndex = 0;
            ++c.StencilIndex;
            continue;
        }
        TDMarkingElement* element = stencil->GetElement(c.ElementIndex);
        TDContent* content = carrier->GetContent(c.ElementIndex);
        if (!element || !content) {
            ++c.ElementIndex;
            continue;
        }
        // The links and counts are stored only once everything exists, so after a failed step they
        // still show the last position found.
        c.Template = markingTemplate;
        c.Frame = frame;
        c.Space = space;
        c.StencilLocation = stencilLocation;
        c.Stencil = stencil;
        c.Element = element;
        c.Page = page;
        c.CarrierLocation = carrierLocation;
        c.Carrier = carrier;
        c.Content = content;
        c.PageCount = pageCount;
        c.SpaceCount = spaceCount;
        c.StencilCount = stencilCount;
        c.ElementCount = elementCount;
        return true;
    }
}

// Reads the objects stored by Seek, so it may only run after Seek returned true. Content of a type
// not listed here is not filtered by type.
bool IsSkipped(const Cursor& c) {
    const uint32_t f = c.Flags;
    if ((f & Cursor::kMarkedOnly) && !c.Element->IsMarked())
        return true;
    if ((f & Cursor::kSkipBorder) && c.Element->GetType() == kElementTypeBorder)
        return true;
    if ((f & Cursor::kSkipOutOfBounds) && c.Element->IsOutOfBounds())
        return true;
    switch (c.Content->GetType()) {
    case kContentTypeEmpty:
        return f & Cursor::kSkipEmpty;
    case kContentTypeText:
        return f & Cursor::kSkipText;
    case kContentTypeBitmap:
        return f & Cursor::kSkipBitmap;
    case kContentTypeMetafile:
        return f & Cursor::kSkipMetafile;
    default:
        return false;
    }
}

// One position further; false when the limit is reached.
bool Advance(Cursor& c) {
    // The first position is reached without an advance. With a Limit of 3 the counter goes to 1
    // and 2 for the second and third positions, and the advance that makes it 3 ends the walk.
    if ((c.Flags & Cursor::kUseLimit) && ++c.Counter >= c.Limit)
        return false;
    ++c.ElementIndex;
    return true;
}

} // namespace

bool TDMarkingCursor::Step(TDMarkingCursor* cursor) {
    if (!cursor)
        return false;
    Cursor& c = *cursor;
    // The started flag stays set when the walk ends, so the caller has to stop at the first false.
    if (c.Flags & kStarted) {
        if (!Advance(c))
            return false;
    } else {
        if (c.Flags & kUseLimit) {
            // The first position does not pass through Advance, so a limit that allows no position
            // has to be caught here.
            if (c.Limit <= 0)
                return false;
            c.Counter = 0;
        }
        if (c.Flags & kFromFirst) {
            c.SpaceIndex = c.StencilIndex = c.ElementIndex = 0;
            if (!(c.Flags & kCurrentPageOnly))
                c.PageIndex = 0;
        }
        c.Flags |= kStarted;
    }
    for (;;) {
        if (!Seek(c))
            return false;
        if (!IsSkipped(c))
            return true;
        if (!Advance(c))
            return false;
    }
}
