// The numbering dialog regenerates its preview on every keystroke: one run of the engine that
// stops after 80 values. Goal: one regeneration well under a millisecond, so typing never lags.

#include "dialogs/numbering/auto_num.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>

namespace {

template <size_t N> void Put(char16_t (&target)[N], std::u16string_view text) {
    std::fill(target, target + N, u'\0');
    std::copy_n(text.data(), std::min(text.size(), N - 1), target);
}

AutoNumSettings Settings(uint8_t type, std::u16string_view from, std::u16string_view to,
                         int32_t step = 1) {
    AutoNumSettings s;
    ResetAutoNumSettings(&s);
    s.Type = type;
    s.Step = step;
    Put(s.From, from);
    Put(s.To, to);
    Put(s.Prefix, u"Terminal ");
    s.LeadingZeros = 1;
    s.FromClass = ClassifyCharacters(s.From);
    s.ToClass = ClassifyCharacters(s.To);
    return s;
}

// The preview's rule: 79 values, the 80th ends the run.
bool Preview(const AutoNumValue* value, void* user) {
    benchmark::DoNotOptimize(value->Text[0]);
    ++*static_cast<int*>(user);
    return value->Index < 80;
}

void Run(benchmark::State& state, const AutoNumSettings& settings) {
    int values = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateAutoNumbers(&settings, Preview, &values));
    state.SetItemsProcessed(values);
}

void BM_PreviewDecimal(benchmark::State& state) {
    Run(state, Settings(kAutoNumDecimal, u"1", u"9999999"));
}
BENCHMARK(BM_PreviewDecimal)->Unit(benchmark::kMicrosecond);

void BM_PreviewHexadecimal(benchmark::State& state) {
    Run(state, Settings(kAutoNumHexadecimal, u"1", u"9999999"));
}
BENCHMARK(BM_PreviewHexadecimal)->Unit(benchmark::kMicrosecond);

void BM_PreviewAlphanumeric(benchmark::State& state) {
    Run(state, Settings(kAutoNumAlphanumeric, u"aa00000", u"zz99999"));
}
BENCHMARK(BM_PreviewAlphanumeric)->Unit(benchmark::kMicrosecond);

// The longest step the dialog takes, over seven letters: millions of odometer turns a value.
void BM_PreviewAlphanumericLongStep(benchmark::State& state) {
    Run(state, Settings(kAutoNumAlphanumeric, u"aaaaaaa", u"zzzzzzz", 9999999));
}
BENCHMARK(BM_PreviewAlphanumericLongStep)->Unit(benchmark::kMicrosecond);

} // namespace
