// The marking editor's measuring points, exchanged with the output dialogs, and the numbering
// order of elements.

#include "editors/markings/marking_editor.h"

#include "marking/pages/marking.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"

// Hands the document's measuring points out as an array the caller owns, takes a whole set back,
// scrolls to a single point, and sets or reads the numbering order of carrier elements. Calls that
// change the document open a TDEditTransaction, invalidate the view and then commit, while the
// reading calls go straight through. Without a document the getters give null or kMixed, and the
// setters change nothing.
std::unique_ptr<TDArray<TDMeasure>> TDPtlMarkingEditor::GetMeasuringPoints() const {
    return std::unique_ptr<TDArray<TDMeasure>>(Document ? Document->GetMeasureData() : nullptr);
}

int32_t TDPtlMarkingEditor::SetMeasuringPoints(const TDArray<TDMeasure>& points) {
    if (!Document)
        return 1;
    TDEditTransaction edit(Edits);
    Document->SetMeasureData(&points);
    Invalidate();
    edit.Commit();
    return 1;
}

int32_t TDPtlMarkingEditor::ShowMeasuringPoint(int32_t space, int32_t carrier, int32_t group) {
    const TDMarkingSpace* area = Frame ? Frame->GetSpace(space) : nullptr;
    const TDMarkingStencil* stencil = Document ? Document->GetStencil(space, carrier) : nullptr;
    const TDMarkingGroup* point = stencil && group >= 0 && group < stencil->GetGroupCount()
                                      ? stencil->GetGroup(int16_t(group))
                                      : nullptr;
    // Checked before any state changes, so a failed lookup keeps the previously active point and
    // scroll position.
    if (!area || !point)
        return 0;
    SetActiveMeasuringPoint(space, carrier, group);
    int32_t x = 0, y = 0;
    // The point is relative to its carrier, so the carrier's origin on the page has to be added
    // before scrolling.
    point->GetMeasurePoint(&x, &y);
    // The sums wrap as the rectangle's arithmetic does: positions come from the file.
    const TDPoint origin = StencilOrigin(*area, *stencil);
    ScrollToPoint(TDPoint(rect_detail::Add(x, origin.X), rect_detail::Add(y, origin.Y)));
    return 1;
}

void TDPtlMarkingEditor::SetElementOrder(int32_t space, int32_t carrier, uint8_t order,
                                         bool renumber) {
    if (!Document)
        return;
    TDEditTransaction edit(Edits);
    // A space of -1 names every stencil of every space.
    Document->SortElements(Current.PageIndex, space, space < 0 ? -1 : carrier, int8_t(order),
                           renumber);
    Invalidate();
    edit.Commit();
}

uint8_t TDPtlMarkingEditor::GetElementOrder(int32_t space, int32_t carrier) const {
    const TDMarkingStencil* stencil = Document ? Document->GetStencil(space, carrier) : nullptr;
    // kMixed also stands for a carrier that cannot be found.
    return stencil ? uint8_t(stencil->GetElementOrder()) : kMixed;
}
