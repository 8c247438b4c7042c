#pragma once

// The variable store of the command language: 300 slots of numeric and string variables in a
// local, a global and a permanent region, and a string heap of 3000 bytes whose blocks lie packed
// from its start.

#include "penwork/support/result_codes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace penwork {

class VariableStore {
public:
    static constexpr int kSlots = 300;
    static constexpr int kHeapSize = 3000;
    static constexpr size_t kNameLength = 5;

    struct Slot {
        char name[kNameLength] = {}; // zero-padded; a string variable's name begins with "&"
        char type = 0;               // 'F' number, 'S' string
        double number = 0.0;
        uint16_t capacity = 0; // string block in the heap
        uint16_t offset = 0;
    };

    VariableStore() = default;

    // The slot of a name (a blank, carriage return or the end of the view ends it), or -1. Every
    // lookup first discards the local variables and gives their string blocks back to the heap.
    int Find(std::string_view name);
    // A new global variable of the name's kind; -1 when the store is full (or the heap cannot
    // hold a new string's empty block).
    int CreateGlobal(std::string_view name);

    // LOCAL, PERM and DEL with their comma lists (or nothing / "PERM" for DEL).
    int CreateLocals(std::string_view list);
    int MakePermanent(std::string_view list);
    int DeleteVariables(std::string_view arguments);
    int Delete(int slot);

    // A string variable's text, or empty.
    std::string_view Text(int slot) const;
    // Stores the text in the slot's block, resizing it to the text length plus one.
    int SetText(int slot, std::string_view text);
    int ResizeString(int slot, size_t size);

    Slot& At(int slot) { return slots_[slot]; }
    const Slot& At(int slot) const { return slots_[slot]; }
    int LocalCount() const { return localCount_; }
    int NextFree() const { return nextFree_; }
    int PermBoundary() const { return permBoundary_; }
    int HeapTop() const { return heapTop_; }
    void Reset();
    void DiscardLocals();

    static uint16_t Capacity(size_t size) {
        return size == 0 ? 0 : static_cast<uint16_t>(8 * ((size - 1) / 8 + 1));
    }
    // The name of a list element or a line: a capital letter or "&" and then letters and digits,
    // at most five characters; empty when there is none.
    static std::string_view NameAt(std::string_view text);

private:
    bool HeapConsistent() const;
    void FreeBlock(int slot);
    int InsertPermanent(std::string_view name, char type, double number, std::string_view text);

    std::array<Slot, kSlots> slots_{};
    int localCount_ = 0;
    int nextFree_ = kSlots - 1;
    int permBoundary_ = kSlots - 1;
    int heapTop_ = 0;
    std::array<char, kHeapSize> heap_{};
};

} // namespace penwork
