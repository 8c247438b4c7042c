// The persistence framework on a synthetic document of about 20 MB shaped like a marking: many
// small records of numbers and short texts, and some 1 MB raw blocks. Each figure has its
// baseline beside it: memcpy of the body (binary save and load), tinyxml2's bare Parse (XML
// load), tinyxml2's print of the same tree (XML save), one binary serialisation (undo push).
// Argument 1 is the document, 2 the document doubled.

#include "foundation/containers/memory.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_information.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/obj_ptr_array.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tinyxml2.h>
#include <vector>

namespace {

// Builds a synthetic document of small records and large raw blocks and times saving, loading and
// undo snapshots of it, in binary and in XML, next to bare baselines. The three persistent classes
// each pair a writing method with a reading constructor per format, and both sides must name or
// order the fields alike. The document, its file bytes and its XML text are made on first use and
// kept for one scale at a time, outside the timed loops. The benchmarks therefore share them and
// must leave them unchanged, and a change of scale drops them.
class BenchRecord : public TDPersistentData {
public:
    // The fields vary with i in short cycles, so that records differ but runs repeat exactly. For
    // i = 5: X 500, Y 185, Width 5005, Angle 90, Scale 1.5, Marked false and Text "X1:5".
    BenchRecord(int i)
        : X(i * 100), Y(i * 37), Width(5000 + i % 7), Height(9000), Angle(i % 4 * 90.0),
          Scale(1.0 + i % 3 * 0.25), Marked(i % 2 == 0) {
        std::snprintf(Text, sizeof(Text), "X1:%d", i);
    }
    // Members are initialised in the order of their declaration, whatever the order of this list,
    // so the declarations of X to Marked fix the order of the reads. It has to match WriteBinary;
    // Text comes last, in the body.
    explicit BenchRecord(TDBinaryReader& r)
        : X(r.ReadInt()), Y(r.ReadInt()), Width(r.ReadInt()), Height(r.ReadInt()),
          Angle(r.ReadDouble()), Scale(r.ReadDouble()), Marked(r.ReadBool()) {
        r.ReadString(Text, sizeof(Text));
    }
    // The XML form finds its values by name, so these names must equal those in WriteXml. The
    // element entered here has to be left again, or the reader would stand inside it when the next
    // item is read.
    explicit BenchRecord(TDXmlReader& r) {
        r.EnterElement("BenchRecord");
        X = r.ReadInt("X", 0);
        Y = r.ReadInt("Y", 0);
        Width = r.ReadInt("Width", 0);
        Height = r.ReadInt("Height", 0);
        Angle = r.ReadDouble("Angle");
        Scale = r.ReadDouble("Scale");
        Marked = r.ReadBool("Marked");
        r.ReadString("Text", Text, sizeof(Text));
        r.LeaveElement();
    }
    uint32_t GetClassTag() const override { return MakeClassTag("bnrc"); }
    // Values go out without names, so a field added here needs its read at the same place in the
    // binary constructor. The result is that of the last write.
    int WriteBinary(TDBinaryWriter& w) const override {
        w.WriteInt(X);
        w.WriteInt(Y);
        w.WriteInt(Width);
        w.WriteInt(Height);
        w.WriteDouble(Angle);
        w.WriteDouble(Scale);
        w.WriteBool(Marked);
        return w.WriteString(Text);
    }
    void WriteXml(TDXmlWriter& w) const override {
        w.BeginElement("BenchRecord");
        w.WriteInt("X", X);
        w.WriteInt("Y", Y);
        w.WriteInt("Width", Width);
        w.WriteInt("Height", Height);
        w.WriteDouble("Angle", Angle);
        w.WriteDouble("Scale", Scale);
        w.WriteBool("Marked", Marked);
        w.WriteString("Text", Text);
        w.EndElement();
    }

    // Reordering these declarations reorders the reads of the binary constructor and would break
    // loading.
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    double Angle = 0, Scale = 0;
    bool Marked = false;
    char Text[24] = {};
};

class BenchBlock : public TDPersistentData {
public:
    // Data is declared before Size and so initialised first; that is why the allocation uses the
    // parameter and not the member, which has no value from the parameter yet. The bytes repeat
    // after 256 steps: index 37 gives 259, stored as 3.
    explicit BenchBlock(int size)
        : Data(static_cast<uint8_t*>(MemAlloc(size_t(size)))), Size(size) {
        for (int i = 0; i < Size; ++i)
            Data[i] = uint8_t(i * 7);
    }
    // The count stands before the bytes, as WriteBinary puts it, since it tells how many to fetch.
    // The fetched block becomes this object's own and goes back in the destructor.
    explicit BenchBlock(TDBinaryReader& r) {
        Size = r.ReadCount(1);
        Data = static_cast<uint8_t*>(r.ReadBytesAlloc(Size));
    }
    explicit BenchBlock(TDXmlReader& r) {
        r.EnterElement("BenchBlock");
        // The reader hands out an untyped block, hence the local pointer. If nothing is read, Data
        // keeps its null.
        void* block = nullptr;
        if (r.ReadBinary("Data", &block, &Size))
            Data = static_cast<uint8_t*>(block);
        r.LeaveElement();
    }
    ~BenchBlock() override { MemFreeT(Data); }
    uint32_t GetClassTag() const override { return MakeClassTag("bnbk"); }
    int WriteBinary(TDBinaryWriter& w) const override {
        w.WriteInt(Size);
        return w.WriteBytes(Data, Size);
    }
    void WriteXml(TDXmlWriter& w) const override {
        w.BeginElement("BenchBlock");
        w.WriteBinary("Data", "Raw", Data, Size);
        w.EndElement();
    }
    uint8_t* Data = nullptr;
    int Size = 0;
};

// The root object of the benchmarks. It holds the meta information, which is stored first, and
// then the array of items; both reading constructors follow that order.
class BenchDocument : public TDPersistentData, public TDWithMetaInformation {
public:
    // The same tag goes into the file header and is the one the load benchmarks ask for. It must
    // stay equal to the tag registered below.
    static constexpr uint32_t kTag = MakeClassTag("bndc");
    // scale 1: about 10 MB of records and ten 1 MB blocks.
    explicit BenchDocument(int scale) : Items(new TDObjPtrArray<TDPersistentData>(1024)) {
        GetMetaInformation()->SetName("benchmark");
        // Each round adds 24,000 records and then one block of 1,048,576 bytes, so large and small
        // items alternate. Scale 1 gives 240,000 records and 10 blocks; the record numbers run on
        // across the rounds, up to 239,999.
        for (int b = 0; b < 10 * scale; ++b) {
            for (int i = 0; i < 24000; ++i)
                Items->Add(new BenchRecord(b * 24000 + i));
            Items->Add(new BenchBlock(1 << 20));
        }
    }
    explicit BenchDocument(TDBinaryReader& r) : TDWithMetaInformation(r) {
        SetMetaInformation(new TDMetaInformation(r, false));
        Items = new TDObjPtrArray<TDPersistentData>(r);
    }
    // The element is entered before the meta information and the items are read, because WriteXml
    // puts both inside it.
    explicit BenchDocument(TDXmlReader& r) : TDWithMetaInformation(r) {
        r.EnterElement("BenchDocument");
        SetMetaInformation(new TDMetaInformation(r, false));
        Items = new TDObjPtrArray<TDPersistentData>(r, "Items");
        r.LeaveElement();
    }
    ~BenchDocument() override { delete Items; }
    uint32_t GetClassTag() const override { return kTag; }
    int WriteBinary(TDBinaryWriter& w) const override {
        w.WriteObject(GetMetaInformation());
        return Items->WriteBinary(w);
    }
    void WriteXml(TDXmlWriter& w) const override {
        w.BeginElement("BenchDocument");
        w.WriteObject(GetMetaInformation());
        // The array is given its enclosing element here, while its reading constructor takes the
        // name "Items" itself; the two names must agree.
        w.BeginElement("Items");
        Items->WriteXml(w);
        w.EndElement();
        w.EndElement();
    }
    TDObjPtrArray<TDPersistentData>* Items = nullptr;
};

// The initialiser runs at program start, before a benchmark can load anything, and ties each tag
// and name to its class for the readers. The && stops at the first registration that fails,
// leaving the later ones undone.
const bool registered = RegisterPersistentClass<BenchRecord>("bnrc", "BenchRecord") &&
                        RegisterPersistentClass<BenchBlock>("bnbk", "BenchBlock") &&
                        RegisterPersistentClass<BenchDocument>("bndc", "BenchDocument");

// One document at a time is kept, with its file bytes and XML text, so that the doubled document
// does not share the caches with the first one.
struct Cache {
    // 0 marks the cache as still empty, so scales start at 1.
    int scale = 0;
    std::unique_ptr<BenchDocument> document;
    std::vector<uint8_t> file;
    std::string xml;
};
// A new scale destroys the old document before the next is built, so the two are not in memory
// together. A reference obtained for one scale must not be used after a call with another.
Cache& CacheFor(int scale) {
    static Cache cache;
    if (cache.scale != scale) {
        cache = Cache();
        cache.scale = scale;
        cache.document = std::make_unique<BenchDocument>(scale);
    }
    return cache;
}

const BenchDocument& Document(int scale) {
    return *CacheFor(scale).document;
}

// Runs the writer on a stream that only counts. It goes through WriteObject, like the real writing
// passes, so that the size covers exactly what they put.
int BodySize(const BenchDocument& document) {
    ByteStream* measuring = ByteStreamCreate(nullptr, -1);
    TDBinaryWriter writer(measuring);
    writer.WriteObject(&document);
    const int size = ByteStreamGetPos(measuring);
    ByteStreamFree(&measuring);
    return size;
}

// The binary document file as bytes in memory: header, job data and body.
const std::vector<uint8_t>& FileBytes(int scale) {
    std::vector<uint8_t>& file = CacheFor(scale).file;
    // Empty means not built yet; later calls for the same scale return the finished bytes.
    if (file.empty()) {
        const BenchDocument& document = Document(scale);
        const int body = BodySize(document);
        // Room for the header is left in front, and the body's stream starts behind it with
        // exactly the measured size.
        file.assign(size_t(body) + kDocumentHeaderSize, 0);
        ByteStream* stream = ByteStreamCreate(file.data() + kDocumentHeaderSize, body);
        TDBinaryWriter real(stream);
        real.WriteObject(&document);
        ByteStreamFree(&stream);
        // The size field covers the whole file, header included. The header is copied into the gap
        // last and must not be larger than kDocumentHeaderSize, or it would overwrite the start of
        // the body.
        DocumentHeader header{kDocumentMagic,
                              BenchDocument::kTag,
                              kCurrentFormatVersion,
                              uint32_t(file.size()),
                              kDocumentHeaderLength,
                              0,
                              0};
        std::memcpy(file.data(), &header, sizeof(header));
    }
    return file;
}

const std::string& XmlText(int scale) {
    std::string& text = CacheFor(scale).xml;
    if (text.empty()) {
        TDXmlWriter writer;
        Document(scale).WriteXml(writer);
        text = writer.Print();
    }
    return text;
}

void BM_MemcpyBody(benchmark::State& state) {
    const std::vector<uint8_t>& file = FileBytes(int(state.range(0)));
    // Filled with zeros here, so the target's pages are already mapped when the copies are timed.
    std::vector<uint8_t> target(file.size());
    for (auto _ : state) {
        std::memcpy(target.data(), file.data(), file.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

// The binary save: measuring pass, then the writing pass streamed through the temporary file and
// renamed over the target, into a memory-backed folder (/dev/shm) so that no disk is timed.
void BM_BinarySave(benchmark::State& state) {
    const BenchDocument& document = Document(int(state.range(0)));
    const std::string path = "/dev/shm/ptl-bench-persistence.lqm";
    for (auto _ : state)
        if (!SaveDocumentBinary(path.c_str(), &document))
            state.SkipWithError("save failed");
    std::remove(path.c_str());
    // Taken after the loop, so that building the file bytes is not timed. The unit is 1,000,000
    // bytes.
    state.counters["MB"] = double(FileBytes(int(state.range(0))).size()) / 1e6;
}

// The save without a file system: measuring pass, then the writing pass through the save's
// pieces into a sink that drops them.
void BM_BinaryMeasureAndWrite(benchmark::State& state) {
    const BenchDocument& document = Document(int(state.range(0)));
    uint32_t context[2] = {0, kCurrentFormatVersion};
    for (auto _ : state) {
        const int size = BodySize(document);
        TDBinaryChunkWriter writer(context, [](const void* data, size_t) {
            benchmark::DoNotOptimize(data);
            return true;
        });
        writer.WriteObject(&document);
        long long total = 0;
        // The two passes must agree: a total other than the measured size counts as a failure.
        if (!writer.Finish(total) || total != size)
            state.SkipWithError("write failed");
    }
}

// The same save into /tmp on the machine's disk file system.
void BM_BinarySaveFile(benchmark::State& state) {
    const BenchDocument& document = Document(int(state.range(0)));
    const std::string path = "/tmp/ptl-bench-persistence.lqm";
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDocumentBinary(path.c_str(), &document));
    std::remove(path.c_str());
}

void BM_BinaryLoad(benchmark::State& state) {
    const std::vector<uint8_t>& file = FileBytes(int(state.range(0)));
    for (auto _ : state) {
        int code = 0;
        TDAbstractReadable* object =
            ReadBinaryDocument(BenchDocument::kTag, file.data(), uint32_t(file.size()), &code);
        if (!object || code != 0)
            state.SkipWithError("load failed");
        state.PauseTiming();
        delete object; // freeing the objects is not part of the load
        state.ResumeTiming();
    }
}

void BM_XmlParseBare(benchmark::State& state) {
    const std::string& text = XmlText(int(state.range(0)));
    for (auto _ : state) {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.RootElement());
        state.PauseTiming();
        // Clearing the tree while the clock stands keeps the freeing of its nodes out of the parse
        // time, as BM_XmlLoad does for its objects.
        document.Clear();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}

void BM_XmlLoad(benchmark::State& state) {
    const std::string& text = XmlText(int(state.range(0)));
    for (auto _ : state) {
        int code = 0;
        TDAbstractReadable* object =
            ReadXmlDocument(BenchDocument::kTag, text.data(), uint32_t(text.size()), &code);
        if (!object || code != 0)
            state.SkipWithError("load failed");
        state.PauseTiming();
        delete object;
        state.ResumeTiming();
    }
}

// tinyxml2's print of the tree the writer built.
void BM_XmlPrintBare(benchmark::State& state) {
    // The tree is built once, before the loop; only the printing into a new printer is repeated.
    TDXmlWriter writer;
    Document(int(state.range(0))).WriteXml(writer);
    for (auto _ : state) {
        tinyxml2::XMLPrinter printer;
        writer.GetDocument().Print(&printer);
        benchmark::DoNotOptimize(printer.CStr());
    }
}

// The XML save without the file: build the tree and print it, handing the printed bytes on
// without a copy as the save does.
void BM_XmlSave(benchmark::State& state) {
    const BenchDocument& document = Document(int(state.range(0)));
    for (auto _ : state) {
        // The writer lives for one iteration, so building the tree, printing it and destroying the
        // writer are all timed.
        TDXmlWriter writer;
        document.WriteXml(writer);
        writer.PrintTo([](const char* data, size_t) {
            benchmark::DoNotOptimize(data);
            return true;
        });
    }
}

// One serialisation: the writing pass into a fresh buffer of the right size.
void BM_BinarySerialiseOnce(benchmark::State& state) {
    const BenchDocument& document = Document(int(state.range(0)));
    // Measured once outside the loop, which leaves a single pass per iteration. The allocation is
    // timed, as a new snapshot needs one, but the release is not.
    const int size = BodySize(document);
    for (auto _ : state) {
        void* block = MemAlloc(size_t(size));
        ByteStream* stream = ByteStreamCreate(block, size);
        TDBinaryWriter writer(stream);
        writer.WriteObject(&document);
        ByteStreamFree(&stream);
        benchmark::DoNotOptimize(block);
        state.PauseTiming();
        MemFree(&block);
        state.ResumeTiming();
    }
}

// An editor's buffer at its depth: every push drops the oldest snapshot.
void BM_UndoPush(benchmark::State& state) {
    const BenchDocument& document = Document(int(state.range(0)));
    TDPtlUndoRedoBuffer buffer(2);
    // Three pushes into a buffer made for 2 bring it to its limit before the timing, so the first
    // timed push costs the same kind of work as the later ones.
    for (int i = 0; i < 3; ++i)
        buffer.Push(&document);
    for (auto _ : state)
        if (!buffer.Push(&document))
            state.SkipWithError("push failed");
}

} // namespace

// The library may call a benchmark several times to find its iteration count; the cache keeps
// those calls from building the document again.
BENCHMARK(BM_MemcpyBody)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryMeasureAndWrite)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySaveFile)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySerialiseOnce)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPush)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlParseBare)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLoad)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlPrintBare)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlSave)->Arg(1)->Unit(benchmark::kMillisecond);
// The doubled document comes after all runs of the single one, since the cache holds one scale:
// mixing the arguments would rebuild the document at each change. With twice the data, a time that
// doubles shows linear cost.
BENCHMARK(BM_MemcpyBody)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryMeasureAndWrite)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryLoad)->Arg(2)->Unit(benchmark::kMillisecond);
