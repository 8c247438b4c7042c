// The marking editor's current content and marked elements: making a content current, marking
// by scope and rectangle, stepping and moving the current content, and the selection walk.

#include "editors/markings/marking_editor.h"

#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_template.h"
#include "marking/walks/marking_cursor.h"

// Keeps one current content (page, space, carrier, element) beside a set of marked elements
// counted in SelectedCount. Stepping and neighbour moves work on a copy of Current and hand the
// result to SetCurrentContent, which clears the old marks and marks the new element, giving a
// selection of one. SelectElements changes marks without moving Current. SetCurrentContent tests
// the indexes before it changes anything, and indexes that name nothing leave no content current.
// It does not touch the page index, so a caller that crosses to another page must also call
// SetCurrentPage.
void TDPtlMarkingEditor::SetCurrentContent(int32_t space, int32_t carrier, int32_t element) {
    if (!Document)
        return;
    RecordsExhausted = false;
    InvalidateElement(Current);
    const bool exists = space >= 0 && space < Document->GetSpaceCount() && carrier >= 0 &&
                        carrier < Document->GetStencilCount(space) && element >= 0 &&
                        element < Document->GetStencilElementCount(space, carrier);
    UnmarkAll();
    if (exists) {
        Current.SpaceIndex = space;
        Current.StencilIndex = carrier;
        Current.ElementIndex = element;
        if (TDMarkingElement* marked = Template->GetElement(space, carrier, element)) {
            marked->SetMarked(true);
            SelectedCount = 1;
        }
        NotifyStateChanged();
        InvalidateElement(Current);
    } else {
        NotifyStateChanged();
        Current.SpaceIndex = Current.StencilIndex = Current.ElementIndex = -1;
    }
}

// Mark, unmark and toggle are tested in that order, so mark wins when several bits are set; with
// none of them no element changes. Walking the page takes precedence over kSelectCurrent in the
// same way.
void TDPtlMarkingEditor::SelectElements(uint32_t flags, const TDRect* rect) {
    if (!Document)
        return;
    auto apply = [this, flags](TDMarkingElement& element, const TDMarkingDescriptor& place) {
        const bool was = element.IsMarked();
        bool now = was;
        if (flags & kSelectMark)
            now = true;
        else if (flags & kSelectUnmark)
            now = false;
        else if (flags & kSelectToggle)
            now = !was;
        // Skipping elements already in the wanted state keeps SelectedCount right: marking three
        // elements of which one is already marked adds 2, not 3.
        if (now == was)
            return;
        element.SetMarked(now);
        SelectedCount += now ? 1 : -1;
        InvalidateElement(place);
    };
    if (flags & (kSelectAll | kSelectInRect)) {
        TDMarkingCursor cursor;
        cursor.Marking = Document.get();
        cursor.Flags = TDMarkingCursor::kSkipOutOfBounds | TDMarkingCursor::kFromFirst |
                       TDMarkingCursor::kCurrentPageOnly;
        cursor.PageIndex = Current.PageIndex;
        while (TDMarkingCursor::Step(&cursor)) {
            TDMarkingDescriptor place;
            place.Set(cursor.PageIndex, cursor.SpaceIndex, cursor.StencilIndex,
                      cursor.ElementIndex);
            // An element need only intersect the rectangle, not lie inside it. A rectangle request
            // with a null rect filters nothing and takes the whole page.
            if ((flags & kSelectInRect) && rect) {
                const TDRect frame = Document->GetElementFrameRect(place);
                if (!frame.Intersects(*rect))
                    continue;
            }
            apply(*cursor.Element, place);
        }
    } else if (flags & kSelectCurrent) {
        if (TDMarkingElement* element = Template->GetElement(
                Current.SpaceIndex, Current.StencilIndex, Current.ElementIndex))
            apply(*element, Current);
    }
    NotifyStateChanged();
}

bool TDPtlMarkingEditor::StepCurrent(int direction) {
    if (!Document)
        return false;
    if (SelectedCount > 0)
        UnmarkAll();
    InvalidateElement(Current);
    TDMarkingDescriptor stepped = Current;
    bool inside = false;
    // Elements out of bounds are passed over, so one step can advance several places. A place
    // whose element cannot be fetched also ends the search.
    for (;;) {
        inside = TDMarking::StepDescriptor(Document.get(), &stepped, direction);
        if (!inside)
            break;
        const TDMarkingElement* element =
            Template->GetElement(stepped.SpaceIndex, stepped.StencilIndex, stepped.ElementIndex);
        if (!element || !element->IsOutOfBounds())
            break;
    }
    // Running off the end forwards returns to element 0 of the first carrier, running off the
    // other way leaves nothing current. Both answer false.
    if (!inside) {
        if (direction == TDMarking::kNext)
            SetCurrentContent(0, 0, 0);
        else
            SetCurrentContent(-1, -1, -1);
        return false;
    }
    SetCurrentContent(stepped.SpaceIndex, stepped.StencilIndex, stepped.ElementIndex);
    // SetCurrentContent left Current.PageIndex alone, so this still compares with the page the
    // step started from.
    if (stepped.PageIndex != Current.PageIndex)
        SetCurrentPage(stepped.PageIndex);
    return true;
}

// Codes 0 and 1 step through the document, 2 to 5 go to the left, right, lower or upper neighbour
// in the same stencil, 6 and 7 go to the first and last content of the present page. Other codes
// do nothing.
void TDPtlMarkingEditor::MoveCurrent(int code) {
    if (!Document)
        return;
    if (code == 0 || code == 1) {
        StepCurrent(code);
    } else {
        TDMarkingDescriptor target = Current;
        if (code >= 2 && code <= 5) {
            const TDMarkingStencil* stencil =
                Template->GetStencil(Current.SpaceIndex, Current.StencilIndex);
            if (!stencil || Current.ElementIndex < 0 ||
                Current.ElementIndex >= stencil->GetElementCount())
                return;
            const int e = Current.ElementIndex;
            target.ElementIndex = code == 2   ? stencil->FindNeighbourLeft(e)
                                  : code == 3 ? stencil->FindNeighbourRight(e)
                                  : code == 4 ? stencil->FindNeighbourDown(e)
                                              : stencil->FindNeighbourUp(e);
        } else if (code == 6) {
            target.Set(Current.PageIndex, 0, 0, 0);
        } else if (code == 7) {
            // kLast is only a placeholder; ResolveDescriptor has to replace it with real indexes,
            // because SetCurrentContent compares plain numbers with the counts.
            target.Set(Current.PageIndex, TDMarkingDescriptor::kLast, TDMarkingDescriptor::kLast,
                       TDMarkingDescriptor::kLast);
            TDMarking::ResolveDescriptor(Document.get(), &target);
        } else {
            return;
        }
        // An incomplete target keeps the present content and its marks.
        if (!target.IsComplete())
            return;
        SetCurrentContent(target.SpaceIndex, target.StencilIndex, target.ElementIndex);
    }
    // A step can end with nothing current, and then there is no rectangle to bring into view.
    if (Current.ElementIndex < 0)
        return;
    const TDRect rect = GetCurrentObjectRect();
    const TDRect pixels = View.DocToDeviceRect(rect);
    const TDRect client = GetClientRect();
    // The sums are taken in 64 bits: a left edge of 2147483600 plus a width of 100 gives
    // 2147483700, beyond int32_t, and a wrapped sum could pass as inside.
    const bool inside = pixels.X >= client.X && pixels.Y >= client.Y &&
                        int64_t(pixels.X) + pixels.Width <= int64_t(client.X) + client.Width &&
                        int64_t(pixels.Y) + pixels.Height <= int64_t(client.Y) + client.Height;
    if (!inside)
        // The centre wraps as the rectangle's arithmetic does: positions come from the file.
        ScrollToPoint(rect.GetCenter());
}

bool TDPtlMarkingEditor::HasSelection() const {
    return Current.ElementIndex >= 0 || SelectedCount > 0;
}

int32_t TDPtlMarkingEditor::GetElementCount() const {
    return Document ? Document->GetElementCount() : -1;
}

int32_t TDPtlMarkingEditor::GetCurrentElement(const TDPtlMarkingEditor* editor) {
    return editor ? editor->Current.ElementIndex : -1;
}

int32_t TDPtlMarkingEditor::GetCurrentCarrier(const TDPtlMarkingEditor* editor) {
    return editor ? editor->Current.StencilIndex : -1;
}

// Describes the selection for a later walk: the marked elements of the current page if any are
// marked, else the current element alone, else a limit of 0. The extra flags are added in each
// case.
TDMarkingCursor TDPtlMarkingEditor::SelectionCursor(uint32_t extraFlags) const {
    TDMarkingCursor cursor;
    cursor.Marking = Document.get();
    cursor.PageIndex = Current.PageIndex;
    if (SelectedCount > 0) {
        cursor.Flags = TDMarkingCursor::kFromFirst | TDMarkingCursor::kCurrentPageOnly |
                       TDMarkingCursor::kMarkedOnly | extraFlags;
    } else if (Current.ElementIndex >= 0) {
        // kFromFirst is left out here so that the walk starts from the indexes set below.
        cursor.Flags = TDMarkingCursor::kUseLimit | TDMarkingCursor::kCurrentPageOnly | extraFlags;
        cursor.Limit = 1;
        cursor.SpaceIndex = Current.SpaceIndex;
        cursor.StencilIndex = Current.StencilIndex;
        cursor.ElementIndex = Current.ElementIndex;
    } else {
        cursor.Flags = TDMarkingCursor::kUseLimit | extraFlags;
        cursor.Limit = 0;
    }
    return cursor;
}
