// Loading semicolon-separated data tables: a catalogue-like table (12 columns, short fields) and
// a sparse one (as many columns as lines, every line empty), each at two sizes, so that the time
// per byte shows whether loading stays linear in the file's size.

#include "foundation/tables/mlb2.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string WriteTable(const std::string& bytes) {
    const std::string path = "/tmp/ptl_bench_table_" + std::to_string(getpid()) + ".dat";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

std::string Catalogue(int rows) {
    std::string bytes = "Name;Series;Width;Height;Pitch;Colour;Font;Size;Order;Note;Kind;Code\n";
    for (int r = 0; r < rows; ++r)
        bytes += "UK " + std::to_string(r) + ";UK;5,2;45;5.2;grey;Arial;3.5;" +
                 std::to_string(3000000 + r) + ";a\\;b;terminal;" + std::to_string(r % 97) + "\n";
    return bytes;
}

std::string Sparse(int n) {
    return std::string(size_t(n - 1), ';') + "\n" + std::string(size_t(n), '\n');
}

void Load(benchmark::State& state, const std::string& bytes) {
    const std::string path = WriteTable(bytes);
    for (auto _ : state) {
        TMlb2* table = NewMlb2();
        benchmark::DoNotOptimize(table->LoadFromFile(path.c_str()));
        DeleteMlb2(table);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    std::remove(path.c_str());
}

void BM_CatalogueLoad(benchmark::State& state) {
    Load(state, Catalogue(int(state.range(0))));
}
BENCHMARK(BM_CatalogueLoad)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_SparseLoad(benchmark::State& state) {
    Load(state, Sparse(int(state.range(0))));
}
BENCHMARK(BM_SparseLoad)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
