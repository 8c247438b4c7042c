/*
 * Builds, stores and changes a single cell, which holds its content as a member and hands copying,
 * reading and writing of it on to that member. Width, offsets and content go into both file forms,
 * the marked flag into the binary one only. A changed flag is reported to the owning strip,
 * because walks over the strip can depend on it.
 */
#include "marking/strips/strip_cell.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

// A negative width becomes 0 here, while the offsets are kept as given; copied or read widths are
// not adjusted.
TDStripCell::TDStripCell(TDBaseDocument* owner, int32_t width, int32_t leftOffset,
                         int32_t rightOffset)
    : TDBaseComponent(owner), Width(width < 0 ? 0 : width), LeftOffset(leftOffset),
      RightOffset(rightOffset), Content(owner) {}

TDStripCell::TDStripCell(const TDStripCell& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Width(source.Width), LeftOffset(source.LeftOffset), RightOffset(source.RightOffset),
      Marked(source.Marked), Content(source.Content, owner) {}

TDStripCell::TDStripCell(const TDStripCell& source, TDBaseDocument* owner, TDCellContents& contents)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Width(source.Width), LeftOffset(source.LeftOffset), RightOffset(source.RightOffset),
      Marked(source.Marked), Content(contents.MakeContent(source.Content, owner)) {}

// The stored order is width, left offset, right offset, flag, content, as WriteBinary writes it.
// Any flag value other than 0 reads as marked.
TDStripCell::TDStripCell(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Width(reader.ReadInt()), LeftOffset(reader.ReadInt()),
      RightOffset(reader.ReadInt()), Marked(reader.ReadInt() != 0), Content(reader, owner) {}

// The element must be entered before anything in it is read, and the content is built in the
// initialiser list, so the width's initialiser does the entering.
TDStripCell::TDStripCell(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Width(EnterAndReadWidth(reader)),
      LeftOffset(reader.ReadInt("LeftOffset", 0)), RightOffset(reader.ReadInt("RightOffset", 0)),
      Content(reader, owner) {
    reader.LeaveElement();
}

TDStripCell::~TDStripCell() = default;

int32_t TDStripCell::EnterAndReadWidth(TDXmlReader& reader) {
    reader.EnterElement(kElementName);
    return reader.ReadInt("Width", 0);
}

int TDStripCell::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(Width);
    writer.WriteInt(LeftOffset);
    writer.WriteInt(RightOffset);
    writer.WriteInt(Marked ? 1 : 0);
    writer.WriteObject(&Content);
    return 0;
}

void TDStripCell::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteInt("Width", Width);
    WriteIntIfPositive(writer, "LeftOffset", LeftOffset);
    WriteIntIfPositive(writer, "RightOffset", RightOffset);
    writer.WriteObject(&Content);
    writer.EndElement();
}

// Mode 0 marks, 1 unmarks and 2 toggles; any other mode leaves the cell alone.
void TDStripCell::SetMarked(int mode) {
    const bool was = Marked;
    switch (mode) {
    case 0:
        Marked = true;
        break;
    case 1:
        Marked = false;
        break;
    case 2:
        Marked = !Marked;
        break;
    default:
        return;
    }
    // Marking an already marked cell with mode 0 reports nothing, so the strip's layout revision
    // stays and existing walks need not be rebuilt.
    if (Marked != was)
        NoteStripLayoutChange(GetOwner());
}

const TDTextContent* TDStripCell::GetTextContent() const {
    return Content.GetTextContent();
}

TDTextContent* TDStripCell::GetTextContent() {
    return Content.GetTextContent();
}

// Null does not empty the cell: the old content stays, as it does for a cell without an owner.
// ClearContent does the emptying.
void TDStripCell::SetContent(const TDContent* content) {
    if (content && GetOwner())
        Content.Assign(content);
}

void TDStripCell::ClearContent() {
    Content.SetEmpty();
}

int TDStripCellArray::CountCells(int state) const {
    int n = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (const TDStripCell* cell = GetItem(i))
            n += PassesCellState(cell->IsMarked(), state);
    return n;
}
