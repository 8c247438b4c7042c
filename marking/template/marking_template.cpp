/*
 * Builds, loads, saves and searches a template made of meta information, a frame, an output device
 * and a list of stencil locations. Lookups descend by index from the template to a location, then
 * to a stencil and an element, and a missing location ends them with null, 0 or no action. The
 * space index is used directly as the index into StencilLocations, so locations have to be
 * appended in space order. Each constructor sets Frame and Device, which the writers and the copy
 * constructor dereference without a check.
 */
#include "marking/template/marking_template.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/core/named_record.h"

TDMarkingTemplate::TDMarkingTemplate(TDMarkingFrame* frame)
    : Frame(frame ? frame : new TDMarkingFrame()), Device(new TDDevice()) {
    // The count comes from the member, since the parameter of the same meaning may be null. A
    // frame with 3 spaces gets locations 0, 1 and 2.
    const int spaces = Frame->GetSpaceCount();
    StencilLocations.SetCapacity(spaces);
    for (int i = 0; i < spaces; ++i)
        AddStencilLocation(new TDMarkingStencilLocation());
}

// Frame and Device are cloned because the destructor deletes them; a shared pointer would be
// deleted twice.
TDMarkingTemplate::TDMarkingTemplate(const TDMarkingTemplate& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), TDWithMetaInformation(source),
      Frame(new TDMarkingFrame(*source.Frame)), Device(new TDDevice(*source.Device)),
      StencilLocations(source.StencilLocations) {}

TDMarkingTemplate::TDMarkingTemplate(TDBinaryReader& reader) : TDWithMetaInformation(reader) {
    // The reads follow the order of WriteBinary: name and description, frame, stencil locations,
    // device. Change both together, or one part is read from the data of another.
    SetMetaInformation(ReadNameAndDescription(reader));
    Frame = new TDMarkingFrame(reader);
    StencilLocations.ReadFrom(reader);
    Device = new TDDevice(reader);
}

TDMarkingTemplate::TDMarkingTemplate(TDXmlReader& reader) : TDWithMetaInformation(reader) {
    // The XML order differs from the binary one: the device comes before the frame and the stencil
    // locations, as in WriteXml.
    const bool entered = reader.EnterElement(kElementName);
    SetMetaInformation(entered ? ReadNameAndDescription(reader) : new TDMetaInformation());
    if (entered) {
        Device = new TDDevice(reader);
        Frame = new TDMarkingFrame(reader);
        StencilLocations.ReadFrom(reader);
    } else {
        // Without the element the template still gets a default device and frame, so that later
        // writes and copies have objects to work on; the list of stencil locations stays empty.
        Device = new TDDevice();
        Frame = new TDMarkingFrame();
    }
    reader.LeaveElement();
}

TDMarkingTemplate::~TDMarkingTemplate() {
    // StencilLocations is a member object and is destroyed after this body, so only the two raw
    // pointers need deleting.
    delete Frame;
    delete Device;
}

int TDMarkingTemplate::WriteBinary(TDBinaryWriter& writer) const {
    WriteNameAndDescription(writer, Meta);
    Frame->WriteBinary(writer);
    StencilLocations.WriteBinary(writer);
    return Device->WriteBinary(writer);
}

void TDMarkingTemplate::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteNameAndDescription(writer, Meta);
    Device->WriteXml(writer);
    Frame->WriteXml(writer);
    StencilLocations.WriteXml(writer);
    writer.EndElement();
}

void TDMarkingTemplate::AddStencilLocation(TDMarkingStencilLocation* location) {
    // The new location's index is its place in the list, which decides the space it serves. A
    // location the list refuses is deleted, as the caller no longer owns it.
    if (location && StencilLocations.Append(location) < 0)
        delete location;
}

bool TDMarkingTemplate::PlaceStencil(std::unique_ptr<TDMarkingStencil> stencil, int spaceIndex,
                                     int32_t x, int32_t y) {
    TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex);
    // Both checks come before release(), so on this return the unique_ptr still owns the stencil
    // and deletes it.
    if (!stencil || !location)
        return false;
    // From here AddStencil owns the stencil and deletes it if the append fails, so the pointer
    // must not be used after a false result.
    return location->AddStencil(stencil.release(), x, y);
}

void TDMarkingTemplate::RemoveStencil(int spaceIndex, int stencilIndex) {
    if (TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex))
        location->RemoveStencil(stencilIndex);
}

const TDMarkingStencil* TDMarkingTemplate::GetStencil(int spaceIndex, int stencilIndex) const {
    const TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex);
    return location ? location->GetStencil(stencilIndex) : nullptr;
}

TDMarkingStencil* TDMarkingTemplate::GetStencil(int spaceIndex, int stencilIndex) {
    TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex);
    return location ? location->GetStencil(stencilIndex) : nullptr;
}

const TDMarkingElement* TDMarkingTemplate::GetElement(int spaceIndex, int stencilIndex,
                                                      int elementIndex) const {
    const TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex);
    return location ? location->GetElement(stencilIndex, elementIndex) : nullptr;
}

TDMarkingElement* TDMarkingTemplate::GetElement(int spaceIndex, int stencilIndex,
                                                int elementIndex) {
    TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex);
    return location ? location->GetElement(stencilIndex, elementIndex) : nullptr;
}

int TDMarkingTemplate::GetLocationStencilCount(int spaceIndex) const {
    const TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex);
    return location ? location->GetStencilCount() : 0;
}

int TDMarkingTemplate::GetStencilElementCount(int spaceIndex, int stencilIndex) const {
    const TDMarkingStencilLocation* location = StencilLocations.GetItem(spaceIndex);
    return location ? location->GetStencilElementCount(stencilIndex) : 0;
}

int TDMarkingTemplate::GetStencilCount() const {
    // Three locations with 2, 0 and 3 stencils give 5.
    return StencilLocations.SumOfCounts(
        [](const TDMarkingStencilLocation& l) { return l.GetStencilCount(); });
}

int TDMarkingTemplate::GetElementCount() const {
    return StencilLocations.SumOfCounts(
        [](const TDMarkingStencilLocation& l) { return l.GetElementCount(); });
}

int TDMarkingTemplate::CountMarkedElements() const {
    return StencilLocations.SumOfCounts(
        [](const TDMarkingStencilLocation& l) { return l.CountMarkedElements(); });
}
