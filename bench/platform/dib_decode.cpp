// A 4000 x 4000 24-bit bottom-up DIB decoded into a QImage, against one copy of its rows into a
// QImage of the same format made beforehand (the QImage construction is inside the loop in both).

#include "platform/metafile/packed_dib.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

// Compares DecodePackedDib with a plain row copy on the same 48 MB of generated pixels. TheDib
// builds the bytes once, on first use and before either timed loop, and both cases count its full
// size as bytes processed.
constexpr int kSide = 4000;
// Rows are padded to a multiple of 4 bytes; 4000 pixels take 12000, which needs no padding.
constexpr size_t kStride = (size_t(kSide) * 3 + 3) / 4 * 4;

const std::vector<uint8_t>& TheDib() {
    static const std::vector<uint8_t> dib = [] {
        std::vector<uint8_t> bytes(sizeof(BITMAPINFOHEADER) + kStride * kSide);
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = kSide;
        // A positive height means bottom-up rows.
        h.biHeight = kSide;
        h.biPlanes = 1;
        h.biBitCount = 24;
        std::memcpy(bytes.data(), &h, sizeof h);
        for (size_t i = sizeof h; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 31);
        return bytes;
    }();
    return dib;
}

void BM_DecodeDib(benchmark::State& state) {
    const std::vector<uint8_t>& dib = TheDib();
    for (auto _ : state) {
        QImage image;
        benchmark::DoNotOptimize(DecodePackedDib(dib, image));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dib.size()));
}
BENCHMARK(BM_DecodeDib)->Unit(benchmark::kMillisecond);

void BM_CopyRowsIntoImage(benchmark::State& state) {
    const std::vector<uint8_t>& dib = TheDib();
    const uint8_t* rows = dib.data() + sizeof(BITMAPINFOHEADER);
    for (auto _ : state) {
        QImage image(kSide, kSide, QImage::Format_BGR888);
        for (int y = 0; y < kSide; ++y)
            std::memcpy(image.scanLine(kSide - 1 - y), rows + size_t(y) * kStride, kStride);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dib.size()));
}
BENCHMARK(BM_CopyRowsIntoImage)->Unit(benchmark::kMillisecond);

} // namespace
