// The file search walks a whole project or library folder and hands every file to the main
// window, which opens it to look for the text. Goal: the walk's own share stays far below that
// opening, well under 10 microseconds a file, for a folder of 10,000 files in 100 sub-folders.

#include "dialogs/search/file_walk.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class Tree {
public:
    Tree(int folders, int filesPerFolder) {
        std::string pattern = (fs::temp_directory_path() / "ptl_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root_ = pattern;
        for (int f = 0; f < folders; ++f) {
            const fs::path folder = root_ / ("folder" + std::to_string(f));
            fs::create_directory(folder);
            for (int i = 0; i < filesPerFolder; ++i)
                std::ofstream(folder / ("marking" + std::to_string(i) + ".mrk"));
        }
    }
    ~Tree() {
        std::error_code ignored;
        if (!root_.empty())
            fs::remove_all(root_, ignored);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

void BM_WalkProjectFolder(benchmark::State& state) {
    const Tree tree(100, 100);
    int64_t files = 0;
    for (auto _ : state) {
        files = WalkFolderFiles(tree.root(), true, [](const std::string& relative) {
            benchmark::DoNotOptimize(relative.data());
            return true;
        });
    }
    state.SetItemsProcessed(state.iterations() * files);
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_WalkProjectFolder)->Unit(benchmark::kMillisecond);

} // namespace
