#pragma once

// The owning persistent lists of a strip's parts (blocks, rows, cells), and what the parts share.
// Each item is made for the list's owner document (see owned_list.h for the records and
// operations). Names also gives whether appending leaves the walks over the strip as they were
// but for new places at their end (kAppendKeepsWalk).
//
// Every change of a list that can change a walk over the strip is reported to the strip
// (NoteStripLayoutChange), so that its iterators know when a walk must be built again.

#include "foundation/persistence/xml_writer.h"
#include "marking/core/base_component.h"
#include "marking/core/owned_list.h"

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

// The strip's parts are made for the strip; every change of a list that can change a walk over
// the strip is told to it.
struct TDStripParts {
    template <typename T> using Base = TDBaseComponentList<T>;
    static constexpr bool kNegativeCountReadsAsNone = false;
    static constexpr bool kNotesChanges = true;
    static void NoteChange(TDBaseDocument* owner) { NoteStripLayoutChange(owner); }
};

template <typename T, typename Names> using TDStripArray = TDOwnedList<T, Names, TDStripParts>;
