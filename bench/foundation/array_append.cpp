// Appending 16-byte elements one by one: TDArray with its default step against
// std::vector::push_back.

#include "foundation/containers/array.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Element {
    int32_t a, b, c, d;
};
static_assert(sizeof(Element) == 16);

void BM_TDArrayAppend(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        TDArray<Element> array;
        for (int i = 0; i < n; ++i)
            *array.AppendSlots(1) = Element{i, i, i, i};
        benchmark::DoNotOptimize(array.GetItem(n - 1));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorPushBack(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<Element> vector;
        for (int i = 0; i < n; ++i)
            vector.push_back(Element{i, i, i, i});
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The floor: first touch of fresh memory for the same bytes (one block, one memset). Blocks this
// large come straight from the kernel, whose page faults dominate the 10^7 runs.
void BM_FirstTouch(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0)) * sizeof(Element);
    for (auto _ : state) {
        void* block = std::malloc(bytes);
        std::memset(block, 1, bytes);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
}

} // namespace

BENCHMARK(BM_TDArrayAppend)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorPushBack)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTouch)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
