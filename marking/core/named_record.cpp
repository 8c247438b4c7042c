/*
 * Moves the two texts between a meta information and a record, by position in binary and by
 * element name in XML.
 */
#include "marking/core/named_record.h"

#include "foundation/documents/meta_information.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

// The caller owns the result, which is made even if the reader fails. Name has to be read first,
// as WriteNameAndDescription writes it.
TDMetaInformation* ReadNameAndDescription(TDBinaryReader& reader) {
    auto* meta = new TDMetaInformation();
    reader.ReadString(meta->Name, TDMetaInformation::kNameSize);
    reader.ReadString(meta->Description, TDMetaInformation::kTextSize);
    return meta;
}

TDMetaInformation* ReadNameAndDescription(TDXmlReader& reader) {
    auto* meta = new TDMetaInformation();
    reader.ReadString("Name", meta->Name, TDMetaInformation::kNameSize);
    reader.ReadString("Description", meta->Description, TDMetaInformation::kTextSize);
    return meta;
}

// Both texts are written unconditionally because the binary reader takes two; leaving one out
// would shift whatever is read next.
void WriteNameAndDescription(TDBinaryWriter& writer, const TDMetaInformation* meta) {
    writer.WriteString(meta ? meta->Name : "");
    writer.WriteString(meta ? meta->Description : "");
}

void WriteNameAndDescription(TDXmlWriter& writer, const TDMetaInformation* meta) {
    if (!meta)
        return;
    if (meta->Name[0])
        writer.WriteString("Name", meta->Name);
    if (meta->Description[0])
        writer.WriteString("Description", meta->Description);
}
