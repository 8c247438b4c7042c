// The program memory as the interpreter uses it: scanning the blocks of a font image, selecting a
// character set and its widths, finding a character's program, the header commands, subprogram
// calls and jumps, and the interpreter's initialisation for a font.

#include "penwork/interpreter/interpreter.h"
#include "penwork/support/device_hooks.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace penwork {

namespace {

// Bounds the steps ComputeWidths takes through one character's program, so that a program without
// an E command cannot keep it running.
constexpr int kMaxGlyphCommands = 10000;

// A width as the integer it truncates to, held to the int range (a font's moves can add up to
// any size, infinity included); not a number gives 0.
int TruncatedToInt(double value) {
    // NaN is the one value unequal to itself. It has to be caught first, because it would fall
    // through both range tests into an undefined cast.
    if (!(value == value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Four blocks share a page, and the integer division drops the place within it: blocks 4 to 7 give
// kPageSize.
uint32_t PageOf(int block) {
    return static_cast<uint32_t>((block / 4) * kPageSize);
}

} // namespace

// Follows the chain of blocks from block 0 and runs each header twice: once check-only to learn
// its name, type and successor, then again so that ExecuteHeader fills the entry. An error returns
// before memory.entries is replaced, so the former list stays in place.
uint16_t Interpreter::ScanFontImage() {
    std::vector<MemoryEntry> sets, users;
    std::vector<int> seen;
    int b = 0;
    // The chain ends at a successor of 0 or at a block already visited, so a ring cannot loop for
    // ever: 0, 3, 5, 3 stops with three entries.
    while (std::find(seen.begin(), seen.end(), b) == seen.end()) {
        seen.push_back(b);
        const char* start = memory.Base() + size_t(b) * kBlockSize;
        ExecutionContext header;
        CommandArgs args;
        header.memoryBase = memory.Base();
        header.memoryEnd = memory.End();
        header.programStart = header.nextCommand = start;
        header.args = &args;
        header.flags = kRunCheckOnly | kRunSingleStep | kRunFontMemory;
        header.mode = kModeBlockHeader;
        header.pageBase = PageOf(b);
        uint16_t r = ExecuteCommands(header);
        // A block has to open with NC, whose arguments carry the name, the block type and the
        // number of the next block.
        if (r != 0 || header.code != kCodeNC)
            return kResultNoFontMemory;
        MemoryEntry entry;
        entry.name = std::string(args.text, args.textLength);
        entry.blockType = args.value2;
        entry.block = b;
        const int next = args.value;
        ExecutionContext body;
        body.memoryBase = memory.Base();
        body.memoryEnd = memory.End();
        body.programStart = body.nextCommand = start;
        // With a descriptor set, the header commands write into this entry and leave the current
        // character set alone.
        body.memoryDescriptor = &entry;
        // Type 10 blocks also get the user-memory flag, without which IN and IT would leave the
        // entry unfilled.
        body.flags = entry.blockType == 10 ? kRunUserMemory | kRunFontMemory : kRunFontMemory;
        body.mode = kModeBlockHeader;
        body.pageBase = PageOf(b);
        if (ExecuteCommands(body) != 0)
            return kResultNoFontMemory;
        (entry.blockType == 10 ? users : sets).push_back(entry);
        if (next == 0)
            break;
        b = next;
    }
    // Character sets come first and user blocks after them, each in chain order, so a user block
    // in the middle of the chain does not shift the set numbers that SelectCharacterSet counts.
    memory.entries = sets;
    memory.entries.insert(memory.entries.end(), users.begin(), users.end());
    return 0;
}

// Carries out one header command in one of two roles: with a memory descriptor it describes a
// block in its entry, without one it fills the current character set. Addresses are turned into
// offsets from the start of the image and checked here.
uint16_t Interpreter::ExecuteHeader(ExecutionContext& c) {
    const CommandArgs& a = *c.args;
    const bool inMemory = (c.flags & (kRunFontMemory | kRunUserMemory)) != 0;
    if (!inMemory)
        return c.code == kCodeIN ? kResultNoFontMemory : 0;
    MemoryEntry* entry = c.memoryDescriptor;
    CharacterSet& set = memory.set;
    const uint32_t page = c.pageBase;
    // The sum is made in 64 bits, so a large address cannot wrap round to a small offset that
    // would pass the check. On failure the target keeps its value.
    auto offset = [&](uint32_t base, uint32_t address, uint32_t& out) {
        uint64_t v = uint64_t(base) + address;
        if (!memory.Contains(v))
            return false;
        out = static_cast<uint32_t>(v);
        return true;
    };
    switch (c.code) {
    case kCodeIN:
        if (entry && (c.flags & kRunUserMemory))
            entry->kind = a.value;
        return 0;
    case kCodeIT: {
        uint32_t first = kNoTable, second = kNoTable;
        // A second address of 0 means that there is no second table, and kNoTable stays.
        if (!offset(page, a.address, first) || (a.value && !offset(page, a.value, second)))
            return kResultFontError;
        if (entry) {
            if (c.flags & kRunUserMemory)
                entry->table1 = first, entry->table2 = second;
        } else {
            set.table1 = first;
            set.table2 = second;
        }
        return 0;
    }
    case kCodeIR:
        if (entry)
            return 0;
        if (!offset(page, a.address, set.glyphTable))
            return kResultFontError;
        // Cleared first, so that an IR without a second address makes FindGlyphProgram count from
        // the set's own page.
        set.highByteTable = kNoTable;
        if (a.value && !offset(page, a.value, set.highByteTable))
            return kResultFontError;
        return 0;
    case kCodeIK:
        if (entry) {
            entry->program = kNoTable;
            if (a.value && !offset(page, a.address, entry->program))
                return kResultFontError;
        }
        return 0;
    case kCodeIU:
        // This address counts from the block, not from its page: for block 6, the third of its
        // page, 2 * kBlockSize is added.
        if (!entry && !offset(page + (set.block % 4) * kBlockSize, a.address, set.extra))
            return kResultFontError;
        return 0;
    case kCodeIW:
    case kCodeKP: {
        if (entry)
            return 0;
        uint32_t& target = c.code == kCodeIW ? set.widthTable : set.kerning;
        // A nonzero a.value makes the address count from the start of the image instead of the
        // block's page.
        if (!offset(a.value ? 0 : page, a.address, target))
            return kResultFontError;
        if (c.code == kCodeIW)
            set.widthUnit = a.value2;
        return 0;
    }
    case kCodeIC:
        if (!entry)
            set.setValue = a.signed1;
        return 0;
    case kCodeDI:
        if (entry)
            entry->kind = a.letter == 'I'   ? 2
                          : a.letter == 'T' ? 1
                                            : hooks::BlockKindQuery(a.address);
        return 0;
    default:
        return 0;
    }
}

// Runs one block from its start in the given mode. A null descriptor directs its header commands
// to the current character set. The index is not checked here, so it must lie within
// memory.entries.
uint16_t Interpreter::RunHeader(int entryIndex, uint32_t flags, uint16_t mode,
                                MemoryEntry* descriptor) {
    const MemoryEntry& entry = memory.entries[entryIndex];
    ExecutionContext c;
    CommandArgs args;
    c.memoryBase = memory.Base();
    c.memoryEnd = memory.End();
    c.programStart = c.nextCommand = memory.Base() + size_t(entry.block) * kBlockSize;
    c.memoryDescriptor = descriptor;
    c.args = &args;
    c.flags = flags;
    c.mode = mode;
    c.pageBase = PageOf(entry.block);
    return ExecuteCommands(c);
}

// Makes set n, counted from 1, the current one: the record is cleared, the header run refills it,
// and the widths are then worked out from its tables. A number out of range returns before
// anything has changed.
uint16_t Interpreter::SelectCharacterSet(int n) {
    if (n < 1 || n > int(memory.entries.size()))
        return kResultNoFontMemory;
    const MemoryEntry& entry = memory.entries[n - 1];
    memory.set = CharacterSet{};
    memory.set.block = static_cast<uint16_t>(entry.block);
    memory.set.pageBase = PageOf(entry.block);
    memory.set.setNumber = static_cast<uint8_t>(n);
    // If either axis is more than 0.001 away from 0.1, both are put back to 0.1.
    if (text.glyphUnitX < 0.099 || text.glyphUnitX > 0.101 || text.glyphUnitY < 0.099 ||
        text.glyphUnitY > 0.101)
        text.glyphUnitX = text.glyphUnitY = 0.1;
    renderer->SetUnderlineOffset(2.0);
    ++subprogramLevel;
    uint16_t r = RunHeader(n - 1, kRunFontMemory, kModeSetHeader, nullptr);
    --subprogramLevel;
    ComputeWidths();
    return r;
}

// Fills the width of each character code from the set's width table or, without one, by stepping
// through the characters' programs and adding up their moves. With neither table the widths stay
// 0.
void Interpreter::ComputeWidths() {
    CharacterSet& set = memory.set;
    memory.widths.assign(memory.reorder ? 4096 : 256, 0);
    double sum = 0;
    int count = 0;
    if (set.widthTable != kNoTable) {
        for (size_t code = 0; code < memory.widths.size(); ++code) {
            uint16_t f[3];
            // A record is three signed 16-bit values that add up to the advance: 10, 480 and 10
            // give 500. The record of code 65 starts 390 bytes into the table.
            const uint64_t at = uint64_t(set.widthTable) + code * 6;
            if (!memory.Read16(at, f[0]) || !memory.Read16(at + 2, f[1]) ||
                !memory.Read16(at + 4, f[2]))
                break;
            // This middle value marks a code without a character; its width stays 0 and it is left
            // out of the average.
            if (int16_t(f[1]) == -32767)
                continue;
            int advance = int16_t(f[0]) + int16_t(f[1]) + int16_t(f[2]);
            memory.widths[code] = static_cast<uint16_t>(advance);
            sum += advance;
            ++count;
        }
        set.averageWidth = count ? sum / count : 0;
        return;
    }
    if (set.glyphTable == kNoTable)
        return;
    // The text record is swapped for a default one of height 10 during the measurement, so the
    // widths do not depend on the text settings in force, and put back at the end.
    const TextRecord saved = text;
    const PlotPoint position = engine.GetPosition();
    text = TextRecord{};
    text.height = 10;
    text.flags |= kTextCP;
    set.spaceWidth = renderer->SpaceAdvance();
    for (int code = 0x20; code < 256; ++code) {
        if (code == 0x7F)
            continue;
        const char* start = nullptr;
        const char* end = nullptr;
        uint32_t page = 0;
        if (FindGlyphProgram(static_cast<uint16_t>(code), start, end, page) != 0)
            continue;
        ExecutionContext c;
        CommandArgs args;
        c.memoryBase = start;
        c.memoryEnd = end;
        c.programStart = c.nextCommand = start;
        c.args = &args;
        c.flags = kRunCheckOnly | kRunSingleStep | kRunFontMemory;
        c.mode = kModeFont;
        c.pageBase = page;
        double moves = 0;
        // Each call runs a single command and leaves the context at the next one, so the S moves
        // can be added up until E or an error.
        for (int step = 0; step < kMaxGlyphCommands; ++step) {
            if (ExecuteCommands(c) != 0)
                break;
            if (c.code == kCodeS)
                moves += args.x;
            if (c.code == kCodeE)
                break;
        }
        double width = set.spaceWidth - moves;
        memory.widths[code] = static_cast<uint16_t>(TruncatedToInt(width * set.widthUnit));
        sum += width;
        ++count;
    }
    set.averageWidth = count ? sum / count : 0;
    text = saved;
    (void)position;
}

// Finds the bytes of one character's program. A folder font reads them from a file into
// memory.glyphFile, so those pointers hold just until the next call; an image font looks them up
// in the glyph table. DrawGlyph relies on kParseSyntax for a missing file being different from
// kResultFontError.
int Interpreter::FindGlyphProgram(uint16_t code, const char*& start, const char*& end,
                                  uint32_t& pageBase) {
    const CharacterSet& set = memory.set;
    if (memory.format == 2) {
        char name[16];
        // The file name is the code in four hex digits, so code 65 is read from 0041.ncp or else
        // from 0041.plt.
        std::snprintf(name, sizeof name, "%04x", code);
        std::string base = memory.folder + "/" + name;
        if (!ProgramMemory::ReadFile(base + ".ncp", memory.glyphFile) &&
            !ProgramMemory::ReadFile(base + ".plt", memory.glyphFile))
            return kParseSyntax;
        // The last two bytes are not part of the program, so a file of two bytes or fewer holds
        // nothing to run.
        if (memory.glyphFile.size() <= 2)
            return kParseSyntax;
        start = memory.glyphFile.data();
        end = start + memory.glyphFile.size() - 2;
        pageBase = 0;
        return 0;
    }
    if (set.glyphTable == kNoTable)
        return kResultFontError;
    uint16_t offset;
    if (!memory.Read16(uint64_t(set.glyphTable) + uint64_t(code) * 2, offset))
        return kResultFontError;
    uint64_t program;
    // The second table gives the page of each program: page byte 2 with offset 0x0120 leads to 2 *
    // kPageSize + 0x0120. Without it the offset counts from the set's own page.
    if (set.highByteTable != kNoTable) {
        uint8_t high;
        if (!memory.Read8(uint64_t(set.highByteTable) + code, high))
            return kResultFontError;
        pageBase = static_cast<uint32_t>(high) * kPageSize;
        program = uint64_t(pageBase) + offset;
    } else {
        pageBase = set.pageBase;
        program = uint64_t(set.pageBase) + offset;
    }
    if (!memory.Contains(program) || pageBase >= kImageSize)
        return kResultFontError;
    start = memory.Base() + program;
    // The table holds no program length, so the end of the memory is the bound.
    end = memory.End();
    return 0;
}

// Runs a subprogram in the caller's own context: position, memory bounds and page are exchanged,
// the commands run, and the saved context is put back so that the caller goes on after the call. A
// folder font names the subprogram's file, an image font gives its address.
uint16_t Interpreter::CallSubprogram(ExecutionContext& c) {
    const CommandArgs& a = *c.args;
    if (!(c.flags & kRunFontMemory))
        return kResultNoFontMemory;
    const char* target = nullptr;
    const char* targetEnd = c.memoryEnd;
    const char* targetBase = c.memoryBase;
    uint32_t page = c.pageBase;
    if (memory.format == 2) {
        // The level is tested before it is used as an index into the slots; the error for too deep
        // a call comes further down, for both kinds of font.
        if (subprogramLevel < kMaxSubprogramLevel) {
            std::string name(a.Text());
            std::string& slot = memory.subprograms[subprogramLevel];
            if (!ProgramMemory::SafeFileName(name) ||
                !ProgramMemory::ReadFile(memory.folder + "/" + name + ".NCS", slot))
                return kResultFontError;
            target = targetBase = slot.data();
            targetEnd = slot.data() + slot.size() - 2;
        }
    } else {
        const uint64_t offset = a.value ? uint64_t(a.address) : uint64_t(c.pageBase) + a.address;
        if (c.memoryBase != memory.Base() || !memory.Contains(offset))
            return kResultFontError;
        target = memory.Base() + offset;
        targetBase = memory.Base();
        targetEnd = memory.End();
        // A call counted from the image start also changes the page: offset 0x23456 gives page
        // 0x20000.
        if (a.value)
            page = static_cast<uint32_t>(offset & ~uint64_t(0xFFFF));
    }
    if (subprogramLevel > kMaxSubprogramLevel - 1)
        return kResultTooManyJumps;
    const ExecutionContext saved = c;
    c.memoryBase = targetBase;
    c.memoryEnd = targetEnd;
    c.programStart = c.nextCommand = target;
    c.pageBase = page;
    ++subprogramLevel;
    levelDepth[subprogramLevel] = depth;
    uint16_t r = ExecuteCommands(c);
    --subprogramLevel;
    // Everything goes back to the saved state except the argument pointer, which stays as the
    // subprogram left it.
    const CommandArgs* args = c.args;
    c = saved;
    c.args = const_cast<CommandArgs*>(args);
    // Empties the slots that deeper calls used. The caller's own text, one slot below this level,
    // has to stay, because c points into it again.
    if (memory.format == 2)
        for (int level = subprogramLevel + 1; level < ProgramMemory::kSubprogramSlots; ++level)
            memory.subprograms[level].clear();
    return r;
}

// Moves the next command within the memory the context runs in. Unlike a call it keeps the page
// and the level, and there is no return. TakeJump may refuse the jump, which then ends as an
// unknown command.
uint16_t Interpreter::JumpInMemory(ExecutionContext& c) {
    const CommandArgs& a = *c.args;
    if (!(c.flags & kRunFontMemory))
        return kResultNoFontMemory;
    const uint64_t offset = a.value ? uint64_t(a.address) : uint64_t(c.pageBase) + a.address;
    if (offset >= uint64_t(c.memoryEnd - c.memoryBase))
        return kResultFontError;
    if (!TakeJump())
        return kResultUnknownCommand;
    c.nextCommand = c.memoryBase + offset;
    return 0;
}

// Puts the interpreter into its starting state for the loaded image. The order counts: the scan
// builds the entries that SelectCharacterSet needs, and the set has to be selected before the
// first block runs as a program.
uint16_t Interpreter::InitInterpreter(double heightMm, double widthFactor) {
    depth = 0;
    blocks[0] = BlockLevel{};
    text = TextRecord{};
    coordinates.assign(1, CoordinateRecord{});
    lineType = LineTypeRecord{};
    subprogramLevel = 0;
    if (ScanFontImage() != 0) {
        hooks::FatalError(messages.BuildMessage(1));
        return kResultDefectiveImage;
    }
    if (SelectCharacterSet(1) != 0)
        return kResultNoFontMemory;
    const MemoryEntry& first = memory.entries[0];
    ExecutionContext c;
    CommandArgs args;
    c.memoryBase = memory.Base();
    c.memoryEnd = memory.End();
    c.programStart = c.nextCommand = memory.Base() + size_t(first.block) * kBlockSize;
    c.args = &args;
    c.flags = kRunFontMemory;
    c.mode = kModeFont;
    c.pageBase = PageOf(first.block);
    uint16_t r = ExecuteCommands(c);
    // Height and width factor are set after the first block has run, so that nothing it does to
    // the text record can replace them.
    text.height = heightMm;
    text.widthFactor = widthFactor;
    ApplyContext();
    return r;
}

} // namespace penwork
