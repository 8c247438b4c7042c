/*
 * Builds, stores, sorts and turns a frame that owns a list of rectangular spaces. A frame starts
 * from a size, a page format, a copy or a reader, and the binary constructor must take its values
 * in exactly the order WriteBinary puts them. RemoveSpace and SortSpaces change which rectangle an
 * index stands for, so indices held elsewhere need the same change.
 */
#include "marking/template/marking_frame.h"

#include "foundation/containers/selection_sort.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/core/named_record.h"

#include <cstring>
#include <utility>

TDMarkingFrame::TDMarkingFrame(int32_t width, int32_t height) : Width(width), Height(height) {}

// A landscape record of 210000 by 297000 gives Width 297000 and Height 210000; the space below is
// built from these exchanged members, not from the record's fields.
TDMarkingFrame::TDMarkingFrame(const TDPageFormat& format)
    : Width(format.Landscape ? format.Height : format.Width),
      Height(format.Landscape ? format.Width : format.Height) {
    // The record's name need not be terminated within its field.
    char name[TDPageFormat::kNameSize + 1];
    std::memcpy(name, format.Name, TDPageFormat::kNameSize);
    name[TDPageFormat::kNameSize] = 0;
    SetName(name);
    auto* space = new TDMarkingSpace();
    space->SetRect(TDRect(0, 0, Width, Height));
    AddSpace(space);
}

// A field added to the class must be listed here too, or a copy takes its default value.
TDMarkingFrame::TDMarkingFrame(const TDMarkingFrame& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), TDWithMetaInformation(source),
      TDHasSize(), Width(source.Width), Height(source.Height), Spaces(source.Spaces) {}

TDMarkingFrame::TDMarkingFrame(TDBinaryReader& reader) : TDWithMetaInformation(reader) {
    SetMetaInformation(ReadNameAndDescription(reader));
    Width = reader.ReadInt();
    Height = reader.ReadInt();
    Spaces.ReadFrom(reader);
}

TDMarkingFrame::TDMarkingFrame(TDXmlReader& reader) : TDWithMetaInformation(reader) {
    if (reader.EnterElement(kElementName)) {
        SetMetaInformation(ReadNameAndDescription(reader));
        Width = reader.ReadInt("Width", 0);
        Height = reader.ReadInt("Height", 0);
        Spaces.ReadFrom(reader);
    } else {
        // Without the element the size stays 0 by 0, but the frame still gets a meta information
        // record of its own.
        SetMetaInformation(new TDMetaInformation());
    }
    reader.LeaveElement();
}

int TDMarkingFrame::WriteBinary(TDBinaryWriter& writer) const {
    WriteNameAndDescription(writer, Meta);
    writer.WriteInt(Width);
    writer.WriteInt(Height);
    return Spaces.WriteBinary(writer);
}

void TDMarkingFrame::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteNameAndDescription(writer, Meta);
    writer.WriteInt("Width", Width);
    writer.WriteInt("Height", Height);
    Spaces.WriteXml(writer);
    writer.EndElement();
}

void TDMarkingFrame::SetWidth(int32_t value) {
    if (value >= 0)
        Width = value;
}

void TDMarkingFrame::SetHeight(int32_t value) {
    if (value >= 0)
        Height = value;
}

bool TDMarkingFrame::AddSpace(TDMarkingSpace* space) {
    if (!space)
        return false;
    // A failed append deletes the space, so the caller must not touch the pointer after a false
    // result.
    if (Spaces.Append(space) < 0) {
        delete space;
        return false;
    }
    return true;
}

void TDMarkingFrame::RemoveSpace(int index) {
    Spaces.DeleteItem(index);
}

void TDMarkingFrame::SortSpaces() {
    SelectionSort(
        Spaces.GetCount(),
        [](int a, int b, void* list) {
            auto* spaces = static_cast<TDMarkingSpaceArray*>(list);
            return TDMarkingSpace::Compare(spaces->GetItem(a), spaces->GetItem(b));
        },
        [](int a, int b, void* list) {
            auto* spaces = static_cast<TDMarkingSpaceArray*>(list);
            TDMarkingSpace* x = spaces->GetItem(a);
            TDMarkingSpace* y = spaces->GetItem(b);
            // Only the rectangles move, so a pointer from GetSpace keeps its index but may
            // describe another space after sorting.
            if (x && y && x != y)
                x->ExchangeFields(*y);
        },
        &Spaces);
}

void TDMarkingFrame::Rotate() {
    // The exchange comes first because each space needs the new height, which is the old width.
    std::swap(Width, Height);
    for (int i = 0; i < Spaces.GetCount(); ++i)
        if (TDMarkingSpace* space = Spaces.GetItem(i))
            space->Rotate(Height);
}
