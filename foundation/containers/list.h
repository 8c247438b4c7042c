#pragma once

// TDList<T>: a growable list of T pointers that does not own its items. The item array is one
// heap block, null while the list has never held anything. Growth doubles the capacity (at least
// 32 at first, or what is needed when that is more). TDStack<T> uses a list from its end.

#include "foundation/containers/memory.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename T> class TDList {
public:
    TDList() = default;
    ~TDList() { MemFreeT(items_); }
    TDList(const TDList&) = delete;
    TDList& operator=(const TDList&) = delete;

    // Index of the new item, or -1 when memory is short.
    int Add(T* item) {
        if (count_ == capacity_ && !Grow(count_ + 1))
            return -1;
        items_[count_] = item;
        return count_++;
    }
    // A const list hands out its items const; a writable one writable.
    T* GetItem(int index) { return index >= 0 && index < count_ ? items_[index] : nullptr; }
    const T* GetItem(int index) const {
        return index >= 0 && index < count_ ? items_[index] : nullptr;
    }
    // Replaces the item at index; false out of range.
    bool SetItem(int index, T* item) {
        if (index < 0 || index >= count_)
            return false;
        items_[index] = item;
        return true;
    }
    int GetCount() const { return count_; }
    int GetCapacity() const { return capacity_; }

    void Delete(int index) { DeleteRange(index, 1); }
    // Ignored when the range does not lie within the list.
    void DeleteRange(int index, int n) {
        if (index < 0 || n <= 0 || n > count_ - index)
            return;
        std::memmove(items_ + index, items_ + index + n, size_t(count_ - index - n) * sizeof(T*));
        count_ -= n;
        std::memset(items_ + count_, 0, size_t(n) * sizeof(T*));
    }
    // Only grows; the new entries are null. False when memory is short.
    bool SetCapacity(int n) {
        if (n <= capacity_)
            return true;
        if (size_t(n) > size_t(PTRDIFF_MAX) / sizeof(T*))
            return false;
        void* grown = MemRealloc(items_, size_t(n) * sizeof(T*));
        if (!grown)
            return false;
        items_ = static_cast<T**>(grown); // MemRealloc zeroes the new entries
        capacity_ = n;
        return true;
    }
    // Makes room for `needed` items: the larger of needed and twice the capacity (32 at first).
    bool Grow(int needed) {
        if (needed <= capacity_)
            return true;
        int grown = capacity_ == 0 ? 32 : (capacity_ > INT_MAX / 2 ? INT_MAX : capacity_ * 2);
        return SetCapacity(needed > grown ? needed : grown);
    }
    // Sets the count; entries added at the end are null. False when memory is short.
    bool SetCount(int n) {
        if (n < 0)
            return false;
        if (n > capacity_ && !Grow(n))
            return false;
        if (n < count_)
            std::memset(items_ + n, 0, size_t(count_ - n) * sizeof(T*));
        count_ = n;
        return true;
    }
    // Every entry null, count 0; the capacity stays.
    void Clear() { SetCount(0); }

private:
    int capacity_ = 0;
    int count_ = 0;
    T** items_ = nullptr;
};

template <typename T> class TDStack : public TDList<T> {
public:
    int Push(T* item) { return this->Add(item); }
    // The last item, null when empty.
    T* Top() { return this->GetItem(this->GetCount() - 1); }
    const T* Top() const { return this->GetItem(this->GetCount() - 1); }
    void RemoveTop() {
        if (this->GetCount() > 0)
            this->Delete(this->GetCount() - 1);
    }
    T* Pop() {
        T* top = Top();
        RemoveTop();
        return top;
    }
};
