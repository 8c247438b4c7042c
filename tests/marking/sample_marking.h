#pragma once

// Markings built for the tests: a frame of spaces side by side, stencils of elements in a row,
// pages made from the template; and the text of the contents at a position.

#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_template.h"

#include "foundation/persistence/font_selection.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace test_support {

// A frame of 100 x 50 mm with the spaces, each 30 mm wide, side by side from (space X, 5 mm).
inline TDMarkingFrame* FrameOfSpaces(int spaces) {
    auto* frame = new TDMarkingFrame(100000, 50000);
    for (int i = 0; i < spaces; ++i) {
        auto* space = TDMarkingSpace::New();
        space->SetRect(TDRect(1000 + i * 30000, 5000, 30000, 40000));
        frame->AddSpace(space);
    }
    return frame;
}

// A stencil of 20 x 10 mm whose elements (1 x 1 mm) lie in a row at X 0, 1000, 2000, ...
inline TDMarkingStencil StencilOfElements(int elements) {
    TDMarkingStencil stencil;
    stencil.SetWidth(20000);
    stencil.SetHeight(10000);
    for (int i = 0; i < elements; ++i) {
        auto* element = TDMarkingElement::New();
        element->SetRect(TDRect(i * 1000, 0, 1000, 1000));
        stencil.AddElement(element);
    }
    return stencil;
}

// Arial 16 pixels in blue as the document's default, so that its contents use a real font.
inline void SetArialDefaults(TDMarking& marking) {
    TDFontSelection selection;
    selection.LogFont.lfHeight = 16;
    std::strcpy(selection.LogFont.lfFaceName, "Arial");
    selection.Color = 0xFF0000;
    marking.SetDefaultTextAttributes(selection);
}

// A marking of the spaces (Arial by default); stencils[s] lists the element counts of the stencils
// placed in space s (at 100, 200); then the pages.
inline std::unique_ptr<TDMarking>
MarkingOf(std::initializer_list<std::initializer_list<int>> stencils, int pages, int spaces = -1) {
    auto marking =
        std::make_unique<TDMarking>(FrameOfSpaces(spaces >= 0 ? spaces : int(stencils.size())));
    SetArialDefaults(*marking);
    for (int p = 0; p < pages; ++p)
        marking->InsertPage(p);
    int s = 0;
    for (const auto& counts : stencils) {
        for (int elements : counts) {
            const TDMarkingStencil stencil = StencilOfElements(elements);
            marking->PlaceStencil(&stencil, s, 100, 200);
        }
        ++s;
    }
    return marking;
}

// The UTF-16 text as narrow ASCII.
inline std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out += char(*text);
    return out;
}

inline std::string TextAt(const TDMarking& marking, int page, int space, int stencil, int element) {
    const TDContent* content = marking.GetContent(page, space, stencil, element);
    return content ? Narrow(content->GetText()) : "<none>";
}

} // namespace test_support
