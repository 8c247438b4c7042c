/*
 * Keeps the interpreter's variables in one slot array and their texts in one packed heap. Locals
 * fill the array from slot 0 up, permanents sit at its top end and globals grow down below them,
 * so the free slots run from localCount_ to nextFree_. ResizeString moves blocks and corrects the
 * offsets of live slots, so a slot must count as live before it gets a block and give the block
 * back before it is dropped. Slot indexes and text views can go stale with each creation, deletion
 * or resize.
 */
#include "penwork/interpreter/variable_store.h"

#include "penwork/support/device_hooks.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace penwork {

namespace {

constexpr std::string_view kHeapFault = "Stringvar \201ber/unterlauf";

inline bool IsAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The name as stored: capitals, at most five characters, zero-padded.
void StoreName(char (&out)[VariableStore::kNameLength], std::string_view name) {
    std::memset(out, 0, sizeof out);
    for (size_t i = 0; i < name.size() && i < VariableStore::kNameLength; ++i)
        out[i] = platform::AsciiUpperChar(name[i]);
}

// The key is cut and capitalized just as stored names are, so Ab finds AB and ABCDEF finds ABCDE.
bool SameName(const char (&stored)[VariableStore::kNameLength], std::string_view name) {
    char key[VariableStore::kNameLength];
    StoreName(key, name);
    return std::memcmp(stored, key, sizeof key) == 0;
}

// The elements of a comma list, blanks around them dropped.
std::vector<std::string_view> SplitList(std::string_view list) {
    // An empty list still gives one empty element and "A," gives two, so ValidElement turns both
    // into a syntax error.
    std::vector<std::string_view> items;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            comma = list.size();
        std::string_view item = list.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\r'))
            item.remove_suffix(1);
        items.push_back(item);
        start = comma + 1;
    }
    return items;
}

// A list element must be a whole name of at most five characters.
bool ValidElement(std::string_view item) {
    std::string_view name = VariableStore::NameAt(item);
    return !name.empty() && name.size() == item.size() && name.size() <= VariableStore::kNameLength;
}

} // namespace

// The result may be longer than five characters, which ValidElement refuses. A plain name starts
// with a capital, while "&" may be followed by a digit or small letter.
std::string_view VariableStore::NameAt(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '&')
        ++i;
    else if (i >= text.size() || !platform::IsAsciiUpper(text[i]))
        return {};
    size_t first = i;
    while (i < text.size() && IsAlnum(text[i]))
        ++i;
    if (i == first && text[0] == '&')
        return {};
    return text.substr(0, i);
}

void VariableStore::Reset() {
    slots_ = {};
    localCount_ = 0;
    nextFree_ = kSlots - 1;
    permBoundary_ = kSlots - 1;
    heapTop_ = 0;
}

bool VariableStore::HeapConsistent() const {
    auto ok = [this](const Slot& s) {
        return s.type != 'S' || s.capacity == 0 || int(s.offset) + s.capacity <= heapTop_;
    };
    for (int i = 0; i < localCount_; ++i)
        if (!ok(slots_[i]))
            return false;
    for (int i = nextFree_ + 1; i < kSlots; ++i)
        if (!ok(slots_[i]))
            return false;
    return heapTop_ >= 0 && heapTop_ <= kHeapSize;
}

// Capacities are multiples of 8: size 8 gives 8 and size 9 gives 16. An unchanged capacity leaves
// the block in place; otherwise the block is cut out, those above it close the gap, and it is
// rebuilt at the heap top with as much old content as fits.
int VariableStore::ResizeString(int slot, size_t size) {
    Slot& s = slots_[slot];
    const int newCapacity = Capacity(size);
    const int old = s.capacity;
    if (newCapacity == old)
        return kResultOk;
    if (!HeapConsistent()) {
        hooks::FatalError(kHeapFault);
        return kResultVariableSpace;
    }
    // This test comes before any move, so a refusal leaves the old text intact.
    if (heapTop_ - old + newCapacity > kHeapSize)
        return kResultVariableSpace;
    hooks::CriticalSection(1);
    char kept[kHeapSize];
    int keep = std::min(old, newCapacity);
    if (old > 0) {
        // Move the block to the top: the blocks above it slide down by its size.
        const int start = s.offset;
        std::memcpy(kept, heap_.data() + start, keep);
        std::memmove(heap_.data() + start, heap_.data() + start + old, heapTop_ - start - old);
        // Blocks above the removed one have moved down by old bytes, so their offsets must follow.
        // With start 8 and old 16, a block at 24 now lies at 8.
        auto shift = [&](Slot& other) {
            if (&other != &s && other.type == 'S' && other.capacity > 0 &&
                other.offset >= start + old)
                other.offset = static_cast<uint16_t>(other.offset - old);
        };
        for (int i = 0; i < localCount_; ++i)
            shift(slots_[i]);
        for (int i = nextFree_ + 1; i < kSlots; ++i)
            shift(slots_[i]);
        heapTop_ -= old;
    }
    if (newCapacity > 0) {
        s.offset = static_cast<uint16_t>(heapTop_);
        std::memset(heap_.data() + heapTop_, 0, newCapacity);
        std::memcpy(heap_.data() + heapTop_, kept, keep);
        // A shrunk block may have lost its terminator, so its last byte is set to zero.
        heap_[heapTop_ + newCapacity - 1] = 0;
        heapTop_ += newCapacity;
    } else {
        s.offset = 0;
    }
    s.capacity = static_cast<uint16_t>(newCapacity);
    hooks::CriticalSection(0);
    if (!HeapConsistent()) {
        hooks::FatalError(kHeapFault);
        return kResultVariableSpace;
    }
    return kResultOk;
}

void VariableStore::FreeBlock(int slot) {
    if (slots_[slot].type == 'S')
        ResizeString(slot, 0);
}

std::string_view VariableStore::Text(int slot) const {
    const Slot& s = slots_[slot];
    if (s.type != 'S' || s.capacity == 0 || int(s.offset) + s.capacity > heapTop_)
        return {};
    const char* p = heap_.data() + s.offset;
    return std::string_view(p, strnlen(p, s.capacity));
}

// The text must not lie in the heap itself, because ResizeString may move blocks before the copy.
int VariableStore::SetText(int slot, std::string_view text) {
    int r = ResizeString(slot, text.size() + 1);
    if (r != kResultOk)
        return r;
    Slot& s = slots_[slot];
    std::memcpy(heap_.data() + s.offset, text.data(), text.size());
    heap_[s.offset + text.size()] = 0;
    return kResultOk;
}

void VariableStore::DiscardLocals() {
    // The blocks go back to the heap, the most recent first.
    while (localCount_ > 0) {
        FreeBlock(localCount_ - 1);
        slots_[--localCount_] = {};
    }
}

int VariableStore::Find(std::string_view name) {
    DiscardLocals();
    for (int i = localCount_ - 1; i >= 0; --i)
        if (SameName(slots_[i].name, name))
            return i;
    // Scanning upwards meets the newest global first and the permanents last, so a global hides a
    // permanent of the same name.
    for (int i = nextFree_ + 1; i < kSlots; ++i)
        if (SameName(slots_[i].name, name))
            return i;
    return -1;
}

// A name already in use is not noticed here. A new string needs 8 free heap bytes, the capacity of
// its empty text.
int VariableStore::CreateGlobal(std::string_view name) {
    DiscardLocals();
    if (nextFree_ < localCount_)
        return -1;
    const bool text = !name.empty() && name[0] == '&';
    if (text && heapTop_ + 8 > kHeapSize)
        return -1;
    int slot = nextFree_--;
    slots_[slot] = {};
    StoreName(slots_[slot].name, name);
    slots_[slot].type = text ? 'S' : 'F';
    if (text)
        ResizeString(slot, 1);
    return slot;
}

// All elements and the room for them are checked before the first slot is taken, so a refused list
// creates nothing. Existing locals stay and use up slots: with 2 locals and nextFree_ at 299, 298
// remain.
int VariableStore::CreateLocals(std::string_view list) {
    std::vector<std::string_view> items = SplitList(list);
    int strings = 0;
    for (std::string_view item : items) {
        if (!ValidElement(item))
            return kResultSyntax;
        strings += item[0] == '&';
    }
    if (int(items.size()) > nextFree_ - localCount_ + 1 || heapTop_ + 8 * strings > kHeapSize)
        return kResultVariableSpace;
    for (std::string_view item : items) {
        int slot = localCount_++;
        slots_[slot] = {};
        StoreName(slots_[slot].name, item);
        slots_[slot].type = item[0] == '&' ? 'S' : 'F';
        if (item[0] == '&')
            ResizeString(slot, 1);
    }
    return kResultOk;
}

int VariableStore::InsertPermanent(std::string_view name, char type, double number,
                                   std::string_view text) {
    if (nextFree_ < localCount_)
        return kResultVariableSpace;
    if (type == 'S' && kHeapSize - heapTop_ < 9)
        return kResultVariableSpace;
    // The globals move down one slot to open the one at permBoundary_. Globals in 298 and 299 go
    // to 297 and 298, and the new permanent takes 299; heap offsets travel with the slots.
    for (int i = nextFree_; i < permBoundary_; ++i)
        slots_[i] = slots_[i + 1];
    int slot = permBoundary_;
    --nextFree_;
    --permBoundary_;
    slots_[slot] = {};
    StoreName(slots_[slot].name, name);
    slots_[slot].type = type;
    slots_[slot].number = number;
    if (type == 'S') {
        // A text that does not fit is stored as empty; the test for 9 free bytes leaves room for
        // that 8-byte block.
        if (SetText(slot, text) != kResultOk)
            SetText(slot, {});
    }
    return kResultOk;
}

int VariableStore::MakePermanent(std::string_view list) {
    std::vector<std::string_view> items = SplitList(list);
    for (std::string_view item : items)
        if (!ValidElement(item))
            return kResultSyntax;
    for (std::string_view item : items) {
        const char type = item[0] == '&' ? 'S' : 'F';
        double number = 0.0;
        std::string text;
        // A local does not pass its value on, since Find discards the locals first; a name not
        // found starts as 0 or empty text.
        int slot = Find(item);
        if (slot >= 0) {
            number = slots_[slot].number;
            // Copied because Delete moves heap blocks, and cut to 256 characters.
            text = std::string(Text(slot).substr(0, 256));
            Delete(slot);
        }
        if (int r = InsertPermanent(item, type, number, text))
            return r;
    }
    return kResultOk;
}

int VariableStore::Delete(int slot) {
    FreeBlock(slot);
    if (slot < localCount_) {
        for (int i = slot; i + 1 < localCount_; ++i)
            slots_[i] = slots_[i + 1];
        slots_[--localCount_] = {};
        return kResultOk;
    }
    // The slots below move up one to fill the gap, and permBoundary_ rises only when the gap was
    // in the permanent region. Deleting a permanent in 299 moves globals from 297 and 298 to 298
    // and 299.
    for (int i = slot; i > nextFree_ + 1; --i)
        slots_[i] = slots_[i - 1];
    slots_[nextFree_ + 1] = {};
    ++nextFree_;
    if (slot > permBoundary_)
        ++permBoundary_;
    return kResultOk;
}

int VariableStore::DeleteVariables(std::string_view arguments) {
    while (!arguments.empty() && arguments.front() == ' ')
        arguments.remove_prefix(1);
    while (!arguments.empty() && (arguments.back() == ' ' || arguments.back() == '\r'))
        arguments.remove_suffix(1);
    if (arguments.empty()) {
        DiscardLocals();
        for (int i = permBoundary_; i > nextFree_; --i) {
            FreeBlock(i);
            slots_[i] = {};
        }
        // Raised only after the loop, because ResizeString corrects the offsets of slots above
        // nextFree_.
        nextFree_ = permBoundary_;
        return kResultOk;
    }
    if (arguments == "PERM") {
        Reset();
        return kResultOk;
    }
    std::vector<std::string_view> items = SplitList(arguments);
    for (std::string_view item : items)
        if (!ValidElement(item))
            return kResultSyntax;
    // Names are deleted one at a time, so those before an unknown name stay deleted.
    for (std::string_view item : items) {
        int slot = Find(item);
        if (slot < 0) {
            hooks::ReportUnknownVariable(0, item);
            return kResultUnknownVariable;
        }
        Delete(slot);
    }
    return kResultOk;
}

} // namespace penwork
