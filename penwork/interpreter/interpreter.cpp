/*
 * Runs a command program line by line, CR being the line break, and keeps track of its nested IF
 * and WHILE blocks. ExecuteWithArgs is the loop: it decodes a line, checks it against the access
 * mode, executes it directly or through ExecuteStructured, and goes on at nextCommand. SkipBlock
 * passes over a branch not taken, JumpToLabel serves GOTO and error handlers, and both reread the
 * program text with Classify. Block levels, jump count and step budget are shared by nested runs;
 * the outermost run resets the two limits at its start.
 */
#include "penwork/interpreter/interpreter.h"

#include "penwork/support/device_hooks.h"

#include <cstring>
#include <initializer_list>

namespace penwork {

namespace {

inline bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool IsAlnum(char c) {
    return IsCapital(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Without a CR the line reaches to end, so the result can equal end and must be compared with it
// before it is read.
const char* LineEnd(const char* p, const char* end) {
    const void* cr = std::memchr(p, '\r', end - p);
    return cr ? static_cast<const char*>(cr) : end;
}

// The length is tested first, so a word cut off by the end of memory does not match and nothing
// past end is read.
bool Starts(const char* p, const char* end, std::string_view word) {
    return size_t(end - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
}

// Reads '\0' at or past end, which lets the scans look ahead without bounds tests of their own.
inline char At(const char* p, const char* end) {
    return p < end ? *p : '\0';
}

// The structured-command lines that block scans recognise.
enum class BlockLine { Other, If, Else, Fi, While, Wend, End };

// Sees just the start of a line, so p must stand on its first character. The character after the
// keyword decides: "IF A" and "IF(" open a block, while "IFX" is Other. FI and WEND need a blank
// or CR behind them, and the program end counts only as "E" directly before a CR.
BlockLine Classify(const char* p, const char* end) {
    auto blankOrCr = [end](const char* q) {
        char c = At(q, end);
        return c == ' ' || c == '\r';
    };
    if (Starts(p, end, "IF") && !IsCapital(At(p + 2, end)))
        return BlockLine::If;
    if (Starts(p, end, "FI") && blankOrCr(p + 2))
        return BlockLine::Fi;
    if (Starts(p, end, "ELSE") && !IsCapital(At(p + 4, end)))
        return BlockLine::Else;
    if (Starts(p, end, "WHILE") && !IsCapital(At(p + 5, end)))
        return BlockLine::While;
    if (Starts(p, end, "WEND") && blankOrCr(p + 4))
        return BlockLine::Wend;
    if (Starts(p, end, "E\r"))
        return BlockLine::End;
    return BlockLine::Other;
}

// Indexed by plotter kind. Kind 4 reduces to 0.4, kinds 1 and 2 stretch by a thousandth, and kinds
// 3 and 6 to 9 move the x origin by -5 mm.
constexpr PlotterKind kPlotterKinds[10] = {
    {1.0, 1.0, 0, 0},  {1.001, 1.001, 0, 0}, {1.001, 1.0, 0, 0}, {1.0, 1.0, -5, 0},
    {0.4, 0.4, 0, 0},  {1.0, 1.0, 0, 0},     {1.0, 1.0, -5, 0},  {1.0, 1.0, -5, 0},
    {1.0, 1.0, -5, 0}, {1.0, 1.0, -5, 0},
};

// The commands each restricted mode allows (access level 3).
struct ModeMasks {
    // Bit number is the command code. A code left out here is passed over without an error in that
    // mode, because the run loop gives result 0 for a command that is not allowed.
    std::bitset<kCommandCodes> font, setHeader, blockHeader;
    ModeMasks() {
        for (int c :
             {kCodeSC,    kCodeMI,       kCodeRT,    kCodeTC,     kCodeTH,       kCodeTW,
              kCodePS,    kCodeLW,       kCodeLS,    kCodeLA,     kCodeE,        kCodeAS,
              kCodeB,     kCodeCC,       kCodeCL,    kCodeCR,     kCodeTR,       kCodeLabel,
              kCodeJ,     kCodeP,        kCodeS,     kCodePP,     kCodeW,        kCodeDSlash,
              kCodeText,  kCodeDPercent, kCodeRP,    kCodeBN,     kCodeLD,       kCodeMO,
              kCodeBT,    kCodePR,       kCodeTD,    kCodeFR,     kCodeCP,       kCodeSP,
              kCodeCT,    kCodeTP,       kCodeTT,    kCodeUL,     kCodeWPercent, kCodeSM,
              kCodeTB,    kCodeXC,       kCodeIF,    kCodeELSE,   kCodeFI,       kCodeWHILE,
              kCodeWEND,  kCodeAssign,   kCodeLOCAL, kCodeDEL,    kCodeREAD,     kCodeWRITE,
              kCodeRND,   kCodeRS,       kCodeMS,    kCodeCHOICE, kCodeGOTO,     kCodeMESSG,
              kCodePAUSE, kCodePF,       kCodeNP,    kCodeVDIAG,  kCodeSDIAG,    kCodeESC,
              kCodeENC,   kCodeLVER,     kCodeCAPS,  kCodePERM,   kCodePOSIT,    kCodeSPARA,
              kCodeSN,    kCodeFKEY,     kCodeANCH,  kCodeVS,     kCodeG,        kCodeTABLE,
              kCodePBLK,  kCodeDBLK})
            font.set(c);
        for (int c : {kCodeIA,  kCodeIS,   kCodeIN,   kCodeIT,   kCodeIC,  kCodeE,  kCodeDM,
                      kCodeAS,  kCodeIR,   kCodeIU,   kCodeUD,   kCodeDEL, kCodePF, kCodeESC,
                      kCodeENC, kCodeLVER, kCodeCAPS, kCodePERM, kCodeIW,  kCodeKP})
            setHeader.set(c);
        for (int c :
             {kCodeIN, kCodeIT, kCodeE, kCodeDC, kCodeAS, kCodeIK, kCodeNC, kCodeDI, kCodePF,
              kCodeESC, kCodeENC, kCodeLVER, kCodeCAPS, kCodePERM, kCodeIW, kCodeKP})
            blockHeader.set(c);
    }
};

// Built on the first call and shared from then on.
const ModeMasks& Masks() {
    static const ModeMasks masks;
    return masks;
}

} // namespace

// A kind outside 0 to 9 gets row 0, which changes nothing: factors 1.0 and no offset.
const PlotterKind& PlotterKindRow(int kind) {
    return kPlotterKinds[(kind >= 0 && kind <= 9) ? kind : 0];
}

// The renderer points at the object's own noRenderer, so calls through it work before a font
// renderer is attached.
Interpreter::Interpreter(PlotEngine& e, HpglWriter& w, TransformSet& r)
    : engine(e), writer(w), records(r), renderer(&noRenderer) {}

// Mode kModeAll allows even codes beyond the table, which the run loop then reports as a syntax
// error. The restricted modes need access level 3 as well as the bit in their mask. The range test
// comes first because bitset::test throws on an index outside the set.
bool Interpreter::IsCommandAllowed(uint16_t code, uint16_t mode, int accessLevel) {
    if (code >= kCommandCodes)
        return mode == kModeAll;
    if (mode == kModeAll)
        return true;
    if (accessLevel != 3)
        return false;
    switch (mode) {
    case kModeFont:
        return Masks().font.test(code);
    case kModeSetHeader:
        return Masks().setHeader.test(code);
    case kModeBlockHeader:
        return Masks().blockHeader.test(code);
    default:
        return false;
    }
}

// Accepts blanks, a name that starts with a capital or '&', blanks and '='. "AB1 = 5" passes; "IF
// A=1" fails, since after the name IF and the blank comes 'A' instead of '='.
bool Interpreter::IsAssignmentLine(const char* p, const char* end) {
    while (At(p, end) == ' ')
        ++p;
    char c = At(p, end);
    if (!IsCapital(c) && c != '&')
        return false;
    ++p;
    while (IsAlnum(At(p, end)))
        ++p;
    while (At(p, end) == ' ')
        ++p;
    return At(p, end) == '=';
}

void Interpreter::ApplyContext() {
    // A pending underline has to be finished while the transforms it was begun under are still in
    // force.
    renderer->CompleteUnderline();
    TextAttributes t;
    t.glyphUnitX = text.glyphUnitX;
    t.glyphUnitY = text.glyphUnitY;
    t.height = text.height;
    t.widthFactor = text.widthFactor;
    t.slant = text.slant;
    const PlotterKind& kind = PlotterKindRow(plotterKind);
    SetupTransforms(records, engine, Coordinate(), t, lineType, {kind.x, kind.y});
    // Must follow SetupTransforms, as the text start is placed with the new transforms.
    renderer->PlaceTextStart();
}

uint16_t Interpreter::RunProgram(std::string_view program) {
    // The context holds bare pointers into the program text, so the run works on a copy that lives
    // until it has ended.
    std::string copy(program);
    ExecutionContext c;
    CommandArgs args;
    c.memoryBase = copy.data();
    c.memoryEnd = copy.data() + copy.size();
    c.programStart = c.nextCommand = copy.data();
    c.args = &args;
    c.flags = kRunExportProgram;
    c.mode = kModeAll;
    return ExecuteCommands(c);
}

// Walks from the end of the opening line to the line that ends the branch: kind 1 stops at ELSE or
// FI, 2 at WEND, 3 (an ELSE branch) at FI. Position is left on that line, not behind it, so the
// run loop still executes it and keeps depth right. On an error position stays unchanged.
int Interpreter::SkipBlock(int kind, const char*& position, const char* end) {
    // Kinds of the open blocks, innermost last. For IF, IF, ELSE, FI, ELSE it goes {1}, {1,1},
    // {1,3}, {1}, and the second ELSE, met at the bottom, ends the skip.
    std::vector<int> stack{kind};
    const char* p = position;
    while (p < end) {
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
        if (p >= end)
            break;
        BlockLine line = Classify(p, end);
        // This reference is invalid after a push_back or pop_back, so it may be used only before
        // the stack changes.
        int& top = stack.back();
        const bool bottom = stack.size() == 1;
        switch (line) {
        case BlockLine::If:
            stack.push_back(1);
            break;
        case BlockLine::While:
            stack.push_back(2);
            break;
        case BlockLine::Else:
            if (top == 1 && bottom) {
                position = p;
                return 0;
            }
            if (top != 1)
                return kParseSyntax;
            // A nested IF is now in its ELSE branch; a further ELSE before its FI is a syntax
            // error.
            top = 3;
            break;
        case BlockLine::Fi:
            if (top != 1 && top != 3)
                return kParseSyntax;
            if (bottom) {
                position = p;
                return 0;
            }
            stack.pop_back();
            break;
        case BlockLine::Wend:
            if (top != 2)
                return kParseSyntax;
            if (bottom) {
                position = p;
                return 0;
            }
            stack.pop_back();
            break;
        case BlockLine::End:
            return kParseSyntax;
        case BlockLine::Other:
            break;
        }
        p = LineEnd(p, end);
    }
    return kParseSyntax;
}

// Searches from the program start, so the first matching label wins, and rebuilds the block levels
// on the way so that depth fits the place jumped to. Execution goes on at the end of the label's
// line.
int Interpreter::JumpToLabel(std::string_view label, const char*& position, ExecutionContext& c) {
    // Starts from the depth recorded for the current subprogram level; the index is capped at the
    // last element of levelDepth.
    depth = levelDepth[std::min(subprogramLevel, kMaxSubprogramLevel + 1)];
    const char* end = c.memoryEnd;
    const char* p = c.programStart;
    while (p < end) {
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
        if (p >= end || *p == '\0')
            break;
        BlockLine line = Classify(p, end);
        if (line == BlockLine::End)
            return kParseSyntax;
        if (line == BlockLine::If || line == BlockLine::While) {
            if (depth >= kBlockLevels - 1)
                return kParseSyntax;
            BlockLevel& level = blocks[++depth];
            // A block that encloses the label counts as entered. Condition 1.0 makes a later ELSE
            // skip its branch, and loopStart lets WEND return to the WHILE line.
            level = {true, 1.0, uint8_t(line == BlockLine::If ? 1 : 2), p};
        } else if ((line == BlockLine::Fi || line == BlockLine::Wend) && depth > 0) {
            --depth;
        } else if (*p == '%') {
            const char* name = p + 1;
            if (size_t(end - name) >= label.size() &&
                std::memcmp(name, label.data(), label.size()) == 0) {
                // The name must end here, so a search for "A" does not stop at "%AB".
                char after = At(name + label.size(), end);
                if (after == ' ' || after == '\r' || after == '\0') {
                    position = LineEnd(p, end);
                    return 0;
                }
            }
        }
        p = LineEnd(p, end);
    }
    return kParseSyntax;
}

// The cache is keyed by the address of the line, which is why the caller passes cacheable only for
// text that stays in place. A hit restores code, next position and arguments without calling
// Decode.
int Interpreter::DecodeCached(ExecutionContext& c, const char* line, uint16_t& code,
                              const char*& next, bool cacheable) {
    if (!cacheable)
        return Decode(c, line, code, next);
    // A new generation of the program memory may hold other text at the same addresses, so the
    // stored lines are dropped.
    if (decodedGeneration_ != memory.Generation()) {
        decoded_.clear();
        decodedGeneration_ = memory.Generation();
    }
    auto found = decoded_.find(line);
    if (found != decoded_.end()) {
        code = found->second.code;
        next = found->second.next;
        *c.args = found->second.args;
        unknownInRow = 0;
        return kParseOk;
    }
    // Cleared before decoding so that afterwards it tells whether this very line read a variable;
    // such a line must be evaluated anew on each pass.
    argumentsRead = false;
    int status = Decode(c, line, code, next);
    // A line runs again only inside a loop, after a jump back or in a subprogram; straight code
    // is not worth keeping. A height's range depends on the rotation; the rest on the line alone.
    bool again = jumpsLeft < kMaxJumps || subprogramLevel > 0;
    for (int level = 1; level <= depth && !again; ++level)
        again = blocks[level].blockType == 2;
    if (again && status == kParseOk && !argumentsRead && code != kCodeTH && code != kCodeNone)
        decoded_.emplace(line, DecodedLine{code, next, *c.args});
    return status;
}

uint16_t Interpreter::ExecuteCommands(ExecutionContext& c) {
    if (c.args)
        return ExecuteWithArgs(c);
    // A caller that brings no argument record gets one for this run only; the context it sees
    // afterwards points at none again.
    CommandArgs localArgs;
    ExecutionContext run = c;
    run.args = &localArgs;
    const uint16_t result = ExecuteWithArgs(run);
    run.args = nullptr;
    // Copies the position and last code back, so a caller that runs single steps can continue from
    // nextCommand.
    c = run;
    return result;
}

uint16_t Interpreter::ExecuteWithArgs(ExecutionContext& c) {
    // Each run level adds one entry to handlers, so an empty list marks the outermost run. Nested
    // runs draw on the same jump and step limits.
    const bool outermost = handlers.empty();
    if (outermost) {
        jumpsLeft = kMaxJumps;
        engine.SetStepBudget(kMaxRunSteps);
        // Keys from an earlier run may point at memory that has since been freed or reused.
        decoded_.clear();
    }
    // Lines of the outermost program and of the font image stay in place for the whole run.
    const bool cacheable = outermost || c.memoryBase == memory.Base();
    handlers.emplace_back();
    const bool skipLineFeeds = memory.format == 2 && (c.flags & (kRunFontMemory | kRunUserMemory));
    const char* end = c.memoryEnd;
    // A set nextCommand resumes there; otherwise the run begins at programStart.
    const char* p = c.nextCommand ? c.nextCommand : c.programStart;
    uint16_t result = 0;
    const int startDepth = depth;
    do {
        if (!engine.TakeStep()) {
            result = kResultUnknownCommand;
            break;
        }
        while (p < end && (*p == '\r' || (skipLineFeeds && *p == '\n')))
            ++p;
        if (p >= end || *p == '\0') {
            // Ran off the program's memory without "E".
            result =
                (c.flags & (kRunFontMemory | kRunUserMemory)) ? kResultFontError : kResultSyntax;
            break;
        }
        const char* line = p;
        uint16_t code = 0;
        const char* next = nullptr;
        int status;
        if (IsAssignmentLine(line, end)) {
            code = kCodeAssign;
            status = kParseOk;
            next = LineEnd(line, end);
        } else {
            status = DecodeCached(c, line, code, next, cacheable);
        }
        c.code = code;
        const bool active = blocks[depth].active;
        // In an inactive block a line that fails to decode is passed over to its end instead of
        // being reported.
        if (!active && status < 0 && status != -5) {
            status = kParseIgnore;
            next = LineEnd(line, end);
        }
        c.nextCommand = next;
        result = 0;
        if (status < 0) {
            switch (status) {
            case kParseUnknown:
                result = kResultUnknownCommand;
                break;
            case kParseSyntax:
                result = kResultSyntax;
                break;
            case kParseUnknownVar:
                result = kResultUnknownVariable;
                break;
            case -5:
                result = kResultBadTextHeight;
                break;
            default:
                hooks::ShowMessage(0, std::string_view(line, LineEnd(line, end) - line));
                result = kResultBadParameter;
                break;
            }
            if (!active)
                result = 0;
        } else if (status == kParseIgnore) {
            result = 0;
        } else if (!IsCommandAllowed(code, c.mode, hooks::AccessLevel())) {
            result = 0;
        } else if (code >= kCommandCodes) {
            result = kResultSyntax;
        } else if (c.flags & kRunCheckOnly) {
            // A check decodes without executing, so no branch is skipped and IF and ELSE parts are
            // both looked at. E, NC and DC keep the position Decode gave them; the rest go on at
            // the next line.
            if (code != kCodeE && code != kCodeNC && code != kCodeDC)
                c.nextCommand = LineEnd(line, end);
            if (code == kCodeE)
                result = kResultEnd;
        } else {
            switch (code) {
            case kCodeIF:
            case kCodeELSE:
            case kCodeFI:
            case kCodeWHILE:
            case kCodeWEND:
            case kCodeLOCAL:
            case kCodeDEL:
            case kCodePERM:
            case kCodeGOTO:
            case kCodeESC:
            case kCodeENC:
            case kCodeCAPS:
                // Called even in an inactive block, because ELSE, FI and WEND must still move the
                // block levels.
                result = ExecuteStructured(c, line);
                break;
            case kCodeAssign:
                if (active)
                    result = Assign(line, LineEnd(line, end));
                c.nextCommand = LineEnd(line, end);
                break;
            case kCodeE:
                result = kResultEnd;
                // For an exported program, E must come at the depth the run started with.
                if ((c.flags & kRunExportProgram) && depth != startDepth)
                    result = kResultBlockNotClosed;
                break;
            default:
                if (active)
                    result = Execute(c);
                break;
            }
        }
        // With a handler label set, an error becomes a jump and the run goes on. The jump counts
        // against the limit, so a handler that keeps failing ends too. If the label is not found,
        // the original error stands.
        if (result != 0 && result != kResultEnd && !handlers.back().empty() && TakeJump()) {
            const char* target = nullptr;
            if (JumpToLabel(handlers.back(), target, c) == 0) {
                lastError = result;
                result = 0;
                c.nextCommand = target;
            }
        }
        p = c.nextCommand;
    } while (result == 0 && !(c.flags & kRunSingleStep));
    if (result == kResultEnd)
        result = 0;
    // The breaks out of the loop arrive here as well. The entry must go, or the next run would not
    // count as outermost and would get no fresh limits.
    handlers.pop_back();
    if (outermost)
        engine.SetStepBudget(PlotEngine::kUnboundedSteps);
    return result;
}

uint16_t Interpreter::ExecuteStructured(ExecutionContext& c, const char* line) {
    const CommandArgs& a = *c.args;
    const char* end = c.memoryEnd;
    BlockLevel& level = blocks[depth];
    switch (c.code) {
    case kCodeIF:
    case kCodeWHILE: {
        // At depth 18 the new block takes index 19, the last of the 20 levels.
        if (depth > 18)
            return kResultTooManyBlocks;
        const bool outerActive = level.active;
        BlockLevel& inner = blocks[depth + 1];
        inner.active = outerActive && a.value != 0;
        if (outerActive)
            inner.condition = a.value;
        inner.blockType = c.code == kCodeIF ? 1 : 2;
        inner.loopStart = line;
        ++depth;
        // The skip leaves nextCommand on the closing line. After IF 0 that may be ELSE, which
        // finds condition 0 and runs its branch.
        if (!inner.active) {
            const char* p = LineEnd(line, end);
            if (SkipBlock(c.code == kCodeIF ? 1 : 2, p, end) != 0)
                return kResultSyntax;
            c.nextCommand = p;
        }
        return 0;
    }
    case kCodeELSE: {
        if (level.blockType != 1)
            return kResultMisplacedElse;
        // The branch runs if the surrounding block is active and the IF condition was 0; after IF
        // 2 it is skipped up to FI.
        level.active = depth > 0 && blocks[depth - 1].active && level.condition == 0;
        if (!level.active) {
            const char* p = LineEnd(line, end);
            if (SkipBlock(3, p, end) != 0)
                return kResultSyntax;
            c.nextCommand = p;
        }
        return 0;
    }
    case kCodeFI:
        if (level.blockType != 1 || depth == 0)
            return kResultMisplacedFi;
        level.blockType = 0;
        --depth;
        return 0;
    case kCodeWEND:
        if (level.blockType != 2 || depth == 0)
            return kResultMisplacedWend;
        // Goes back to the WHILE line itself, which tests its condition again and opens the level
        // anew; hence the level is closed below in either case.
        if (level.active) {
            if (!TakeJump())
                return kResultUnknownCommand;
            c.nextCommand = level.loopStart;
        }
        level.blockType = 0;
        --depth;
        return 0;
    default:
        break;
    }
    // The block commands have returned by now; the remaining ones take effect in an active block
    // only.
    if (!level.active)
        return 0;
    uint16_t result = 0;
    switch (c.code) {
    case kCodeLOCAL:
        result = variables.CreateLocals(a.Text());
        break;
    case kCodeDEL:
        result = variables.DeleteVariables(a.Text());
        break;
    case kCodePERM:
        result = variables.MakePermanent(a.Text());
        break;
    case kCodeCAPS:
        capitals = a.value != 0;
        break;
    case kCodeGOTO: {
        if (!TakeJump())
            return kResultUnknownCommand;
        const char* target = nullptr;
        if (JumpToLabel(a.Text(), target, c) != 0)
            return kResultSyntax;
        c.nextCommand = target;
        // Returns here because the common ending would replace the jump target with the end of the
        // GOTO line.
        return 0;
    }
    case kCodeESC:
    case kCodeENC:
        result = Execute(c);
        break;
    default:
        break;
    }
    // Whatever follows one of these commands on its line is dropped.
    if (c.nextCommand != nullptr && c.code != kCodeGOTO)
        c.nextCommand = LineEnd(line, end);
    return result;
}

} // namespace penwork
