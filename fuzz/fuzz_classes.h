/*
 * Lets the input itself build object trees, in binary or XML form. RegisterFuzzClasses has to run
 * before a reader can create a node through the factory. A reader constructor then pulls the
 * fields in a fixed order, with child nodes coming through Items and one further object through
 * Part. The write methods keep that order but leave out part of what was read, so a rewritten node
 * can hold less than its source.
 */
#pragma once

// Persistent classes for the document fuzz targets: a node that reads every value kind and holds
// meta information, a list of tagged nodes of its own kind and a tagged part of any class, so
// that the data decide how objects nest. They register with the program's factory.

#include "foundation/containers/memory.h"
#include "foundation/documents/meta_information.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/obj_ptr_array.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

#include <cstdlib>

class FuzzNode : public TDPersistentData {
public:
    static constexpr uint32_t kTag = MakeClassTag("fznd");

    FuzzNode() = default;
    // The destructor frees raw pointers, so a copied node would free them a second time.
    FuzzNode(const FuzzNode&) = delete;
    // Items is read in the initialiser list, ahead of everything in the body, which is why
    // WriteBinary has to write it first.
    explicit FuzzNode(TDBinaryReader& reader) : Items(new TDObjPtrArray<FuzzNode>(reader)) {
        Number = reader.ReadInt();
        Value = reader.ReadDouble();
        Flag = reader.ReadBool();
        reader.ReadString(Name, sizeof(Name));
        Wide = reader.ReadWideStringDup();
        Meta = new TDMetaInformation(reader, false);
        const int32_t size = reader.ReadCount(1);
        BlockSize = size;
        Block = reader.ReadBytesAlloc(size);
        if (reader.ReadBool())
            Part = reader.ReadTaggedObject();
    }
    explicit FuzzNode(TDXmlReader& reader) {
        reader.EnterElement("FuzzNode");
        Number = reader.ReadInt("Number", 0);
        // Folds the hex value into Number: 5 with Hex 3 gives 6. WriteXml writes 6 and no Hex, so
        // reading back gives 6 again.
        Number ^= int32_t(reader.ReadHex("Hex", 0));
        Value = reader.ReadDouble("Value");
        Flag = reader.ReadBool("Flag");
        reader.ReadString("Name", Name, sizeof(Name));
        // Read only to exercise the reader; the text is dropped and Wide stays null.
        char16_t wide[40];
        reader.ReadWideString("Wide", wide, 40);
        Time = reader.ReadDateTime("Time");
        Color = reader.ReadColor("Color");
        reader.ReadBinary("Block", &Block, &BlockSize);
        Reference = reader.ReadReference("Ref");
        Meta = new TDMetaInformation(reader, false);
        Items = new TDObjPtrArray<FuzzNode>(reader, "Items");
        if (reader.NextElement(nullptr))
            Part = reader.CreateObjectOfCurrentChild();
        reader.LeaveElement();
    }
    ~FuzzNode() override {
        delete Items;
        delete Meta;
        delete Part;
        MemFree(&Block);
        MemFreeT(Wide);
    }
    uint32_t GetClassTag() const override { return kTag; }
    int WriteBinary(TDBinaryWriter& writer) const override {
        Items->WriteBinary(writer);
        writer.WriteInt(Number);
        writer.WriteDouble(Value);
        writer.WriteBool(Flag);
        writer.WriteString(Name);
        // A node read from XML has no Wide, so an empty string takes its place in the stream.
        writer.WriteWideString(Wide ? Wide : u"");
        writer.WriteObject(Meta);
        writer.WriteInt(BlockSize);
        writer.WriteBytes(Block, BlockSize);
        // Answers the flag the binary constructor tests before reading Part, so the part is not
        // carried over.
        writer.WriteBool(false);
        return 0;
    }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement("FuzzNode");
        writer.WriteInt("Number", Number);
        writer.WriteDouble("Value", Value);
        writer.WriteBool("Flag", Flag);
        writer.WriteString("Name", Name);
        writer.WriteDateTime("Time", Time);
        writer.WriteColor("Color", Color);
        writer.WriteBinary("Block", nullptr, Block, BlockSize);
        writer.WriteObject(Meta);
        writer.BeginElement("Items");
        Items->WriteXml(writer);
        writer.EndElement();
        writer.EndElement();
    }

    int32_t Number = 0;
    double Value = 0;
    bool Flag = false;
    char Name[32] = {};
    char16_t* Wide = nullptr;
    SYSTEMTIME Time{};
    COLORREF Color = 0;
    void* Block = nullptr;
    int BlockSize = 0;
    int Reference = -1;
    TDMetaInformation* Meta = nullptr;
    TDObjPtrArray<FuzzNode>* Items = nullptr;
    TDAbstractReadable* Part = nullptr;
};

inline void RegisterFuzzClasses() {
    // The static registers once per process, however often this is called; the text has to match
    // the one in kTag.
    static const bool registered = RegisterPersistentClass<FuzzNode>("fznd", "FuzzNode");
    if (!registered)
        std::abort();
}
