/*
 * Builds a collection from its XML element and releases its parts again; reading from binary and
 * both writers do nothing.
 */
#include "marking/collections/content_collection.h"

#include "foundation/containers/memory.h"
#include "foundation/documents/meta_information.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"
#include "marking/pages/marking_carrier.h"
#include "marking/text/text_ref.h"

TDContentCollection::TDContentCollection(TDBinaryReader&) {}

TDContentCollection::TDContentCollection(TDXmlReader& reader) {
    reader.EnterElement(kElementName);
    // The tables and the default attributes must be in place before the carriers are read, because
    // the contents register their fonts and colours there.
    TextRef = TDTextRef::New();
    UsingDocument = reader.DupElementAttribute("UsingDocument", "FileName");
    // The contents lay their inline font descriptions over these defaults.
    if (auto* context = dynamic_cast<TDDataReaderContext*>(reader.GetContext()))
        SetDefaultTextAttributes(*context->GetMarkingTextDefaults());
    MetaInformation = new TDMetaInformation(reader, false);
    Carriers = new TDMarkingCarrierArray(reader, this);
    reader.LeaveElement();
}

TDContentCollection::~TDContentCollection() {
    // The carriers go first: their contents release references in the tables, which therefore have
    // to outlive them.
    delete Carriers;
    delete MetaInformation;
    MemFree(reinterpret_cast<void**>(&UsingDocument));
    TDTextRef::Delete(TextRef);
}

int TDContentCollection::WriteBinary(TDBinaryWriter&) const {
    return 0;
}

void TDContentCollection::WriteXml(TDXmlWriter&) const {}

bool TDContentCollection::IsKind(int) const {
    return false;
}
