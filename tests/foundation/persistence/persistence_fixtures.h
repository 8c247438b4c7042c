#pragma once

// Small persistent classes for the persistence tests: a record of every value kind, a second
// record class, a document with meta information and a list of records, and a class whose XML
// write raises. They register with the object factory from persistence_fixtures.cpp.

#include "foundation/containers/memory.h"
#include "foundation/documents/meta_information.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/not_implemented.h"
#include "foundation/persistence/obj_ptr_array.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace fixtures {

class TestRecord : public TDPersistentData {
public:
    static constexpr uint32_t kTag = MakeClassTag("tsrc");

    TestRecord() = default;
    TestRecord(int32_t number, double value, const char* name) : Number(number), Value(value) {
        std::strncpy(Name, name, sizeof(Name) - 1);
    }
    TestRecord(const TestRecord& other)
        : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Number(other.Number),
          Value(other.Value), Flag(other.Flag) {
        std::memcpy(Name, other.Name, sizeof(Name));
    }
    // A record read with this number raises, as a class whose reading fails half-way would.
    static constexpr int32_t kRaisesOnRead = -999;

    explicit TestRecord(TDBinaryReader& reader) {
        Number = reader.ReadInt();
        Value = reader.ReadDouble();
        Flag = reader.ReadBool();
        reader.ReadString(Name, sizeof(Name));
        if (Number == kRaisesOnRead)
            throw std::runtime_error("record cannot be read");
    }
    explicit TestRecord(TDXmlReader& reader) {
        reader.EnterElement("TestRecord");
        Number = reader.ReadInt("Number", 0);
        Value = reader.ReadDouble("Value");
        Flag = reader.ReadBool("Flag");
        reader.ReadString("Name", Name, sizeof(Name));
        reader.LeaveElement();
    }
    uint32_t GetClassTag() const override { return kTag; }
    int WriteBinary(TDBinaryWriter& writer) const override {
        writer.WriteInt(Number);
        writer.WriteDouble(Value);
        writer.WriteBool(Flag);
        return writer.WriteString(Name);
    }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement("TestRecord");
        writer.WriteInt("Number", Number);
        writer.WriteDouble("Value", Value);
        writer.WriteBool("Flag", Flag);
        writer.WriteString("Name", Name);
        writer.EndElement();
    }
    bool operator==(const TestRecord& o) const {
        return Number == o.Number && Value == o.Value && Flag == o.Flag &&
               std::strcmp(Name, o.Name) == 0;
    }

    int32_t Number = 0;
    double Value = 0.0;
    bool Flag = false;
    char Name[32] = {};
};

// Another class, to show that a list keeps only items of its own type.
class OtherRecord : public TDPersistentData {
public:
    static constexpr uint32_t kTag = MakeClassTag("tsot");
    OtherRecord() = default;
    explicit OtherRecord(TDBinaryReader& reader) : Code(reader.ReadInt()) {}
    explicit OtherRecord(TDXmlReader& reader) {
        reader.EnterElement("OtherRecord");
        Code = reader.ReadInt("Code", 0);
        reader.LeaveElement();
    }
    uint32_t GetClassTag() const override { return kTag; }
    int WriteBinary(TDBinaryWriter& writer) const override { return writer.WriteInt(Code); }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement("OtherRecord");
        writer.WriteInt("Code", Code);
        writer.EndElement();
    }
    int32_t Code = 0;
};

// A document: a title, its meta information, a raw block with its length, and a list of records.
class TestDocument : public TDPersistentData, public TDWithMetaInformation {
public:
    static constexpr uint32_t kTag = MakeClassTag("tsdc");

    TestDocument() = default;
    explicit TestDocument(TDBinaryReader& reader) : TDWithMetaInformation(reader) {
        reader.ReadString(Title, sizeof(Title));
        SetMetaInformation(new TDMetaInformation(reader, false));
        const int32_t size = reader.ReadCount(1);
        if (size > 0) {
            Block.resize(size_t(size));
            reader.ReadBytes(Block.data(), size);
        }
        delete Items;
        Items = new TDObjPtrArray<TestRecord>(reader);
    }
    explicit TestDocument(TDXmlReader& reader) : TDWithMetaInformation(reader) {
        reader.EnterElement("TestDocument");
        reader.ReadString("Title", Title, sizeof(Title));
        SetMetaInformation(new TDMetaInformation(reader, false));
        void* block = nullptr;
        int size = 0;
        if (reader.ReadBinary("Block", &block, &size)) {
            Block.assign(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
            MemFree(&block);
        }
        delete Items;
        Items = new TDObjPtrArray<TestRecord>(reader, "Items");
        reader.LeaveElement();
    }
    ~TestDocument() override { delete Items; }

    uint32_t GetClassTag() const override { return kTag; }
    int WriteBinary(TDBinaryWriter& writer) const override {
        writer.WriteString(Title);
        writer.WriteObject(GetMetaInformation());
        writer.WriteInt(int32_t(Block.size()));
        writer.WriteBytes(Block.data(), int(Block.size()));
        return Items->WriteBinary(writer);
    }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement("TestDocument");
        writer.WriteString("Title", Title);
        writer.WriteObject(GetMetaInformation());
        writer.WriteBinary("Block", nullptr, Block.data(), int(Block.size()));
        writer.BeginElement("Items");
        Items->WriteXml(writer);
        writer.EndElement();
        writer.EndElement();
    }

    void SetTitle(const char* title) { std::strncpy(Title, title, sizeof(Title) - 1); }
    void AddRecord(int32_t number, double value, const char* name) {
        Items->Add(new TestRecord(number, value, name));
    }

    char Title[64] = {};
    std::vector<uint8_t> Block;
    TDObjPtrArray<TestRecord>* Items = new TDObjPtrArray<TestRecord>;
};

// A document whose XML write raises after it has begun writing.
class FailingXmlDocument : public TestDocument {
public:
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement("TestDocument");
        throw std::runtime_error("no XML form");
    }
};

// A document that writes fewer bytes than its measuring pass counted.
class UnsteadyDocument : public TestDocument {
public:
    int WriteBinary(TDBinaryWriter& writer) const override {
        const bool measuring = writer.GetStream() && writer.GetStream()->capacity < 0;
        writer.WriteInt(1);
        if (measuring)
            writer.WriteInt(2);
        return 1;
    }
};

// A document whose binary writer raises once the file is open (its measuring pass goes through).
class RaisingBinaryDocument : public TestDocument {
public:
    int WriteBinary(TDBinaryWriter& writer) const override {
        writer.WriteInt(1);
        if (!(writer.GetStream() && writer.GetStream()->capacity < 0))
            ThrowNotImplemented();
        return 1;
    }
};

// The bytes of a writer's output: a measuring pass, then a pass into exactly that many bytes.
template <typename Write> std::vector<uint8_t> Serialise(Write write) {
    uint32_t context[2] = {0, kCurrentFormatVersion};
    ByteStream* measuring = ByteStreamCreate(nullptr, -1);
    ByteStreamSetContext(measuring, context);
    {
        TDBinaryWriter writer(measuring);
        write(writer);
    }
    const int size = ByteStreamGetPos(measuring);
    ByteStreamFree(&measuring);
    std::vector<uint8_t> bytes(size_t(size) + 1); // one spare byte: the write must not need it
    ByteStream* stream = ByteStreamCreate(bytes.data(), size);
    ByteStreamSetContext(stream, context);
    {
        TDBinaryWriter writer(stream);
        write(writer);
    }
    ByteStreamFree(&stream);
    bytes.resize(size_t(size));
    return bytes;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values);

} // namespace fixtures
