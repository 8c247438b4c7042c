#pragma once

// The persistent point lists of vector objects ("Points", "ContourPoints"), the flagged-point
// polyline and the outline list of flagged polylines. The arrays are written only inside their
// owner's record, never tagged.

#include "foundation/containers/array.h"
#include "foundation/persistence/persistent_data.h"
#include "vector/geometry/geometry_types.h"

class TDBinaryReader;
class TDXmlReader;

class TDMatPointArray : public TDObjArray<TDMatPoint>, public TDPersistentData {
public:
    TDMatPointArray() = default;
    TDMatPointArray(const TDMatPointArray& other)
        : TDAbstractWritable(), TDAbstractReadable(), TDObjArray<TDMatPoint>(other),
          TDPersistentData() {}
    explicit TDMatPointArray(TDBinaryReader& reader) { ReadBinary(reader); }

    uint32_t GetClassTag() const override { return 0; }
    // int32 count, then X and Y of every point.
    int WriteBinary(TDBinaryWriter& writer) const override;
    // Element "Points" with one "Point" a point.
    void WriteXml(TDXmlWriter& writer) const override;

    // Grows the array to the count read (new points zero), then overwrites points 0 to count - 1.
    // A count that the bytes left cannot hold fails the reader and reads nothing.
    void ReadBinary(TDBinaryReader& reader);
    // Appends one point for every "Point" child of "Points".
    void ReadXml(TDXmlReader& reader);
};

class TDMatConturPointArray : public TDObjArray<TDMatConturPoint>, public TDPersistentData {
public:
    TDMatConturPointArray() = default;
    TDMatConturPointArray(const TDMatConturPointArray& other)
        : TDAbstractWritable(), TDAbstractReadable(), TDObjArray<TDMatConturPoint>(other),
          TDPersistentData() {}

    uint32_t GetClassTag() const override { return 0; }
    // int32 count, then X, Y, Type (int32) and Joint (one byte): 21 bytes a point.
    int WriteBinary(TDBinaryWriter& writer) const override;
    // Element "ContourPoints" with one "ContourPoint" a point.
    void WriteXml(TDXmlWriter& writer) const override;

    // As TDMatPointArray::ReadBinary.
    void ReadBinaryItems(TDBinaryReader& reader);
    void ReadXml(TDXmlReader& reader);
};

// One polyline of an outline. It has no document form: both writes raise
// TDNotImplementedException.
class TDMatVarPointArray : public TDObjArray<TDMatVarPoint>, public TDPersistentData {
public:
    TDMatVarPointArray() = default;
    TDMatVarPointArray(const TDMatVarPointArray& other)
        : TDAbstractWritable(), TDAbstractReadable(), TDObjArray<TDMatVarPoint>(other),
          TDPersistentData() {}

    uint32_t GetClassTag() const override { return 0; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;
};

// The arrays hold no pointer into themselves, so they move as raw bytes inside an outline list.
template <> struct TDTriviallyRelocatable<TDMatVarPointArray> : std::true_type {};

// An outline: polylines of flagged points, held by value.
class TDMatVarPointArrayList : public TDObjArray<TDMatVarPointArray>, public TDPersistentData {
public:
    TDMatVarPointArrayList() = default;

    uint32_t GetClassTag() const override { return 0; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;
};

// Appends a copy of the array to the list, creating the list when the holder is still empty;
// nothing for a null array.
void AppendOutline(TDMatVarPointArrayList*& list, const TDMatVarPointArray* array);
