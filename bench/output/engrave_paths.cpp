// Building the engraving path of a marking of 1,000 carriers, each holding a text of 3 lines in
// a TrueType face (DejaVu Sans, 1 mm), against FreeType's own unscaled, unhinted load and
// outline decomposition of the same glyphs, character by character; the ratio of the two is the
// cost of laying out, scaling, flattening and clipping on top of reading the glyphs.

#include "output/engrave_paths.h"
#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "platform/surface/text_device.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares building the engraving path of a whole marking with reading the same glyphs straight
// from FreeType. Marking sets up one page of carriers once, outside the timing, and the first
// benchmark turns it into a path again and again. The second joins the texts of the same carriers
// into one string and decomposes the outline of each character, with callbacks that only count.
// CarrierText feeds both, so the two sides work on the same characters.
constexpr int kCarriers = 1000;
// 195 x 193 mm at 100 steps a millimetre.
constexpr EngraveScale kScale{195, 193, 19500, 19300};

std::u16string CarrierText(int i) {
    char text[96];
    // For i = 999 the lines are "Terminal X0999", "PE 24V DC 999" and "Circuit 24-39", which is 42
    // characters with the breaks and fits the buffer.
    std::snprintf(text, sizeof text, "Terminal X%04d\nPE 24V DC %03d\nCircuit %d-%d", i, i % 1000,
                  i / 40, i % 40);
    // Widens char by char, which is right only as long as the text is plain ASCII.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// One space of 190 x 190 mm; 1,000 stencils of one 9.3 x 3.6 mm element in a grid of 20 x 50.
std::unique_ptr<TDMarking> Marking() {
    auto* frame = new TDMarkingFrame(195000, 193000);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(1000, 1000, 190000, 190000));
    frame->AddSpace(space);
    auto marking = std::make_unique<TDMarking>(frame);
    marking->InsertPage(0);
    TDMarkingStencil stencil;
    stencil.SetWidth(9300);
    stencil.SetHeight(3600);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, 9300, 3600));
    stencil.AddElement(element);
    // The last carrier, i = 999, falls in column 19 and row 49, at 180500 and 186200; with its
    // size of 9300 by 3600 it ends at 189800 both ways, just inside the 190000 of the space.
    for (int i = 0; i < kCarriers; ++i)
        marking->PlaceStencil(&stencil, 0, (i % 20) * 9500, (i / 20) * 3800);
    for (int i = 0; i < kCarriers; ++i) {
        TDContent* content = marking->GetContent(0, 0, i, 0);
        content->SetText(CarrierText(i).c_str());
        content->SetHorizontalAlign(1);
        content->SetVerticalAlign(1);
    }
    // Characters name their font by an index into a shared table, so changing this one entry
    // changes each text that uses the index, without touching the contents.
    TDVirtualFont* font = marking->GetTextRef()->GetFont(
        marking->GetContent(0, 0, 0, 0)->GetTextContent()->GetCharAt(0).FontIndex);
    font->SetFaceName("DejaVu Sans");
    font->Height = 1000;
    font->Width = 0;
    return marking;
}

bool Continue(const EngraveProgress&, void*) {
    return true;
}

void BM_BuildMarkingEngravePath(benchmark::State& state) {
    const auto marking = Marking();
    EngraveOptions options;
    options.Content = 1;
    int64_t points = 0;
    for (auto _ : state) {
        // A new path for each build, so the count taken below is that of a single build and not a
        // running total.
        TDEngravePath path(1 << 16);
        if (!BuildMarkingEngravePath(marking.get(), &options, &kScale, &path, Continue, nullptr)) {
            state.SkipWithError("the build failed");
            return;
        }
        points = path.GetCount();
        benchmark::DoNotOptimize(path.GetItem(0));
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_BuildMarkingEngravePath)->Unit(benchmark::kMillisecond);

// Serves for both moves and lines. Each callback adds one per segment, however many control points
// it has, and returns 0 because any other value makes FreeType break off the decomposition.
int Count(const FT_Vector*, void* user) {
    ++*static_cast<int64_t*>(user);
    return 0;
}
int CountConic(const FT_Vector*, const FT_Vector*, void* user) {
    ++*static_cast<int64_t*>(user);
    return 0;
}
int CountCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
    ++*static_cast<int64_t*>(user);
    return 0;
}

void BM_FreeTypeLoadAndDecompose(benchmark::State& state) {
    LOGFONTA log{};
    log.lfHeight = 200;
    std::snprintf(log.lfFaceName, sizeof log.lfFaceName, "DejaVu Sans");
    // Needed only to find the font file; FreeType then opens that file itself, and as the glyphs
    // are loaded in font units the height above has no effect on the loop.
    const auto face = platform::TextFace::Create(log);
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
    if (!face || FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, face->File().c_str(), 0, &ftFace) != 0) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    std::u16string all;
    for (int i = 0; i < kCarriers; ++i)
        all += CarrierText(i);
    // The two zeros are shift and delta, so the coordinates reach the callbacks unchanged.
    static const FT_Outline_Funcs funcs = {Count, Count, CountConic, CountCubic, 0, 0};
    int64_t pieces = 0;
    for (auto _ : state) {
        for (char16_t c : all) {
            if (c == u'\n')
                continue;
            const FT_UInt index = FT_Get_Char_Index(ftFace, c);
            if (FT_Load_Glyph(ftFace, index,
                              FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
                continue;
            FT_Outline_Decompose(&ftFace->glyph->outline, &funcs, &pieces);
        }
        benchmark::DoNotOptimize(pieces);
    }
    // The face must go first, since FT_Done_FreeType also discards the faces still open in the
    // library.
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadAndDecompose)->Unit(benchmark::kMillisecond);

} // namespace
