#pragma once

// The owning persistent lists of the marking structure (spaces, stencils, groups, elements,
// stencil locations): items without owner document, a negative binary count read as none (see
// owned_list.h for the records and operations).

#include "foundation/containers/list.h"
#include "marking/core/owned_list.h"

struct TDMarkingStructureParts {
    template <typename T> using Base = TDList<T>;
    static constexpr bool kNegativeCountReadsAsNone = true;
    static constexpr bool kNotesChanges = false;
    static void NoteChange(TDBaseDocument*) {}
};

template <typename T, typename Names>
using TDMarkingArray = TDOwnedList<T, Names, TDMarkingStructureParts>;
