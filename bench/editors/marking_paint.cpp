// Painting a marking page in the editor: the whole window, and the repaint of one hovered
// element, which only redraws the carrier under it.

#include "offscreen_editor_form.h"

#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/persistence/font_selection.h"
#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Four spaces of five stencils of twelve elements, every content a text.
std::string WriteMarking() {
    auto* frame = new TDMarkingFrame(300000, 200000);
    for (int s = 0; s < 4; ++s) {
        auto* space = TDMarkingSpace::New();
        // A pitch of 72000 for a width of 70000 leaves 2000 between spaces; the last one ends at
        // 291000, within the frame's 300000.
        space->SetRect(TDRect(5000 + s * 72000, 5000, 70000, 190000));
        frame->AddSpace(space);
    }
    TDMarking marking(frame);
    TDFontSelection selection;
    selection.LogFont.lfHeight = 16;
    std::strcpy(selection.LogFont.lfFaceName, "Liberation Sans");
    marking.SetDefaultTextAttributes(selection);
    marking.InsertPage(0);
    TDMarkingStencil stencil;
    stencil.SetWidth(60000);
    stencil.SetHeight(30000);
    for (int e = 0; e < 12; ++e) {
        auto* element = TDMarkingElement::New();
        // Four columns by three lines cover the 60000 by 30000 stencil exactly; element 5, for
        // example, sits at 15000, 10000.
        element->SetRect(TDRect((e % 4) * 15000, (e / 4) * 10000, 15000, 10000));
        stencil.AddElement(element);
    }
    // The stencil is placed before its texts are set, because the texts belong to the contents of
    // the placed carrier. In all 4 x 5 x 12 = 240 contents get one.
    for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 5; ++c) {
            marking.PlaceStencil(&stencil, s, 5000, 5000 + c * 36000);
            for (int e = 0; e < 12; ++e)
                marking.GetContent(0, s, c, e)->SetText(("Terminal " + std::to_string(e)).c_str());
        }
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_marking_paint.mrk").string();
    SaveDocumentBinary(path.c_str(), &marking);
    return path;
}

// The form is declared before the editor that points to it, so it is built first and destroyed
// last. The marking's file is needed only while the constructor loads it.
struct Editor {
    OffscreenEditorForm form{1200, 900};
    TDPtlMarkingEditor editor{&form};
    Editor() {
        const std::string path = WriteMarking();
        int code = 0;
        editor.LoadMarkingFile(path.c_str(), DocumentKind{TDMarking::kClassTag, 0}, &code);
        std::remove(path.c_str());
        // Zoom counts in thousandths: 1500 is one and a half times.
        editor.SetZoom(1500, nullptr);
    }
};

void BM_PaintWholeWindow(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        e.editor.Paint();
        benchmark::DoNotOptimize(e.form.surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintWholeWindow)->Unit(benchmark::kMillisecond);

// A hover change repaints the element's rectangle: only its carrier passes the visibility test.
void BM_PaintHoveredElement(benchmark::State& state) {
    Editor e;
    e.editor.Paint();
    TDMarkingDescriptor hovered;
    // Page, space, carrier and element, counted from 0 in the same order as for GetContent.
    hovered.Set(0, 1, 2, 5);
    e.editor.SetHovered(hovered);
    // The view does not change during the loop, so the rectangle in device pixels is worked out
    // once, outside the timing.
    const TDRect rect =
        e.editor.GetView().DocToDeviceRect(e.editor.GetMarking()->GetElementFrameRect(hovered));
    for (auto _ : state) {
        // The clip reaches 2 pixels beyond the element on each side, hence 4 more in width and
        // height. Setting and removing it is part of the measured time.
        e.form.surface.SetClipArea(
            QRegion(rect.X - 2, rect.Y - 2, rect.Width + 4, rect.Height + 4));
        e.editor.Paint();
        e.form.surface.RemoveClip();
        benchmark::DoNotOptimize(e.form.surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintHoveredElement)->Unit(benchmark::kMicrosecond);

} // namespace
