#pragma once

// The HP-GL instructions the reader knows: each two-letter name with its code and the family of
// instructions it belongs to, which decides how the reader executes it.

#include <cstdint>

namespace penwork::hpgl {

enum Family : uint8_t {
    kPlot,
    kArc,
    kCircle,
    kChord,
    kTerminator,
    kLabel,
    kCharPlot,
    kUserChar,
    kWriteDisplay,
    kCharSet,
    kSelectSet,
    kDirection,
    kSize,
    kInputP,
    kInputWindow,
    kRotate,
    kScale,
    kSoftWindow,
    kInit,
    kDefault,
    kIgnoredNumbers,
    kIgnoredLetterFirst,
    kOutput,
    kNoEffect,
    kUnknown,
};

struct Instruction {
    char name[3];
    uint8_t code;
    Family family;
};

// The instruction of a name's two letters (upper case, or '_'); null for a name not in the table.
const Instruction* FindInstruction(int first, int second);

} // namespace penwork::hpgl
