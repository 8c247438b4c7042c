// Numbering carriers across new pages: the run is one undo step, so its cost grows with the
// number of carriers only (compare 5,000 with 10,000). The counter "faults" gives the fresh pages
// a run took.

#include "number_run.h"
#include "offscreen_editor_form.h"
#include "page_faults.h"

#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/persistence/font_selection.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Measures what it takes to spread a run of numbers over a marking that starts with a single page.
// A small marking is built and saved once, and each iteration loads that file into a new window
// and editor, so no run inherits the pages an earlier one added. Loading, selecting and tearing
// down happen while the timer is paused, and the page fault counter brackets the same single call
// that is timed. The file must outlive the loop and is removed after it.
constexpr int kCarriersPerPage = 20;

// One page of twenty one-element carriers in one space.
std::string WriteMarking() {
    auto* frame = new TDMarkingFrame(300000, 200000);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(5000, 5000, 290000, 190000));
    frame->AddSpace(space);
    TDMarking marking(frame);
    TDFontSelection selection;
    selection.LogFont.lfHeight = 16;
    std::strcpy(selection.LogFont.lfFaceName, "Liberation Sans");
    marking.SetDefaultTextAttributes(selection);
    marking.InsertPage(0);
    TDMarkingStencil stencil;
    stencil.SetWidth(60000);
    stencil.SetHeight(15000);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, 60000, 15000));
    stencil.AddElement(element);
    for (int c = 0; c < kCarriersPerPage; ++c)
        marking.PlaceStencil(&stencil, 0, (c % 4) * 70000, (c / 4) * 36000);
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_marking_numbering.mrk").string();
    SaveDocumentBinary(path.c_str(), &marking);
    return path;
}

void BM_NumberCarriersAcrossNewPages(benchmark::State& state) {
    const std::string path = WriteMarking();
    const int count = int(state.range(0));
    TimedPageFaults faults;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<OffscreenEditorForm>(800, 600);
        auto editor = std::make_unique<TDPtlMarkingEditor>(form.get());
        int code = 0;
        editor->LoadMarkingFile(path.c_str(), DocumentKind{TDMarking::kClassTag, 0}, &code);
        editor->SetCurrentContent(0, 0, 0);
        editor->SelectElements(
            TDPtlMarkingEditor::kSelectCurrent | TDPtlMarkingEditor::kSelectToggle, nullptr);
        state.ResumeTiming();
        faults.Start();
        editor->DistributeText(test_support::NumberRun(count), true, TDFontSelection());
        faults.Stop();
        benchmark::DoNotOptimize(editor->GetPageCount());
        state.PauseTiming();
        // The editor was given a pointer to the form, so it goes first.
        editor.reset();
        form.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    faults.Report(state);
}
// With one value a carrier, 5,000 values fill 250 pages and 10,000 fill 500.
BENCHMARK(BM_NumberCarriersAcrossNewPages)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
