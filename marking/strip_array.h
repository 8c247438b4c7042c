#pragma once

// The owning persistent lists of a strip's parts (blocks, rows, cells). Each item is made for the
// list's owner document and deleted with the list.
//   binary: the item count as int32, then each item's own record (no tag), in list order;
//   XML:    one element of the list's name holding each item's element, in document order.
// Names gives the list's class tag (kClassTag), element name (kElementName) and whether appending
// leaves the walks over the strip as they were but for new places at their end
// (kAppendKeepsWalk). The item class T gives its element name (kElementName), the least size of its
// binary record (kMinBinarySize) and the constructors T(reader, owner) and T(source, owner).
//
// Every change of the list that can change a walk over the strip is reported to the strip
// (NoteStripLayoutChange), so that its iterators know when a walk must be built again.

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/persistent_data.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/base_component.h"
#include "marking/owned_list_io.h"

#include <cstdint>

class TDBaseDocument;

// Tells the strip that owns a part that the layout of its blocks, rows, cells or marked flags
// changed; nothing for a document that is no strip.
void NoteStripLayoutChange(TDBaseDocument* owner);

// Lengths from files may be anything: sums of them wrap as 32-bit values do, never overflowing.
inline int32_t AddLengths(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

// The strip parts write their offsets and counts only when above 0.
inline void WriteIntIfPositive(TDXmlWriter& writer, const char* name, int32_t value) {
    if (value > 0)
        writer.WriteInt(name, value);
}

template <typename T, typename Names>
class TDStripArray : public TDBaseComponentList<T>, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = Names::kClassTag;
    static constexpr const char* kElementName = Names::kElementName;

    explicit TDStripArray(TDBaseDocument* owner = nullptr) : TDBaseComponentList<T>(owner) {}
    // Copies of every item, made for the owner.
    TDStripArray(const TDStripArray& source, TDBaseDocument* owner)
        : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponentList<T>(owner),
          TDPersistentData() {
        const int n = source.GetCount();
        this->SetCapacity(n);
        for (int i = 0; i < n; ++i)
            if (const T* item = source.GetItem(i))
                Take(new T(*item, owner));
    }
    TDStripArray(const TDStripArray&) = delete;
    TDStripArray& operator=(const TDStripArray&) = delete;

    explicit TDStripArray(TDBinaryReader& reader, TDBaseDocument* owner = nullptr)
        : TDBaseComponentList<T>(owner) {
        ReadFrom(reader);
    }
    explicit TDStripArray(TDXmlReader& reader, TDBaseDocument* owner = nullptr)
        : TDBaseComponentList<T>(owner) {
        ReadFrom(reader);
    }

    ~TDStripArray() override { DeleteOwnedItems(*this); }

    uint32_t GetClassTag() const override { return kClassTag; }

    int WriteBinary(TDBinaryWriter& writer) const override {
        WriteOwnedItemsBinary(writer, *this);
        return 0;
    }

    void WriteXml(TDXmlWriter& writer) const override {
        WriteOwnedItemsXml(writer, kElementName, *this);
    }

    // Takes the item at the end; its index, or -1 (the item stays the caller's) for null.
    int Append(T* item) {
        if (!item)
            return -1;
        const int index = this->Add(item);
        if (index >= 0 && !Names::kAppendKeepsWalk)
            NoteStripLayoutChange(this->GetOwner());
        return index;
    }
    // Takes the item at the index (0 to count); false (the item stays the caller's) otherwise.
    bool Insert(int index, T* item) {
        const int count = this->GetCount();
        if (!item || index < 0 || index > count || !this->Grow(count + 1))
            return false;
        this->SetCount(count + 1);
        for (int i = count; i > index; --i)
            TDList<T>::SetItem(i, this->GetItem(i - 1));
        TDList<T>::SetItem(index, item);
        if (index < count || !Names::kAppendKeepsWalk)
            NoteStripLayoutChange(this->GetOwner());
        return true;
    }
    // Takes n items from the index out of the list without deleting them; false when the run
    // does not lie in the list.
    bool Remove(int index, int n) {
        if (index < 0 || n <= 0 || n > this->GetCount() - index)
            return false;
        this->DeleteRange(index, n);
        NoteStripLayoutChange(this->GetOwner());
        return true;
    }
    // Deletes n items from the index and closes the gap; the part of the run inside the list.
    void DeleteItems(int index, int n) {
        if (index < 0 || n <= 0 || index >= this->GetCount())
            return;
        if (n > this->GetCount() - index)
            n = this->GetCount() - index;
        for (int i = index; i < index + n; ++i)
            delete this->GetItem(i);
        Remove(index, n);
    }

    // Appends the items read, made for the list's owner. A negative count, or one whose items
    // cannot fit into the bytes left, fails the reader before anything is made.
    // Reading stops at the first damaged item.
    void ReadFrom(TDBinaryReader& reader) {
        const int32_t count = reader.ReadCount(T::kMinBinarySize);
        this->SetCapacity(this->GetCount() + count);
        for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
            T* item = new T(reader, this->GetOwner());
            if (reader.Failed()) {
                delete item;
                return;
            }
            Take(item);
        }
    }
    // Appends one item for every child element of the item's name, in document order; a missing
    // list element gives none.
    void ReadFrom(TDXmlReader& reader) {
        if (reader.EnterElement(kElementName))
            while (reader.NextElement(T::kElementName))
                Take(new T(reader, this->GetOwner()));
        reader.LeaveElement();
    }

private:
    // Every change of the entries goes through the operations above.
    using TDList<T>::Add;
    using TDList<T>::SetItem;
    using TDList<T>::Delete;
    using TDList<T>::DeleteRange;
    using TDList<T>::SetCount;
    using TDList<T>::Clear;

    // Takes an item made by the list itself; deletes it when no entry could be made.
    void Take(T* item) {
        if (this->Add(item) < 0)
            delete item;
    }
};
