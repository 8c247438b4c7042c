// The peak resident memory of opening a drawing of 10,000 simple objects (lines and four-point
// polygons) from its XML text, and of reading the same drawing's binary form, against the size
// of each form: the counters give the peak in MB a run (per 10,000 objects) and as a multiple of
// the bytes read. The peak is the process's high-water mark, reset before each run after the
// heap has handed its free pages back.

#include "sample_shapes.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/model/vec_model.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tinyxml2.h>
#include <vector>

namespace {

constexpr int kObjects = 10000;

std::unique_ptr<TDVecModel> MakeModel() {
    auto model = std::make_unique<TDVecModel>();
    for (int i = 0; i < kObjects; ++i) {
        const double x = (i % 100) * 100.0;
        const double y = (i / 100) * 100.0;
        if (i % 2 == 0)
            AddSampleLine(*model, x, y);
        else
            AddSamplePolygon(*model, x, y);
    }
    return model;
}

// A /proc/self/status field in kB; 0 when missing.
long StatusKb(const char* field) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return 0;
    char line[256];
    long value = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::atol(line + length + 1);
    std::fclose(file);
    return value;
}

// The resident size after the heap gave back its free pages, with the high-water mark reset to
// it; false where the system cannot reset the mark.
bool ResetPeak(long& residentKb) {
    malloc_trim(0);
    FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    std::fclose(file);
    residentKb = StatusKb("VmRSS");
    return written;
}

// Runs open() in each iteration and reports its peak above the resident size before it.
template <typename Open> void MeasurePeak(benchmark::State& state, size_t bytes, Open open) {
    double peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long before = 0;
        if (!ResetPeak(before)) {
            state.SkipWithError("the high-water mark cannot be reset here");
            return;
        }
        state.ResumeTiming();
        open();
        state.PauseTiming();
        peakKb += double(StatusKb("VmHWM") - before);
        state.ResumeTiming();
    }
    const double meanKb = peakKb / double(state.iterations());
    state.counters["peak_MB"] = meanKb / 1024.0;
    state.counters["peak_per_byte"] = meanKb * 1024.0 / double(bytes);
    state.counters["file_MB"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_PeakOfXmlOpen(benchmark::State& state) {
    TDXmlWriter writer;
    MakeModel()->WriteXml(writer);
    const std::string text = writer.Print();
    MeasurePeak(state, text.size(), [&] {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(text.data(), text.size());
        TDDataReaderContext context(kCurrentFormatVersion);
        TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
        reader.NextElement(nullptr);
        std::unique_ptr<TDAbstractReadable> model(reader.CreateObjectOfCurrentChild());
        benchmark::DoNotOptimize(model.get());
    });
}
BENCHMARK(BM_PeakOfXmlOpen)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_PeakOfBinaryRead(benchmark::State& state) {
    TDBinaryBufferWriter writer(kCurrentFormatVersion);
    writer.WriteTaggedObject(MakeModel().get());
    std::vector<uint8_t> bytes(writer.GetData(), writer.GetData() + writer.GetSize());
    MeasurePeak(state, bytes.size(), [&] {
        TDDataReaderContext context(kCurrentFormatVersion);
        ByteStream* stream = ByteStreamCreate(bytes.data(), int(bytes.size()));
        {
            TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &context);
            std::unique_ptr<TDAbstractReadable> model(reader.ReadTaggedObject());
            benchmark::DoNotOptimize(model.get());
        }
        ByteStreamFree(&stream);
    });
}
BENCHMARK(BM_PeakOfBinaryRead)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace
