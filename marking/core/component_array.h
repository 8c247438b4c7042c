#pragma once

// The owning persistent lists of the parts of a filled marking (pages, carrier locations,
// carriers): each item is made for the list's owner document (see owned_list.h for the records
// and operations).

#include "marking/core/base_component.h"
#include "marking/core/owned_list.h"

struct TDFilledMarkingParts {
    template <typename T> using Base = TDBaseComponentList<T>;
    static constexpr bool kNegativeCountReadsAsNone = false;
    static constexpr bool kNotesChanges = false;
    static void NoteChange(TDBaseDocument*) {}
};

template <typename T, typename Names>
using TDComponentArray = TDOwnedList<T, Names, TDFilledMarkingParts>;
