#pragma once

// The owning persistent list of the model's parts: it owns its items, deletes them with itself,
// and changes its entries only through operations that keep every item owned exactly once (the
// base list's setters, which could drop or overwrite an item, are closed).
//   binary: the item count as int32, then each item's own record (no tag), in list order;
//   XML:    one element of the list's name holding each item's element, in list order.
// Names gives the list's class tag (kClassTag) and element name (kElementName); the item class T
// gives its element name (kElementName) and the least size of its binary record (kMinBinarySize),
// by which a count read from a file is checked against the bytes left.
// Kind says how the list stands in its document:
//   template <typename T> using Base   TDList<T> (items made without owner: T(reader), T(source))
//                                      or TDBaseComponentList<T> (items made for the list's owner:
//                                      T(reader, owner), T(source, owner));
//   kNegativeCountReadsAsNone          a negative binary count reads as no items instead of
//                                      failing the reader;
//   kNotesChanges, NoteChange(owner)   changes that can change a walk over the document are told
//                                      to it; appending is not one when Names::kAppendKeepsWalk.

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/persistent_data.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/core/base_component.h"

#include <cstdint>
#include <type_traits>
#include <utility>

template <typename T, typename Names, typename Kind>
class TDOwnedList : public Kind::template Base<T>, public TDPersistentData {
    using Base = typename Kind::template Base<T>;
    static constexpr bool kHasOwner = std::is_base_of_v<TDBaseComponent, Base>;

public:
    static constexpr uint32_t kClassTag = Names::kClassTag;
    static constexpr const char* kElementName = Names::kElementName;

    TDOwnedList() requires(!kHasOwner) = default;
    explicit TDOwnedList(TDBaseDocument* owner = nullptr) requires kHasOwner : Base(owner) {}
    // Copies of every item (made for the owner where items have one).
    TDOwnedList(const TDOwnedList& source) requires(!kHasOwner)
        : TDAbstractWritable(), TDAbstractReadable(), Base(), TDPersistentData() {
        CopyItems(source);
    }
    TDOwnedList(const TDOwnedList& source, TDBaseDocument* owner) requires kHasOwner
        : TDAbstractWritable(),
          TDAbstractReadable(),
          Base(owner),
          TDPersistentData() {
        CopyItems(source);
    }
    // Copies made for the owner by T(item, owner, how): a copy of another kind than the plain one.
    template <typename How>
    TDOwnedList(const TDOwnedList& source, TDBaseDocument* owner, How& how) requires(kHasOwner)
        : TDAbstractWritable(), TDAbstractReadable(), Base(owner), TDPersistentData() {
        this->SetCapacity(source.GetCount());
        for (int i = 0; i < source.GetCount(); ++i)
            Take(new T(*source.GetItem(i), owner, how));
    }
    TDOwnedList& operator=(const TDOwnedList&) = delete;
    explicit TDOwnedList(TDBinaryReader& reader) requires(!kHasOwner) { ReadFrom(reader); }
    explicit TDOwnedList(TDXmlReader& reader) requires(!kHasOwner) { ReadFrom(reader); }
    explicit TDOwnedList(TDBinaryReader& reader, TDBaseDocument* owner = nullptr) requires kHasOwner
        : Base(owner) {
        ReadFrom(reader);
    }
    explicit TDOwnedList(TDXmlReader& reader, TDBaseDocument* owner = nullptr) requires kHasOwner
        : Base(owner) {
        ReadFrom(reader);
    }

    // Deletes every item, then the pointer array.
    ~TDOwnedList() override {
        for (int i = 0; i < this->GetCount(); ++i)
            delete this->GetItem(i);
    }

    uint32_t GetClassTag() const override { return kClassTag; }

    int WriteBinary(TDBinaryWriter& writer) const override {
        writer.WriteInt(this->GetCount());
        // A failed writer takes nothing more (a comparing one fails at the first difference):
        // the items after the failure are not written.
        for (int i = 0; i < this->GetCount() && !writer.Failed(); ++i)
            writer.WriteObject(this->GetItem(i));
        return 0;
    }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement(kElementName);
        for (int i = 0; i < this->GetCount(); ++i)
            writer.WriteObject(this->GetItem(i));
        writer.EndElement();
    }

    // Takes the item at the end; its index, or -1 (the item stays the caller's) for null or when
    // no entry could be made.
    int Append(T* item) {
        const int index = item ? Base::Add(item) : -1;
        if constexpr (Kind::kNotesChanges)
            if (index >= 0 && !Names::kAppendKeepsWalk)
                Kind::NoteChange(Owner());
        return index;
    }
    // Takes the item at the index (0 to count), moving the later entries up; false (the item
    // stays the caller's) for null, another index or when no entry could be made.
    bool Insert(int index, T* item) {
        const int count = this->GetCount();
        if (!item || index < 0 || index > count || !Base::SetCount(count + 1))
            return false;
        for (int i = count; i > index; --i)
            Base::SetItem(i, this->GetItem(i - 1));
        Base::SetItem(index, item);
        if constexpr (Kind::kNotesChanges)
            if (index < count || !Names::kAppendKeepsWalk)
                Kind::NoteChange(Owner());
        return true;
    }
    // Takes the item in place of the one at the index, which is deleted; false (the item stays
    // the caller's) for null or outside the list.
    bool ReplaceItem(int index, T* item) {
        T* replaced = this->GetItem(index);
        if (!item || !replaced)
            return false;
        Base::SetItem(index, item);
        delete replaced;
        return true;
    }
    // Takes n items from the index out of the list without deleting them; false when the run
    // does not lie in the list.
    bool Remove(int index, int n = 1) {
        if (index < 0 || n <= 0 || n > this->GetCount() - index)
            return false;
        Base::DeleteRange(index, n);
        if constexpr (Kind::kNotesChanges)
            Kind::NoteChange(Owner());
        return true;
    }
    // Deletes the item at the index and removes its entry; false outside the list.
    bool DeleteItem(int index) {
        T* item = this->GetItem(index);
        if (!Remove(index))
            return false;
        delete item;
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

    // The sum of count(item) over the items, leaving out counts of 0 or less.
    template <typename Count> int SumOfCounts(Count count) const {
        int sum = 0;
        for (int i = 0; i < this->GetCount(); ++i) {
            const int c = count(*this->GetItem(i));
            if (c > 0)
                sum += c;
        }
        return sum;
    }

    // Appends the items read from the binary form. A count whose items cannot fit into the bytes
    // left fails the reader before anything is made; so does a negative one unless the kind
    // reads it as none. Reading stops at the first damaged item (which is deleted).
    void ReadFrom(TDBinaryReader& reader) {
        const int32_t count = ReadItemCount(reader);
        if (count <= 0)
            return;
        this->SetCapacity(this->GetCount() + count);
        for (int32_t i = 0; i < count; ++i) {
            T* item = Make(reader);
            if (reader.Failed()) {
                delete item;
                return;
            }
            if (!Take(item))
                return;
        }
    }
    // Appends one item for every child element of the item's name in the list's element, in
    // document order; a missing list element gives none.
    void ReadFrom(TDXmlReader& reader) {
        if (reader.EnterElement(kElementName))
            while (reader.NextElement(T::kElementName)) {
                Take(Make(reader));
            }
        reader.LeaveElement();
    }

private:
    // Every change of the entries goes through the operations above.
    using Base::Add;
    using Base::Clear;
    using Base::Delete;
    using Base::DeleteRange;
    using Base::SetCount;
    using Base::SetItem;

    // Takes an item the list made itself, unnoted: reading and copying build the list before
    // anything walks it. Deletes the item and answers false when no entry could be made.
    bool Take(T* item) {
        if (Base::Add(item) >= 0)
            return true;
        delete item;
        return false;
    }
    TDBaseDocument* Owner() {
        if constexpr (kHasOwner)
            return this->GetOwner();
        else
            return nullptr;
    }
    // A new item from the arguments, made for the list's owner where items have one.
    template <typename Source> T* Make(Source& source) {
        if constexpr (kHasOwner)
            return new T(source, Owner());
        else
            return new T(source);
    }
    void CopyItems(const TDOwnedList& source) {
        this->SetCapacity(source.GetCount());
        for (int i = 0; i < source.GetCount(); ++i)
            Take(Make(*source.GetItem(i)));
    }
    int32_t ReadItemCount(TDBinaryReader& reader) const {
        if constexpr (Kind::kNegativeCountReadsAsNone) {
            const int32_t count = reader.ReadInt();
            if (reader.Failed() || count <= 0)
                return 0;
            if ((long long)count * T::kMinBinarySize > reader.GetRemaining()) {
                reader.SetFailed();
                return 0;
            }
            return count;
        } else {
            return reader.ReadCount(T::kMinBinarySize);
        }
    }
};
