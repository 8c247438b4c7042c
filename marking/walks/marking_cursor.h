#pragma once

// A filtered walk over the positions of a marking: element fastest, then stencil, then space,
// then page. The caller fills Flags, Limit, the start indices and Marking (and Template or Page
// with their flags); each Step moves to the next position that exists and passes the filters.
// Positions that do not exist (a space without stencils, a stencil without elements, a missing
// carrier or content) are passed over, so that the walk goes on to the next one. A cursor lives
// for one walk: it is not told of changes to the marking.

#include "marking/core/descriptors.h"

#include <cstdint>

// The objects and list counts of the current position are those of a resolved descriptor; the
// caller sets Marking (and Template or Page with their flags).
struct TDMarkingCursor : TDMarkingPath {
    // Stop after Limit positions (the first and every advance count, skipped ones included).
    static constexpr uint32_t kUseLimit = 0x1;
    static constexpr uint32_t kMarkedOnly = 0x2;
    static constexpr uint32_t kSkipEmpty = 0x4;
    static constexpr uint32_t kSkipText = 0x8;
    static constexpr uint32_t kSkipBitmap = 0x10;
    static constexpr uint32_t kSkipMetafile = 0x20;
    static constexpr uint32_t kCurrentPageOnly = 0x40;
    // The first position (of the current page with kCurrentPageOnly), not the caller's.
    static constexpr uint32_t kFromFirst = 0x80;
    static constexpr uint32_t kGivenPage = 0x100;
    static constexpr uint32_t kGivenTemplate = 0x200;
    static constexpr uint32_t kSkipBorder = 0x400;
    static constexpr uint32_t kSkipOutOfBounds = 0x800;
    // Set by the first step; a later step continues from the position.
    static constexpr uint32_t kStarted = 0x80000000u;

    uint32_t Flags = 0;
    int32_t Counter = 0;
    int32_t Limit = 0;
    int32_t PageIndex = 0;
    int32_t SpaceIndex = 0;
    int32_t StencilIndex = 0;
    int32_t ElementIndex = 0;

    // Moves to the next position that passes the filters (the first from the start on the first
    // step); false when the walk is over, also for a null cursor. A walk that runs past the last
    // page ends with all four indices 0; one that stays on its page ends with the page kept.
    static bool Step(TDMarkingCursor* cursor);
};
