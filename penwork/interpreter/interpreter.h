#pragma once

// The command-language interpreter: it decodes one command after another, executes the
// structured commands itself and hands the others to their handlers, which drive the geometry
// engine, the transforms, the variable store and the program memory. One interpreter serves the
// library's one plot job.

#include "penwork/geometry/coordinate_transforms.h"
#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/interpreter/glyph_renderer.h"
#include "penwork/interpreter/program_memory.h"
#include "penwork/interpreter/variable_store.h"
#include "penwork/support/message_texts.h"
#include "penwork/support/random_generator.h"
#include "penwork/support/result_codes.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace penwork {

// Run flags.
constexpr uint32_t kRunExportProgram = 0x80;
constexpr uint32_t kRunSingleStep = 0x10000;
constexpr uint32_t kRunCheckOnly = 0x40000;
constexpr uint32_t kRunFontMemory = 0x800000;
constexpr uint32_t kRunUserMemory = 0x1000000;

// Access modes.
constexpr uint16_t kModeAll = 12;
constexpr uint16_t kModeFont = 8;
constexpr uint16_t kModeSetHeader = 6;
constexpr uint16_t kModeBlockHeader = 10;

constexpr int kCommandCodes = 114;

// Command codes.
enum CommandCode : uint16_t {
    kCodeNone = 0,
    kCodeIA = 1,
    kCodeIS = 2,
    kCodeIN = 3,
    kCodeIT = 4,
    kCodeIC = 5,
    kCodeSC = 6,
    kCodeMI = 7,
    kCodeRT = 8,
    kCodeTC = 9,
    kCodeTH = 10,
    kCodeTA = 11,
    kCodeTW = 12,
    kCodePS = 14,
    kCodeLW = 15,
    kCodeLS = 16,
    kCodeLA = 17,
    kCodeE = 18,
    kCodeDC = 20,
    kCodeAS = 22,
    kCodeB = 24,
    kCodeCC = 25,
    kCodeCL = 26,
    kCodeCR = 27,
    kCodeTR = 29,
    kCodeLabel = 30,
    kCodeJ = 32,
    kCodeP = 33,
    kCodeS = 34,
    kCodeW = 36,
    kCodeText = 38,
    kCodeRP = 40,
    kCodeIK = 41,
    kCodeIR = 42,
    kCodeIU = 43,
    kCodeBN = 45,
    kCodeLD = 46,
    kCodeBT = 49,
    kCodePR = 50,
    kCodeTD = 51,
    kCodeFR = 52,
    kCodeCP = 53,
    kCodeSP = 55,
    kCodeCT = 57,
    kCodeNC = 58,
    kCodeTP = 59,
    kCodeTT = 60,
    kCodeUL = 61,
    kCodeUD = 64,
    kCodeDI = 68,
    kCodeTB = 69,
    kCodeIF = 72,
    kCodeELSE = 73,
    kCodeFI = 74,
    kCodeWHILE = 75,
    kCodeWEND = 76,
    kCodeAssign = 77,
    kCodeLOCAL = 78,
    kCodeDEL = 79,
    kCodeWRITE = 81,
    kCodeRND = 82,
    kCodeGOTO = 88,
    kCodeNP = 92,
    kCodeVDIAG = 93,
    kCodeESC = 95,
    kCodeENC = 96,
    kCodeCAPS = 98,
    kCodePERM = 99,
    kCodeVS = 106,
    kCodeG = 107,
    kCodePBLK = 109,
    kCodeDBLK = 110,
    kCodeIW = 112,
    kCodeKP = 113,
    // Commands that are accepted without effect.
    kCodeCHOICE = 13,
    kCodeDSlash = 21,
    kCodeDPercent = 31,
    kCodeDL = 35,
    kCodeDM = 37,
    kCodeFKEY = 39,
    kCodeIH = 47,
    kCodeIV = 48,
    kCodeKM = 54,
    kCodeLVER = 56,
    kCodeMC = 62,
    kCodeMESSG = 65,
    kCodeMO = 66,
    kCodeMS = 67,
    kCodePAUSE = 70,
    kCodePF = 71,
    kCodePN = 80,
    kCodePOSIT = 83,
    kCodePP = 84,
    kCodeREAD = 85,
    kCodeREMOTE = 86,
    kCodeRM = 87,
    kCodeRS = 89,
    kCodeSDIAG = 90,
    kCodeSI = 91,
    kCodeSM = 94,
    kCodeSN = 97,
    kCodeSPARA = 100,
    kCodeTABLE = 102,
    kCodeWPercent = 103,
    kCodeXC = 104,
    kCodeANCH = 105,
    kCodeRR = 108,
    kCodeWW = 111,
};

enum TextFlags : uint16_t {
    kTextCP = 0x01,
    kTextSP = 0x02,
    kTextBT = 0x04,
    kTextLineDistanceAbsolute = 0x08,
    kTextPR = 0x10,
    kTextUL = 0x20,
};

// Text options of the renderer.
enum TextOptions : uint16_t {
    kOptionFraction = 0x01, // reduced mode at half height, fraction baselines
    kOptionWrap = 0x02,     // a character cell outside the window starts a new line
    kOptionOutside = 0x04,  // characters are drawn also where their cell leaves the window
    kOptionTallCell = 0x10, // the text start lies 1.45 instead of 1.3 heights below the top
};

struct TextRecord {
    double glyphUnitX = 0.1;
    double glyphUnitY = 0.1;
    double height = 3.5;
    double widthFactor = 1.0;
    double lineDistanceAbsolute = 5.6;
    double lineDistanceRelative = 1.6;
    PlotPoint blockStart;
    PlotPoint frameOrigin;
    uint16_t slant = 9000;
    uint16_t flags = kTextSP | kTextPR;
    uint16_t blockNumber = 0;
    int16_t blockX = 0;
    int16_t blockY = 0;
    int16_t charDistance = 0;
    uint8_t fontChanged = 0;
    uint16_t options = 0;    // TextOptions
    uint8_t placeCursor = 1; // 0: the text start is not placed automatically (HP-GL labels)
};

struct CommandArgs {
    const char* text = nullptr; // rest of the line, or the command's start
    size_t textLength = 0;
    double x = 0.0;
    double y = 0.0;
    bool hasX = false;
    bool hasY = false;
    uint32_t address = 0;
    uint16_t value = 0;
    uint16_t value2 = 0;
    uint16_t value3 = 0;
    int16_t signed1 = 0;
    int16_t signed2 = 0;
    char letter = 0;
    std::string_view Text() const { return {text, textLength}; }
};

struct ExecutionContext {
    const char* memoryBase = nullptr;
    const char* memoryEnd = nullptr; // programs never read at or past it
    const char* programStart = nullptr;
    const char* nextCommand = nullptr;
    MemoryEntry* memoryDescriptor = nullptr;
    CommandArgs* args = nullptr;
    uint32_t flags = 0;
    uint16_t mode = kModeAll;
    uint16_t code = 0;
    uint32_t pageBase = 0; // image offset of the current page (font memory)
};

struct BlockLevel {
    bool active = true;
    double condition = 1.0;
    uint8_t blockType = 0; // 0 none, 1 IF, 2 WHILE
    const char* loopStart = nullptr;
};

// Plotter kinds: the factors B applies and the origin offset of the kind.
struct PlotterKind {
    double x, y;
    double originX, originY; // mm
};
const PlotterKind& PlotterKindRow(int kind);

class Interpreter {
public:
    static constexpr int kBlockLevels = 20;
    static constexpr int kMaxSubprogramLevel = 5;

    Interpreter(PlotEngine& engine, HpglWriter& writer, TransformSet& records);

    // Runs a program built by an export (flags 0x80, every command allowed).
    uint16_t RunProgram(std::string_view program);
    uint16_t ExecuteCommands(ExecutionContext& context);
    // Resets the interpreter for the loaded font and runs its initialisation program; the text
    // height (mm) and width factor chosen by the font selection are stored afterwards.
    uint16_t InitInterpreter(double heightMm = 3.5, double widthFactor = 1.0);

    static bool IsCommandAllowed(uint16_t code, uint16_t mode, int accessLevel);
    static bool IsAssignmentLine(const char* p, const char* end);

    // Rebuilds the transforms from the coordinate record, text record and line-type record.
    void ApplyContext();
    CoordinateRecord& Coordinate() { return coordinates.back(); }
    const CoordinateRecord* CoordinateBelow() const {
        return coordinates.size() > 1 ? &coordinates[coordinates.size() - 2] : nullptr;
    }

    // State.
    PlotEngine& engine;
    HpglWriter& writer;
    TransformSet& records;
    GlyphRenderer* renderer;
    VariableStore variables;
    MessageTexts messages;
    ProgramMemory memory;
    RandomGenerator random;
    std::vector<CoordinateRecord> coordinates{CoordinateRecord{}};
    TextRecord text;
    LineTypeRecord lineType;
    int plotterKind = 0;
    BlockLevel blocks[kBlockLevels];
    int depth = 0;
    int subprogramLevel = 0;
    int levelDepth[kMaxSubprogramLevel + 2] = {};
    std::vector<std::string> handlers; // one per run level
    uint16_t lastError = 0;
    int unknownInRow = 0;
    std::bitset<192> escapeSets[3];
    std::bitset<192> encodeSets[3];
    std::bitset<64> printBlocks;
    std::bitset<64> dataBlocks;
    bool capitals = false;
    GlyphRenderer noRenderer;
    // Jumps back (WEND, GOTO, G, error handlers) one outermost run may take; a damaged program
    // that loops for ever ends with result 256 instead of holding up its caller.
    static constexpr long kMaxJumps = 100000;
    // The steps one outermost run may take: commands run, strokes written and dash steps
    // together. A program whose passes each draw much ends with result 256 as well.
    static constexpr uint64_t kMaxRunSteps = 1000000;
    long jumpsLeft = kMaxJumps;
    bool TakeJump() { return --jumpsLeft >= 0; }
    // Set by the evaluator when an expression read anything but constants.
    bool argumentsRead = false;

    // The pieces of the loop, in their own units.
    int Decode(ExecutionContext& c, const char* line, uint16_t& code, const char*& next);
    uint16_t Execute(ExecutionContext& c);
    uint16_t ExecuteStructured(ExecutionContext& c, const char* line);
    int SkipBlock(int kind, const char*& position, const char* end);
    int JumpToLabel(std::string_view label, const char*& position, ExecutionContext& c);

    // Program memory.
    uint16_t ScanFontImage();
    uint16_t SelectCharacterSet(int n);
    // The program of a character: its start, and the page base it runs in. 0, 269, -3 or -2.
    int FindGlyphProgram(uint16_t code, const char*& start, const char*& end, uint32_t& pageBase);
    uint16_t CallSubprogram(ExecutionContext& c);
    uint16_t JumpInMemory(ExecutionContext& c);

    // Numbers and strings.
    int EvaluateNumber(const char*& p, const char* end, double& out);
    int EvaluateString(const char*& p, const char* end, std::string& out);
    uint16_t Assign(const char* line, const char* end);
    static bool IsKeyword(std::string_view name);
    uint16_t ExecuteHeader(ExecutionContext& c);

private:
    // ExecuteCommands for a context that holds an argument record.
    uint16_t ExecuteWithArgs(ExecutionContext& c);
    // Lines decoded once in the current outermost run, when their arguments are constants.
    struct DecodedLine {
        uint16_t code;
        const char* next;
        CommandArgs args;
    };
    std::unordered_map<const char*, DecodedLine> decoded_;
    uint32_t decodedGeneration_ = 0;
    int DecodeCached(ExecutionContext& c, const char* line, uint16_t& code, const char*& next,
                     bool cacheable);

    uint16_t RunHeader(int entryIndex, uint32_t flags, uint16_t mode, MemoryEntry* descriptor);
    void ComputeWidths();
};

} // namespace penwork
