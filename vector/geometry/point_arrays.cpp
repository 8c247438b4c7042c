/*
 * Saves and loads point lists as a count followed by fixed-size points in binary, or as child
 * elements in XML. Binary reading checks the count against the bytes left, makes room and
 * overwrites from index 0, whereas XML reading appends. The flagged-point lists live in memory and
 * refuse both writes; AppendOutline collects them into an outline.
 */
#include "vector/geometry/point_arrays.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/not_implemented.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/name_tables.h"

namespace {

constexpr int kPointBytes = 16;
// Two 8-byte doubles, a 4-byte kind and a 1-byte flag. It must match what WriteBinary emits per
// point, because the count check divides by it.
constexpr int kConturPointBytes = 21;

// The count of a point list: 0 or less reads nothing more; a count that the bytes left cannot
// hold fails the reader (0).
int32_t ReadPointCount(TDBinaryReader& reader, int itemBytes) {
    const int32_t count = reader.ReadInt();
    if (count <= 0 || reader.Failed())
        return 0;
    // Dividing avoids the overflow that count * itemBytes could hit. With 40 bytes left and 16 per
    // point, 40 / 16 = 2, so a count of 3 is refused before the array grows.
    if (count > reader.GetRemaining() / itemBytes) {
        reader.SetFailed();
        return 0;
    }
    return count;
}

// Grows the array to count elements (new ones zero) and answers its first element; null when
// refused (the reader then fails).
template <typename T> T* SlotsFor(TDObjArray<T>& array, int32_t count, TDBinaryReader& reader) {
    // The array is never shrunk: reading 3 points into an array of 5 replaces indexes 0 to 2 and
    // leaves 3 and 4 as they were.
    if (array.GetCount() < count && !array.SetCount(count)) {
        reader.SetFailed();
        return nullptr;
    }
    return array.GetItem(0);
}

// Enters the list element and appends one element for each child of the item name.
template <typename T>
void ReadXmlItems(TDObjArray<T>& array, TDXmlReader& reader, const char* list, const char* item) {
    if (reader.EnterElement(list))
        while (reader.NextElement(item))
            array.Add(T(reader));
    // Runs even when the list element was not entered, so the two calls stay paired.
    reader.LeaveElement();
}

} // namespace

int TDMatPointArray::WriteBinary(TDBinaryWriter& writer) const {
    const int n = GetCount();
    writer.WriteInt(n);
    for (int i = 0; i < n; ++i) {
        const TDMatPoint* p = GetItem(i);
        writer.WriteDouble(p->X);
        writer.WriteDouble(p->Y);
    }
    return 0;
}

void TDMatPointArray::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement("Points");
    const int n = GetCount();
    for (int i = 0; i < n; ++i)
        GetItem(i)->WriteXml(writer);
    writer.EndElement();
}

void TDMatPointArray::ReadBinary(TDBinaryReader& reader) {
    const int32_t count = ReadPointCount(reader, kPointBytes);
    if (count <= 0)
        return;
    TDMatPoint* p = SlotsFor(*this, count, reader);
    for (int32_t i = 0; p && i < count; ++i) {
        p[i].X = reader.ReadDouble();
        p[i].Y = reader.ReadDouble();
    }
}

void TDMatPointArray::ReadXml(TDXmlReader& reader) {
    ReadXmlItems(*this, reader, "Points", "Point");
}

int TDMatConturPointArray::WriteBinary(TDBinaryWriter& writer) const {
    const int n = GetCount();
    writer.WriteInt(n);
    for (int i = 0; i < n; ++i) {
        const TDMatConturPoint* p = GetItem(i);
        writer.WriteDouble(p->X);
        writer.WriteDouble(p->Y);
        // The kind survives the signed form: 200 becomes -56, is stored as an int32, and its low
        // byte reads back as 200.
        WriteConturPointKindInt(writer, int8_t(p->Type));
        writer.WriteBool(p->Joint);
    }
    return 0;
}

void TDMatConturPointArray::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement("ContourPoints");
    const int n = GetCount();
    for (int i = 0; i < n; ++i)
        GetItem(i)->WriteXml(writer);
    writer.EndElement();
}

void TDMatConturPointArray::ReadBinaryItems(TDBinaryReader& reader) {
    const int32_t count = ReadPointCount(reader, kConturPointBytes);
    if (count <= 0)
        return;
    TDMatConturPoint* p = SlotsFor(*this, count, reader);
    for (int32_t i = 0; p && i < count; ++i) {
        p[i].X = reader.ReadDouble();
        p[i].Y = reader.ReadDouble();
        p[i].Type = uint8_t(ReadConturPointKindInt(reader));
        p[i].Joint = reader.ReadBool();
    }
}

void TDMatConturPointArray::ReadXml(TDXmlReader& reader) {
    ReadXmlItems(*this, reader, "ContourPoints", "ContourPoint");
}

int TDMatVarPointArray::WriteBinary(TDBinaryWriter&) const {
    ThrowNotImplemented();
}

void TDMatVarPointArray::WriteXml(TDXmlWriter&) const {
    ThrowNotImplemented();
}

// Raises before anything is written, so no partial record is left behind.
int TDMatVarPointArrayList::WriteBinary(TDBinaryWriter&) const {
    ThrowNotImplemented();
}

void TDMatVarPointArrayList::WriteXml(TDXmlWriter&) const {
    ThrowNotImplemented();
}

// The list is a reference to the holder's own pointer, so a new list is stored there and stays
// with the holder. An empty array still adds an empty polyline.
void AppendOutline(TDMatVarPointArrayList*& list, const TDMatVarPointArray* array) {
    if (!array)
        return;
    if (!list)
        list = new TDMatVarPointArrayList;
    list->Add(*array);
}
