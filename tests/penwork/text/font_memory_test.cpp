#include "font_image_builder.h"
#include "fuzz/font_program_run.h"
#include "interpreter_rig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace penwork;

namespace {

constexpr size_t kBlock = kBlockSize;

// A two-set font with user memory: set blocks 0 and 2, user block 1, chain 0 -> 2 -> 1.
FontImageBuilder StandardFont() {
    FontImageBuilder f;
    f.Block(0, 2, 0, "FONT-SET-01", "IR1000:1200\nIW02000,50\nIC-7\nDIT\nA=7\nE\n");
    f.Block(2, 1, 0, "FONT-SET-02", "IR1000\nDII\nE\n");
    f.Block(1, 0, 10, "USER-MEMORY", "IN42\nIT0100:0200\nIK0300\nE\n");
    // Glyph table of set 1 at page offset 0x1000, high bytes at 0x1200.
    f.Put16(0x1000 + 'A' * 2, 0x3000).Put8(0x1200 + 'A', 0);
    f.Put16(0x1000 + 'B' * 2, 0x0100).Put8(0x1200 + 'B', 2);
    f.Program(0x3000, "SX1\nSX2\nE\n");
    f.Program(2 * kPageSize + 0x0100, "B=2\nE\n");
    // Width table at image offset 0x2000: entries of three fields.
    for (int code = 0; code < 256; ++code) {
        bool present = code == 'A' || code == 'B';
        f.Put16(0x2000 + code * 6, present ? 10 : 0);
        f.Put16(0x2000 + code * 6 + 2, present ? 20 : 0x8001);
        f.Put16(0x2000 + code * 6 + 4, present ? (code == 'A' ? 30 : 50) : 0);
    }
    return f;
}

uint16_t RunGlyph(InterpreterRig& rig, uint16_t code) {
    return penwork_fuzz::RunGlyph(rig.interpreter, code);
}

} // namespace

TEST(FontMemory, ScanAndSelection) {
    InterpreterRig rig;
    Interpreter& in = rig.interpreter;
    in.memory.Load(StandardFont().Image());
    ASSERT_EQ(in.InitInterpreter(5.0, 0.8), 0);
    ASSERT_EQ(in.memory.entries.size(), 3u);
    EXPECT_EQ(in.memory.entries[0].name, "FONT-SET-01");
    EXPECT_EQ(in.memory.entries[0].kind, 1);
    EXPECT_EQ(in.memory.entries[1].name, "FONT-SET-02");
    EXPECT_EQ(in.memory.entries[1].block, 2);
    EXPECT_EQ(in.memory.entries[1].kind, 2);
    const MemoryEntry& user = in.memory.entries[2];
    EXPECT_EQ(user.blockType, 10);
    EXPECT_EQ(user.kind, 42);
    EXPECT_EQ(user.table1, 0x0100u);
    EXPECT_EQ(user.table2, 0x0200u);
    EXPECT_EQ(user.program, 0x0300u);
    // Set 1: its header, its widths, its initialisation program.
    const CharacterSet& set = in.memory.set;
    EXPECT_EQ(set.setNumber, 1);
    EXPECT_EQ(set.glyphTable, 0x1000u);
    EXPECT_EQ(set.highByteTable, 0x1200u);
    EXPECT_EQ(set.widthTable, 0x2000u);
    EXPECT_EQ(set.widthUnit, 50);
    EXPECT_EQ(set.setValue, -7);
    EXPECT_EQ(in.memory.widths['A'], 60);
    EXPECT_EQ(in.memory.widths['B'], 80);
    EXPECT_EQ(in.memory.widths['C'], 0);
    EXPECT_DOUBLE_EQ(set.averageWidth, 70);
    EXPECT_EQ(rig.Number("A"), 7);
    EXPECT_DOUBLE_EQ(in.text.height, 5.0);
    EXPECT_DOUBLE_EQ(in.text.widthFactor, 0.8);
    // Set 2 has no high-byte table.
    ASSERT_EQ(in.SelectCharacterSet(2), 0);
    EXPECT_EQ(in.memory.set.glyphTable, kPageSize * 0 + 0x1000u);
    EXPECT_EQ(in.memory.set.highByteTable, kNoTable);
    EXPECT_NE(in.SelectCharacterSet(4), 0);
}

TEST(FontMemory, GlyphProgramsByTheirTables) {
    InterpreterRig rig;
    Interpreter& in = rig.interpreter;
    in.memory.Load(StandardFont().Image());
    ASSERT_EQ(in.InitInterpreter(), 0);
    EXPECT_EQ(RunGlyph(rig, 'A'), 0);
    EXPECT_NEAR(rig.engine.GetPosition().x, 3 * 0.35 * 25600, 1); // glyph units of 0.35 mm
    // High byte 2: the program runs from the image's third page.
    EXPECT_EQ(RunGlyph(rig, 'B'), 0);
    EXPECT_EQ(rig.Number("B"), 2);
}

TEST(FontMemory, WidthsFromGlyphProgramsWithoutAWidthTable) {
    FontImageBuilder f;
    f.Block(0, 0, 0, "FONT-SET-01", "IR1000\nE\n");
    f.Put16(0x1000 + 'A' * 2, 0x3000).Put16(0x1000 + 'B' * 2, 0x3100);
    f.Program(0x3000, "P3\nSX-1\nSY2\nSX-1.5\nP\nE\nSX-9\n");
    f.Program(0x3100, "SX-0.5\nE\n");
    InterpreterRig rig;
    rig.interpreter.memory.Load(f.Image());
    ASSERT_EQ(rig.interpreter.InitInterpreter(), 0);
    // Without a renderer the space has no advance: each width is the glyph's moves back.
    EXPECT_EQ(rig.interpreter.memory.widths['A'], 1250); // 2.5 x the width unit 500
    EXPECT_EQ(rig.interpreter.memory.widths['B'], 250);
    EXPECT_EQ(rig.interpreter.engine.GetPosition(), (PlotPoint{0, 0})); // measured, not drawn
}

TEST(FontMemory, ChainEndsAtABlockSeenBefore) {
    FontImageBuilder f;
    f.Block(0, 2, 0, "FIRST-BLOCK", "E\n");
    f.Block(2, 1, 0, "THIRD-BLOCK", "E\n");
    f.Block(1, 2, 0, "OTHER-BLOCK", "E\n"); // back to block 2
    f.Block(3, 0, 0, "NEVER-FOUND", "E\n");
    InterpreterRig rig;
    rig.interpreter.memory.Load(f.Image());
    ASSERT_EQ(rig.interpreter.ScanFontImage(), 0);
    ASSERT_EQ(rig.interpreter.memory.entries.size(), 3u);
    EXPECT_EQ(rig.interpreter.memory.entries[2].name, "OTHER-BLOCK");
}

TEST(FontMemory, DamagedImagesAreRefused) {
    struct Case {
        const char* name;
        FontImageBuilder image;
    };
    std::vector<Case> cases;
    cases.push_back({"no NC header", FontImageBuilder().Put(0, "IN5\rE\r")});
    cases.push_back({"short name", FontImageBuilder().Put(0, "NC0\r00ABSHORT\rE\r")});
    cases.push_back({"bad block type", FontImageBuilder().Put(0, "NC0\r05ABELEVENCHARS\rE\r")});
    cases.push_back({"empty image", FontImageBuilder()});
    cases.push_back(
        {"next block without header", FontImageBuilder().Block(0, 5, 0, "FIRST-BLOCK", "E\n")});
    cases.push_back({"header program without E",
                     FontImageBuilder().Block(15, 0, 0, "LAST-BLOCK1", "IN1").Put(0, "NC0")});
    for (Case& c : cases) {
        InterpreterRig rig;
        rig.interpreter.memory.Load(c.image.Image());
        EXPECT_EQ(rig.interpreter.InitInterpreter(), kResultDefectiveImage) << c.name;
    }
    // A file of no bytes at all loads as an empty image and is refused the same way.
    InterpreterRig rig;
    rig.interpreter.memory.Load({});
    EXPECT_EQ(rig.interpreter.InitInterpreter(), kResultDefectiveImage);
}

TEST(FontMemory, AddressesStayInsideTheImage) {
    struct Case {
        const char* name;
        std::string header; // of set 1
        std::string glyph;  // the program of 'A' at page offset 0x3000
        uint8_t highByte;
        uint16_t result;
    };
    const Case cases[] = {
        {"high byte beyond the image", "IR1000:1200\nE\n", "E\n", 5, kResultFontError},
        {"subprogram beyond the image", "IR1000\nE\n", "JFFFFF\nE\n", 0, kResultFontError},
        {"jump beyond the image", "IR1000\nE\n", "GFFFFF\nE\n", 0, kResultFontError},
        {"jump inside the image", "IR1000\nE\n", "G3100\n", 0, 0},
        {"program without E", "IR1000\nE\n", "SX1\n", 0, kResultFontError},
    };
    for (const Case& c : cases) {
        FontImageBuilder f;
        f.Block(0, 0, 0, "FONT-SET-01", c.header);
        f.Put16(0x1000 + 'A' * 2, 0x3000).Put8(0x1200 + 'A', c.highByte);
        f.Program(0x3000, c.glyph);
        f.Program(0x3100, "A=1\nE\n");
        // The rest of the image after the glyph is filled with commands that never end.
        if (std::string(c.name) == "program without E")
            for (size_t at = 0x3004; at + 4 < kImageSize; at += 4)
                f.Put(at, "SX0\r");
        InterpreterRig rig;
        rig.interpreter.memory.Load(f.Image());
        ASSERT_EQ(rig.interpreter.InitInterpreter(), 0) << c.name;
        EXPECT_EQ(RunGlyph(rig, 'A'), c.result) << c.name;
    }
    // Width and kerning tables beyond the image.
    for (const char* header : {"IWFFFFF\nE\n", "KPFFFFF\nE\n"}) {
        FontImageBuilder f;
        f.Block(3, 0, 0, "FONT-SET-01", header);
        f.Block(0, 3, 10, "USER-MEMORY", "E\n");
        InterpreterRig rig;
        rig.interpreter.memory.Load(f.Image());
        EXPECT_EQ(rig.interpreter.InitInterpreter(), kResultNoFontMemory) << header;
    }
}

TEST(FontMemory, GlyphTableAtTheImageEnd) {
    FontImageBuilder f;
    f.Block(15, 0, 0, "FONT-SET-01", "IRFFFF\nE\n");
    f.Block(0, 15, 10, "USER-MEMORY", "E\n");
    InterpreterRig rig;
    rig.interpreter.memory.Load(f.Image());
    ASSERT_EQ(rig.interpreter.InitInterpreter(), 0);
    EXPECT_EQ(rig.interpreter.memory.set.glyphTable, 3 * kPageSize + 0xFFFF);
    EXPECT_EQ(RunGlyph(rig, 0), kResultFontError); // its two bytes would pass the end
    EXPECT_EQ(RunGlyph(rig, 'A'), kResultFontError);
}

TEST(FontMemory, SubprogramsNestFiveDeep) {
    FontImageBuilder f;
    f.Block(0, 0, 0, "FONT-SET-01", "IR1000\nE\n");
    f.Put16(0x1000 + 'A' * 2, 0x3000).Put16(0x1000 + 'B' * 2, 0x3100);
    f.Put16(0x1000 + 'C' * 2, 0x3200);
    // 'A' calls a subprogram that counts its depth and calls itself while N is below a limit.
    f.Program(0x3000, "N=0\nJ4000\nE\n");
    f.Program(0x4000, "N=N+1\nIF N LT L\nJ4000\nFI\nE\n");
    f.Program(0x3100, "J04100\nE\n"); // five digits: from the image start
    f.Program(0x4100, "M=9\nE\n");
    f.Program(0x3200, "G3300\nM=1\nE\n");
    f.Program(0x3300, "M=2\nE\n");
    InterpreterRig rig;
    Interpreter& in = rig.interpreter;
    in.memory.Load(f.Image());
    ASSERT_EQ(in.InitInterpreter(), 0);
    ASSERT_EQ(rig.Run("L=5\nE\n"), 0);
    EXPECT_EQ(RunGlyph(rig, 'A'), 0);
    EXPECT_EQ(rig.Number("N"), 5);
    ASSERT_EQ(rig.Run("L=6\nE\n"), 0);
    EXPECT_EQ(RunGlyph(rig, 'A'), kResultTooManyJumps);
    EXPECT_EQ(in.subprogramLevel, 0);
    EXPECT_EQ(RunGlyph(rig, 'B'), 0);
    EXPECT_EQ(rig.Number("M"), 9);
    EXPECT_EQ(RunGlyph(rig, 'C'), 0);
    EXPECT_EQ(rig.Number("M"), 2);
}

TEST(FontMemory, ProgramFilesOfFolderFonts) {
    FontFolder folder;
    folder.Write("0041.ncp", "SX1\nJSUB\nE\n");
    folder.Write("SUB.NCS", "\nS=3\n\nE\n");
    folder.Write("0042.ncp", "JMISSING\nE\n");
    folder.Write("0043.ncp", "J../SUB\nE\n");
    folder.Write("0044.ncp", "");
    FontImageBuilder f;
    f.Block(0, 0, 0, "FONT-SET-01", "E\n");
    InterpreterRig rig;
    Interpreter& in = rig.interpreter;
    in.memory.Load(f.Image());
    in.memory.format = 2;
    in.memory.folder = folder.Path();
    ASSERT_EQ(in.InitInterpreter(), 0);
    EXPECT_EQ(RunGlyph(rig, 'A'), 0);
    EXPECT_EQ(rig.Number("S"), 3);
    EXPECT_EQ(RunGlyph(rig, 'B'), kResultFontError);
    EXPECT_EQ(RunGlyph(rig, 'C'), kResultFontError); // names stay inside the folder
    const char* s = nullptr;
    const char* e = nullptr;
    uint32_t page = 0;
    EXPECT_EQ(in.FindGlyphProgram('D', s, e, page), kParseSyntax); // empty file
    EXPECT_EQ(in.FindGlyphProgram('Z', s, e, page), kParseSyntax); // no file
}

TEST(FontMemory, EndlessLoopsEndWithAnError) {
    InterpreterRig rig;
    EXPECT_EQ(rig.Run("WHILE 1\nWEND\nE\n"), kResultUnknownCommand);
    EXPECT_EQ(rig.Run("ERR %A\n%A\nSC10\nE\n"), kResultBadParameter);
    // A long but finite loop runs to its end.
    EXPECT_EQ(rig.Run("A=0\nWHILE A LT 20000\nA=A+1\nWEND\nE\n"), 0);
    EXPECT_EQ(rig.Number("A"), 20000);
}

// The committed fuzzing corpus runs through the same entry as the fuzz target, here under the
// sanitizers of the test build.
TEST(FontMemory, FuzzCorpusRuns) {
    const std::string dir = std::string(PTL_TEST_DATA) + "/../../fuzz/corpus/font_program";
    int files = 0;
    for (const char* name : {"standard_font", "subprograms", "folder_program", "loops"}) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        penwork_fuzz::RunFontProgramInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size());
        ++files;
    }
    EXPECT_EQ(files, 4);
}
