// Laying out a content's text for one paint or one caret placement: a 20-character text and 40
// lines of 20 characters, on the screen's text device through a warm font tab; the 40 lines again
// with the caret and selection of an editing editor.

#include "marking/layout/text_layout.h"
#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/text/base_document.h"
#include "marking/text/color_tab.h"
#include "marking/text/font_tab.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_measuring_device.h"
#include "marking/text/text_ref.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Times a complete Build of a text layout, made anew in each iteration, while the font tab, colour
// tab and measurer live outside the loop and keep what they have gathered. LayOut does the work
// for all three benchmarks, which differ just in the text and in whether an editor is passed.
// BenchDocument owns the text tables that both tabs are built on, and Editing stands for an editor
// with a fixed caret and selection.
class BenchDocument : public TDBaseDocument {
public:
    BenchDocument() {
        TextRef = TDTextRef::New();
        TDFontSelection selection;
        selection.LogFont.lfHeight = 16;
        std::strcpy(selection.LogFont.lfFaceName, "Arial");
        SetDefaultTextAttributes(selection);
    }
    ~BenchDocument() override { TDTextRef::Delete(TextRef); }
    bool IsKind(int kind) const override { return kind == kDocumentMarking; }
};

class Editing : public TDTextContentEditorInterface {
public:
    explicit Editing(const TDContent* content) : content_(content) {}
    // A line has 20 characters with its break, so the selection from 5 to 25 starts in the first
    // line and ends five characters into the second, where the caret stands.
    int32_t GetCaretPos() const override { return 25; }
    int32_t GetSelStart() const override { return 5; }
    int32_t GetSelEnd() const override { return 25; }
    // Compares addresses, so an equal text in another content object does not count as being
    // edited.
    bool IsEditing(const TDContent* content) const override { return content == content_; }

private:
    const TDContent* content_;
};

void LayOut(benchmark::State& state, const std::u16string& text, bool edited) {
    // Declared first and so destroyed last: its destructor deletes the text tables that the tabs
    // below were given.
    BenchDocument document;
    TDContent content(&document);
    content.SetText(text.c_str());
    platform::TextDevice screen = platform::TextDevice::Screen();
    TDFontTab fonts(document.GetTextRef(), &screen, 1000);
    TDColorTab colors(document.GetTextRef());
    TDTextDeviceMeasurer device(screen);
    Editing editor(&content);
    for (auto _ : state) {
        TDTextLayout layout(&fonts, &colors);
        layout.Build(&device, &content, edited ? &editor : nullptr);
        benchmark::DoNotOptimize(layout.TotalHeight);
    }
}

std::u16string Lines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"Terminal X1:PE 24 V\n";
    return text;
}

void BM_LayOut20Characters(benchmark::State& state) {
    LayOut(state, u"Terminal X1:PE 24 V ", false);
}
BENCHMARK(BM_LayOut20Characters);

void BM_LayOut40Lines(benchmark::State& state) {
    LayOut(state, Lines(40), false);
}
BENCHMARK(BM_LayOut40Lines);

void BM_LayOut40LinesEdited(benchmark::State& state) {
    LayOut(state, Lines(40), true);
}
BENCHMARK(BM_LayOut40LinesEdited);

} // namespace
