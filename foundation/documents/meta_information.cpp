/*
 * Holds a document's descriptive texts and times and converts them between the binary body, XML
 * and the flat job data record in the file header. The binary form has no field names, so its
 * reader constructor and WriteBinary must keep the same fields in the same order, whereas XML goes
 * by name. TDWithMetaInformation owns one such object on the heap; its own reader constructors
 * leave it null until SetMetaInformation or SetMetaRecord supplies one.
 */
#include "foundation/documents/meta_information.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/system/system_time.h"

#include <cstring>

namespace {

// Copies at most size - 1 characters and zero-fills the rest of the field.
void CopyField(char* target, int size, const char* source) {
    // Clearing the whole field first ends the text with a zero and leaves nothing of a longer old
    // one. A null source just empties the field.
    std::memset(target, 0, size_t(size));
    if (!source)
        return;
    // Stops at size - 1 even if the source has no terminator: of a 120-character text for a
    // 100-byte field, 99 characters are copied and the last byte stays zero.
    const size_t length = strnlen(source, size_t(size - 1));
    std::memcpy(target, source, length);
}

} // namespace

TDMetaInformation::TDMetaInformation(bool omitNameInBinary) : OmitNameInBinary(omitNameInBinary) {
    Clear();
}

TDMetaInformation::TDMetaInformation(const TDMetaInformation& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), OmitNameInBinary(false) {
    // The flag is not taken over, so the copy's binary form carries the Name even if the source's
    // left it out.
    Clear();
    Assign(source);
}

TDMetaInformation::~TDMetaInformation() = default;

// The fields have no initial values, so each constructor calls this first; a reader may then leave
// a field out. The flag is not touched.
void TDMetaInformation::Clear() {
    std::memset(Name, 0, sizeof(Name));
    std::memset(Description, 0, sizeof(Description));
    std::memset(CustomerName, 0, sizeof(CustomerName));
    std::memset(OrderNumber, 0, sizeof(OrderNumber));
    std::memset(CustomerNumber, 0, sizeof(CustomerNumber));
    std::memset(PlantNumber, 0, sizeof(PlantNumber));
    std::memset(Creator, 0, sizeof(Creator));
    std::memset(Auditor, 0, sizeof(Auditor));
    CreationTime = {};
    ModificationTime = {};
    PrintTime = {};
}

void TDMetaInformation::Assign(const TDMetaInformation& source) {
    // CopyField clears its target before it reads the source, so assigning an object to itself
    // would wipe the texts.
    if (&source == this)
        return;
    CopyField(Name, kNameSize, source.Name);
    CopyField(Description, kTextSize, source.Description);
    CopyField(CustomerName, kTextSize, source.CustomerName);
    CopyField(OrderNumber, kTextSize, source.OrderNumber);
    CopyField(CustomerNumber, kTextSize, source.CustomerNumber);
    CopyField(PlantNumber, kTextSize, source.PlantNumber);
    CopyField(Creator, kTextSize, source.Creator);
    CopyField(Auditor, kTextSize, source.Auditor);
    CreationTime = source.CreationTime;
    ModificationTime = source.ModificationTime;
    PrintTime = source.PrintTime;
}

void TDMetaInformation::SetName(const char* text) {
    CopyField(Name, kNameSize, text);
}

TDMetaInformation::TDMetaInformation(TDBinaryReader& reader, bool omitNameInBinary)
    : OmitNameInBinary(omitNameInBinary) {
    Clear();
    // The flag must match the one the data were written with; otherwise the fields that follow are
    // read from the wrong place.
    if (!OmitNameInBinary)
        reader.ReadString(Name, kNameSize);
    reader.ReadString(Description, kTextSize);
    reader.ReadString(CustomerName, kTextSize);
    reader.ReadString(OrderNumber, kTextSize);
    reader.ReadString(CustomerNumber, kTextSize);
    reader.ReadString(PlantNumber, kTextSize);
    // Older data end here and keep the cleared values: 0x020101FF returns, 0x02010200 reads on.
    if (reader.GetVersion() < kVersionWithCreator)
        return;
    reader.ReadString(Creator, kTextSize);
    reader.ReadString(Auditor, kTextSize);
    reader.ReadBytes(&CreationTime, sizeof(SYSTEMTIME));
    // In the body the modification time comes before the print time; TDMetaRecord has them the
    // other way round.
    reader.ReadBytes(&ModificationTime, sizeof(SYSTEMTIME));
    reader.ReadBytes(&PrintTime, sizeof(SYSTEMTIME));
}

// Writes the newest layout without a version test, so the stream must be marked with a version of
// at least kVersionWithCreator. The result is that of the last write.
int TDMetaInformation::WriteBinary(TDBinaryWriter& writer) const {
    if (!OmitNameInBinary)
        writer.WriteString(Name);
    writer.WriteString(Description);
    writer.WriteString(CustomerName);
    writer.WriteString(OrderNumber);
    writer.WriteString(CustomerNumber);
    writer.WriteString(PlantNumber);
    writer.WriteString(Creator);
    writer.WriteString(Auditor);
    writer.WriteBytes(&CreationTime, sizeof(SYSTEMTIME));
    writer.WriteBytes(&ModificationTime, sizeof(SYSTEMTIME));
    return writer.WriteBytes(&PrintTime, sizeof(SYSTEMTIME));
}

TDMetaInformation::TDMetaInformation(TDXmlReader& reader, bool omitNameInBinary)
    : OmitNameInBinary(omitNameInBinary) {
    Clear();
    reader.EnterElement("MetaInfo");
    reader.ReadString("Name", Name, kNameSize);
    reader.ReadString("Description", Description, kTextSize);
    reader.ReadString("CustomerName", CustomerName, kTextSize);
    reader.ReadString("OrderNumber", OrderNumber, kTextSize);
    reader.ReadString("CustomerNumber", CustomerNumber, kTextSize);
    reader.ReadString("PlantNumber", PlantNumber, kTextSize);
    reader.ReadString("Creator", Creator, kTextSize);
    reader.ReadString("Auditor", Auditor, kTextSize);
    CreationTime = reader.ReadDateTime("CreationTime");
    ModificationTime = reader.ReadDateTime("ModificationTime");
    PrintTime = reader.ReadDateTime("PrintTime");
    reader.LeaveElement();
}

void TDMetaInformation::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement("MetaInfo");
    // These names must match those the XML constructor reads.
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"Name", Name},
                 {"Description", Description},
                 {"CustomerName", CustomerName},
                 {"OrderNumber", OrderNumber},
                 {"CustomerNumber", CustomerNumber},
                 {"PlantNumber", PlantNumber},
                 {"Creator", Creator},
                 {"Auditor", Auditor}};
    for (const auto& text : texts)
        if (text.text[0])
            writer.WriteString(text.name, text.text);
    if (IsSystemTimeSet(&CreationTime))
        writer.WriteDateTime("CreationTime", CreationTime);
    if (IsSystemTimeSet(&ModificationTime))
        writer.WriteDateTime("ModificationTime", ModificationTime);
    if (IsSystemTimeSet(&PrintTime))
        writer.WriteDateTime("PrintTime", PrintTime);
    writer.EndElement();
}

// --- TDWithMetaInformation

TDWithMetaInformation::TDWithMetaInformation(bool omitNameInBinary)
    : Meta(new TDMetaInformation(omitNameInBinary)) {}

TDWithMetaInformation::TDWithMetaInformation(TDBinaryReader&) : Meta(nullptr) {}

TDWithMetaInformation::TDWithMetaInformation(TDXmlReader&) : Meta(nullptr) {}

// Makes a copy of its own, since each owner deletes its Meta. A source without one gives an empty
// meta information, not null.
TDWithMetaInformation::TDWithMetaInformation(const TDWithMetaInformation& source)
    : Meta(source.Meta ? new TDMetaInformation(*source.Meta) : new TDMetaInformation()) {}

TDWithMetaInformation::~TDWithMetaInformation() {
    delete Meta;
}

// Takes ownership. Passing the object already held does nothing; deleting it first would leave a
// dangling pointer. Null is allowed and leaves none.
void TDWithMetaInformation::SetMetaInformation(TDMetaInformation* meta) {
    if (meta == Meta)
        return;
    delete Meta;
    Meta = meta;
}

void TDWithMetaInformation::SetName(const char* text) {
    if (Meta)
        Meta->SetName(text);
}

TDMetaRecord TDWithMetaInformation::GetMetaRecord() const {
    TDMetaRecord record;
    // The whole record goes into the file header, so without a meta information it must be zeros
    // rather than undefined bytes.
    std::memset(&record, 0, sizeof(record));
    if (!Meta)
        return record;
    CopyField(record.Description, kMetaRecordTextSize, Meta->Description);
    CopyField(record.CustomerName, kMetaRecordTextSize, Meta->CustomerName);
    CopyField(record.OrderNumber, kMetaRecordTextSize, Meta->OrderNumber);
    CopyField(record.CustomerNumber, kMetaRecordTextSize, Meta->CustomerNumber);
    CopyField(record.PlantNumber, kMetaRecordTextSize, Meta->PlantNumber);
    CopyField(record.Creator, kMetaRecordTextSize, Meta->Creator);
    CopyField(record.Auditor, kMetaRecordTextSize, Meta->Auditor);
    record.CreationTime = Meta->CreationTime;
    record.PrintTime = Meta->PrintTime;
    record.ModificationTime = Meta->ModificationTime;
    return record;
}

void TDWithMetaInformation::SetMetaRecord(const TDMetaRecord& record) {
    // The body's reader may have supplied none. The object made here has an empty Name, which the
    // record does not carry.
    if (!Meta)
        Meta = new TDMetaInformation();
    // The record's texts need not be terminated: each is read within its 100 bytes.
    CopyField(Meta->Description, kMetaRecordTextSize, record.Description);
    CopyField(Meta->CustomerName, kMetaRecordTextSize, record.CustomerName);
    CopyField(Meta->OrderNumber, kMetaRecordTextSize, record.OrderNumber);
    CopyField(Meta->CustomerNumber, kMetaRecordTextSize, record.CustomerNumber);
    CopyField(Meta->PlantNumber, kMetaRecordTextSize, record.PlantNumber);
    CopyField(Meta->Creator, kMetaRecordTextSize, record.Creator);
    CopyField(Meta->Auditor, kMetaRecordTextSize, record.Auditor);
    Meta->CreationTime = record.CreationTime;
    Meta->PrintTime = record.PrintTime;
    Meta->ModificationTime = record.ModificationTime;
}
