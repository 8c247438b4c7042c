// The peak resident memory of opening a drawing of 10,000 simple objects (lines and four-point
// polygons) from its XML text, and of reading the same drawing's binary form, against the size
// of each form: the counters give the peak in MB a run (per 10,000 objects) and as a multiple of
// the bytes read. The peak is the process's high-water mark, reset before each run after the
// heap has handed its free pages back; the text or bytes handed in are held before and not
// counted, the XML parser's own copy of the text is (as the image of a file read would be).

#include "peak_memory.h"
#include "sample_shapes.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_document.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/model/vec_model.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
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

void BM_PeakOfXmlOpen(benchmark::State& state) {
    TDXmlWriter writer;
    MakeModel()->WriteXml(writer);
    const std::string text = writer.Print();
    MeasurePeak(state, text.size(), [&] {
        TDXmlDocument document; // parses its own copy of the text, as a file's image is read
        document.Parse(text);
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
