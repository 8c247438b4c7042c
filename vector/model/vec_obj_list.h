#pragma once

// The owning list of vector objects that models, groups and clip data hold. List order is the
// stacking order. Binary: int32 count, then tagged objects; XML: the objects' elements inside
// "VectorObjects". A tag or element name from which the factory makes no vector object adds no
// entry (in binary data an unknown tag fails the reader, as the record's length is unknown).

#include "foundation/persistence/obj_ptr_array.h"
#include "vector/shapes/vec_object.h"

class TDVecObjList : public TDObjPtrArray<TDVecObject> {
public:
    static constexpr const char* kElementName = "VectorObjects";

    TDVecObjList() = default;
    // Clones every object; a null entry stays null.
    TDVecObjList(const TDVecObjList& other)
        : TDAbstractWritable(), TDAbstractReadable(), TDObjPtrArray<TDVecObject>(other) {}
    explicit TDVecObjList(TDBinaryReader& reader)
        : TDAbstractWritable(), TDAbstractReadable(), TDObjPtrArray<TDVecObject>(reader) {}
    // The children of "VectorObjects".
    explicit TDVecObjList(TDXmlReader& reader)
        : TDAbstractWritable(),
          TDAbstractReadable(), TDObjPtrArray<TDVecObject>(reader, kElementName) {}
    // The children of the current element itself that the factory turns into vector objects.
    static TDVecObjList* ReadChildrenOfCurrentElement(TDXmlReader& reader);

    // The object of the slot, null out of range; written only through a writable list.
    const TDVecObject* Get(int index) const { return TDObjPtrArray<TDVecObject>::Get(index); }
    TDVecObject* Get(int index) { return TDObjPtrArray<TDVecObject>::Get(index); }

    void WriteXml(TDXmlWriter& writer) const override;
};
