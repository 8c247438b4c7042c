/*
 * Forwards lookups, counts and persistence to an owned list of stencils. Element queries go from
 * the list to the stencil and then to the element, and a missing stencil ends that path with null
 * or 0. The reading constructors mirror the writers: the binary form is the bare list, while the
 * XML form wraps it in an element of this class.
 */
#include "marking/template/marking_stencil_location.h"

#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

// The two abstract classes are virtual bases, so they are named here beside the direct base; all
// three start fresh and only the stencils come from the source.
TDMarkingStencilLocation::TDMarkingStencilLocation(const TDMarkingStencilLocation& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Stencils(source.Stencils) {}

TDMarkingStencilLocation::TDMarkingStencilLocation(TDBinaryReader& reader) : Stencils(reader) {}

TDMarkingStencilLocation::TDMarkingStencilLocation(TDXmlReader& reader) {
    // Without the element the list stays empty; LeaveElement runs on both paths.
    if (reader.EnterElement(kElementName))
        Stencils.ReadFrom(reader);
    reader.LeaveElement();
}

int TDMarkingStencilLocation::WriteBinary(TDBinaryWriter& writer) const {
    return Stencils.WriteBinary(writer);
}

void TDMarkingStencilLocation::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    Stencils.WriteXml(writer);
    writer.EndElement();
}

bool TDMarkingStencilLocation::AddStencil(TDMarkingStencil* stencil, int32_t x, int32_t y) {
    if (!stencil)
        return false;
    stencil->SetX(x);
    stencil->SetY(y);
    // A negative result means the list did not take the stencil. The caller has already given it
    // up, so it is deleted here.
    if (Stencils.Append(stencil) < 0) {
        delete stencil;
        return false;
    }
    return true;
}

void TDMarkingStencilLocation::RemoveStencil(int index) {
    Stencils.DeleteItem(index);
}

int TDMarkingStencilLocation::GetStencilElementCount(int index) const {
    const TDMarkingStencil* stencil = Stencils.GetItem(index);
    return stencil ? stencil->GetElementCount() : 0;
}

const TDMarkingElement* TDMarkingStencilLocation::GetElement(int stencilIndex,
                                                             int elementIndex) const {
    const TDMarkingStencil* stencil = Stencils.GetItem(stencilIndex);
    return stencil ? stencil->GetElement(elementIndex) : nullptr;
}

TDMarkingElement* TDMarkingStencilLocation::GetElement(int stencilIndex, int elementIndex) {
    TDMarkingStencil* stencil = Stencils.GetItem(stencilIndex);
    return stencil ? stencil->GetElement(elementIndex) : nullptr;
}

int TDMarkingStencilLocation::GetElementCount() const {
    // Stencils with 3 and 4 elements give 7.
    return Stencils.SumOfCounts([](const TDMarkingStencil& s) { return s.GetElementCount(); });
}

int TDMarkingStencilLocation::CountMarkedElements() const {
    return Stencils.SumOfCounts([](const TDMarkingStencil& s) { return s.CountMarkedElements(); });
}
