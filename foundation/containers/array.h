#pragma once

// Typed arrays over TDArrayImp. Every element is moved as raw bytes when the array grows or
// shrinks, so an element type must be trivially relocatable: trivially copyable types are, and a
// type that is relocatable in spite of its own copy or destructor code says so by specialising
// TDTriviallyRelocatable.
//
//   TDArray<T>      elements by value; only the storage is freed
//   TDObjArray<T>   runs each element's destructor (in index order) on removal and destruction
//   TDEasyArray<T>  TDObjArray with a checked access by index that throws TDEasyArray<T>::Error

#include "foundation/containers/array_imp.h"

#include <new>
#include <type_traits>

template <typename T> struct TDTriviallyRelocatable : std::is_trivially_copyable<T> {};

template <typename T> class TDArray : public TDArrayImp {
    static_assert(TDTriviallyRelocatable<T>::value,
                  "array elements are moved as raw bytes: the type must be trivially relocatable");

public:
    explicit TDArray(int delta = 0) : TDArrayImp(int(sizeof(T)), delta) {}
    TDArray(const TDArray& other) : TDArrayImp(int(sizeof(T)), other.GetDelta()) {
        InitLike(other);
        CopyFrom(other);
    }
    TDArray& operator=(const TDArray& other) {
        if (this != &other) {
            InitLike(other);
            CopyFrom(other);
        }
        return *this;
    }

    T* AppendSlots(int n) { return static_cast<T*>(TDArrayImp::AppendSlots(n)); }
    T* InsertSlots(int index, int n) { return static_cast<T*>(TDArrayImp::InsertSlots(index, n)); }
    T* GetItem(int index) { return static_cast<T*>(TDArrayImp::GetItem(index)); }
    const T* GetItem(int index) const { return static_cast<const T*>(TDArrayImp::GetItem(index)); }
    // Exchanges the elements of the two arrays without copying any.
    void Swap(TDArray& other) noexcept { SwapWith(other); }

protected:
    // Appends copies of the other's elements, made by T's copy constructor.
    void CopyFrom(const TDArray& other) {
        const int n = other.GetCount();
        if (n <= 0)
            return;
        T* slots = AppendSlots(n);
        if (!slots)
            return;
        const T* source = other.GetItem(0);
        for (int i = 0; i < n; ++i)
            new (slots + i) T(source[i]);
    }
};

template <typename T> class TDObjArray : public TDArray<T> {
    using Base = TDArray<T>;

public:
    explicit TDObjArray(int delta = 0) : Base(delta) {}
    TDObjArray(const TDObjArray& other) : Base(other.GetDelta()) { Base::CopyFrom(other); }
    TDObjArray& operator=(const TDObjArray& other) {
        if (this != &other) {
            Clear();
            this->InitLike(other);
            Base::CopyFrom(other);
        }
        return *this;
    }
    ~TDObjArray() { DestroyRange(0, this->GetCount()); }

    // Appends a copy of value; false when no slot could be made.
    bool Add(const T& value) {
        T* slot = Base::AppendSlots(1);
        if (!slot)
            return false;
        new (slot) T(value);
        return true;
    }
    // Inserts a copy of value at index (0..count); false when refused.
    bool Insert(int index, const T& value) {
        T* slot = Base::InsertSlots(index, 1);
        if (!slot)
            return false;
        new (slot) T(value);
        return true;
    }
    // Runs the element's destructor and removes its slot; false for an index out of range.
    bool RemoveAt(int index) {
        T* item = Base::GetItem(index);
        if (!item)
            return false;
        item->~T();
        return Base::RemoveSlots(index, 1);
    }
    // Runs every element's destructor and empties the array.
    bool Clear() {
        DestroyRange(0, this->GetCount());
        return Base::Clear();
    }
    // Destroys the elements dropped from the end, or value-initialises the new ones.
    bool SetCount(int n) {
        const int count = this->GetCount();
        if (count < 0 || n < 0)
            return false;
        if (n < count)
            DestroyRange(n, count);
        if (!Base::SetCount(n))
            return false;
        for (int i = count; i < n; ++i)
            new (Base::GetItem(i)) T();
        return true;
    }
    // Removes n elements at index after running their destructors; false when refused.
    bool RemoveSlots(int index, int n) {
        const int count = this->GetCount();
        if (index < 0 || index >= count || n < 1 || n > count - index)
            return false;
        DestroyRange(index, index + n);
        return Base::RemoveSlots(index, n);
    }

private:
    void DestroyRange(int from, int to) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int i = from; i < to; ++i)
                Base::GetItem(i)->~T();
        } else {
            (void)from;
            (void)to;
        }
    }
};

template <typename T> class TDEasyArray : public TDObjArray<T> {
    using Base = TDObjArray<T>;

public:
    // Thrown by the checked access for an index out of range.
    struct Error {};

    explicit TDEasyArray(int delta = 0) : Base(delta) {}

    T& GetItem(int index) {
        T* item = Base::GetItem(index);
        if (!item)
            throw Error();
        return *item;
    }
    const T& GetItem(int index) const {
        const T* item = Base::GetItem(index);
        if (!item)
            throw Error();
        return *item;
    }
    T& operator[](int index) { return GetItem(index); }
    const T& operator[](int index) const { return GetItem(index); }

    // The element at index, or null out of range.
    T* GetItemPtr(int index) { return Base::GetItem(index); }
    const T* GetItemPtr(int index) const { return Base::GetItem(index); }
};

// Windows long is 32-bit.
using TDLongArray = TDEasyArray<int32_t>;
