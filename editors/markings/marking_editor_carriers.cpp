// The marking editor's carriers: placing a stencil where the user points (snapped into the free
// room around the point), growing an ink-jet marking by a space per carrier, deleting the
// carriers of the selection, copying a carrier's contents to the others, and the job-info
// numbers of ink-jet carriers.

#include "editors/markings/marking_editor.h"

#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/template/marking_template.h"
#include "marking/walks/marking_cursor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Places, appends, deletes and fills the carriers of a marking. Placing starts from the last hit
// point: FindFreePlace turns that document point into a position inside one space, or reports it
// blocked, and the insert methods go on only when it is free. Frame spaces, template locations and
// page carrier locations share one space index, so growing an ink-jet marking extends them
// together. Each method that changes the document opens an edit transaction before its first
// change and commits it after the last.
bool SpansY(const TDRect& rect, int32_t y) {
    return y >= rect.Y && y <= rect.GetBottom();
}

bool SpansX(const TDRect& rect, int32_t x) {
    return x >= rect.X && x <= rect.GetRight();
}

} // namespace

// On entry x and y are the pointed position in the frame's coordinates; on success they become the
// new stencil's top left corner relative to the space. The method first shrinks the free room
// around the point, then pushes the stencil into the nearer corner of that room. When the space or
// its location is missing, x and y stay as they were and blocked stays true, so callers must test
// blocked before using them.
void TDPtlMarkingEditor::FindFreePlace(const TDMarkingStencil& stencil, int32_t spaceIndex,
                                       int32_t& x, int32_t& y, bool& blocked) const {
    blocked = true;
    const TDMarkingSpace* space = Frame ? Frame->GetSpace(spaceIndex) : nullptr;
    const TDMarkingStencilLocation* location =
        Template ? Template->GetStencilLocation(spaceIndex) : nullptr;
    if (!space || !location)
        return;
    const TDRect area = space->GetRect();
    int32_t left = area.X, top = area.Y, right = area.GetRight(), bottom = area.GetBottom();
    std::vector<TDRect> placed;
    // Stencils store their position relative to their space. Adding the space's origin brings them
    // into the coordinates of the point and of the area.
    for (int c = 0; c < location->GetStencilCount(); ++c)
        if (const TDMarkingStencil* other = location->GetStencil(c))
            placed.emplace_back(other->GetX() + area.X, other->GetY() + area.Y, other->GetWidth(),
                                other->GetHeight());
    // A carrier limits the room sideways only if it crosses the horizontal line through the point,
    // and up or down only if it crosses the vertical one. One that lies diagonally from the point
    // moves no limit, so the room found here may still contain it.
    for (const TDRect& r : placed) {
        if (SpansY(r, y) && r.GetRight() < x && r.GetRight() > left)
            left = r.GetRight();
        if (SpansY(r, y) && r.X > x && r.X < right)
            right = r.X;
        if (SpansX(r, x) && r.GetBottom() < y && r.GetBottom() > top)
            top = r.GetBottom();
        if (SpansX(r, x) && r.Y > y && r.Y < bottom)
            bottom = r.Y;
    }
    const int32_t w = stencil.GetWidth();
    const int32_t h = stencil.GetHeight();
    // The stencil goes against the nearer limit, and a tie goes to the right or the bottom. With
    // limits 0 and 100, a point at 30 and a width of 20, the distances are 30 and 70, so the
    // centre is 10 and the left edge 0. The distances are taken in 64 bits so that the subtraction
    // cannot overflow.
    const int32_t centreX = int64_t(x) - left < int64_t(right) - x ? left + w / 2 : right - w / 2;
    const int32_t centreY = int64_t(y) - top < int64_t(bottom) - y ? top + h / 2 : bottom - h / 2;
    const TDRect rect(centreX - w / 2, centreY - h / 2, w, h);
    // This test catches what the limits miss: a stencil too large for the room, and one that meets
    // a carrier lying diagonally from the point.
    blocked = !area.Contains(rect) ||
              std::any_of(placed.begin(), placed.end(),
                          [&rect](const TDRect& other) { return other.Intersects(rect); });
    x = rect.X - area.X;
    y = rect.Y - area.Y;
}

// An ink-jet marking gets a new space below the existing ones and needs no hit point. Other
// markings take the space last hit and fail when there is none or no free place in it. Both ways
// end in the same PlaceStencil call.
bool TDPtlMarkingEditor::InsertCarrier(const TDMarkingStencil* stencil) {
    if (!Document || !Template || !Frame || !stencil)
        return false;
    // The snapshot comes first, so that undo gives an ink-jet frame back as it was.
    TDEditTransaction edit(Edits);
    int32_t spaceIndex = 0, x = 0, y = 0;
    if (Document->IsInkjet()) {
        // The new space starts at the lowest edge of the existing ones. If they end at 40 and the
        // stencil is 20 high, the space starts at 40 and the frame becomes at least 60 high; an
        // empty frame starts at 0.
        int32_t bottom = 0;
        for (int s = 0; s < Frame->GetSpaceCount(); ++s)
            if (const TDMarkingSpace* space = Frame->GetSpace(s))
                bottom = std::max(bottom, space->GetRect().GetBottom());
        Frame->SetWidth(std::max(Frame->GetWidth(), stencil->GetWidth()));
        Frame->SetHeight(std::max(Frame->GetHeight(), bottom + stencil->GetHeight()));
        auto* space = TDMarkingSpace::New();
        space->SetRect(TDRect(0, bottom, stencil->GetWidth(), stencil->GetHeight()));
        Frame->AddSpace(space);
        // The template and every page need an entry for the new space too, because the same space
        // index is used to look into all of them.
        Template->AddStencilLocation(TDMarkingStencilLocation::New());
        for (int p = 0; p < Document->GetPageCount(); ++p)
            if (TDMarkingPage* page = Document->GetPage(p))
                page->AddCarrierLocation(TDMarkingCarrierLocation::New(Document.get()));
        spaceIndex = Frame->GetSpaceCount() - 1;
    } else {
        spaceIndex = LastHit.Index1;
        if (spaceIndex < 0 || !Template->GetStencilLocation(spaceIndex))
            return false;
        x = LastHit.DocumentX;
        y = LastHit.DocumentY;
        bool blocked = true;
        FindFreePlace(*stencil, spaceIndex, x, y, blocked);
        if (blocked)
            return false;
    }
    // The group offsets are reset on a copy, which leaves the caller's stencil untouched.
    TDMarkingStencil copy(*stencil);
    copy.ResetGroupOffsets();
    Document->PlaceStencil(&copy, spaceIndex, x, y);
    Invalidate();
    edit.Commit();
    return true;
}

bool TDPtlMarkingEditor::InsertMarkedCarrier(const TDMarkingMarkedStencil* marked) {
    // Frame is not tested here because FindFreePlace reports blocked without one.
    const TDMarkingStencil* stencil = marked ? marked->GetStencil() : nullptr;
    if (!Document || !Template || !stencil)
        return false;
    const int32_t spaceIndex = LastHit.Index1;
    if (spaceIndex < 0 || !Template->GetStencilLocation(spaceIndex))
        return false;
    int32_t x = LastHit.DocumentX, y = LastHit.DocumentY;
    bool blocked = true;
    FindFreePlace(*stencil, spaceIndex, x, y, blocked);
    if (blocked)
        return false;
    TDEditTransaction edit(Edits);
    if (!Document->PlaceMarkedStencil(marked, spaceIndex, x, y))
        return false;
    // The marked stencil is const, so the group offsets are reset after placing, on the last
    // stencil of the location, which is taken to be the one just added.
    TDMarkingStencilLocation* location = Template->GetStencilLocation(spaceIndex);
    if (TDMarkingStencil* placed = location->GetStencil(location->GetStencilCount() - 1))
        placed->ResetGroupOffsets();
    Invalidate();
    edit.Commit();
    return true;
}

void TDPtlMarkingEditor::DeleteSelectedCarriers() {
    if (!Document)
        return;
    TDEditTransaction edit(Edits);
    std::vector<std::pair<int32_t, int32_t>> carriers;
    TDMarkingCursor cursor = SelectionCursor(0);
    while (TDMarkingCursor::Step(&cursor)) {
        // The cursor can stop at several elements of one carrier, so each pair is kept once; a
        // repeated pair would remove a second carrier that had moved into the same index.
        const std::pair<int32_t, int32_t> carrier(cursor.SpaceIndex, cursor.StencilIndex);
        if (std::find(carriers.begin(), carriers.end(), carrier) == carriers.end())
            carriers.push_back(carrier);
    }
    UnmarkAll();
    // From the last to the first, so that the indices still to delete stay valid.
    std::sort(carriers.begin(), carriers.end());
    for (auto it = carriers.rbegin(); it != carriers.rend(); ++it) {
        Document->RemoveStencil(it->first, it->second);
    }
    // These indices may name a carrier that is gone or has shifted. The page index is kept, since
    // no page was removed.
    Hovered.SpaceIndex = Hovered.StencilIndex = Hovered.ElementIndex = -1;
    Current.SpaceIndex = Current.StencilIndex = Current.ElementIndex = -1;
    Invalidate();
    edit.Commit();
}

// The stencil goes into space 0, then all carriers are laid out again in one row, so its starting
// position of 0, 0 does not matter for X.
bool TDPtlMarkingEditor::AddCarrier(const TDMarkingStencil* stencil) {
    if (!Document || !Template || !stencil)
        return false;
    TDMarkingStencil copy(*stencil);
    copy.ResetGroupOffsets();
    TDEditTransaction edit(Edits);
    Document->PlaceStencil(&copy, 0, 0, 0);
    // The running position carries on from one space to the next. Widths of 30, 20 and 50 give X
    // values of 0, 30 and 50.
    int32_t runningX = 0;
    for (int s = 0; s < Template->GetSpaceCount(); ++s)
        if (TDMarkingStencilLocation* location = Template->GetStencilLocation(s))
            for (int c = 0; c < location->GetStencilCount(); ++c)
                if (TDMarkingStencil* placed = location->GetStencil(c)) {
                    placed->SetX(runningX);
                    runningX += placed->GetWidth();
                }
    Invalidate();
    edit.Commit();
    return true;
}

// Looks only at the current page. A content that cannot be found counts as not empty, while a
// carrier without elements does not affect the answer.
bool TDPtlMarkingEditor::AreOtherCarriersEmpty(int32_t space, int32_t carrier) const {
    if (!Document)
        return true;
    for (int s = 0; s < Document->GetSpaceCount(); ++s)
        for (int c = 0; c < Document->GetStencilCount(s); ++c) {
            if (s == space && c == carrier)
                continue;
            for (int e = 0; e < Document->GetStencilElementCount(s, c); ++e) {
                const TDContent* content = Document->GetContent(Current.PageIndex, s, c, e);
                if (!content || content->GetType() != kContentTypeEmpty)
                    return false;
            }
        }
    return true;
}

void TDPtlMarkingEditor::CopyCarrierContentsToOthers(int32_t space, int32_t carrier) {
    if (!Document)
        return;
    const int32_t count = Document->GetStencilElementCount(space, carrier);
    if (count <= 0)
        return;
    // A change like any other: one undo step, and the document is modified.
    TDEditTransaction edit(Edits);
    const int32_t page = Current.PageIndex;
    for (int s = 0; s < Document->GetSpaceCount(); ++s)
        for (int c = 0; c < Document->GetStencilCount(s); ++c) {
            if (s == space && c == carrier)
                continue;
            // Elements are paired by index up to the shorter carrier. With 3 source elements and 5
            // in the target, the last 2 keep their contents.
            const int32_t n = std::min(count, Document->GetStencilElementCount(s, c));
            for (int e = 0; e < n; ++e) {
                const TDContent* source = Document->GetContent(page, space, carrier, e);
                TDContent* target = Document->GetContent(page, s, c, e);
                if (source && target) {
                    target->Assign(source);
                }
            }
        }
    Invalidate();
    edit.Commit();
}

// The number is kept in the stencil's quantity, and only for ink-jet markings; for others the call
// does nothing.
void TDPtlMarkingEditor::SetCarrierJobInfo(int32_t space, int32_t carrier, int32_t number) {
    TDMarkingStencil* stencil =
        Document && Document->IsInkjet() ? Document->GetStencil(space, carrier) : nullptr;
    if (!stencil)
        return;
    TDEditTransaction edit(Edits);
    stencil->SetQuantity(number);
    Invalidate();
    edit.Commit();
}

int32_t TDPtlMarkingEditor::GetCarrierJobInfo(int32_t space, int32_t carrier) const {
    const TDMarkingStencil* stencil =
        Document && Document->IsInkjet() ? Document->GetStencil(space, carrier) : nullptr;
    if (!stencil)
        return 0;
    // A stored 0 reads as 1, so a returned 0 means that there is no ink-jet carrier here.
    return stencil->GetQuantity() == 0 ? 1 : stencil->GetQuantity();
}
