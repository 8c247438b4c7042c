// The marking editor's bulk filling: records of an import placed one after another, the border
// texts and the next carrier of the feeding, and numbering runs over the contents, adding pages
// when the marking is full.

#include "editors/markings/marking_editor.h"

#include "editors/import/import_targets.h"
#include "marking/contents/content.h"
#include "marking/core/marking_enums.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/screen/drawing_window.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_attributes.h"
#include "marking/walks/marking_cursor.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The lowest 32-bit value marks a length that was not given. 0 cannot serve for this, since it is
// a real margin that a record may ask for.
constexpr int32_t kNoLength = int32_t(0x80000000u);
// The colour text the carrier of a page added for records gets: the editor offers none.
constexpr const char* kRecordCarrierColor = "";

// A missing template or element counts as no border. PutRecord's skipping loop therefore ends on a
// place without an element, and the check for a content decides there.
bool IsBorder(const TDMarkingTemplate* tmpl, const TDMarkingDescriptor& place) {
    const TDMarkingElement* element =
        tmpl ? tmpl->GetElement(place.SpaceIndex, place.StencilIndex, place.ElementIndex) : nullptr;
    return element && element->GetType() == kElementTypeBorder;
}

} // namespace

// Null tells StartAtFirstPlace and PutRecord that Current names no content.
TDContent* TDPtlMarkingEditor::CurrentContent() const {
    return Document ? Document->GetContent(Current.PageIndex, Current.SpaceIndex,
                                           Current.StencilIndex, Current.ElementIndex)
                    : nullptr;
}

// Works on the current page, so a new page must already have been made current when this is
// called. Each empty content takes its font from the content at the same space, stencil and
// element one page earlier. The first page has none before it and is left alone.
void TDPtlMarkingEditor::TakeFontsOfPageBefore() {
    const int32_t page = Current.PageIndex;
    if (!Document || page < 1)
        return;
    TDMarkingCursor cursor;
    cursor.Marking = Document.get();
    cursor.PageIndex = page;
    cursor.Flags = TDMarkingCursor::kFromFirst | TDMarkingCursor::kCurrentPageOnly;
    while (TDMarkingCursor::Step(&cursor)) {
        const TDContent* before = Document->GetContent(page - 1, cursor.SpaceIndex,
                                                       cursor.StencilIndex, cursor.ElementIndex);
        // A content that already holds something keeps it together with its font.
        if (!before || cursor.Content->GetType() != kContentTypeEmpty)
            continue;
        // The entries of the place before are this document's own: taken as they are.
        if (cursor.Content->SetEmptyInEntriesOf(*before))
            continue;
        // Reached only when the entries could not be shared; the content is then emptied again
        // with the attributes of the place before.
        if (const TDTextAttributes* attributes = before->GetTextAttributes())
            cursor.Content->SetEmpty(attributes);
    }
}

// A valid current content is kept. Otherwise the first place of the page that is neither a border
// nor out of bounds becomes current, and false means that the page has no such place.
bool TDPtlMarkingEditor::StartAtFirstPlace() {
    if (CurrentContent())
        return true;
    if (!Document || Current.PageIndex < 0)
        return false;
    TDMarkingCursor cursor;
    cursor.Marking = Document.get();
    cursor.PageIndex = Current.PageIndex;
    cursor.Flags = TDMarkingCursor::kFromFirst | TDMarkingCursor::kCurrentPageOnly |
                   TDMarkingCursor::kSkipBorder | TDMarkingCursor::kSkipOutOfBounds;
    if (!TDMarkingCursor::Step(&cursor))
        return false;
    SetCurrentContent(cursor.SpaceIndex, cursor.StencilIndex, cursor.ElementIndex);
    return CurrentContent() != nullptr;
}

// Looks for the next carrier on the current page only. When there is none, a page is inserted
// after the current one, even if other pages follow. Each path returns true, so the result does
// not tell whether Current moved.
bool TDPtlMarkingEditor::NextCarrier() {
    if (!Document)
        return true;
    if (RecordsExhausted)
        return true; // the marking is full: no carrier follows
    TDMarkingCursor cursor;
    cursor.Marking = Document.get();
    cursor.PageIndex = Current.PageIndex;
    cursor.Flags = TDMarkingCursor::kCurrentPageOnly;
    // With no current place the indexes are -1; the search then starts from the first space,
    // stencil and element.
    cursor.SpaceIndex = Current.SpaceIndex < 0 ? 0 : Current.SpaceIndex;
    cursor.StencilIndex = Current.StencilIndex < 0 ? 0 : Current.StencilIndex;
    cursor.ElementIndex = Current.ElementIndex < 0 ? 0 : Current.ElementIndex;
    const int32_t space = cursor.SpaceIndex;
    const int32_t carrier = cursor.StencilIndex;
    bool found = false;
    // Steps over the remaining elements of the same carrier. From space 0, stencil 2 the walk goes
    // on until the space or the stencil differs, for example at the first place of stencil 3.
    while (TDMarkingCursor::Step(&cursor))
        if (cursor.SpaceIndex != space || cursor.StencilIndex != carrier) {
            found = true;
            break;
        }
    if (!found) {
        // The order matters: the fonts are taken for the page that is current after the insertion,
        // and the first place is chosen on that page too.
        InsertPageAfterCurrent(false);
        TakeFontsOfPageBefore();
        SetCurrentContent(0, 0, 0);
        if (Form)
            Form->UpdatePages();
        return true;
    }
    SetCurrentContent(cursor.SpaceIndex, cursor.StencilIndex, cursor.ElementIndex);
    return true;
}

// Fills the border elements of the current stencil and leaves its other elements alone. False is
// returned for a null text only; a missing document, template or stencil gives true without any
// change.
bool TDPtlMarkingEditor::SetBorderText(const char16_t* text) {
    if (!text)
        return false;
    if (!Document || !Template)
        return true;
    const TDMarkingStencil* stencil =
        Template->GetStencil(Current.SpaceIndex, Current.StencilIndex);
    if (!stencil)
        return true;
    TDEditTransaction edit(Edits);
    for (int e = 0; e < stencil->GetElementCount(); ++e) {
        const TDMarkingElement* element = stencil->GetElement(e);
        TDContent* content =
            Document->GetContent(Current.PageIndex, Current.SpaceIndex, Current.StencilIndex, e);
        if (!element || !content || element->GetType() != kElementTypeBorder)
            continue;
        content->SetText(text); // in the element's own font and colour
        const int orientation = element->GetOrientation();
        // The four orientations are reduced to two: 1 and 3 give 1, the others give 0.
        content->SetOrientation(orientation == 1 || orientation == 3 ? 1 : 0);
        content->SetVerticalAlign(2);
        content->SetHorizontalAlign(2);
        for (const int side : {kMarginLeft, kMarginTop, kMarginRight, kMarginBottom})
            content->SetMargin(side, 0);
        // A copy, so that repainting the border does not move the current place.
        TDMarkingDescriptor place = Current;
        place.ElementIndex = e;
        InvalidateElement(place);
    }
    edit.Commit();
    return true;
}

// Writes one record at the current place and then moves Current to where the next one goes, so
// successive calls fill the marking in order. The result is 1 for a placed record and also without
// a document, and 0 when the record is null or has no place.
int TDPtlMarkingEditor::PutRecord(const TDImportPlacement* record) {
    if (!record)
        return 0;
    if (!Document)
        return 1;
    // Past the last content of a marking that cannot grow: the record is not placed, rather
    // than written over one placed before.
    if (RecordsExhausted)
        return 0;
    TDEditTransaction edit(Edits);
    while (IsBorder(Template, Current))
        if (!StepCurrent(TDMarking::kNext))
            break;
    // The loop above also ends when no next place exists, and Current may then still be on a
    // border. Hence the second border test.
    TDContent* content = CurrentContent();
    if (!content || IsBorder(Template, Current))
        return 0; // a template of border elements only takes no records
    // The record's text keeps the element's font and colour, as typed text does.
    content->SetText(record->Text ? record->Text : u"");
    // Each field has its own value for not given: 255 for the orientation, 0 for the alignments,
    // kNoLength for the margins. Such a field leaves the content's setting alone.
    if (record->Orientation != 255)
        content->SetOrientation(record->Orientation);
    if (record->VerticalAlign != 0)
        content->SetVerticalAlign(record->VerticalAlign);
    if (record->HorizontalAlign != 0)
        content->SetHorizontalAlign(record->HorizontalAlign);
    // The order must match that of the record's Margins: left, right, top, bottom.
    const int sides[4] = {kMarginLeft, kMarginRight, kMarginTop, kMarginBottom};
    for (int i = 0; i < 4; ++i)
        if (record->Margins[i] != kNoLength)
            content->SetMargin(sides[i], record->Margins[i]);
    // SetElementWidth returns true only when it cut an element at the stencil's edge. Only then is
    // Current moved on one place more.
    if (record->ElementWidth > 0 && SetElementWidth(record->ElementWidth))
        StepCurrent(TDMarking::kNext);
    InvalidateElement(Current);
    // The record shows at once, not only when the feeding is done.
    if (Draw.Drawing)
        Draw.Drawing->UpdateNow();
    // Advance to the next non-border content, adding a page at the end of the marking.
    do {
        // Remembered before stepping, both to return to this page at the end of the marking and to
        // notice a page change. The loop repeats while it lands on a border; the AllBorder test
        // ends it for a template of borders only, where each new page would again offer no place.
        const int32_t page = Current.PageIndex;
        if (!StepCurrent(TDMarking::kNext)) {
            if (ResizableStencil) {
                // A resizable stencil gets no new page. From here on PutRecord returns 0 and
                // NextCarrier leaves Current where it is.
                RecordsExhausted = true;
                break;
            }
            // The new page goes in after the current one, so the page that was just filled has to
            // be current again first.
            SetCurrentPage(page);
            InsertPageAfterCurrent(false);
            TakeFontsOfPageBefore();
            SetCurrentContent(0, 0, 0);
            if (TDMarkingCarrierLocation* location =
                    Document->GetCarrierLocation(Current.PageIndex, Current.SpaceIndex))
                if (TDMarkingCarrier* carrier = location->GetCarrier(Current.StencilIndex))
                    carrier->SetColor(kRecordCarrierColor);
        }
        if (page != Current.PageIndex && Form)
            Form->UpdatePages();
    } while (IsBorder(Template, Current) && !AllBorder());
    edit.Commit();
    return 1;
}

// The run calls the function given to it with an index and a text for each item, and false from
// that function means that no more can be placed. The result here is false only for an empty run;
// running out of places still gives true.
bool TDPtlMarkingEditor::DistributeText(const TDMarkingTextRun& run, bool newPages,
                                        const TDFontSelection& font) {
    if (!run)
        return false;
    if (!Document)
        return true;
    // Several marked elements are the run's places; else it starts at the one marked element
    // (a click marks the element it makes current) or at the current content.
    const bool marked = SelectedCount > 1;
    TDMarkingDescriptor start = Current;
    if (SelectedCount == 1) {
        TDMarkingCursor find = SelectionCursor(0);
        if (!TDMarkingCursor::Step(&find))
            return true;
        start.Set(find.PageIndex, find.SpaceIndex, find.StencilIndex, find.ElementIndex);
    }
    if (!marked && start.ElementIndex < 0)
        return true;
    TDMarkingCursor scope;
    scope.Marking = Document.get();
    scope.PageIndex = Current.PageIndex;
    scope.Flags = TDMarkingCursor::kCurrentPageOnly | TDMarkingCursor::kSkipBorder |
                  TDMarkingCursor::kSkipOutOfBounds;
    // Marked elements are walked from the first one on the page, wherever Current stands.
    // Otherwise the walk begins from the start place found above.
    if (marked) {
        scope.Flags |= TDMarkingCursor::kFromFirst | TDMarkingCursor::kMarkedOnly;
    } else {
        scope.SpaceIndex = start.SpaceIndex;
        scope.StencilIndex = start.StencilIndex;
        scope.ElementIndex = start.ElementIndex;
    }
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(font));
    // Marked elements are a fixed set of places, so pages are added only for a run that began at a
    // single place.
    const bool grow = newPages && !marked && !IsAutoSpaceMarking();
    // The whole run is one undo step, however many pages it adds: the pages' own
    // transactions join this one.
    TDEditTransaction edit(Edits);
    run([&](int32_t index, const char16_t* text) {
        // An index equal to kMaxNumberedTexts is still placed; the next one ends the run.
        if (index > kMaxNumberedTexts)
            return false;
        if (!TDMarkingCursor::Step(&scope)) {
            if (!grow)
                return false;
            const int32_t pages = Document->GetPageCount();
            InsertPageAfterCurrent(true);
            // The page count shows whether the insertion took place: with 3 pages before, it must
            // now be 4. Otherwise the run ends, since there is no new page to fill.
            if (Document->GetPageCount() != pages + 1)
                return false;
            TakeFontsOfPageBefore();
            // The old cursor is used up and bound to the page before, so a fresh one starts at the
            // first place of the new page.
            scope = TDMarkingCursor();
            scope.Marking = Document.get();
            scope.PageIndex = Current.PageIndex;
            scope.Flags = TDMarkingCursor::kFromFirst | TDMarkingCursor::kCurrentPageOnly |
                          TDMarkingCursor::kSkipBorder;
            // A new page without a usable place ends the run; going on would add page after page
            // without placing a text.
            if (!TDMarkingCursor::Step(&scope))
                return false;
        }
        scope.Content->SetText(text ? text : u"", attributes.get());
        return true;
    });
    // One repaint after the run takes the place of one for each content written.
    Invalidate();
    edit.Commit();
    return true;
}

// Sets the width of the marked elements and of the current one, moves the elements behind them
// along and lets the contents flow into the places that are left. True means that an element was
// cut at the stencil's edge; false covers both a width that fitted and a call that changed
// nothing.
bool TDPtlMarkingEditor::SetElementWidth(int32_t width) {
    if (!Document || !Template || width == kNoLength)
        return false;
    if (width < kMinElementWidth)
        width = kMinElementWidth;
    // Current is set again from this copy at the end, after the marks are removed and the contents
    // have moved.
    const TDMarkingDescriptor remembered = Current;
    TDEditTransaction edit(Edits);
    bool cut = false;
    std::vector<TDContent*> listed;
    TDMarkingCursor cursor;
    cursor.Marking = Document.get();
    cursor.PageIndex = Current.PageIndex;
    cursor.Flags = TDMarkingCursor::kSkipBorder | TDMarkingCursor::kFromFirst |
                   TDMarkingCursor::kCurrentPageOnly;
    int32_t shift = 0;
    const TDMarkingStencil* last = nullptr;
    while (TDMarkingCursor::Step(&cursor)) {
        const TDMarkingStencil* stencil =
            Template->GetStencil(cursor.SpaceIndex, cursor.StencilIndex);
        TDMarkingElement* element =
            Template->GetElement(cursor.SpaceIndex, cursor.StencilIndex, cursor.ElementIndex);
        if (!stencil || !element || !(stencil->GetFlags() & TDMarkingStencil::kCanResizeElements))
            continue;
        // The shift adds up within one stencil and starts again at 0 for the next, whose elements
        // are placed from its own edge.
        if (stencil != last)
            shift = 0;
        last = stencil;
        const int64_t edge = stencil->GetWidth();
        // Read before the element is moved, because the flag is set anew further down and the list
        // needs the earlier state.
        const bool wasOut = element->IsOutOfBounds();
        // Moves the element by what the ones before it have grown. With elements at 0, 100 and
        // 200, each 100 wide, widening the first to 150 moves the others to 150 and 250. With the
        // edge at 300 the third would end at 350 and is out of bounds.
        element->SetX(element->GetX() + shift);
        const bool current = cursor.SpaceIndex == remembered.SpaceIndex &&
                             cursor.StencilIndex == remembered.StencilIndex &&
                             cursor.ElementIndex == remembered.ElementIndex;
        if (element->IsMarked() || current) {
            const int32_t x = element->GetX();
            int32_t wanted = width;
            if (x >= edge) {
                wanted = kHiddenElementWidth;
            } else if (int64_t(x) + width > edge) {
                // An element at 200 with a wanted width of 150 and the edge at 300 gets 100.
                wanted = int32_t(edge - x); // cut at the stencil's edge
                cut = true;
            }
            // Needs the old width, so it has to come before SetWidth.
            shift += wanted - element->GetWidth();
            element->SetWidth(wanted);
        }
        // Lists the contents that had a visible place before the change, in walk order.
        // FlowContents hands them out again in this order.
        if (!wasOut)
            listed.push_back(cursor.Content);
        // Ending exactly at the edge is still within bounds. The sum is made in 64 bits so that a
        // large position and width cannot overflow.
        element->SetOutOfBounds(element->GetX() > edge ||
                                int64_t(element->GetX()) + element->GetWidth() > edge);
    }
    UnmarkAll();
    SelectedCount = 0;
    // Must follow the loop, since FlowContents picks its targets by the out-of-bounds flags set
    // there.
    FlowContents(listed);
    SetCurrentContent(remembered.SpaceIndex, remembered.StencilIndex, remembered.ElementIndex);
    Invalidate();
    edit.Commit();
    return cut;
}

// Assigns the listed contents in order to the places now within bounds on the current page. It
// uses Document and Template unchecked; SetElementWidth has tested both. Targets beyond the number
// of listed contents are left as they are.
void TDPtlMarkingEditor::FlowContents(const std::vector<TDContent*>& listed) {
    std::vector<TDContent*> targets;
    TDMarkingCursor cursor;
    cursor.Marking = Document.get();
    cursor.PageIndex = Current.PageIndex;
    cursor.Flags = TDMarkingCursor::kSkipBorder | TDMarkingCursor::kSkipOutOfBounds |
                   TDMarkingCursor::kFromFirst | TDMarkingCursor::kCurrentPageOnly;
    while (TDMarkingCursor::Step(&cursor)) {
        const TDMarkingStencil* stencil =
            Template->GetStencil(cursor.SpaceIndex, cursor.StencilIndex);
        if (stencil && (stencil->GetFlags() & TDMarkingStencil::kCanResizeElements))
            targets.push_back(cursor.Content);
    }
    // Copies first: a listed content may itself be a target further on.
    std::vector<std::unique_ptr<TDContent>> copies;
    for (TDContent* content : listed)
        copies.emplace_back(TDContent::Clone(content));
    const size_t flowing = std::min(targets.size(), listed.size());
    for (size_t i = 0; i < flowing; ++i)
        targets[i]->Assign(copies[i].get());
    // Contents without a target are emptied, unless they were themselves written to just now. With
    // A, B, C listed and A, B as targets, C is emptied; a listed content that received another's
    // copy must keep it.
    for (size_t i = flowing; i < listed.size(); ++i)
        if (std::find(targets.begin(), targets.begin() + flowing, listed[i]) ==
            targets.begin() + flowing)
            listed[i]->SetEmpty();
}
