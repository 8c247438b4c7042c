#pragma once

// The persistent owning pointer array: it deletes every object it points to. In binary data it
// is a count followed by tagged items; in XML each item writes its own element inside the
// wrapper element its owner writes.

#include "foundation/containers/array.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/persistent_data.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

#include <cstddef>
#include <typeinfo>

template <typename T> class TDObjPtrArray : public TDArray<T*>, public TDPersistentData {
    using Base = TDArray<T*>;

public:
    explicit TDObjPtrArray(int delta = 0) : Base(delta) {}
    // Copies each item with its own copy operation (Clone when T has one); null stays null.
    TDObjPtrArray(const TDObjPtrArray& other) : Base(other.GetDelta()) {
        const int n = other.GetCount();
        for (int i = 0; i < n; ++i) {
            const T* item = *other.GetItem(i);
            Add(item ? Copy(*item) : nullptr);
        }
    }
    TDObjPtrArray& operator=(const TDObjPtrArray&) = delete;

    // Reads the count and the tagged items. An item the factory cannot make fails the reader
    // (the later values would be read out of step); an item of another class is deleted.
    explicit TDObjPtrArray(TDBinaryReader& reader) : Base(0) {
        const int32_t count = reader.ReadCount(4);
        if (count <= 0)
            return;
        if (!Base::SetCount(count)) { // the slots at once, not in steps
            reader.SetFailed();
            return;
        }
        int32_t read = 0;
        FillSlots([&](TDAbstractReadable*& object) {
            if (read++ >= count || reader.Failed())
                return false;
            object = reader.ReadTaggedObject();
            return object != nullptr;
        });
    }

    // Enters the list element and makes one item of every child element whose name the factory
    // knows and whose object is a T.
    TDObjPtrArray(TDXmlReader& reader, const char* listElement) : Base(0) {
        if (!reader.EnterElement(listElement)) {
            reader.LeaveElement();
            return;
        }
        // The slots for every child at once, not in steps.
        const int children = reader.CountChildElements();
        if (children <= 0 || !Base::SetCount(children)) {
            reader.LeaveElement();
            return;
        }
        FillSlots([&](TDAbstractReadable*& object) {
            if (!reader.NextElement(nullptr))
                return false;
            object = reader.CreateObjectOfCurrentChild(); // null: a child that is no object
            return true;
        });
        reader.LeaveElement();
    }

    ~TDObjPtrArray() override { DeleteObjects(); }

    uint32_t GetClassTag() const override { return 0; }

    // Null slots are left out: the count says how many items follow. A failed writer takes
    // nothing more (a comparing one fails at the first difference): the later items are not
    // written.
    int WriteBinary(TDBinaryWriter& writer) const override {
        const int n = this->GetCount();
        int items = 0;
        for (int i = 0; i < n; ++i)
            items += *this->GetItem(i) != nullptr;
        int result = writer.WriteInt(items);
        for (int i = 0; i < n && !writer.Failed(); ++i)
            if (const T* item = *this->GetItem(i))
                result = writer.WriteTaggedObject(item);
        return result;
    }

    void WriteXml(TDXmlWriter& writer) const override {
        const int n = this->GetCount();
        for (int i = 0; i < n; ++i)
            writer.WriteObject(*this->GetItem(i));
    }

    // Takes ownership; false (the object is deleted) when no slot could be made.
    bool Add(T* object) {
        T** slot = Base::AppendSlots(1);
        if (!slot) {
            delete object;
            return false;
        }
        *slot = object;
        return true;
    }
    // A const array hands out its objects const; a writable one writable.
    T* Get(int index) {
        T** slot = Base::GetItem(index);
        return slot ? *slot : nullptr;
    }
    const T* Get(int index) const {
        const T* const* slot = GetItem(index);
        return slot ? *slot : nullptr;
    }
    // The slot; through a const array the object in it is const too.
    T** GetItem(int index) { return Base::GetItem(index); }
    const T* const* GetItem(int index) const { return Base::GetItem(index); }
    // Deletes the object and leaves the slot null; false for an index out of range.
    bool DeleteAt(int index) {
        T** slot = Base::GetItem(index);
        if (!slot)
            return false;
        delete *slot;
        *slot = nullptr;
        return true;
    }
    // The object, its slot set to null without deleting it.
    T* Detach(int index) {
        T** slot = Base::GetItem(index);
        if (!slot)
            return nullptr;
        T* object = *slot;
        *slot = nullptr;
        return object;
    }
    // The object, its slot removed.
    T* Remove(int index) {
        T** slot = Base::GetItem(index);
        if (!slot)
            return nullptr;
        T* object = *slot;
        Base::RemoveSlots(index, 1);
        return object;
    }
    // Removes every null slot.
    void Pack() {
        for (int i = this->GetCount() - 1; i >= 0; --i)
            if (!*Base::GetItem(i))
                Base::RemoveSlots(i, 1);
    }
    void DeleteAll() {
        DeleteObjects();
        Base::Clear();
    }

private:
    // The readable interface of an item as a T, or null. Lists hold long runs of one class, and
    // where a class's T part lies relative to its readable part is fixed for the class, so the
    // type check runs once per run of a class instead of once per item.
    class TDItemCast {
    public:
        T* operator()(TDAbstractReadable* object) {
            const std::type_info* type = &typeid(*object);
            if (type != type_) {
                T* item = dynamic_cast<T*>(object);
                type_ = type;
                isT_ = item != nullptr;
                offset_ =
                    isT_ ? reinterpret_cast<char*>(item) - reinterpret_cast<char*>(object) : 0;
                return item;
            }
            return isT_ ? reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset_) : nullptr;
        }

    private:
        const std::type_info* type_ = nullptr;
        bool isT_ = false;
        std::ptrdiff_t offset_ = 0;
    };

    static T* Copy(const T& item) {
        if constexpr (requires { item.Clone(); })
            return item.Clone();
        else
            return new T(item);
    }
    // Fills the slots made beforehand with what next() reads: objects of type T are kept, others
    // deleted; next answers false to stop. Unfilled slots are dropped. When reading raises, every
    // item read so far is deleted, since no destructor runs for a constructor that throws.
    template <typename Next> void FillSlots(Next next) {
        const int slots = this->GetCount();
        int filled = 0;
        TDItemCast cast;
        try {
            TDAbstractReadable* object = nullptr;
            while (filled < slots && next(object)) {
                if (!object)
                    continue;
                if (T* item = cast(object))
                    *Base::GetItem(filled++) = item;
                else
                    delete object;
                object = nullptr;
            }
        } catch (...) {
            DeleteObjects();
            throw;
        }
        Base::SetCount(filled);
    }

    void DeleteObjects() {
        const int n = this->GetCount();
        for (int i = 0; i < n; ++i) {
            T** slot = Base::GetItem(i);
            delete *slot;
            *slot = nullptr;
        }
    }
};
