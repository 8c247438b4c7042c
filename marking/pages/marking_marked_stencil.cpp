/*
 * Holds a stencil, its carrier and the font and colour tables as a document of their own, either
 * borrowed from elsewhere or read from a stream. The Borrowed flag decides whether the destructor
 * deletes the three parts. The carrier read from a stream has this object as its owner, so TextRef
 * must be set before the carrier is made. The writers accept missing parts, and the binary order
 * is name and description, stencil, carrier, tables.
 */
#include "marking/pages/marking_marked_stencil.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/text/text_copy.h"
#include "marking/core/named_record.h"
#include "marking/pages/marking_carrier.h"
#include "marking/template/marking_stencil.h"
#include "marking/text/text_ref.h"

// The caller keeps ownership, and the three parts must outlive any use of this object.
TDMarkingMarkedStencil::TDMarkingMarkedStencil(TDMarkingStencil* stencil, TDMarkingCarrier* carrier,
                                               TDTextRef* textRef)
    : Stencil(stencil), Carrier(carrier), Borrowed(true) {
    TextRef = textRef;
}

TDMarkingMarkedStencil::TDMarkingMarkedStencil(TDBinaryReader& reader)
    : TDWithMetaInformation(reader) {
    SetMetaInformation(ReadNameAndDescription(reader));
    Stencil = new TDMarkingStencil(reader);
    // The contents are read against a text reference without tables, which counts nothing;
    // the tables follow them in the stream.
    TextRef = TDTextRef::NewEmpty();
    Carrier = new TDMarkingCarrier(reader, this);
    TDTextRef::Delete(TextRef);
    TextRef = new TDTextRef(reader);
}

TDMarkingMarkedStencil::TDMarkingMarkedStencil(TDXmlReader& reader)
    : TDWithMetaInformation(reader) {
    const bool entered = reader.EnterElement(kElementName);
    // Meta information is set even when the element is missing, because SetName and SetDescription
    // use Meta unchecked.
    SetMetaInformation(entered ? ReadNameAndDescription(reader) : new TDMetaInformation());
    // The tables come first, so that contents described inline register in them.
    TextRef = entered ? new TDTextRef(reader) : TDTextRef::New();
    // Without the element an empty stencil and a carrier without contents are made, so that
    // neither pointer is null.
    Stencil = entered ? new TDMarkingStencil(reader) : new TDMarkingStencil();
    Carrier = entered ? new TDMarkingCarrier(reader, this) : new TDMarkingCarrier(this, nullptr);
    reader.LeaveElement();
}

TDMarkingMarkedStencil::~TDMarkingMarkedStencil() {
    // The carrier goes first, while the tables its contents were made against still exist.
    if (!Borrowed) {
        delete Carrier;
        delete Stencil;
        TDTextRef::Delete(TextRef);
    }
    // Cleared in both cases, because the base destructors run after this body and must not find
    // pointers to parts that are deleted or belong to others.
    Carrier = nullptr;
    Stencil = nullptr;
    TextRef = nullptr;
}

int TDMarkingMarkedStencil::WriteBinary(TDBinaryWriter& writer) const {
    // A missing part is written as an empty one, so that the record can always be read back.
    const TDMarkingStencil noStencil;
    // A null stencil means no contents, so none is created for the null owner.
    const TDMarkingCarrier noCarrier(nullptr, nullptr);
    const TDTextRef noTables;
    WriteNameAndDescription(writer, Meta);
    // These three writes must stay in the order in which the binary constructor reads the parts.
    writer.WriteObject(Stencil ? Stencil : &noStencil);
    writer.WriteObject(Carrier ? Carrier : &noCarrier);
    writer.WriteObject(TextRef ? TextRef : &noTables);
    return 0;
}

void TDMarkingMarkedStencil::WriteXml(TDXmlWriter& writer) const {
    const TDMarkingStencil noStencil;
    const TDMarkingCarrier noCarrier(nullptr, nullptr);
    const TDTextRef noTables;
    writer.BeginElement(kElementName);
    WriteNameAndDescription(writer, Meta);
    writer.WriteObject(Stencil ? Stencil : &noStencil);
    writer.WriteObject(Carrier ? Carrier : &noCarrier);
    writer.WriteObject(TextRef ? TextRef : &noTables);
    writer.EndElement();
}

// Longer text is cut to fit the fixed buffer in Meta, which must not be null.
void TDMarkingMarkedStencil::SetName(const char* text) {
    StrCopyA(Meta->Name, text, TDMetaInformation::kNameSize);
}

void TDMarkingMarkedStencil::SetDescription(const char* text) {
    StrCopyA(Meta->Description, text, TDMetaInformation::kTextSize);
}
