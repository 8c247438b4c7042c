// A 20 MB body of mixed values through the byte stream: measuring pass plus writing pass, and
// reading it back, against one memcpy of the same size.

#include "foundation/persistence/byte_stream.h"
#include "foundation/containers/memory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Times a fixed sequence of typed values on its way through a ByteStream in both directions, with
// plain memcpy runs of the same size as the yardstick. WriteBody puts the sequence; the write
// benchmark runs it once on a stream without a buffer to learn the size and once into a block of
// that size, and the read benchmark takes the values back in the same order. The puts, the gets
// and kRecord describe one layout and have to change together.
constexpr int kBody = 20 * 1000 * 1000;
// One record: 1 + 2 + 4 + 4 + 8 + 8 + 6 ("label" and its zero) + 16 raw = 49 bytes.
constexpr int kRecord = 49;
// Rounds down: 20,000,000 / 49 gives 408,163 records, so the body is 19,999,987 bytes, 13 short of
// kBody.
constexpr int kRecords = kBody / kRecord;
const unsigned char kRaw[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void WriteBody(ByteStream* s) {
    for (int i = 0; i < kRecords; ++i) {
        // The narrowing casts wrap for larger i: 300 is put as the byte 44, and 40,000 as the
        // short -25,536.
        ByteStreamPutByte(s, uint8_t(i));
        ByteStreamPutShort(s, int16_t(i));
        ByteStreamPutInt(s, i);
        ByteStreamPutULong(s, uint32_t(i) * 7u);
        ByteStreamPutDouble(s, i * 0.25);
        ByteStreamPutDouble(s, -i * 0.5);
        ByteStreamPutString(s, "label");
        ByteStreamPutBytes(s, kRaw, 16);
    }
}

void BM_MeasureAndWrite(benchmark::State& state) {
    for (auto _ : state) {
        ByteStream* m = ByteStreamCreate(nullptr, -1);
        WriteBody(m);
        const int size = ByteStreamGetPos(m);
        ByteStreamFree(&m);
        void* buffer = MemAlloc(size_t(size));
        ByteStream* w = ByteStreamCreate(buffer, size);
        WriteBody(w);
        benchmark::DoNotOptimize(ByteStreamGetPos(w));
        ByteStreamFree(&w);
        MemFree(&buffer);
    }
    // The body is counted once per iteration, though two passes walk it, so the rate is that of a
    // complete save.
    state.SetBytesProcessed(state.iterations() * int64_t(kRecords) * kRecord);
}

void BM_Read(benchmark::State& state) {
    const int size = kRecords * kRecord;
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    ByteStream* w = ByteStreamCreate(buffer.data(), size);
    WriteBody(w);
    ByteStreamFree(&w);
    char text[16];
    unsigned char raw[16];
    for (auto _ : state) {
        ByteStream* r = ByteStreamCreate(buffer.data(), size);
        int64_t sum = 0;
        for (int i = 0; i < kRecords; ++i) {
            // What is read feeds the sum handed to DoNotOptimize, so that the reads cannot be
            // dropped as unused.
            sum += ByteStreamGetByte(r);
            sum += ByteStreamGetShort(r);
            sum += ByteStreamGetInt(r);
            sum += ByteStreamGetULong(r);
            sum += int64_t(ByteStreamGetDouble(r));
            sum += int64_t(ByteStreamGetDouble(r));
            ByteStreamGetStringCopy(r, text, sizeof text);
            ByteStreamGetBytes(r, raw, 16);
            sum += text[0] + raw[15];
        }
        benchmark::DoNotOptimize(sum);
        ByteStreamFree(&r);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size));
}

// The baseline: one memcpy of the body into a fresh block, as a writing pass needs one.
void BM_Memcpy(benchmark::State& state) {
    const size_t size = size_t(kRecords) * kRecord;
    std::vector<unsigned char> source(size, 0x5A);
    for (auto _ : state) {
        void* target = MemAlloc(size);
        std::memcpy(target, source.data(), size);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
        MemFree(&target);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size));
}

// memcpy into a block that is already mapped, the baseline for reading.
void BM_MemcpyWarm(benchmark::State& state) {
    const size_t size = size_t(kRecords) * kRecord;
    // The vector zero-fills the target, which touches its pages before the timing starts.
    std::vector<unsigned char> source(size, 0x5A), target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size));
}

} // namespace

BENCHMARK(BM_MeasureAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyWarm)->Unit(benchmark::kMillisecond);
