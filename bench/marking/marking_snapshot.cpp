// A marking of 50,000 text contents of 20 characters in 50 fonts (100 pages of 10 stencils of 50
// elements): opening its XML form against tinyxml2's bare Parse of the same bytes, the undo
// snapshot (binary write against one memcpy of the snapshot; binary read with the text
// references rebuilt) and copying the marking.

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/base_document.h"
#include "marking/content.h"
#include "marking/marking_page.h"
#include "marking/marking_template.h"
#include "marking/text_attributes.h"
#include "marking/text_ref.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <tinyxml2.h>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kStencils = 10;
constexpr int kElements = 50;
constexpr int kFonts = 50;

class BenchMarking : public TDBaseDocument, public TDPersistentData {
public:
    BenchMarking() { TextRef = TDTextRef::New(); }
    BenchMarking(const BenchMarking& source) : TDBaseDocument(), TDPersistentData(), Pages(source.Pages, this) {
        TextRef = TDTextRef::New();
    }
    explicit BenchMarking(TDBinaryReader& reader) : Pages(this) {
        TextRef = TDTextRef::NewEmpty();
        Pages.ReadFrom(reader);
        TDTextRef::Delete(TextRef);
        TextRef = new TDTextRef(reader);
    }
    explicit BenchMarking(TDXmlReader& reader) : Pages(this) {
        reader.EnterElement("Marking");
        TextRef = TDTextRef::NewEmpty();
        Pages.ReadFrom(reader);
        TDTextRef::Delete(TextRef);
        TextRef = new TDTextRef(reader);
        reader.LeaveElement();
    }
    ~BenchMarking() override { TDTextRef::Delete(TextRef); }
    bool IsKind(int kind) const override { return kind == 3; }
    uint32_t GetClassTag() const override { return MakeClassTag("mark"); }
    int WriteBinary(TDBinaryWriter& writer) const override {
        Pages.WriteBinary(writer);
        return TextRef->WriteBinary(writer);
    }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement("Marking");
        Pages.WriteXml(writer);
        TextRef->WriteXml(writer);
        writer.EndElement();
    }
    void AddTextRefReferences() {
        for (int p = 0; p < Pages.GetCount(); ++p)
            for (int s = 0; s < kStencils; ++s)
                for (int e = 0; e < kElements; ++e)
                    if (TDContent* c = Pages.GetItem(p)->GetContent(0, s, e))
                        c->AddTextRefReferences();
    }
    TDMarkingPageArray Pages{this};
};

std::unique_ptr<BenchMarking> MakeMarking() {
    auto* frame = new TDMarkingFrame(300000, 200000);
    frame->AddSpace(TDMarkingSpace::New());
    TDMarkingTemplate tmpl(frame);
    for (int s = 0; s < kStencils; ++s) {
        auto* stencil = TDMarkingStencil::New();
        stencil->SetWidth(kElements * 5000);
        stencil->SetHeight(6000);
        for (int e = 0; e < kElements; ++e) {
            auto* element = TDMarkingElement::New();
            element->SetRect(TDRect(e * 5000, 0, 5000, 6000));
            stencil->AddElement(element);
        }
        tmpl.PlaceStencil(stencil, 0, 0, s * 6000);
    }
    auto marking = std::make_unique<BenchMarking>();
    std::vector<std::unique_ptr<TDTextAttributes>> fonts;
    for (int f = 0; f < kFonts; ++f) {
        TDVirtualFont font;
        font.SetFaceName(f % 2 ? "Arial" : "Courier New");
        font.Height = 2000 + 50 * f;
        fonts.emplace_back(TDTextAttributes::New(&font, nullptr));
    }
    int n = 0;
    for (int p = 0; p < kPages; ++p) {
        auto* page = new TDMarkingPage(marking.get(), &tmpl);
        for (int s = 0; s < kStencils; ++s)
            for (int e = 0; e < kElements; ++e, ++n) {
                std::u16string text = u"-X1:";
                for (char c : std::to_string(100000 + n))
                    text += char16_t(c);
                text.resize(20, u'x');
                page->GetContent(0, s, e)->SetText(text.c_str(), fonts[size_t(n % kFonts)].get());
            }
        marking->Pages.Append(page);
    }
    return marking;
}

const BenchMarking& Fixture() {
    static const std::unique_ptr<BenchMarking> marking = MakeMarking();
    return *marking;
}

std::vector<uint8_t> SnapshotOf(const BenchMarking& marking) {
    TDBinaryBufferWriter writer(kCurrentFormatVersion);
    writer.WriteObject(&marking);
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetSize());
}

const std::string& XmlBytes() {
    static const std::string text = [] {
        TDXmlWriter writer;
        writer.WriteObject(&Fixture());
        return writer.Print();
    }();
    return text;
}

void BM_XmlParseBaseline(benchmark::State& state) {
    const std::string& text = XmlBytes();
    for (auto _ : state) {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        benchmark::DoNotOptimize(document.Parse(text.data(), text.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlParseBaseline)->Unit(benchmark::kMillisecond);

void BM_XmlOpen(benchmark::State& state) {
    const std::string& text = XmlBytes();
    for (auto _ : state) {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(text.data(), text.size());
        TDDataReaderContext context(kCurrentFormatVersion);
        TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
        reader.NextElement(nullptr);
        BenchMarking marking(reader);
        benchmark::DoNotOptimize(marking.Pages.GetCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlOpen)->Unit(benchmark::kMillisecond);

void BM_SnapshotMemcpyBaseline(benchmark::State& state) {
    const std::vector<uint8_t> snapshot = SnapshotOf(Fixture());
    std::vector<uint8_t> target(snapshot.size());
    for (auto _ : state) {
        std::memcpy(target.data(), snapshot.data(), snapshot.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(snapshot.size()));
}
BENCHMARK(BM_SnapshotMemcpyBaseline)->Unit(benchmark::kMillisecond);

void BM_SnapshotWrite(benchmark::State& state) {
    const BenchMarking& marking = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(SnapshotOf(marking).size());
}
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMillisecond);

void BM_SnapshotRead(benchmark::State& state) {
    std::vector<uint8_t> snapshot = SnapshotOf(Fixture());
    for (auto _ : state) {
        TDDataReaderContext context(kCurrentFormatVersion);
        ByteStream* stream = ByteStreamCreate(snapshot.data(), int(snapshot.size()));
        {
            TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &context);
            BenchMarking marking(reader);
            marking.AddTextRefReferences();
            benchmark::DoNotOptimize(marking.Pages.GetCount());
        }
        ByteStreamFree(&stream);
    }
}
BENCHMARK(BM_SnapshotRead)->Unit(benchmark::kMillisecond);

void BM_Copy(benchmark::State& state) {
    const BenchMarking& marking = Fixture();
    for (auto _ : state) {
        BenchMarking copy(marking);
        benchmark::DoNotOptimize(copy.Pages.GetCount());
    }
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

} // namespace
