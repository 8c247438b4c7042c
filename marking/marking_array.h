#pragma once

// The owning persistent arrays of the marking structure (spaces, stencils, groups, elements,
// stencil locations). Each owns its items and deletes them with itself.
//   binary: the item count as int32, then each item's own record (no tag), in list order;
//   XML:    one element of the list's name holding each item's element, in list order.
// Names gives the list's class tag (kClassTag) and element name (kElementName); the item class T
// gives its element name (kElementName) and the least size of its binary record (kMinBinarySize),
// by which a count read from a file is checked against the bytes left.

#include "foundation/containers/list.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/persistent_data.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/owned_list_io.h"

#include <cstdint>

template <typename T, typename Names>
class TDMarkingArray : public TDList<T>, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = Names::kClassTag;
    static constexpr const char* kElementName = Names::kElementName;

    TDMarkingArray() = default;
    // Copies of every item.
    TDMarkingArray(const TDMarkingArray& source)
        : TDAbstractWritable(), TDAbstractReadable(), TDList<T>(), TDPersistentData() {
        const int n = source.GetCount();
        this->SetCapacity(n);
        for (int i = 0; i < n; ++i)
            if (const T* item = source.GetItem(i))
                Append(new T(*item));
    }
    TDMarkingArray& operator=(const TDMarkingArray&) = delete;

    explicit TDMarkingArray(TDBinaryReader& reader) { ReadFrom(reader); }
    explicit TDMarkingArray(TDXmlReader& reader) { ReadFrom(reader); }

    // Deletes every item, then the pointer array.
    ~TDMarkingArray() override { DeleteOwnedItems(*this); }

    uint32_t GetClassTag() const override { return kClassTag; }

    int WriteBinary(TDBinaryWriter& writer) const override {
        WriteOwnedItemsBinary(writer, *this);
        return 0;
    }
    void WriteXml(TDXmlWriter& writer) const override {
        WriteOwnedItemsXml(writer, kElementName, *this);
    }

    // The sum of count(item) over the items, leaving out counts of 0 or less.
    template <typename Count> int SumOfCounts(Count count) const {
        int sum = 0;
        const int n = this->GetCount();
        for (int i = 0; i < n; ++i)
            if (const T* item = this->GetItem(i)) {
                const int c = count(*item);
                if (c > 0)
                    sum += c;
            }
        return sum;
    }

    // Deletes the item at the index and removes its entry; false outside the list.
    bool DeleteItem(int index) {
        T* item = this->GetItem(index);
        if (index < 0 || index >= this->GetCount())
            return false;
        this->Delete(index);
        delete item;
        return true;
    }

    // Appends the items read from the binary form. A negative count reads as none; a count whose
    // items cannot fit into the bytes left fails the reader before anything is made. Reading
    // stops at the first damaged item.
    void ReadFrom(TDBinaryReader& reader) {
        const int32_t count = reader.ReadInt();
        if (reader.Failed() || count <= 0)
            return;
        if ((long long)count * T::kMinBinarySize > reader.GetRemaining()) {
            reader.SetFailed();
            return;
        }
        this->SetCapacity(this->GetCount() + count);
        for (int32_t i = 0; i < count; ++i) {
            T* item = new T(reader);
            if (reader.Failed()) {
                delete item;
                return;
            }
            Append(item);
        }
    }

    // Appends one item for every child element of the item's name in the list's element; a
    // missing list element gives none.
    void ReadFrom(TDXmlReader& reader) {
        if (reader.EnterElement(kElementName))
            while (reader.NextElement(T::kElementName))
                Append(new T(reader));
        reader.LeaveElement();
    }

private:
    // Takes the item; deletes it when no entry could be made.
    void Append(T* item) {
        if (this->Add(item) < 0)
            delete item;
    }
};
