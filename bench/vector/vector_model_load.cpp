// Loading a drawing of 100,000 objects into a vector model: from its XML text against parsing the
// same text alone, and a binary write plus read of the same model.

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
#include "vector/shapes/vec_ellipse.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kObjects = 100000;

// Lays the objects out in 100 rows of 1,000, 100 apart, with line, polygon and ellipse in turn.
// Object 12345 is a line (12345 % 3 = 0) at x = 345 * 100 = 34500 and y = 12 * 100 = 1200. The
// shapes are at most 60 wide, so neighbours do not overlap.
std::unique_ptr<TDVecModel> MakeModel() {
    auto model = std::make_unique<TDVecModel>();
    for (int i = 0; i < kObjects; ++i) {
        const double x = (i % 1000) * 100.0;
        // The division is between integers and drops the remainder, which keeps all 1,000 objects
        // of a row at the same y.
        const double y = (i / 1000) * 100.0;
        switch (i % 3) {
        case 0:
            AddSampleLine(*model, x, y);
            break;
        case 1:
            AddSamplePolygon(*model, x, y);
            break;
        default: {
            // The model is handed the raw pointer; nothing here keeps or deletes it.
            auto* ellipse = new TDVecEllipse;
            ellipse->SetGeometry(TDMatEllipse{x, y, 30, 20, 15});
            model->AddObject(ellipse);
            break;
        }
        }
    }
    return model;
}

// The text is written on the first call and kept, while the model it came from is deleted at once.
// Both XML benchmarks fetch it before their timed loop, so neither measures the writing.
const std::string& XmlText() {
    static const std::string text = [] {
        TDXmlWriter writer;
        MakeModel()->WriteXml(writer);
        return writer.Print();
    }();
    return text;
}

void BM_ParseXmlOnly(benchmark::State& state) {
    const std::string& text = XmlText();
    for (auto _ : state) {
        TDXmlDocument document;
        benchmark::DoNotOptimize(document.Parse(text));
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseXmlOnly)->Unit(benchmark::kMillisecond);

// Repeats the parse of BM_ParseXmlOnly in each pass and then builds the objects, so the difference
// between the two times is the cost of building and deleting the model.
void BM_LoadModelFromXml(benchmark::State& state) {
    const std::string& text = XmlText();
    for (auto _ : state) {
        TDXmlDocument document;
        document.Parse(text);
        TDDataReaderContext context(kCurrentFormatVersion);
        TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
        // The reader has to be moved to an element before an object can be made of the current
        // child.
        reader.NextElement(nullptr);
        std::unique_ptr<TDAbstractReadable> model(reader.CreateObjectOfCurrentChild());
        benchmark::DoNotOptimize(model.get());
    }
}
BENCHMARK(BM_LoadModelFromXml)->Unit(benchmark::kMillisecond);

void BM_BinaryWriteAndRead(benchmark::State& state) {
    const auto model = MakeModel();
    for (auto _ : state) {
        // A new writer in each pass starts with an empty buffer, so the record does not grow from
        // pass to pass. It is declared ahead of the stream and outlives it, as the stream is
        // created over the writer's bytes.
        TDBinaryBufferWriter writer(kCurrentFormatVersion);
        writer.WriteTaggedObject(model.get());
        TDDataReaderContext context(kCurrentFormatVersion);
        ByteStream* stream =
            ByteStreamCreate(const_cast<uint8_t*>(writer.GetData()), writer.GetSize());
        {
            // The block ends the life of the reader and the model read back before the stream is
            // freed; deleting that model is part of the measured time.
            TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &context);
            std::unique_ptr<TDAbstractReadable> back(reader.ReadTaggedObject());
            benchmark::DoNotOptimize(back.get());
        }
        ByteStreamFree(&stream);
    }
}
BENCHMARK(BM_BinaryWriteAndRead)->Unit(benchmark::kMillisecond);

} // namespace
