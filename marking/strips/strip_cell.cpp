#include "marking/strips/strip_cell.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

namespace {

// The content, or for a cell without one a default content in its place. The stand-in is made
// only when needed: an undo snapshot writes every cell of the strip.
template <typename Writer> void WriteContentOrStandIn(Writer& writer, const TDContent* content) {
    if (content) {
        writer.WriteObject(content);
        return;
    }
    const TDContent standIn(nullptr);
    writer.WriteObject(&standIn);
}

} // namespace

TDStripCell::TDStripCell(TDBaseDocument* owner, int32_t width, int32_t leftOffset,
                         int32_t rightOffset)
    : TDBaseComponent(owner), Width(width < 0 ? 0 : width), LeftOffset(leftOffset),
      RightOffset(rightOffset), Content(new TDContent(owner)) {}

TDStripCell::TDStripCell(const TDStripCell& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Width(source.Width), LeftOffset(source.LeftOffset), RightOffset(source.RightOffset),
      Marked(source.Marked),
      Content(source.Content ? new TDContent(*source.Content, owner) : new TDContent(owner)) {}

TDStripCell::TDStripCell(const TDStripCell& source, TDBaseDocument* owner, TDEmptyContents)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Width(source.Width), LeftOffset(source.LeftOffset), RightOffset(source.RightOffset),
      Marked(source.Marked), Content(source.Content ? TDContent::CloneEmpty(source.Content, owner)
                                                    : new TDContent(owner)) {}

TDStripCell::TDStripCell(TDBinaryReader& reader, TDBaseDocument* owner) : TDBaseComponent(owner) {
    Width = reader.ReadInt();
    LeftOffset = reader.ReadInt();
    RightOffset = reader.ReadInt();
    Marked = reader.ReadInt() != 0;
    Content = new TDContent(reader, owner);
}

TDStripCell::TDStripCell(TDXmlReader& reader, TDBaseDocument* owner) : TDBaseComponent(owner) {
    reader.EnterElement(kElementName);
    Width = reader.ReadInt("Width", 0);
    LeftOffset = reader.ReadInt("LeftOffset", 0);
    RightOffset = reader.ReadInt("RightOffset", 0);
    Content = new TDContent(reader, owner);
    reader.LeaveElement();
}

TDStripCell::~TDStripCell() {
    delete Content;
}

int TDStripCell::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(Width);
    writer.WriteInt(LeftOffset);
    writer.WriteInt(RightOffset);
    writer.WriteInt(Marked ? 1 : 0);
    WriteContentOrStandIn(writer, Content);
    return 0;
}

void TDStripCell::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteInt("Width", Width);
    WriteIntIfPositive(writer, "LeftOffset", LeftOffset);
    WriteIntIfPositive(writer, "RightOffset", RightOffset);
    WriteContentOrStandIn(writer, Content);
    writer.EndElement();
}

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
    if (Marked != was)
        NoteStripLayoutChange(GetOwner());
}

TDTextContent* TDStripCell::GetTextContent() const {
    return Content ? Content->GetTextContent() : nullptr;
}

void TDStripCell::SetContent(const TDContent* content) {
    TDContent* copy = TDContent::CloneForOwner(content, GetOwner());
    if (!copy)
        return;
    delete Content;
    Content = copy;
}

void TDStripCell::ClearContent() {
    if (Content)
        Content->SetEmpty();
}

int TDStripCellArray::CountCells(int state) const {
    int n = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (const TDStripCell* cell = GetItem(i))
            n += PassesCellState(cell->IsMarked(), state);
    return n;
}
