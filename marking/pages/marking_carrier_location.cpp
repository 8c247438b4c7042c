/*
 * Keeps the carriers of one space in the same order as the stencils they were made from, so one
 * index serves both lists. The list does the storage, copying and persistence; the code here adds
 * the XML element around it, the making of carriers from a stencil location and null-tolerant
 * access to a content. Adding hands a carrier to the list, while removing hands it back to the
 * caller.
 */
#include "marking/pages/marking_carrier_location.h"

#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/template/marking_stencil_location.h"

TDMarkingCarrierLocation::TDMarkingCarrierLocation(TDBaseDocument* owner)
    : TDBaseComponent(owner), Carriers(owner) {}

TDMarkingCarrierLocation::TDMarkingCarrierLocation(TDBaseDocument* owner,
                                                   const TDMarkingStencilLocation* location)
    : TDBaseComponent(owner), Carriers(owner) {
    // A null location counts as having no stencils, so the loop never dereferences it.
    const int n = location ? location->GetStencilCount() : 0;
    Carriers.SetCapacity(n);
    for (int j = 0; j < n; ++j) {
        auto* carrier = new TDMarkingCarrier(owner, location->GetStencil(j));
        // A refused carrier was not taken by the list and would leak without this delete.
        if (!AddCarrier(carrier))
            delete carrier;
    }
}

TDMarkingCarrierLocation::TDMarkingCarrierLocation(const TDMarkingCarrierLocation& source,
                                                   TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Carriers(source.Carriers, owner) {}

TDMarkingCarrierLocation::TDMarkingCarrierLocation(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Carriers(reader, owner) {}

TDMarkingCarrierLocation::TDMarkingCarrierLocation(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Carriers(owner) {
    // Without the element the list stays empty, as the initialiser made it.
    if (reader.EnterElement(kElementName))
        Carriers.ReadFrom(reader);
    reader.LeaveElement();
}

int TDMarkingCarrierLocation::WriteBinary(TDBinaryWriter& writer) const {
    // The list is the whole record, which is why the binary constructor reads nothing else.
    return Carriers.WriteBinary(writer);
}

void TDMarkingCarrierLocation::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    Carriers.WriteXml(writer);
    writer.EndElement();
}

// The caller must fetch the pointer with GetCarrier first if it is to delete the carrier, since
// the entry is gone afterwards. Removing index 1 of 4 moves the carriers at 2 and 3 to 1 and 2, so
// the matching stencil has to go as well to keep the indices parallel.
void TDMarkingCarrierLocation::RemoveCarrier(int index) {
    if (index >= 0 && index < Carriers.GetCount())
        Carriers.Remove(index);
}

// Both lookups return null outside their range, so callers need not check either index beforehand.
const TDContent* TDMarkingCarrierLocation::GetContent(int stencil, int element) const {
    const TDMarkingCarrier* carrier = GetCarrier(stencil);
    return carrier ? carrier->GetContent(element) : nullptr;
}

TDContent* TDMarkingCarrierLocation::GetContent(int stencil, int element) {
    TDMarkingCarrier* carrier = GetCarrier(stencil);
    return carrier ? carrier->GetContent(element) : nullptr;
}
