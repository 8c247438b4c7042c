#pragma once

// A marking written to a file and opened in a marking editor on the fake window, and a marking
// of chosen spaces, stencils and elements for the tests that point at places.

#include "arranging_edit.h"
#include "editor_fakes.h"

#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace editors_test {

// A stencil at (X, Y) in its space, with the element rectangles (stencil micrometres).
struct StencilPlan {
    TDRect Rect;
    std::vector<TDRect> Elements;
    uint32_t Flags = 0;
};
struct SpacePlan {
    TDRect Rect;
    std::vector<StencilPlan> Stencils;
};

// A marking of the frame's size with the spaces and stencils and the pages.
inline std::unique_ptr<TDMarking>
PlannedMarking(int32_t width, int32_t height, const std::vector<SpacePlan>& spaces, int pages = 1) {
    auto* frame = new TDMarkingFrame(width, height);
    for (const SpacePlan& plan : spaces) {
        auto* space = TDMarkingSpace::New();
        space->SetRect(plan.Rect);
        frame->AddSpace(space);
    }
    auto marking = std::make_unique<TDMarking>(frame);
    for (int p = 0; p < pages; ++p)
        marking->InsertPage(p);
    for (size_t s = 0; s < spaces.size(); ++s)
        for (const StencilPlan& plan : spaces[s].Stencils) {
            TDMarkingStencil stencil;
            stencil.SetWidth(plan.Rect.Width);
            stencil.SetHeight(plan.Rect.Height);
            stencil.SetFlags(plan.Flags);
            for (const TDRect& rect : plan.Elements) {
                auto* element = TDMarkingElement::New();
                element->SetRect(rect);
                stencil.AddElement(element);
            }
            marking->PlaceStencil(&stencil, int(s), plan.Rect.X, plan.Rect.Y);
        }
    return marking;
}

// Space 0 at the origin and space 1 near the end of the range (its left edge 3000 below the
// largest position), each with a stencil of one element at (0, 0) and (2000, 0).
inline std::unique_ptr<TDMarking> MarkingAtTheEndOfTheRange() {
    return PlannedMarking(
        100000, 50000,
        {{TDRect(0, 0, 50000, 50000), {{TDRect(0, 0, 20000, 20000), {TDRect(0, 0, 5000, 5000)}}}},
         {TDRect(INT32_MAX - 3000, 0, 50000, 50000),
          {{TDRect(0, 0, 20000, 20000), {TDRect(2000, 0, 5000, 5000)}}}}});
}

// The marking changed by the arrangement (none: as it is) before an editor takes it.
inline std::unique_ptr<TDMarking> Arranged(std::unique_ptr<TDMarking> marking,
                                           const std::function<void(TDMarking&)>& arrange) {
    if (arrange)
        arrange(*marking);
    return marking;
}

// The marking opened from a file in an editor on a window of the size.
struct OpenedMarking {
    TempFolder folder;
    FakeForm form;
    TDPtlMarkingEditor editor{&form};

    explicit OpenedMarking(const TDMarking& marking, int width = 1000, int height = 800)
        : form(width, height) {
        const std::string path = folder.path() + "/opened.mrk";
        EXPECT_TRUE(SaveDocumentBinary(path.c_str(), &marking));
        int code = 0;
        EXPECT_TRUE(editor.LoadMarkingFile(
            path.c_str(), DocumentKind{TDMarking::kClassTag, kDocumentFormBinary}, &code));
    }
    const TDMarking& Marking() { return *editor.GetMarking(); }
    // The opened marking changed before the test acts, as a file could have held it: through an
    // action of the editor whose undo step the test does not count (Snapshots) and which leaves
    // the modified mark as it was.
    void Arrange(const std::function<void(TDMarking&)>& change) {
        ArrangingSnapshots += ArrangeThroughEdit(editor, change);
    }
    // The content at the place changed by an arranging action.
    void ArrangeContent(int page, int space, int stencil, int element,
                        const std::function<void(TDContent&)>& change) {
        Arrange([&](TDMarking& m) { change(*m.GetContent(page, space, stencil, element)); });
    }
    // The undo snapshots the test's own actions made.
    int Snapshots() const { return editor.GetUndoBuffer().GetSnapshotCount() - ArrangingSnapshots; }
    // The client pixel of a document point.
    POINT At(int32_t x, int32_t y) const {
        return POINT{editor.GetView().DocToDeviceX(x), editor.GetView().DocToDeviceY(y)};
    }
    // The client pixel at the centre of the element of the current page.
    POINT AtElement(int space, int stencil, int element) {
        TDMarkingDescriptor d;
        d.Set(editor.GetCurrent().PageIndex, space, stencil, element);
        const TDRect r = Marking().GetElementFrameRect(d);
        return At(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    void Click(POINT at, uint32_t buttons = 0x10, uint32_t modifiers = 0) {
        editor.MouseDown(modifiers, buttons, at.x, at.y);
        bool popup = false, done = false;
        TDHitInfo hit;
        editor.MouseUp(modifiers, buttons, at.x, at.y, popup, hit, done);
    }
    bool IsMarked(int space, int stencil, int element) const {
        const TDMarkingElement* e = editor.GetMarking()->GetElement(space, stencil, element);
        return e && e->IsMarked();
    }
    bool IsCurrent(int space, int stencil, int element) const {
        const TDMarkingDescriptor& c = editor.GetCurrent();
        return c.SpaceIndex == space && c.StencilIndex == stencil && c.ElementIndex == element;
    }

private:
    int ArrangingSnapshots = 0;
};

} // namespace editors_test
