// Hit-testing a 1,000-character text in a converted TrueType face: a probe far from the text, and
// one beside its last line, as the pointer passes over a drawing.

#include "mapping_engine.h"
#include "vector/fonts/font_manager.h"
#include "vector/texts/vec_text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Drawing {
    // Declared before the text, so it is destroyed after it: the text's attributes carry only a
    // raw pointer to this font.
    std::unique_ptr<TDVecFont> font{TDFontManager::ImportTrueTypeFont("DejaVu Sans")};
    TDVecText text;

    Drawing() {
        // Without the face a.Font would be null, so the run ends here.
        if (!font)
            std::abort();
        TDVecTextAttributes a;
        a.Font = font.get();
        text.SetAttributes(a);
        const std::u16string pattern = u"Terminal X1:PE 24V DC 0123456789 ";
        std::u16string characters;
        // The pattern has 33 characters, so the loop stops after 31 rounds at 1,023 and the resize
        // cuts off the last 23.
        while (characters.size() < 1000)
            characters += pattern;
        characters.resize(1000);
        text.SetText(characters.c_str());
    }
};

// Built on the first call and shared by both benchmarks, which call it before their timed loop, so
// importing the face and laying out the text are not measured.
const Drawing& TheDrawing() {
    static const Drawing drawing;
    return drawing;
}

void Probe(benchmark::State& state, double x, double y) {
    const Drawing& d = TheDrawing();
    MappingEngine engine(10.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.text.HitTest(&engine, x, y, 5));
}

void BM_TextHitFarAway(benchmark::State& state) {
    const TDMatQuad q = TheDrawing().text.GetBoundingCorners();
    Probe(state, q.P3.X + 1e6, q.P3.Y + 1e6);
}
BENCHMARK(BM_TextHitFarAway)->Unit(benchmark::kMicrosecond);

// The midpoint between opposite corners is the middle of the box, so a test of the box alone
// cannot rule this probe out.
void BM_TextHitInsideItsBox(benchmark::State& state) {
    const TDMatQuad q = TheDrawing().text.GetBoundingCorners();
    Probe(state, (q.P1.X + q.P3.X) / 2, (q.P1.Y + q.P3.Y) / 2);
}
BENCHMARK(BM_TextHitInsideItsBox)->Unit(benchmark::kMicrosecond);

} // namespace
