#pragma once

// An input file that another program prepares: it names a document by file name and brings
// meta information and a list of filled carriers for it. The program only reads it (in XML);
// both writers write nothing, and the binary reader gives an empty collection.
//   XML: "ContentCollection" with "UsingDocument" (attribute "FileName"), "MetaInfo" and
//        "MarkingCarriers". It holds no "TextAttributes": its tables start empty and are filled
//        by the inline font and colour descriptions of its contents.

#include "foundation/persistence/persistent_data.h"
#include "marking/text/base_document.h"

#include <cstdint>

class TDBinaryReader;
class TDMarkingCarrierArray;
class TDMetaInformation;
class TDXmlReader;

class TDContentCollection : public TDPersistentData, public TDBaseDocument {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("cntc");
    static constexpr const char* kElementName = "ContentCollection";

    // No file name, no meta information, no carriers, no tables.
    TDContentCollection() = default;
    // Reads nothing: an empty collection.
    explicit TDContentCollection(TDBinaryReader& reader);
    // New empty tables, the file name, the reader context's marking text defaults as default
    // attributes, then the meta information and the carriers (empty ones when absent).
    explicit TDContentCollection(TDXmlReader& reader);
    TDContentCollection(const TDContentCollection&) = delete;
    TDContentCollection& operator=(const TDContentCollection&) = delete;
    // The carriers (releasing their references), the meta information, the name, the tables.
    ~TDContentCollection() override;

    static void Delete(TDContentCollection* collection) { delete collection; }

    // Writes nothing.
    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    // Writes nothing.
    void WriteXml(TDXmlWriter& writer) const override;
    // A collection is of no document kind.
    bool IsKind(int kind) const override;

    // The file name of the document the collection belongs to (UTF-8 as the file holds it);
    // null when absent.
    const char* GetUsingDocument() const { return UsingDocument; }
    // Const parts from a const collection.
    const TDMetaInformation* GetMetaInformation() const { return MetaInformation; }
    TDMetaInformation* GetMetaInformation() { return MetaInformation; }
    const TDMarkingCarrierArray* GetCarriers() const { return Carriers; }
    TDMarkingCarrierArray* GetCarriers() { return Carriers; }

private:
    char* UsingDocument = nullptr;
    TDMetaInformation* MetaInformation = nullptr;
    TDMarkingCarrierArray* Carriers = nullptr;
};
