#include "foundation/containers/array_imp.h"

#include "foundation/containers/memory.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

TDArrayImp::TDArrayImp(int elementSize, int delta)
    : count_(elementSize > 0 ? 0 : -1), delta_(delta > 0 ? delta : kDefaultDelta),
      elementSize_(elementSize > 0 ? elementSize : 0) {}

TDArrayImp::~TDArrayImp() {
    MemFreeT(buffer_);
    count_ = -1;
    capacity_ = 0;
}

void TDArrayImp::InitLike(const TDArrayImp& other) {
    MemFreeT(buffer_);
    capacity_ = 0;
    delta_ = other.delta_;
    elementSize_ = other.elementSize_;
    count_ = elementSize_ > 0 ? 0 : -1;
}

// Makes room for n more elements: the capacity grows by (n / delta + 1) steps. The heap block
// underneath grows geometrically and keeps zeros beyond the capacity.
bool TDArrayImp::Grow(int n) {
    // Most growths are by fewer elements than one step, which needs no division.
    const long long steps = n < delta_ ? 1 : n / delta_ + 1;
    const long long capacity = steps * delta_ + capacity_;
    if (capacity > INT_MAX || (unsigned long long)capacity * elementSize_ > size_t(PTRDIFF_MAX))
        return false;
    // The block holds whole elements, so its sizes compare in bytes.
    const size_t needed = size_t(capacity) * size_t(elementSize_);
    const size_t held = MemSize(buffer_);
    if (needed > held) {
        const size_t block =
            held <= size_t(PTRDIFF_MAX) / 2 && held * 2 > needed ? held * 2 : needed;
        void* grown = MemRealloc(buffer_, block);
        if (!grown && block > needed)
            grown = MemRealloc(buffer_, needed);
        if (!grown)
            return false;
        buffer_ = static_cast<unsigned char*>(grown);
    }
    capacity_ = int(capacity);
    return true;
}

void* TDArrayImp::InsertSlots(int index, int n) {
    if (count_ < 0 || index < 0 || index > count_ || n <= 0 || n > INT_MAX - count_)
        return nullptr;
    const size_t size = size_t(elementSize_);
    const int oldCapacity = capacity_;
    const bool grown = count_ + n > capacity_;
    if (grown && !Grow(n))
        return nullptr;
    unsigned char* slot = buffer_ + size_t(index) * size;
    // A grown buffer hands out zero slots, as a fresh zero-filled one would. Past the old
    // capacity the block is zero already, so an append clears only the slots that removed
    // elements may have left behind; an insertion clears the slots the move vacated.
    if (index < count_) {
        std::memmove(slot + size_t(n) * size, slot, size_t(count_ - index) * size);
        if (grown)
            std::memset(slot, 0, size_t(n) * size);
    } else if (grown && oldCapacity > count_) {
        std::memset(slot, 0, size_t(oldCapacity - count_) * size);
    }
    count_ += n;
    return slot;
}

void TDArrayImp::SwapWith(TDArrayImp& other) noexcept {
    std::swap(buffer_, other.buffer_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
    std::swap(delta_, other.delta_);
    std::swap(elementSize_, other.elementSize_);
}

bool TDArrayImp::RemoveSlots(int index, int n) {
    if (count_ < 0 || index < 0 || index >= count_ || n < 1 || n > count_ - index)
        return false;
    const size_t size = size_t(elementSize_);
    unsigned char* slot = buffer_ + size_t(index) * size;
    std::memmove(slot, slot + size_t(n) * size, size_t(count_ - index - n) * size);
    count_ -= n;
    return true;
}

bool TDArrayImp::Clear() {
    if (count_ < 0)
        return false;
    MemFreeT(buffer_);
    count_ = 0;
    capacity_ = 0;
    return true;
}

// Growing zeroes every element from the old count on, also where a slot within the old capacity
// still holds the bytes of a removed element.
bool TDArrayImp::SetCount(int n) {
    if (count_ < 0 || n < 0)
        return false;
    const size_t size = size_t(elementSize_);
    if (n < count_) {
        std::memset(buffer_ + size_t(n) * size, 0, size_t(count_ - n) * size);
        count_ = n;
    } else if (n > count_) {
        if ((unsigned long long)n * size > size_t(PTRDIFF_MAX))
            return false;
        void* resized = MemRealloc(buffer_, size_t(n) * size);
        if (!resized)
            return false;
        buffer_ = static_cast<unsigned char*>(resized);
        std::memset(buffer_ + size_t(count_) * size, 0, size_t(n - count_) * size);
        count_ = n;
        capacity_ = n;
    }
    return true;
}
