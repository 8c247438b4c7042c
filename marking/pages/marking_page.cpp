/*
 * Builds, copies, loads and saves a page: a name in a fixed buffer and an ordered list of carrier
 * locations. A new page makes its list from the template, while the other constructors copy it
 * from a page or read it. Writing follows the same order as reading, name before locations, so the
 * two sides must change together. Content lookup picks the carrier location by space and leaves
 * the stencil and element indices to it.
 */
#include "marking/pages/marking_page.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/text/text_copy.h"
#include "marking/template/marking_template.h"

#include <cstring>

TDMarkingPage::TDMarkingPage(TDBaseDocument* owner, const TDMarkingTemplate* markingTemplate)
    : TDBaseComponent(owner), CarrierLocations(owner) {
    if (!markingTemplate)
        return;
    // Stencil locations are never empty entries, so the first null ends the list.
    for (int i = 0;
         const TDMarkingStencilLocation* location = markingTemplate->GetStencilLocation(i); ++i) {
        auto* carrierLocation = new TDMarkingCarrierLocation(owner, location);
        // The list owns the location once it is appended; a refused one still belongs to this loop
        // and would leak without the delete.
        if (!AddCarrierLocation(carrierLocation))
            delete carrierLocation;
    }
}

TDMarkingPage::TDMarkingPage(const TDMarkingPage& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      CarrierLocations(source.CarrierLocations, owner) {
    // Both buffers have the same fixed size, so the whole array is copied, terminator included.
    std::memcpy(Name, source.Name, sizeof Name);
}

TDMarkingPage::TDMarkingPage(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), CarrierLocations(owner) {
    reader.ReadString(Name, kNameSize);
    // The list follows the name in the stream, so after a failed name read it is not tried and
    // stays empty.
    if (!reader.Failed())
        CarrierLocations.ReadFrom(reader);
}

TDMarkingPage::TDMarkingPage(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), CarrierLocations(owner) {
    if (reader.EnterElement(kElementName)) {
        reader.ReadString("Name", Name, kNameSize);
        CarrierLocations.ReadFrom(reader);
    }
    reader.LeaveElement();
}

int TDMarkingPage::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteString(Name);
    // The result is the list's alone; the name's writing adds nothing to it.
    return CarrierLocations.WriteBinary(writer);
}

void TDMarkingPage::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteString("Name", Name);
    CarrierLocations.WriteXml(writer);
    writer.EndElement();
}

void TDMarkingPage::SetName(const char* text) {
    StrCopyA(Name, text, kNameSize);
}

void TDMarkingPage::GetName(char* buffer, int size) const {
    if (size > 0)
        StrCopyA(buffer, Name, size);
}

const TDContent* TDMarkingPage::GetContent(int space, int stencil, int element) const {
    const TDMarkingCarrierLocation* location = GetCarrierLocation(space);
    return location ? location->GetContent(stencil, element) : nullptr;
}

TDContent* TDMarkingPage::GetContent(int space, int stencil, int element) {
    TDMarkingCarrierLocation* location = GetCarrierLocation(space);
    return location ? location->GetContent(stencil, element) : nullptr;
}
