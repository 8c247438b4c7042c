// The vector fonts: installing the built-in font resource; finding and deep-copying the glyphs
// of a 1,000-character text against deep-copying the same glyphs alone; converting a TrueType
// face against fetching the same 224 native outlines, and a second request for a converted face.

#include "platform/code_page.h"
#include "platform/text_device.h"
#include "vector/builtin_font_loader.h"
#include "vector/font_manager.h"

#include <benchmark/benchmark.h>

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
    }
}
BENCHMARK(BM_ConvertTrueTypeFace)->Unit(benchmark::kMillisecond);

void BM_NativeOutlinesOnly(benchmark::State& state) {
    LOGFONTA request{};
    request.lfHeight = 1000;
    std::strcpy(request.lfFaceName, "DejaVu Sans");
    auto face = platform::TextFace::Create(request);
    for (auto _ : state)
        for (int c = 32; c <= 255; ++c) {
            LONG advance = 0;
            benchmark::DoNotOptimize(face->NativeOutline(
                platform::AnsiCharToWide(static_cast<unsigned char>(c)), &advance));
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
