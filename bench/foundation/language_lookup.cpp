// Start-up translates every caption of the main window and its tool windows: thousands of
// lookups in a table of thousands of texts. Goal: 5000 lookups well under 10 ms, loading the
// table well under 50 ms.

#include "foundation/program/language_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTexts = 5000;

std::string KeyOf(int i) {
    return "IDS_BENCH_Control" + std::to_string(i);
}

// A generated language file, removed when the program ends.
struct GeneratedTable {
    std::string path = (std::filesystem::temp_directory_path() / "ptl_bench_lqs.lng").string();
    GeneratedTable() {
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts>\n";
        for (int i = 0; i < kTexts; ++i)
            out << "<text id=\"" << KeyOf(i) << "\">&amp;Caption number " << i << "</text>\n";
        out << "</texts>\n";
    }
    ~GeneratedTable() { std::remove(path.c_str()); }
};

const std::string& TableFile() {
    static const GeneratedTable table;
    return table.path;
}

void BM_LoadTable(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLanguageTable(TableFile()));
    FreeLanguageTable();
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);

void BM_TranslateAllCaptions(benchmark::State& state) {
    LoadLanguageTable(TableFile());
    std::vector<std::string> keys;
    for (int i = 0; i < kTexts; ++i)
        keys.push_back(KeyOf(kTexts - 1 - i)); // the last texts of the file first
    for (auto _ : state)
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(GetUiText(key.c_str()));
    state.SetItemsProcessed(state.iterations() * kTexts);
    FreeLanguageTable();
}
BENCHMARK(BM_TranslateAllCaptions)->Unit(benchmark::kMillisecond);

} // namespace
