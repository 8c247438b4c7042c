#pragma once

// The untyped growable array of fixed-size elements under every array template. Elements are raw
// bytes here: no element code ever runs, and growth moves them with memmove/realloc.
//
// The capacity grows by a fixed step ((n / delta + 1) * delta slots at a time) and is what
// GetCapacity reports. The heap block under it grows geometrically, so appending one element at a
// time costs amortised constant time; bytes of the block beyond the capacity are always zero,
// which keeps newly grown slots zero as if a fresh zero-filled buffer had been taken.
//
// A "null" array (a destroyed one, or one made with an element size of 0 or less) answers every
// operation with null, false or -1 and does nothing.

#include <cstddef>
#include <cstdint>

class TDArrayImp {
public:
    static constexpr int kDefaultDelta = 10;

    TDArrayImp(int elementSize, int delta);
    ~TDArrayImp();
    TDArrayImp(const TDArrayImp&) = delete;
    TDArrayImp& operator=(const TDArrayImp&) = delete;

    // Takes the other's element size and delta and starts empty (frees what this one held).
    void InitLike(const TDArrayImp& other);

    // Address of the first of n new slots at the end; null when refused.
    void* AppendSlots(int n) {
        if (n > 0 && count_ >= 0 && n <= capacity_ - count_) {
            void* slot = buffer_ + size_t(count_) * size_t(elementSize_);
            count_ += n;
            return slot;
        }
        return InsertSlots(count_, n);
    }
    // Address of the first of n new slots at index; null when index is outside 0..count, n <= 0
    // or memory is short (the array is then unchanged).
    void* InsertSlots(int index, int n);
    // True when n elements at index were removed; the capacity stays.
    bool RemoveSlots(int index, int n);
    // Frees the buffer; count and capacity 0. False for a null array.
    bool Clear();
    // Room for n elements in all without another growth; false when refused (nothing changes).
    bool Reserve(int n) { return n <= capacity_ || (count_ >= 0 && Grow(n - capacity_)); }
    // True when the count is now n. Shrinking zeroes the dropped elements and keeps the capacity;
    // growing makes the buffer exactly n elements (count = capacity = n), the new ones zero.
    bool SetCount(int n);

    void* GetItem(int index) {
        return index >= 0 && index < count_ ? buffer_ + size_t(index) * size_t(elementSize_)
                                            : nullptr;
    }
    const void* GetItem(int index) const { return const_cast<TDArrayImp*>(this)->GetItem(index); }
    int GetCount() const { return count_; }
    int GetCapacity() const { return count_ < 0 ? -1 : capacity_; }
    int GetDelta() const { return delta_; }
    int GetElementSize() const { return elementSize_; }

protected:
    // Start of the elements (null while empty), for the typed layers.
    unsigned char* Data() const { return buffer_; }
    // Exchanges the elements and settings of two arrays, for typed layers of one element type.
    void SwapWith(TDArrayImp& other) noexcept;

private:
    bool Grow(int n);

    unsigned char* buffer_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    int delta_ = kDefaultDelta;
    int elementSize_ = 0;
};
