// A start of the program over a large settings store: the store is read, the document kinds
// are registered (the first start writes their keys), the main window reads its settings and
// one preference group is written. Argument: the store's size in MB (about 1 KB a key of
// ten values). Each iteration starts from the same store file, as a first start does.

#include "foundation/program/file_types.h"
#include "foundation/program/preferences.h"
#include "platform/settings/registry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string StoreText(size_t megabytes) {
    std::string text = "; Settings store\n";
    char line[128];
    for (size_t key = 0; text.size() < megabytes << 20; ++key) {
        std::snprintf(line, sizeof line, "\n[Software\\Bulk\\Group%zu\\Key%zu]\n", key / 100, key);
        text += line;
        for (int value = 0; value < 10; ++value) {
            std::snprintf(line, sizeof line, "\"Value%d\"=\"a text of some length, %zu\"\n", value,
                          key * 10 + value);
            text += line;
        }
    }
    return text;
}

void BM_StartupOverLargeStore(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "ptl_bench_settings_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    fs::create_directories(folder / "user" / "ptl");
    const fs::path pristine = folder / "pristine.txt";
    const fs::path store = folder / "user" / "ptl" / "registry.txt";
    std::ofstream(pristine, std::ios::binary) << StoreText(size_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(pristine, store, fs::copy_options::overwrite_existing);
        platform::SetRegistryFolders((folder / "user").string(), (folder / "machine").string());
        state.ResumeTiming();

        RegisterFileTypeKeys("/opt/ptl/ptl");
        benchmark::DoNotOptimize(ReadStartupLanguage());
        LOGFONTA font;
        COLORREF color;
        bool plotter;
        ReadPrefDefFont(font, color, plotter);
        ReadPrefDefFontStrip(font, color, plotter);
        WritePrefMainWindow(TDPrefWindowPlacement{PREF_SHOW_NORMAL, {}, 10, 10, 800, 600});
    }
    platform::SetRegistryFolders("", "");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(pristine)));
    fs::remove_all(folder);
}
BENCHMARK(BM_StartupOverLargeStore)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
