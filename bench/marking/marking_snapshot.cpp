// A marking of 50,000 text contents of 20 characters in 50 fonts (100 pages of 10 stencils of 50
// elements): opening its XML form against the bare parse of the same bytes, the undo
// snapshot (binary write against one memcpy of the snapshot; binary read with the text
// references rebuilt) and copying the marking.

#include "peak_memory.h"

#include "foundation/documents/document_file.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_document.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kStencils = 10;
constexpr int kElements = 50;
constexpr int kFonts = 50;

std::unique_ptr<TDMarking> MakeMarking() {
    auto* frame = new TDMarkingFrame(300000, 200000);
    frame->AddSpace(TDMarkingSpace::New());
    auto marking = std::make_unique<TDMarking>(frame);
    for (int s = 0; s < kStencils; ++s) {
        TDMarkingStencil stencil;
        stencil.SetWidth(kElements * 5000);
        stencil.SetHeight(6000);
        for (int e = 0; e < kElements; ++e) {
            auto* element = TDMarkingElement::New();
            element->SetRect(TDRect(e * 5000, 0, 5000, 6000));
            stencil.AddElement(element);
        }
        marking->PlaceStencil(&stencil, 0, 0, s * 6000);
    }
    std::vector<std::unique_ptr<TDTextAttributes>> fonts;
    for (int f = 0; f < kFonts; ++f) {
        TDVirtualFont font;
        font.SetFaceName(f % 2 ? "Arial" : "Courier New");
        font.Height = 2000 + 50 * f;
        fonts.emplace_back(TDTextAttributes::New(&font, nullptr));
    }
    int n = 0;
    for (int p = 0; p < kPages; ++p) {
        marking->InsertPage(p);
        for (int s = 0; s < kStencils; ++s)
            for (int e = 0; e < kElements; ++e, ++n) {
                std::u16string text = u"-X1:";
                for (char c : std::to_string(100000 + n))
                    text += char16_t(c);
                text.resize(20, u'x');
                marking->GetContent(p, 0, s, e)
                    ->SetText(text.c_str(), fonts[size_t(n % kFonts)].get());
            }
    }
    return marking;
}

const TDMarking& Fixture() {
    static const std::unique_ptr<TDMarking> marking = MakeMarking();
    return *marking;
}

// The snapshot the undo buffer takes; the caller frees it.
TDPtlUndoRedoBuffer::TDUndoEntry SnapshotOf(const TDMarking& marking) {
    static TDPtlUndoRedoBuffer buffer(1);
    return buffer.TakeSnapshot(&marking);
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
        TDXmlDocument document;
        benchmark::DoNotOptimize(document.Parse(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlParseBaseline)->Unit(benchmark::kMillisecond);

void BM_XmlOpen(benchmark::State& state) {
    const std::string& text = XmlBytes();
    for (auto _ : state) {
        int code = 0;
        std::unique_ptr<TDAbstractReadable> marking(
            ReadXmlDocument(TDMarking::kClassTag, text.data(), uint32_t(text.size()), &code));
        if (!marking)
            state.SkipWithError("the XML form did not read back");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_XmlOpen)->Unit(benchmark::kMillisecond);

// The peak memory of the same open above what was resident before it: the reader parses its own
// copy of the text handed in, which the counters include.
void BM_PeakOfXmlOpen(benchmark::State& state) {
    const std::string& text = XmlBytes();
    MeasurePeak(state, text.size(), [&] {
        int code = 0;
        std::unique_ptr<TDAbstractReadable> marking(
            ReadXmlDocument(TDMarking::kClassTag, text.data(), uint32_t(text.size()), &code));
        benchmark::DoNotOptimize(marking.get());
    });
}
BENCHMARK(BM_PeakOfXmlOpen)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same open from a file, whose image the reader parses where it stands: the counters include
// the file's bytes, read once.
void BM_PeakOfXmlFileOpen(benchmark::State& state) {
    const std::string& text = XmlBytes();
    char path[] = "/tmp/ptl_bench_marking_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) {
        state.SkipWithError("the XML form cannot be written to a file");
    } else {
        MeasurePeak(state, text.size(), [&] {
            int code = 0;
            std::unique_ptr<TDAbstractReadable> marking(
                ReadXmlDocumentFile(TDMarking::kClassTag, path, nullptr, &code));
            benchmark::DoNotOptimize(marking.get());
        });
    }
    if (fd >= 0) {
        close(fd);
        unlink(path);
    }
}
BENCHMARK(BM_PeakOfXmlFileOpen)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SnapshotMemcpyBaseline(benchmark::State& state) {
    TDPtlUndoRedoBuffer::TDUndoEntry snapshot = SnapshotOf(Fixture());
    std::vector<uint8_t> target(size_t(snapshot.size));
    for (auto _ : state) {
        std::memcpy(target.data(), snapshot.buffer, target.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(snapshot.size));
    TDPtlUndoRedoBuffer::ReleaseBlock(snapshot.buffer);
}
BENCHMARK(BM_SnapshotMemcpyBaseline)->Unit(benchmark::kMillisecond);

void BM_SnapshotWrite(benchmark::State& state) {
    const TDMarking& marking = Fixture();
    for (auto _ : state) {
        TDPtlUndoRedoBuffer::TDUndoEntry snapshot = SnapshotOf(marking);
        benchmark::DoNotOptimize(snapshot.size);
        TDPtlUndoRedoBuffer::ReleaseBlock(snapshot.buffer);
    }
}
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMillisecond);

// The snapshot write and a memcpy of its bytes paired: each iteration does both, in alternating
// order, so that both see the same heap and load; the iteration's time is the write's, the
// counters give both means and their ratio. Each snapshot's block is given back as a dropped
// one is, so the next is written into it rather than into a block the heap maps afresh (as it
// does for a large block while the program has freed none as large).
void BM_SnapshotWriteAgainstMemcpy(benchmark::State& state) {
    const TDMarking& marking = Fixture();
    TDPtlUndoRedoBuffer::TDUndoEntry first = SnapshotOf(marking);
    std::vector<uint8_t> target(size_t(first.size));
    double write = 0, copy = 0;
    bool writeFirst = true;
    for (auto _ : state) {
        double times[2] = {};
        for (int i = 0; i < 2; ++i) {
            const auto started = std::chrono::steady_clock::now();
            if ((i == 0) == writeFirst) {
                TDPtlUndoRedoBuffer::TDUndoEntry snapshot = SnapshotOf(marking);
                benchmark::DoNotOptimize(snapshot.size);
                TDPtlUndoRedoBuffer::ReleaseBlock(snapshot.buffer);
            } else {
                std::memcpy(target.data(), first.buffer, target.size());
                benchmark::ClobberMemory();
            }
            times[(i == 0) == writeFirst ? 0 : 1] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        writeFirst = !writeFirst;
        state.SetIterationTime(times[0]);
        write += times[0];
        copy += times[1];
    }
    TDPtlUndoRedoBuffer::ReleaseBlock(first.buffer);
    const double n = double(state.iterations());
    if (n > 0 && copy > 0) {
        state.counters["write_ms"] = write / n * 1e3;
        state.counters["memcpy_ms"] = copy / n * 1e3;
        state.counters["ratio"] = write / copy;
    }
}
BENCHMARK(BM_SnapshotWriteAgainstMemcpy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// Reading the snapshot back and counting the contents' references, as undo does.
void BM_SnapshotRead(benchmark::State& state) {
    TDPtlUndoRedoBuffer::TDUndoEntry snapshot = SnapshotOf(Fixture());
    for (auto _ : state) {
        std::unique_ptr<TDMarking> marking =
            TDPtlUndoRedoBuffer::RestoreSnapshot<TDMarking>(snapshot, TDMarking::kClassTag);
        if (!marking || !marking->AddTextRefReferences())
            state.SkipWithError("the snapshot did not read back");
    }
    TDPtlUndoRedoBuffer::ReleaseBlock(snapshot.buffer);
}
BENCHMARK(BM_SnapshotRead)->Unit(benchmark::kMillisecond);

void BM_Copy(benchmark::State& state) {
    const TDMarking& marking = Fixture();
    for (auto _ : state) {
        TDMarking copy(marking);
        benchmark::DoNotOptimize(copy.GetPageCount());
    }
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

} // namespace
