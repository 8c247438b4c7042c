#pragma once

// Why an output made nothing although nothing failed: its options leave out both the borders and
// the contents, only marked parts are to go out and none is marked, or the document holds nothing
// that the options put out. The print routines and the machine dialogs say which, so that the
// user is told why nothing came out.

#include <cstdint>

enum class EmptyOutput : uint8_t {
    None,          // something was made
    NothingChosen, // neither borders nor contents
    NothingMarked, // marked parts only, and none is marked
    NothingThere,  // the document holds nothing to put out
};

// Why an output of these options that made nothing made nothing.
constexpr EmptyOutput WhyOutputEmpty(bool border, bool content, bool markedOnly,
                                     bool anythingMarked) {
    if (!border && !content)
        return EmptyOutput::NothingChosen;
    return markedOnly && !anythingMarked ? EmptyOutput::NothingMarked : EmptyOutput::NothingThere;
}

// Why a document's parts to output came to none: marked parts only where it has parts, else it
// has none.
constexpr EmptyOutput WhyNoParts(bool markedOnly, bool anyPart) {
    return markedOnly && anyPart ? EmptyOutput::NothingMarked : EmptyOutput::NothingThere;
}
