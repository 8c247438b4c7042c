/*
 * Maps the two letters of an HP-GL instruction to its row in a constant table, which gives its
 * code and family. On the first lookup an index with one entry for every possible pair of bytes is
 * filled from the table, so later lookups are a single array access. A caller goes through
 * FindInstruction, which checks the range before it touches the index.
 */
#include "penwork/driver/hpgl_instructions.h"

#include <iterator>
#include <vector>

namespace penwork::hpgl {

namespace {

// Lookup does not depend on the order of the rows, and the code is independent of the position: PA
// is row 0 with code 73. Rows of family kUnknown are still found, so a caller can tell a listed
// name from one that gives null.
constexpr Instruction kInstructions[] = {
    {"PA", 73, kPlot},
    {"PD", 75, kPlot},
    {"PR", 78, kPlot},
    {"PU", 81, kPlot},
    {"AA", 1, kArc},
    {"AR", 5, kArc},
    {"CI", 13, kCircle},
    {"CT", 18, kChord},
    {"DT", 27, kTerminator},
    {"LB", 49, kLabel},
    {"BL", 9, kLabel},
    {"CP", 15, kCharPlot},
    {"UC", 102, kUserChar},
    {"WD", 106, kWriteDisplay},
    {"CA", 11, kCharSet},
    {"CS", 17, kCharSet},
    {"SA", 89, kSelectSet},
    {"SS", 99, kSelectSet},
    {"DI", 22, kDirection},
    {"DR", 25, kDirection},
    {"SI", 93, kSize},
    {"SR", 98, kSize},
    {"IP", 45, kInputP},
    {"IW", 47, kInputWindow},
    {"RO", 84, kRotate},
    {"SC", 90, kScale},
    {"SO", 96, kSoftWindow},
    {"IN", 44, kInit},
    {"DF", 21, kDefault},
    {"SP", 97, kIgnoredNumbers},
    {"AS", 6, kIgnoredNumbers},
    {"PP", 110, kIgnoredNumbers},
    {"ST", 117, kIgnoredNumbers},
    {"VS", 104, kIgnoredLetterFirst},
    {"CR", 16, kIgnoredNumbers},
    {"FS", 36, kIgnoredNumbers},
    {"LV", 53, kIgnoredNumbers},
    {"RT", 88, kIgnoredNumbers},
    {"RV", 115, kIgnoredLetterFirst},
    {"SF", 91, kIgnoredNumbers},
    {"TR", 101, kIgnoredNumbers},
    {"_G", 113, kIgnoredNumbers},
    {"_C", 114, kIgnoredNumbers},
    {"_S", 111, kIgnoredNumbers},
    {"_H", 112, kIgnoredNumbers},
    {"_L", 116, kIgnoredLetterFirst},
    {"OA", 55, kOutput},
    {"OC", 56, kOutput},
    {"OD", 57, kOutput},
    {"OE", 58, kOutput},
    {"OF", 59, kOutput},
    {"OH", 61, kOutput},
    {"OI", 62, kOutput},
    {"OL", 64, kOutput},
    {"OO", 65, kOutput},
    {"OP", 66, kOutput},
    {"OS", 68, kOutput},
    {"OT", 69, kOutput},
    {"OV", 71, kOutput},
    {"OW", 70, kOutput},
    {"NR", 54, kNoEffect},
    {"LD", 50, kNoEffect},
    {"PG", 76, kNoEffect},
    {"AF", 2, kUnknown},
    {"AH", 3, kUnknown},
    {"AP", 4, kUnknown},
    {"AU", 7, kUnknown},
    {"BF", 8, kUnknown},
    {"BP", 10, kUnknown},
    {"CC", 12, kUnknown},
    {"CM", 14, kUnknown},
    {"CV", 19, kUnknown},
    {"DC", 20, kUnknown},
    {"DL", 23, kUnknown},
    {"DP", 24, kUnknown},
    {"DS", 26, kUnknown},
    {"EA", 28, kUnknown},
    {"EC", 29, kUnknown},
    {"EP", 30, kUnknown},
    {"ER", 31, kUnknown},
    {"ES", 32, kUnknown},
    {"EW", 33, kUnknown},
    {"FP", 34, kUnknown},
    {"FR", 35, kUnknown},
    {"FT", 37, kUnknown},
    {"GC", 38, kUnknown},
    {"GM", 39, kUnknown},
    {"GP", 40, kUnknown},
    {"GT", 41, kUnknown},
    {"HC", 42, kUnknown},
    {"IM", 43, kUnknown},
    {"IV", 46, kUnknown},
    {"KY", 48, kUnknown},
    {"LO", 51, kUnknown},
    {"LT", 52, kUnknown},
    {"OG", 60, kUnknown},
    {"OK", 63, kUnknown},
    {"OR", 67, kUnknown},
    {"PB", 74, kUnknown},
    {"PM", 77, kUnknown},
    {"PS", 79, kUnknown},
    {"PT", 80, kUnknown},
    {"PW", 82, kUnknown},
    {"RA", 83, kUnknown},
    {"RP", 85, kUnknown},
    {"RR", 86, kUnknown},
    {"RS", 87, kUnknown},
    {"SG", 92, kUnknown},
    {"SL", 94, kUnknown},
    {"SM", 95, kUnknown},
    {"TL", 100, kUnknown},
    {"UF", 103, kUnknown},
    {"VU", 105, kUnknown},
    {"WG", 107, kUnknown},
    {"XT", 108, kUnknown},
    {"YT", 109, kUnknown},
};
// Stops the build when a row is lost or added without changing the count. It does not notice a
// name entered twice; the later row would then win in the index.
static_assert(std::size(kInstructions) == 116);

// Instruction rows by key; -1 for a key that is not in the table.
struct InstructionIndex {
    // The key is the first byte times 256 plus the second: "PA" is 80 * 256 + 65 = 20545. All
    // 65536 keys have an entry, and -1 marks the unused ones, so the row type must be signed.
    std::vector<int16_t> row = std::vector<int16_t>(65536, -1);
    InstructionIndex() {
        for (size_t i = 0; i < std::size(kInstructions); ++i)
            row[uint8_t(kInstructions[i].name[0]) * 256 + uint8_t(kInstructions[i].name[1])] =
                static_cast<int16_t>(i);
    }
};

const InstructionIndex& Index() {
    // Built once, on the first call, and kept until the program ends.
    static const InstructionIndex index;
    return index;
}

} // namespace

const Instruction* FindInstruction(int first, int second) {
    // The parameters are int, so an end-of-file value of -1 can be passed in and gives null
    // instead of indexing outside the vector.
    if (first < 0 || first > 255 || second < 0 || second > 255)
        return nullptr;
    const int row = Index().row[first * 256 + second];
    // The pointer refers to the constant table, so it stays valid and the caller must not free it.
    // Lower-case letters form other keys, so "pa" gives null.
    return row < 0 ? nullptr : &kInstructions[row];
}

} // namespace penwork::hpgl
