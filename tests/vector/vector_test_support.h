#pragma once

// Writing vector objects in both document forms and reading them back with the program's
// factory, and a beep counter.

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "platform/input/system_beep.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_object.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// The binary record of the object, with its class tag in front when tagged.
inline std::vector<uint8_t> BinaryOf(const TDBinaryWritable& object, bool tagged = false) {
    TDBinaryBufferWriter writer(kCurrentFormatVersion);
    if (tagged)
        writer.WriteTaggedObject(&object);
    else
        writer.WriteObject(&object);
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetSize());
}

// A binary reader over bytes with the program's factory and a format version.
struct BinaryReaderOver {
    explicit BinaryReaderOver(std::vector<uint8_t> data, uint32_t version = kCurrentFormatVersion)
        : bytes(std::move(data)), context(version),
          stream(ByteStreamCreate(bytes.empty() ? nullptr : bytes.data(), int(bytes.size()))),
          reader(TDPtlObjectFactory::GetInstance(), stream, &context) {}
    ~BinaryReaderOver() { ByteStreamFree(&stream); }
    std::vector<uint8_t> bytes;
    TDDataReaderContext context;
    ByteStream* stream;
    TDBinaryReader reader;
};

// Reads a tagged object back through the factory; null when the reader failed.
template <typename T>
std::unique_ptr<T> ReadTagged(const std::vector<uint8_t>& bytes,
                              uint32_t version = kCurrentFormatVersion) {
    BinaryReaderOver over(bytes, version);
    std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
    if (over.reader.Failed())
        return nullptr;
    auto* typed = dynamic_cast<T*>(object.get());
    if (typed)
        object.release();
    return std::unique_ptr<T>(typed);
}

// The printed XML element of the object (without the declaration line).
inline std::string XmlOf(const TDXmlWritable& object) {
    TDXmlWriter writer;
    writer.WriteObject(&object);
    std::string text = writer.Print();
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(end + 1);
}

// Parses the text and makes the object of its root element through the factory.
template <typename T> std::unique_ptr<T> ReadXml(const std::string& text) {
    TDXmlDocument document;
    if (!document.Parse(text))
        return nullptr;
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
    if (!reader.NextElement(nullptr))
        return nullptr;
    std::unique_ptr<TDAbstractReadable> object(reader.CreateObjectOfCurrentChild());
    auto* typed = dynamic_cast<T*>(object.get());
    if (typed)
        object.release();
    return std::unique_ptr<T>(typed);
}

template <typename T> std::unique_ptr<T> XmlRoundTrip(const T& object) {
    TDXmlWriter writer;
    writer.WriteObject(&object);
    return ReadXml<T>(writer.Print());
}

// The same for a class that no element name leads to: made by its own XML constructor.
template <typename T> std::unique_ptr<T> XmlRoundTripDirect(const T& object) {
    TDXmlWriter writer;
    writer.WriteObject(&object);
    const std::string text = writer.Print();
    TDXmlDocument document;
    if (!document.Parse(text))
        return nullptr;
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
    return std::make_unique<T>(reader);
}

template <typename T> std::unique_ptr<T> BinaryRoundTrip(const T& object) {
    return ReadTagged<T>(BinaryOf(object, true));
}

// Counts the beeps while it lives.
class BeepCounter {
public:
    BeepCounter() : old_(platform::SetBeepHook(&OnBeep)) { count_ = 0; }
    ~BeepCounter() { platform::SetBeepHook(old_); }
    int Count() const { return count_; }

private:
    static void OnBeep(uint32_t type) {
        if (type == 1)
            ++count_;
    }
    static inline int count_ = 0;
    platform::BeepHook old_;
};

// An observer that counts the model's notifications.
class CountingObserver : public TDVecModelInterfaceBase {
public:
    int changed = 0, added = 0, deleted = 0, selection = 0;
    void OnModelChanged() override { ++changed; }
    void OnObjectsAdded() override { ++added; }
    void OnObjectsDeleted() override { ++deleted; }
    void OnSelectionChanged() override { ++selection; }
};

// A new line from (x1, y1) to (x2, y2) in the colour.
inline TDVecLine* NewLine(double x1, double y1, double x2, double y2, int32_t color = 0) {
    auto* line = new TDVecLine;
    line->SetPoints(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    line->SetColor(color);
    return line;
}

inline TDVecLine MakeLine(double x1, double y1, double x2, double y2) {
    TDVecLine line;
    line.SetPoints(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    return line;
}

// Little-endian bytes of values, for golden records.
inline void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}
template <typename T> void Put(std::vector<uint8_t>& out, T value) {
    PutBytes(out, &value, sizeof(T));
}

} // namespace test_support
