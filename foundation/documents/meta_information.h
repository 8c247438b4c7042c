#pragma once

// The descriptive data of a document, frame, stencil or template: name, description, the job's
// customer and order data, creator, auditor and the times of creation, change and print.

#include "foundation/documents/meta_record.h"
#include "foundation/persistence/persistent_data.h"
#include "platform/types/win_types.h"

class TDBinaryReader;
class TDXmlReader;

class TDMetaInformation : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("info");
    static constexpr int kNameSize = 256;
    static constexpr int kTextSize = 100;
    // Creator, Auditor and the times are in binary data from this version on.
    static constexpr uint32_t kVersionWithCreator = 0x02010200;

    // All texts empty, all times zero. omitNameInBinary: the binary form carries no Name.
    explicit TDMetaInformation(bool omitNameInBinary = false);
    // A new object with a cleared flag, then Assign from the source.
    TDMetaInformation(const TDMetaInformation& source);
    // The readers take the flag from the owner, as construction does: the XML form always
    // carries the Name, the binary form only without the flag.
    TDMetaInformation(TDBinaryReader& reader, bool omitNameInBinary);
    TDMetaInformation(TDXmlReader& reader, bool omitNameInBinary);
    TDMetaInformation& operator=(const TDMetaInformation&) = delete;
    ~TDMetaInformation() override;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    // Copies the texts (bounded) and the times; the flag is not copied.
    void Assign(const TDMetaInformation& source);
    void SetName(const char* text);
    bool HasDescription() const { return Description[0] != 0; }
    bool GetOmitNameInBinary() const { return OmitNameInBinary; }

    char Name[kNameSize];
    char Description[kTextSize];
    char CustomerName[kTextSize];
    char OrderNumber[kTextSize];
    char CustomerNumber[kTextSize];
    char PlantNumber[kTextSize];
    char Creator[kTextSize];
    char Auditor[kTextSize];
    SYSTEMTIME CreationTime;
    SYSTEMTIME ModificationTime;
    SYSTEMTIME PrintTime;

private:
    void Clear();
    bool OmitNameInBinary;
};

// The mix-in of a class that owns a meta information.
class TDWithMetaInformation {
public:
    // Creates an empty meta information with the flag.
    explicit TDWithMetaInformation(bool omitNameInBinary = false);
    // No meta information yet: the owner's reader constructor creates it.
    explicit TDWithMetaInformation(TDBinaryReader& reader);
    explicit TDWithMetaInformation(TDXmlReader& reader);
    TDWithMetaInformation(const TDWithMetaInformation& source);
    TDWithMetaInformation& operator=(const TDWithMetaInformation&) = delete;
    virtual ~TDWithMetaInformation();

    // Written only through a document that is itself writable.
    const TDMetaInformation* GetMetaInformation() const { return Meta; }
    TDMetaInformation* GetMetaInformation() { return Meta; }
    // Replaces the owned meta information (for the owners' reader constructors).
    void SetMetaInformation(TDMetaInformation* meta);
    void SetName(const char* text);
    // The job texts (bounded to 100 bytes, zero-filled) and the three times.
    TDMetaRecord GetMetaRecord() const;
    // Sets the job texts and times from the record; Name stays.
    void SetMetaRecord(const TDMetaRecord& record);

protected:
    TDMetaInformation* Meta;
};
