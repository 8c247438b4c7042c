// The vector fonts: installing the built-in font resource; laying out a 1,000-character text and
// frame text, and finding and deep-copying their glyphs, against deep-copying the same glyphs
// alone; converting a TrueType face against FreeType's own load and outline decomposition of the
// same 224 glyphs (apart, and in turn within each iteration), and against reading their native
// outlines alone; and a second request for a converted face.

#include "platform/surface/text_device.h"
#include "platform/text/code_page.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string Text1000() {
    const std::u16string pattern = u"Terminal X1:PE 24V DC \u00C4\u00D6\u00DC \u03A9 0123456789 ";
    std::u16string text;
    while (text.size() < 1000)
        text += pattern;
    text.resize(1000);
    return text;
}

const TDVecFont* BuiltIn() {
    static const bool loaded = LoadBuiltInVectorFont();
    return loaded ? TDFontManager::GetInstance()->GetDefaultFont() : nullptr;
}

void BM_InstallBuiltInFont(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadBuiltInVectorFont());
}
BENCHMARK(BM_InstallBuiltInFont)->Unit(benchmark::kMillisecond);

void BM_FindAndCopyGlyphs1000(benchmark::State& state) {
    const TDVecFont* font = BuiltIn();
    const std::u16string text = Text1000();
    for (auto _ : state) {
        double x = 0;
        for (char16_t c : text) {
            const TDVecGlyph* glyph = font->FindGlyph(c);
            if (!glyph)
                continue;
            std::unique_ptr<TDVecGlyph> copy(glyph->NewCopy());
            copy->Move(x, 0);
            x += copy->IsEmpty() ? font->GetSpaceWidth() : copy->GetAdvance();
            benchmark::DoNotOptimize(copy.get());
        }
    }
}
BENCHMARK(BM_FindAndCopyGlyphs1000)->Unit(benchmark::kMicrosecond);

// The attributes of a text in the built-in font.
TDVecTextAttributes BuiltInAttributes() {
    TDVecTextAttributes a;
    a.Font = const_cast<TDVecFont*>(BuiltIn());
    return a;
}

void BM_LayoutText1000(benchmark::State& state) {
    TDVecText text;
    text.SetAttributes(BuiltInAttributes());
    const std::u16string characters = Text1000();
    for (auto _ : state) {
        text.SetText(characters.c_str());
        benchmark::DoNotOptimize(text.GetGlyphCount());
    }
}
BENCHMARK(BM_LayoutText1000)->Unit(benchmark::kMicrosecond);

// A frame text aligned anew each time: the layout, the measuring and the fit.
void BM_AlignFrameText1000(benchmark::State& state) {
    TDVecFrameText text;
    TDMatQuad frame;
    frame.SetRect(TDMatPoint(0, 0), TDMatPoint(5e6, 2e4));
    text.SetFrame(frame);
    text.SetText(Text1000().c_str());
    text.SetAttributes(BuiltInAttributes());
    int8_t justification = 1;
    for (auto _ : state) {
        justification = int8_t(3 - justification); // Center and Right in turn
        text.SetJustification(justification);
        text.Update();
        benchmark::DoNotOptimize(text.GetOriginX());
    }
}
BENCHMARK(BM_AlignFrameText1000)->Unit(benchmark::kMicrosecond);

void BM_CopyGlyphsOnly1000(benchmark::State& state) {
    const TDVecFont* font = BuiltIn();
    const std::u16string text = Text1000();
    std::vector<const TDVecGlyph*> glyphs;
    for (char16_t c : text)
        if (const TDVecGlyph* g = font->FindGlyph(c))
            glyphs.push_back(g);
    for (auto _ : state)
        for (const TDVecGlyph* g : glyphs) {
            std::unique_ptr<TDVecGlyph> copy(g->NewCopy());
            benchmark::DoNotOptimize(copy.get());
        }
}
BENCHMARK(BM_CopyGlyphsOnly1000)->Unit(benchmark::kMicrosecond);

void BM_ConvertTrueTypeFace(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<TDVecFont> font(TDFontManager::ImportTrueTypeFont("DejaVu Sans"));
        benchmark::DoNotOptimize(font.get());
        state.PauseTiming(); // deleting the font is no part of converting it
        font.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConvertTrueTypeFace)->Unit(benchmark::kMillisecond);

// FreeType alone: the same face file, the same 224 characters loaded unscaled and unhinted, and
// their outlines walked with callbacks that only sum the points.
class FreeTypeWalk {
public:
    FreeTypeWalk() {
        LOGFONTA request{};
        request.lfHeight = 1000;
        std::strcpy(request.lfFaceName, "DejaVu Sans");
        const auto textFace = platform::TextFace::Create(request);
        if (textFace && FT_Init_FreeType(&library_) == 0 &&
            FT_New_Face(library_, textFace->File().c_str(), 0, &face_) != 0)
            face_ = nullptr;
    }
    ~FreeTypeWalk() {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    FreeTypeWalk(const FreeTypeWalk&) = delete;
    FreeTypeWalk& operator=(const FreeTypeWalk&) = delete;

    bool Ready() const { return face_ != nullptr; }
    long Run() const {
        long sum = 0;
        for (int c = 32; c <= 255; ++c) {
            const FT_UInt index =
                FT_Get_Char_Index(face_, platform::AnsiCharToWide(static_cast<unsigned char>(c)));
            if (index != 0 &&
                FT_Load_Glyph(face_, index,
                              FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Decompose(&face_->glyph->outline, &kFuncs, &sum);
        }
        return sum;
    }

private:
    static int Add(void* user, const FT_Vector* p) {
        *static_cast<long*>(user) += p->x + p->y;
        return 0;
    }
    static int Move(const FT_Vector* to, void* user) { return Add(user, to); }
    static int Line(const FT_Vector* to, void* user) { return Add(user, to); }
    static int Conic(const FT_Vector* c, const FT_Vector* to, void* user) {
        return Add(user, c) + Add(user, to);
    }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        return Add(user, c1) + Add(user, c2) + Add(user, to);
    }
    static constexpr FT_Outline_Funcs kFuncs = {Move, Line, Conic, Cubic, 0, 0};

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

void BM_FreeTypeLoadAndDecompose(benchmark::State& state) {
    const FreeTypeWalk walk;
    if (!walk.Ready()) {
        state.SkipWithError("no face");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(walk.Run());
}
BENCHMARK(BM_FreeTypeLoadAndDecompose)->Unit(benchmark::kMillisecond);

// The two above in turn within each iteration, so that a busy machine slows both alike: the time
// is the conversion's, "ratio" the conversion over FreeType's walk of the same glyphs.
void BM_ConvertAgainstFreeType(benchmark::State& state) {
    const FreeTypeWalk walk;
    if (!walk.Ready()) {
        state.SkipWithError("no face");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration converting{}, walking{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::unique_ptr<TDVecFont> font(TDFontManager::ImportTrueTypeFont("DejaVu Sans"));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(walk.Run());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(font.get());
        font.reset(); // deleting the font is no part of converting it
        converting += t1 - t0;
        walking += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["freetype_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(walking).count() / double(state.iterations()));
    state.counters["ratio"] = std::chrono::duration<double>(converting).count() /
                              std::chrono::duration<double>(walking).count();
}
BENCHMARK(BM_ConvertAgainstFreeType)->UseManualTime()->Unit(benchmark::kMillisecond);

// The outlines the conversion reads, contour by contour, without building the font.
void BM_NativeOutlinesOnly(benchmark::State& state) {
    LOGFONTA request{};
    request.lfHeight = 1000;
    std::strcpy(request.lfFaceName, "DejaVu Sans");
    auto face = platform::TextFace::Create(request);
    platform::NativeContours contours;
    for (auto _ : state)
        for (int c = 32; c <= 255; ++c) {
            LONG advance = 0;
            face->ReadNativeContours(platform::AnsiCharToWide(static_cast<unsigned char>(c)),
                                     contours, &advance);
            benchmark::DoNotOptimize(contours.points.data());
        }
}
BENCHMARK(BM_NativeOutlinesOnly)->Unit(benchmark::kMillisecond);

void BM_SecondRequestForAFace(benchmark::State& state) {
    TDFontManager* manager = TDFontManager::GetInstance();
    manager->FindFont("TT:DejaVu Sans", 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->FindFont("TT:DejaVu Sans", 0));
}
BENCHMARK(BM_SecondRequestForAFace);

} // namespace
