#pragma once

// The owning persistent lists of the parts of a filled marking (pages, carrier locations,
// carriers). Each item is made for the list's owner document and deleted with the list.
//   binary: the item count as int32, then each item's own record (no tag), in list order;
//   XML:    one element of the list's name holding each item's element, in list order.
// Names gives the list's class tag (kClassTag) and element name (kElementName); the item class T
// gives its element name (kElementName), the least size of its binary record (kMinBinarySize),
// and the constructors T(reader, owner) and T(source, owner).

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/persistent_data.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/owned_list_io.h"
#include "marking/base_component.h"

#include <cstdint>

template <typename T, typename Names>
class TDComponentArray : public TDBaseComponentList<T>, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = Names::kClassTag;
    static constexpr const char* kElementName = Names::kElementName;

    explicit TDComponentArray(TDBaseDocument* owner = nullptr) : TDBaseComponentList<T>(owner) {}
    // Copies of every item, made for the owner; an empty entry stays empty.
    TDComponentArray(const TDComponentArray& source, TDBaseDocument* owner)
        : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponentList<T>(owner),
          TDPersistentData() {
        const int n = source.GetCount();
        this->SetCount(n);
        for (int i = 0; i < n; ++i)
            if (const T* item = source.GetItem(i))
                this->SetItem(i, new T(*item, owner));
    }
    TDComponentArray(const TDComponentArray&) = delete;
    TDComponentArray& operator=(const TDComponentArray&) = delete;
    explicit TDComponentArray(TDBinaryReader& reader, TDBaseDocument* owner = nullptr)
        : TDBaseComponentList<T>(owner) {
        ReadFrom(reader);
    }
    explicit TDComponentArray(TDXmlReader& reader, TDBaseDocument* owner = nullptr)
        : TDBaseComponentList<T>(owner) {
        ReadFrom(reader);
    }

    // Deletes every item, then the pointer array.
    ~TDComponentArray() override { DeleteOwnedItems(*this); }

    uint32_t GetClassTag() const override { return kClassTag; }

    int WriteBinary(TDBinaryWriter& writer) const override {
        WriteOwnedItemsBinary(writer, *this);
        return 0;
    }
    void WriteXml(TDXmlWriter& writer) const override {
        WriteOwnedItemsXml(writer, kElementName, *this);
    }

    // Appends the item (taking it); false for null or when no entry could be made (the item
    // stays the caller's).
    bool Append(T* item) { return item && this->Add(item) >= 0; }
    // Inserts the item (taking it) at the index, 0..count, moving the later entries up; false
    // for null, an index outside that range or when no entry could be made (the item stays the
    // caller's).
    bool Insert(int index, T* item) {
        const int count = this->GetCount();
        if (!item || index < 0 || index > count || !this->SetCount(count + 1))
            return false;
        for (int i = count; i > index; --i)
            this->SetItem(i, this->GetItem(i - 1));
        this->SetItem(index, item);
        return true;
    }

    // Appends the items read from the binary form. A negative count, or one whose items cannot
    // fit into the bytes left, fails the reader before anything is made; reading stops at the
    // first damaged item.
    void ReadFrom(TDBinaryReader& reader) {
        const int32_t count = reader.ReadCount(T::kMinBinarySize);
        if (reader.Failed() || count <= 0)
            return;
        this->SetCapacity(this->GetCount() + count);
        TDBaseDocument* owner = this->GetOwner();
        for (int32_t i = 0; i < count; ++i) {
            T* item = new T(reader, owner);
            if (reader.Failed() || !Append(item)) {
                delete item;
                return;
            }
        }
    }

    // Appends one item for every child element of the item's name, in document order; a
    // missing list element gives none.
    void ReadFrom(TDXmlReader& reader) {
        TDBaseDocument* owner = this->GetOwner();
        if (reader.EnterElement(kElementName))
            while (reader.NextElement(T::kElementName)) {
                T* item = new T(reader, owner);
                if (!Append(item))
                    delete item;
            }
        reader.LeaveElement();
    }
};
