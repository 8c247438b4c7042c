#include "penwork/support/library_folder.h"
#include "penwork/text/font_renderer.h"

#include "font_image_builder.h"
#include "hpgl_trace.h"
#include "interpreter_rig.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace penwork;

namespace {

struct RendererRig : InterpreterRig {
    FontRenderer renderer{interpreter};
    // A text through the export path: selected font, prepared text after T/.
    uint16_t Text(std::string_view text) {
        std::string prepared;
        if (renderer.PrepareApiText(text, prepared) != 0)
            return 0xFFFF;
        return interpreter.RunProgram("T/" + prepared + "\rE\r");
    }
};

// A one-set font image whose glyph A draws a 1 x 1 unit box and advances by 2 units, and whose
// other glyphs are written by the test.
FontImageBuilder BoxFont() {
    FontImageBuilder f;
    f.Block(0, 0, 0, "BOX-FONT-01", "IR1000\nIW02000,100\nE\n");
    f.Put16(0x1000 + 'A' * 2, 0x3000);
    f.Program(0x3000, "P3\nSX1\nSY1\nSX-1\nSY-1\nP0\nSX2\nE\n");
    for (int code = 0; code < 256; ++code)
        f.Put16(0x2000 + code * 6 + 2, code == 'A' ? 200 : 0x8001);
    return f;
}

void WriteFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace

TEST(FontRenderer, SelectionLoadsOnceAndKeepsItsState) {
    RendererRig rig;
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "HP_2"), 0);
    EXPECT_EQ(rig.renderer.Loads(), 1);
    EXPECT_EQ(rig.renderer.InterpreterInits(), 1);
    EXPECT_NEAR(rig.interpreter.text.height, 3.5 * 0.9, 1e-9);
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "HP_2"), 0);
    EXPECT_EQ(rig.renderer.Loads(), 1);
    EXPECT_EQ(rig.renderer.InterpreterInits(), 1);
    // Other sizes rebuild the text state only.
    ASSERT_EQ(rig.renderer.SelectFont(50, 80, 90, 1, "HP_2"), 0);
    EXPECT_EQ(rig.renderer.Loads(), 1);
    EXPECT_EQ(rig.renderer.InterpreterInits(), 2);
    EXPECT_NEAR(rig.interpreter.text.height, 4.5, 1e-9);
    EXPECT_NEAR(rig.interpreter.text.widthFactor, 0.8, 1e-9);
    EXPECT_EQ(rig.interpreter.Coordinate().angle, 90);
    EXPECT_EQ(rig.interpreter.Coordinate().mirror, 1);
    // A font switch inside a text leaves another image loaded; selecting HP_2 loads it again.
    char dir[] = "/tmp/penwork_fonts_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::ifstream hp2(LibraryFolder() + "/hp2.bin", std::ios::binary);
    std::vector<char> image((std::istreambuf_iterator<char>(hp2)), {});
    ASSERT_FALSE(image.empty());
    for (const char* name : {"hp2.bin", "blla.bin"})
        WriteFile(std::string(dir) + "/" + name, image);
    rig.renderer.SetFontFolder(dir);
    ASSERT_EQ(rig.Run("CT42\nE\n"), 0);
    EXPECT_EQ(rig.renderer.LoadedCode(), 42);
    ASSERT_EQ(rig.renderer.SelectFont(50, 80, 90, 1, "HP_2"), 0);
    EXPECT_EQ(rig.renderer.LoadedCode(), 7);
    for (const char* name : {"hp2.bin", "blla.bin"})
        std::remove((std::string(dir) + "/" + name).c_str());
    rmdir(dir);
}

TEST(FontRenderer, UnknownNamesAndMissingFiles) {
    RendererRig rig;
    EXPECT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "hp_2"), -1); // names are case-sensitive
    EXPECT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "Nonesuch"), -1);
    // Rows of the table whose files are not delivered.
    for (const char* name : {"Block_Light", "ISO_3098_cyr", "arial_we", "Symbols_1"})
        EXPECT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, name), -2) << name;
    EXPECT_EQ(rig.renderer.LoadFontFile(41), -1);
    EXPECT_EQ(rig.renderer.LoadFontFile(99), -1);
    // A folder without the file, and an empty file.
    char dir[] = "/tmp/penwork_fonts_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    rig.renderer.SetFontFolder(dir);
    EXPECT_EQ(rig.renderer.LoadFontFile(7), -2);
    const std::string empty = std::string(dir) + "/hp2.bin";
    WriteFile(empty, {});
    EXPECT_EQ(rig.renderer.LoadFontFile(7), -2);
    std::remove(empty.c_str());
    rmdir(dir);
}

TEST(FontRenderer, FontHeightsFollowTheSizeFactors) {
    RendererRig rig;
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "HP_2"), 0);
    EXPECT_NEAR(rig.renderer.FontHeight(7), 3.15, 1e-9);
    EXPECT_NEAR(rig.renderer.FontHeight(2), 3.5 * 1.046512, 1e-9);
    EXPECT_NEAR(rig.renderer.FontHeight(41), 3.5, 1e-9); // no file: the parameter alone
}

TEST(FontRenderer, PreparedTextsSwitchFontsByTheCharacterMap) {
    // Block_Light is not delivered; a font image under its file name stands in for it.
    char dir[] = "/tmp/penwork_fonts_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string file = std::string(dir) + "/bll.bin";
    WriteFile(file, BoxFont().Image());
    RendererRig rig;
    rig.renderer.SetFontFolder(dir);
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "Block_Light"), 0);
    struct Case {
        const char* text;
        const char* prepared;
    } cases[] = {
        {"a=b", "a\rCT42\rT/=\rCT01\rT/b"},
        {"x=", "x\rCT42\rT/=\rCT01\r"},
        {"[a]~", "\x10"
                 "a\x12\x05"},
        {"2*3", "2*3"},                   // 254 keeps Block_Light's own code
        {"ab\rPU\rDEL A\r", "abPUDEL A"}, // no text ends the command line
        {"a\x01\x7F\tb", "ab"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(rig.renderer.PrepareApiText(c.text, out), 0) << c.text;
        EXPECT_EQ(out, c.prepared) << c.text;
    }
    // Every character switching fonts overflows the buffer.
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "a=";
    std::string out;
    EXPECT_EQ(rig.renderer.PrepareApiText(many, out, 5120), -1);
    std::remove(file.c_str());
    rmdir(dir);
}

TEST(FontRenderer, PreparedTextsWithHeightsAndUpperHalves) {
    RendererRig rig;
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "HP_2"), 0);
    std::string out;
    ASSERT_EQ(rig.renderer.PrepareApiText("A!\"$\xE4", out), 0);
    EXPECT_EQ(out, "A\x22\x21\x1C ");
    // '[' is glyph 16 of HP_2; 16 is no control character, also where those are allowed.
    ASSERT_EQ(rig.renderer.PrepareApiText("[", out), 0);
    EXPECT_EQ(rig.interpreter.RunProgram("CP1\rT/" + out + "\rE\r"), 0);
    EXPECT_GT(rig.engine.GetPosition().x, 0);
}

TEST(FontRenderer, Hp2DrawsLegibleText) {
    RendererRig rig;
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "HP_2"), 0);
    rig.Take();
    ASSERT_EQ(rig.Text("ABC abc 123"), 0);
    rig.engine.FlushPlot();
    const std::string hpgl = rig.Take();
    HpglTrace trace = TraceHpgl(hpgl);
    int down = 0;
    int64_t maxX = 0, maxY = 0, minY = 0;
    for (const HpglStroke& s : trace.strokes)
        if (s.down) {
            ++down;
            maxX = std::max({maxX, s.x0, s.x1});
            maxY = std::max({maxY, s.y0, s.y1});
            minY = std::min({minY, s.y0, s.y1});
        }
    EXPECT_GT(down, 40);
    // Capitals stand 3.15 mm high; the eleven characters take about 25 mm.
    EXPECT_NEAR(maxY, 315, 3);
    EXPECT_GE(minY, 0);
    EXPECT_GT(maxX, 1800);
    EXPECT_LT(maxX, 3200);
    // The picture through an independent HP-GL renderer, drawn in the test's own folder.
    if (std::system("command -v hp2xx >/dev/null 2>&1") == 0) {
        const TempFolder folder;
        ASSERT_FALSE(folder.path().empty());
        const std::string file = folder.path() + "/hp2_text.hpgl";
        const std::string picture = folder.path() + "/hp2_text.png";
        std::ofstream(file, std::ios::binary) << "IN;SP1;" << hpgl << "PU;SP0;";
        EXPECT_EQ(
            std::system(
                ("hp2xx -q -m png -f '" + picture + "' '" + file + "' >/dev/null 2>&1").c_str()),
            0);
        struct stat st;
        EXPECT_EQ(stat(picture.c_str(), &st), 0);
    }
}

TEST(FontRenderer, GlyphsNestAtMostSixLevels) {
    FontImageBuilder f = BoxFont();
    f.Put16(0x1000 + 'R' * 2, 0x3100).Program(0x3100, "T/R\nE\n"); // R draws itself
    f.Put16(0x1000 + 'N' * 2, 0x3200).Program(0x3200, "T/A\nE\n");
    RendererRig rig;
    rig.interpreter.memory.Load(f.Image());
    ASSERT_EQ(rig.interpreter.InitInterpreter(), 0);
    EXPECT_EQ(rig.renderer.DrawGlyph('N', 0), 0);
    EXPECT_EQ(rig.renderer.DrawGlyph('R', 0), kStatusNestedTooDeep);
    EXPECT_EQ(rig.renderer.DrawGlyph('R', 0), kStatusNestedTooDeep); // the level count recovers
    EXPECT_EQ(rig.renderer.DrawGlyph('Q', 0), kStatusNotPrintable);  // no program
    ExecutionContext context;
    EXPECT_EQ(rig.renderer.DrawChar(context, 0), kStatusForbidden);
}

TEST(FontRenderer, MeasuringAdvancesWithoutDrawing) {
    RendererRig rig;
    rig.interpreter.memory.Load(BoxFont().Image());
    ASSERT_EQ(rig.interpreter.InitInterpreter(), 0);
    rig.Take();
    rig.renderer.SetMeasuring(true);
    ASSERT_EQ(rig.Run("T/AAA\nE\n"), 0);
    rig.renderer.SetMeasuring(false);
    EXPECT_EQ(rig.Take(), "");
    EXPECT_NEAR(rig.engine.GetPosition().x, 6 * 0.35 * 25600, 2);
    EXPECT_NEAR(rig.renderer.TextWidth("AAA"), 6 * 0.35, 1e-9);
}

TEST(FontRenderer, UnderlineRunsBackToItsStart) {
    RendererRig rig;
    rig.interpreter.memory.Load(BoxFont().Image());
    ASSERT_EQ(rig.interpreter.InitInterpreter(), 0);
    rig.renderer.SetUnderlineOffset(0);
    rig.Take();
    ASSERT_EQ(rig.Run("UL1\nT/AA\nUL0\nS X10\nE\n"), 0);
    rig.engine.FlushPlot();
    HpglTrace trace = TraceHpgl(rig.Take());
    // A pen-down stroke 0.3 x 3.5 mm below the baseline from the end (1.4 mm) back to 0.
    bool found = false;
    for (const HpglStroke& s : trace.strokes)
        if (s.down && s.y0 == -105 && s.y1 == -105 && s.x0 == 140 && s.x1 == 0)
            found = true;
    EXPECT_TRUE(found) << rig.sink.bytes;
}

TEST(FontRenderer, TabStops) {
    RendererRig rig;
    rig.interpreter.memory.Load(BoxFont().Image());
    ASSERT_EQ(rig.interpreter.InitInterpreter(), 0);
    FontRenderer& r = rig.renderer;
    EXPECT_EQ(r.TabStop(1, 20.0), 0);
    EXPECT_EQ(r.TabStop(1, 5.0), 0);
    EXPECT_EQ(r.TabStops()[0], 50);
    EXPECT_EQ(r.TabStops()[1], 200);
    EXPECT_EQ(r.TabStops()[2], FontRenderer::kUnusedTab);
    EXPECT_EQ(r.TabStop(1, 200.0), kStatusTabTooFar);
    EXPECT_EQ(r.TabStop(2, 5.0), 0);
    EXPECT_EQ(r.TabStops()[0], 200);
    EXPECT_EQ(r.TabStop(4, -1), 0);
    for (int i = 0; i < FontRenderer::kTabStops; ++i)
        ASSERT_EQ(r.TabStop(1, i + 1.0), 0);
    EXPECT_EQ(r.TabStop(1, 150.0), kStatusTabTableFull);
    EXPECT_EQ(rig.Run("TB+-3\nE\n"), kResultBadParameter);
    // Jumps: with stops at 5 and 12 mm, character 7 goes to the next one beyond the cursor.
    r.TabStop(4, -1);
    r.TabStop(1, 5.0);
    r.TabStop(1, 12.0);
    ASSERT_EQ(rig.Run("CP1\nT/A\x07"
                      "A\x07"
                      "A\nE\n"),
              0);
    EXPECT_NEAR(rig.engine.GetPosition().x, (12 + 0.7) * 25600, 2);
}

TEST(FontRenderer, EscapeSequencesWhenControlCharactersAreAllowed) {
    RendererRig rig;
    rig.interpreter.memory.Load(BoxFont().Image());
    ASSERT_EQ(rig.interpreter.InitInterpreter(), 0);
    // Without control characters the codes are glyph codes (none here: not printable).
    EXPECT_EQ(rig.Run("T/\x1A"
                      "100\nE\n"),
              kStatusNotPrintable);
    struct Case {
        std::string text;
        int status;
        double x, y; // mm where the cursor ends
    } cases[] = {
        {"\x1A"
         "100",
         0, 10, 0}, // a 10 mm line along the text
        {"\xBA"
         "050",
         0, 5, 0}, // a move along
        {"\xBC"
         "050",
         0, -5, 0}, // and back
        {"\xA9"
         "020",
         0, 0, 2}, // up across the line
        {"\xAC"
         "020",
         0, 0, -2}, // down
        {"\x15"
         "A040",
         0, 0, 0}, // circle and cross about the point, position kept
        {"\x15"
         "cc040",
         kStatusBadEscape, 0, 0},
        {"\x1A"
         "1x",
         kStatusBadEscape, 0, 0},
    };
    for (const Case& c : cases) {
        RendererRig r;
        r.interpreter.memory.Load(BoxFont().Image());
        ASSERT_EQ(r.interpreter.InitInterpreter(), 0);
        EXPECT_EQ(r.Run("CP1\nT/" + c.text + "\nE\n"), c.status) << c.text;
        EXPECT_NEAR(r.engine.GetPosition().x, c.x * 25600, 2) << c.text;
        EXPECT_NEAR(r.engine.GetPosition().y, c.y * 25600, 2) << c.text;
    }
    // The line is drawn.
    RendererRig r;
    r.interpreter.memory.Load(BoxFont().Image());
    ASSERT_EQ(r.interpreter.InitInterpreter(), 0);
    r.Take();
    ASSERT_EQ(r.Run("CP1\nT/\x1A"
                    "100\nE\n"),
              0);
    r.engine.FlushPlot();
    bool line = false;
    for (const HpglStroke& s : TraceHpgl(r.Take()).strokes)
        line |= s.down && s.x0 == 0 && s.x1 == 1000 && s.y0 == 0 && s.y1 == 0;
    EXPECT_TRUE(line);
}

namespace {

struct BoxRig : RendererRig {
    BoxRig() {
        interpreter.memory.Load(BoxFont().Image());
        EXPECT_EQ(interpreter.InitInterpreter(), 0);
    }
    void Angle(double degrees, bool mirror = false) {
        interpreter.Coordinate().angle = degrees;
        interpreter.Coordinate().mirror = mirror ? 1 : 0;
        interpreter.ApplyContext();
    }
    void Window(double x0, double y0, double x1, double y1) {
        window = {int32_t(x0 * 25600), int32_t(y0 * 25600), int32_t(x1 * 25600),
                  int32_t(y1 * 25600)};
        engine.SetWindow(&window);
    }
    PlotRect window;
};

} // namespace

TEST(FontRenderer, TextStartFollowsTheAngleOnTheLabelArea) {
    // Height 3.5 mm: the start lies 1.3 (tall cells 1.45) heights below the area's border point
    // and 4.6 mm along the text.
    struct Case {
        double angle;
        uint16_t options;
        int32_t x, y;
    } cases[] = {
        {0, 0, 117760, 1152000 - 116480},
        {0, kOptionTallCell, 117760, 1152000 - 129920},
        {90, 0, 116480, 117760},
        {180, 0, 4963840 - 117760, 116480},
        {270, 0, 4963840 - 116480, 1152000 - 117760},
        {-90, 0, 4963840 - 116480, 1152000 - 117760},
        {45, 0, 165632, 576000 + 905},
    };
    for (const Case& c : cases) {
        BoxRig rig;
        rig.interpreter.text.options = c.options;
        rig.Angle(c.angle);
        EXPECT_NEAR(rig.renderer.TextStart().x, c.x, 2) << c.angle;
        EXPECT_NEAR(rig.renderer.TextStart().y, c.y, 2) << c.angle;
        EXPECT_EQ(rig.engine.GetPosition(), PlotPoint{}) << "only the text start moves";
    }
    // Characters 29 and 31 go back there.
    BoxRig rig;
    ASSERT_EQ(rig.Run("CP1\nT/AA\x1D\nE\n"), 0);
    EXPECT_NEAR(rig.engine.GetPosition().x, 117760, 2);
    EXPECT_NEAR(rig.engine.GetPosition().y, 1035520, 2);
    // HP-GL labels place their start themselves.
    rig.interpreter.text.placeCursor = 0;
    rig.renderer.SetTextStart({5, 7});
    rig.Angle(90);
    EXPECT_EQ(rig.renderer.TextStart(), (PlotPoint{5, 7}));
}

TEST(FontRenderer, MirroredTextStartIsSearchedThroughTheWindow) {
    struct Case {
        double window[4]; // mm
        int32_t x, y;
    } cases[] = {
        // The line below the top enters at the window's right edge.
        {{0, 0, 193.9, 45}, 4963840 - 117760, 1152000},
        // It misses the window: the area's centre.
        {{0, 0, 4, 4}, 2481920, 576000},
        // The entry moved up leaves the window, and the line there misses it.
        {{0, 0, 193.9, 43}, 2481920, 576000},
        // A narrower window: the entry at its right edge.
        {{0, 0, 100, 60}, 2560000 - 117760, 1152000},
    };
    for (const Case& c : cases) {
        BoxRig rig;
        rig.Window(c.window[0], c.window[1], c.window[2], c.window[3]);
        rig.Angle(0, true);
        EXPECT_NEAR(rig.renderer.TextStart().x, c.x, 2) << c.window[2] << " " << c.window[3];
        EXPECT_NEAR(rig.renderer.TextStart().y, c.y, 2) << c.window[2] << " " << c.window[3];
    }
}

TEST(FontRenderer, CellsOutsideTheWindowStopOrWrap) {
    // Sixteen cells of 0.7 x 3.5 mm in a 10 mm window starting 6 mm up: the fifteenth leaves it.
    const std::string text = "T/" + std::string(16, 'A') + "\nE\n";
    struct Case {
        uint16_t options;
        bool measuring;
        int status;
        double x, y; // mm where the cursor ends
    } cases[] = {
        {0, false, kStatusOutsideWindow, 9.8, 6},
        {kOptionWrap, false, 0, 1.4, 6 - 5.6}, // the line pitch is 1.6 heights
        {kOptionOutside, false, 0, 11.2, 6},
        {0, true, 0, 11.2, 6}, // measuring lays the text out anywhere
    };
    for (const Case& c : cases) {
        BoxRig rig;
        rig.Window(0, 0, 10, 10);
        rig.interpreter.text.options = c.options;
        rig.renderer.SetMeasuring(c.measuring);
        rig.engine.MoveAbsolute({0, 6 * 25600});
        EXPECT_EQ(rig.Run(text), c.status) << c.options;
        EXPECT_NEAR(rig.engine.GetPosition().x, c.x * 25600, 2) << c.options;
        EXPECT_NEAR(rig.engine.GetPosition().y, c.y * 25600, 2) << c.options;
    }
    // A wrapped line that still leaves the window stops.
    BoxRig rig;
    rig.Window(0, 0, 10, 10);
    rig.interpreter.text.options = kOptionWrap;
    rig.engine.MoveAbsolute({0, 4 * 25600});
    EXPECT_EQ(rig.Run(text), kStatusOutsideWindow);
    // A cell too tall for the window never fits.
    BoxRig tall;
    tall.Window(0, 0, 10, 3);
    EXPECT_EQ(tall.Run("T/A\nE\n"), kStatusOutsideWindow);
    EXPECT_EQ(tall.engine.GetPosition(), PlotPoint{});
}

TEST(FontRenderer, ReducedModeBracketsShiftTheBaseline) {
    // Character 19 reduces 3.5 mm to 2.45 mm (1.75 mm with the fraction option); brackets and
    // the shift characters put the baseline in reduced heights above the line's own.
    struct Case {
        uint16_t options;
        std::string text;
        int status;
        double y; // mm
    } cases[] = {
        {0, "\x13[", 0, 0.2143 * 2.45},
        {0, "\x13}", 0, 0.2143 * 2.45},
        {0, "\x13\xA9", 0, 0.8571 * 2.45},
        {0, "\x13\xAC", 0, -0.5714 * 2.45},
        {0, "\x13[\xAF\xAE", 0, -0.5714 * 2.45}, // an unchanged baseline does not move
        {0, "\x13\xA9[", 0, 0.2143 * 2.45},
        {kOptionFraction, "\x13[", 0, 0.5 * 1.75},
        {kOptionFraction, "\x13\xAB", 0, 1.75},
        {kOptionFraction, "\x13\xA9\xAC", 0, 0},
        {0, "\x13\xA9\x13", 0, 0}, // the end of the mode restores the position
        {0, "\x13\x15", kStatusControlNotAllowed, 0},
        {0, "\x13\xBA", kStatusControlNotAllowed, 0},
        {0, "\x13\x1A", kStatusControlNotAllowed, 0},
    };
    for (const Case& c : cases) {
        BoxRig rig;
        rig.interpreter.text.options = c.options;
        EXPECT_EQ(rig.Run("CP1\nT/" + c.text + "\nE\n"), c.status) << c.text;
        EXPECT_NEAR(rig.engine.GetPosition().x, 0, 2) << c.text;
        EXPECT_NEAR(rig.engine.GetPosition().y, c.y * 25600, 2) << c.text;
    }
    // Reduced characters draw on the shifted baseline; the end restores the height.
    BoxRig rig;
    ASSERT_EQ(rig.Run("CP1\nT/\x13\xA9"
                      "A\x13\nE\n"),
              0);
    EXPECT_NEAR(rig.interpreter.text.height, 3.5, 1e-9);
    EXPECT_EQ(rig.Run("CP1\nT/\x13\xA9"
                      "A\nE\n"),
              0);
    EXPECT_NEAR(rig.engine.GetPosition().x, 2 * 0.245 * 25600, 2);
    EXPECT_NEAR(rig.engine.GetPosition().y, 0.8571 * 2.45 * 25600, 2);
}

TEST(FontRenderer, CharacterSixCentresTheCursorInTheWindow) {
    // A 100 x 50 mm window; the cursor at (10, 20) mm moves along the text direction to the
    // middle of the line's stretch inside the window.
    struct Case {
        double angle;
        double from[2];
        double to[2];
    } cases[] = {
        {0, {10, 20}, {50, 20}},  {90, {10, 20}, {10, 25}}, {180, {10, 20}, {50, 20}},
        {45, {10, 20}, {20, 30}}, {0, {10, 60}, {10, 60}}, // the line misses the window: the cursor
                                                           // stays
    };
    for (const Case& c : cases) {
        BoxRig rig;
        rig.Window(0, 0, 100, 50);
        rig.Angle(c.angle);
        rig.engine.MoveAbsolute({int32_t(c.from[0] * 25600), int32_t(c.from[1] * 25600)});
        EXPECT_EQ(rig.Run("CP1\nT/\x06\nE\n"), 0) << c.angle;
        EXPECT_NEAR(rig.engine.GetPosition().x, c.to[0] * 25600, 3) << c.angle;
        EXPECT_NEAR(rig.engine.GetPosition().y, c.to[1] * 25600, 3) << c.angle;
    }
    // Without control characters 6 is a glyph code (none in this font).
    BoxRig rig;
    EXPECT_EQ(rig.Run("T/\x06\nE\n"), kStatusNotPrintable);
}
