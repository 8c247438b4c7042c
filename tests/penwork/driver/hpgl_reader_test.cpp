/*
 * Replays HP-GL text through HpglReader and checks the result from two sides: the strokes in the
 * HP-GL that the plot engine writes out again, and the state and last error the reader keeps.
 * ReaderRig joins interpreter, font renderer and reader, and its Replay flushes the engine before
 * taking the output, because a pending move would otherwise be missing. Coordinates in the input
 * are plotter units of 0.025 mm, those of the traced strokes 0.01 mm, so a value grows by 2.5 on
 * the way. Other tests feed in damaged input, and one compares the drawn paths with those of
 * hp2xx.
 */
#include "penwork/driver/hpgl_reader.h"

#include "fuzz/hpgl_file_run.h"
#include "hp2xx_render.h"
#include "hpgl_trace.h"
#include "interpreter_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace penwork;

namespace {

// The reader is built on the renderer, so renderer has to be declared before it. The constructor
// selects a font for the labels and discards whatever that wrote, so a test's first output is its
// own.
struct ReaderRig : InterpreterRig {
    FontRenderer renderer{interpreter};
    HpglReader reader{interpreter, renderer};
    ReaderRig() {
        renderer.SelectFont(35, 100, 0, 0, "HP_2");
        Take();
    }
    // Replays HP-GL and answers what was written, the last pen-up move flushed.
    std::string Replay(std::string_view hpgl) {
        // 1000 is the natural size, with no offset and no rotation.
        reader.PlotHpglData(hpgl, 1000, 0, 0, 0);
        engine.SetPenMode(0);
        engine.FlushPlot();
        return Take();
    }
    // Returns the visible strokes: pen-up moves and strokes of no length are left out, so the
    // counts in the tests do not depend on how the pen travels between lines.
    std::vector<HpglStroke> Drawn(std::string_view hpgl) {
        std::vector<HpglStroke> down;
        for (const HpglStroke& s : TraceHpgl(Replay(hpgl)).strokes)
            if (s.down && (s.x0 != s.x1 || s.y0 != s.y1))
                down.push_back(s);
        return down;
    }
};

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PTL_TEST_DATA) + "/../../fuzz/corpus/hpgl_file/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(HpglReader, PlotInstructions) {
    struct Case {
        const char* hpgl;
        // Start and end of each stroke as x0, y0, x1, y1. PD400,0 from the origin is 400 x 2.5 =
        // 1000, and PD4.4,-0.4 ends at 11, -1.
        std::vector<std::array<int64_t, 4>> strokes; // 0.01 mm
        // An error need not stop the drawing: PA100,100,200 still draws to its one full pair and
        // reports the odd third value.
        int error;
    } cases[] = {
        {"IN;SP1;PU0,0;PD400,0;", {{0, 0, 1000, 0}}, 0},
        // A rotated x axis points up; the origin moves right by P1x + P2x (388.5 mm).
        {"IN;RO90;PU0,0;PD1000,0;", {{38850, 0, 38850, 2500}}, 0},
        {"IN;RO90;PU0,0;PD0,1000;", {{38850, 0, 36350, 0}}, 0},
        {"IN;RO90;RO0;PU0,0;PD400,0;", {{0, 0, 1000, 0}}, 0},
        {"IN;pu0,0;pd400,0;", {{0, 0, 1000, 0}}, 0},
        {"IN;PD;PA100,100,200;", {{0, 0, 250, 250}}, kHpglWrongCount},
        {"IN;PU40,40;PD;PR40,0,0,40;PU;", {{100, 100, 200, 100}, {200, 100, 200, 200}}, 0},
        {"IN PU 0 0 PD 40 0;", {{0, 0, 100, 0}}, 0}, // blanks for separators
        {"IN;PU4,0;PD4.4,-0.4;", {{10, 0, 11, -1}}, 0},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps the position, rotation and error of one case out of the
        // next.
        ReaderRig rig;
        std::vector<HpglStroke> drawn = rig.Drawn(c.hpgl);
        ASSERT_EQ(drawn.size(), c.strokes.size()) << c.hpgl;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].x0, c.strokes[i][0]) << c.hpgl;
            EXPECT_EQ(drawn[i].y0, c.strokes[i][1]) << c.hpgl;
            EXPECT_EQ(drawn[i].x1, c.strokes[i][2]) << c.hpgl;
            EXPECT_EQ(drawn[i].y1, c.strokes[i][3]) << c.hpgl;
        }
        EXPECT_EQ(rig.reader.LastError(), c.error) << c.hpgl;
    }
}

TEST(HpglReader, NumbersAreBoundedToEighteenDigits) {
    ReaderRig rig;
    rig.Replay("IP12345678901234567890,0.123456789012345678999,1,1;");
    // The first number has 20 digits before the point. The last two are dropped without being
    // counted, so the value is about a hundredth of the one written.
    EXPECT_DOUBLE_EQ(rig.reader.State().p1x, 123456789012345678.0);
    EXPECT_NEAR(rig.reader.State().p1y, 0.123456789012345678, 1e-15);
    rig.Replay("IP-5,+7.5;");
    EXPECT_DOUBLE_EQ(rig.reader.State().p1x, -5);
    EXPECT_DOUBLE_EQ(rig.reader.State().p1y, 7.5);
}

TEST(HpglReader, OutputInstructionsWriteNothing) {
    ReaderRig rig;
    // IN is replayed and its output discarded first, so anything left at the end was written by
    // the output instructions themselves.
    rig.reader.PlotHpglData("IN;", 1000, 0, 0, 0);
    rig.engine.FlushPlot();
    rig.Take();
    rig.reader.PlotHpglData("OI;OA;OS;OE;", 1000, 0, 0, 0);
    rig.engine.FlushPlot();
    EXPECT_EQ(rig.Take(), "");
}

TEST(HpglReader, LabelsDrawUntilTheirTerminator) {
    ReaderRig rig;
    // The stroke count of this label is the measure for the variants below. They must give the
    // same number, as a terminator that was missed would turn the instructions behind it into
    // drawn letters.
    const size_t abc = rig.Drawn("IN;PU0,0;LBABC\x03").size();
    EXPECT_GT(abc, 8u);
    EXPECT_EQ(rig.Drawn("IN;PU0,0;LBABC\x03PD;PU;").size(), abc);
    // After DT@ labels end at the at sign; what follows is read as instructions again.
    EXPECT_EQ(rig.Drawn("IN;DT@;PU0,0;LBABC@").size(), abc);
    // The line drawn after the label adds exactly one stroke.
    std::vector<HpglStroke> line = rig.Drawn("IN;DT@;PU0,0;LBABC@PU0,0;PD400,0;");
    EXPECT_EQ(line.size(), abc + 1);
    // The label leaves the position after its last character.
    EXPECT_GT(rig.engine.GetPosition().x, 0);
    // Lines of a label: each carriage return starts the current line, each line feed goes one
    // line (2 heights of 3.757 mm) down.
    const std::vector<HpglStroke> lines = rig.Drawn("IN;PU0,0;LBI\r\nI\r\nI\x03");
    std::vector<int64_t> tops;
    for (const HpglStroke& s : lines)
        tops.push_back(std::max(s.y0, s.y1));
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(double(tops[0] - tops[1]), 751.4, 3); // 2 x 1.5 % of P2 - P1 in 0.01 mm
    EXPECT_NEAR(double(tops[1] - tops[2]), 751.4, 3);
    // Equal x on the first and third line shows that the carriage returns went back to the start
    // of the label.
    EXPECT_EQ(lines[0].x0, lines[2].x0);
}

TEST(HpglReader, CharacterSets) {
    // The first argument is the set number and the result a glyph number. The same character can
    // differ by set: '[' is 16 in set 0 and 142 in set 30, while 'A' stays 'A' in both.
    EXPECT_EQ(HpglReader::MapLabelCharacter(0, 'A'), 'A');
    EXPECT_EQ(HpglReader::MapLabelCharacter(0, '!'), 34);
    EXPECT_EQ(HpglReader::MapLabelCharacter(0, '['), 16);
    EXPECT_EQ(HpglReader::MapLabelCharacter(0, 127), 255);
    EXPECT_EQ(HpglReader::MapLabelCharacter(30, '['), 142);
    EXPECT_EQ(HpglReader::MapLabelCharacter(34, '@'), 133);
    EXPECT_EQ(HpglReader::MapLabelCharacter(31, '`'), 130);
    EXPECT_EQ(HpglReader::MapLabelCharacter(37, '~'), 255);
    EXPECT_EQ(HpglReader::MapLabelCharacter(38, '~'), 94);
    EXPECT_EQ(HpglReader::MapLabelCharacter(30, 'A'), 'A');
    EXPECT_EQ(HpglReader::MapLabelCharacter(7, '('), 1);
    EXPECT_EQ(HpglReader::MapLabelCharacter(7, '~'), 36);
    EXPECT_EQ(HpglReader::MapLabelCharacter(8, 'A'), 255);
    ReaderRig rig;
    rig.Replay("IN;CS30;CA7;");
    EXPECT_EQ(rig.reader.State().standardSet, 30);
    EXPECT_EQ(rig.reader.State().alternateSet, 7);
    rig.Replay("IN;CS5;");
    EXPECT_EQ(rig.reader.LastError(), kHpglUnprintable);
    // IN has put the set back from 30 to 0, and the refused CS5 must not store its 5.
    EXPECT_EQ(rig.reader.State().standardSet, 0);
    // Glyph 142 is not in HP_2: the character draws a blank and records error 5.
    rig.Replay("IN;CS30;LB[\x03");
    EXPECT_EQ(rig.reader.LastError(), kHpglUnprintable);
}

// Values far outside an instruction's range are refused before they become integers.
TEST(HpglReader, HugeSetAndChordValuesAreRefused) {
    // 4294967296 is 2^32, which becomes 0 when cut to 32 bits. As 0 is a valid set and chord mode,
    // a value narrowed before its check would pass as good.
    struct Case {
        const char* hpgl;
        int error;
    } const cases[] = {
        {"IN;CS99999999999;", kHpglUnprintable},  {"IN;CA-99999999999;", kHpglUnprintable},
        {"IN;CS4294967296.5;", kHpglUnprintable}, {"IN;CT99999999999;", kHpglOutOfRange},
        {"IN;CT-4294967296;", kHpglOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hpgl);
        ReaderRig rig;
        rig.Replay(c.hpgl);
        EXPECT_EQ(rig.reader.LastError(), c.error);
        // A refused value leaves the sets and the chord mode at the 0 that IN gave them.
        EXPECT_EQ(rig.reader.State().standardSet, 0);
        EXPECT_EQ(rig.reader.State().alternateSet, 0);
        EXPECT_EQ(rig.reader.State().chordMode, 0);
    }
    ReaderRig rig;
    // Values in range still get through: -0.5 raises no error as a set number, and CT1 is stored.
    rig.Replay("IN;CS-0.5;CT1;");
    EXPECT_EQ(rig.reader.LastError(), 0);
    EXPECT_EQ(rig.reader.State().chordMode, 1);
}

TEST(HpglReader, ParameterErrors) {
    // Wrong counts and wrong values have separate errors: SC0,10,0 lacks a fourth value, while
    // SC0,0,0,10 has all four but an x range of no width. Not every odd mnemonic is an error, as
    // XT gives kHpglUnknown and ZZ gives 0.
    struct Case {
        const char* hpgl;
        int error;
    } cases[] = {
        {"IN;IP1,2,3;", kHpglWrongCount},
        {"IN;SC0,0,0,10;", kHpglOutOfRange},
        {"IN;SC0,10,0;", kHpglWrongCount},
        {"IN;IW0,0,0,5;", kHpglOutOfRange},
        {"IN;RO45;", kHpglOutOfRange},
        {"IN;CT2;", kHpglOutOfRange},
        {"IN;AA1,2;", kHpglWrongCount},
        {"IN;AA1,2,3,4,5;", kHpglWrongCount},
        {"IN;CI;", kHpglWrongCount},
        {"IN;XT;", kHpglUnknown},
        {"IN;ZZ;", 0},
        {"IN;RO90;", 0},
        {"7;IN;", 0}, // junk is recorded as error 1, then IN's result replaces it
    };
    for (const Case& c : cases) {
        ReaderRig rig;
        rig.Replay(c.hpgl);
        EXPECT_EQ(rig.reader.LastError(), c.error) << c.hpgl;
    }
    ReaderRig rig;
    // Here the junk comes last, so no later instruction replaces its error.
    rig.Replay("IN;7");
    EXPECT_EQ(rig.reader.LastError(), kHpglUnknown);
}

TEST(HpglReader, ScalingPlacesTheUserRangeOnP1AndP2) {
    ReaderRig rig;
    // P1 at the origin, P2 at 100 mm; user units 0..10 span it.
    std::vector<HpglStroke> d = rig.Drawn("IN;IP0,0,4000,4000;SC0,10,0,10;PU0,0;PD10,10;");
    ASSERT_EQ(d.size(), 1u);
    // 4000 plotter units are 100 mm, which is 10000 in the trace, and user value 10 lies at that
    // far end.
    EXPECT_EQ(d[0].x1, 10000);
    EXPECT_EQ(d[0].y1, 10000);
    // P1 elsewhere: (xmin, ymin) lands on P1.
    d = rig.Drawn("IN;IP400,400,4400,4400;SC0,10,0,10;PU0,0;PD10,0;");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].x0, 1000);
    EXPECT_EQ(d[0].y0, 1000);
    // P1 is at 400 units, or 1000 in the trace, and the range is 10000 wide, so user value 10 ends
    // up at 11000.
    EXPECT_EQ(d[0].x1, 11000);
    // A reversed x range mirrors.
    d = rig.Drawn("IN;IP0,0,4000,4000;SC10,0,0,10;PU0,0;PD10,0;");
    ASSERT_EQ(d.size(), 1u);
    // With SC10,0 the user value 10 belongs to P1 and 0 to P2, so the line runs from the right end
    // back to the origin.
    EXPECT_EQ(d[0].x0, 10000);
    EXPECT_EQ(d[0].x1, 0);
}

TEST(HpglReader, FilesAndPlacement) {
    ReaderRig rig;
    EXPECT_EQ(rig.reader.PlotHpglFile("/nonexistent/plot.plt", 1000, 0, 0, 0), -3);
    char dir[] = "/tmp/penwork_hpgl_XXXXXX";
    // mkdtemp replaces the X's in dir with the name it chose, so dir has to be a writable array.
    ASSERT_TRUE(mkdtemp(dir));
    const std::string file = std::string(dir) + "/plot.plt";
    std::ofstream(file, std::ios::binary) << "IN;PU0,0;PD400,0;";
    // Twice the size, 5 mm up and turned by 90 degrees.
    ASSERT_EQ(rig.reader.PlotHpglFile(file, 2000, 0, 5000, 90), 0);
    // PlotHpglFile is called without Replay, so the last move has to be flushed here.
    rig.engine.SetPenMode(0);
    rig.engine.FlushPlot();
    std::vector<HpglStroke> d;
    for (const HpglStroke& s : TraceHpgl(rig.Take()).strokes)
        if (s.down && (s.x0 != s.x1 || s.y0 != s.y1))
            d.push_back(s);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].x0, 0);
    EXPECT_EQ(d[0].y0, 500);
    EXPECT_EQ(d[0].x1, 0);
    EXPECT_EQ(d[0].y1, 2500);
    std::remove(file.c_str());
    rmdir(dir);
}

TEST(HpglReader, GlyphsOfHpglFonts) {
    ReaderRig rig;
    rig.engine.SetPenMode(0);
    rig.engine.MoveAbsolute(PlotRig::Mm(10, 10));
    rig.Take();
    // The text contains a nul byte, at which a string_view made from the bare literal would stop.
    // The length is therefore given: 16 characters, the nul and 10 more make 27.
    EXPECT_EQ(rig.reader.PlotHpglString(std::string_view("PD;PR5,0,0,5;PU;\0PR100,100;", 27)), 0);
    rig.engine.SetPenMode(0);
    rig.engine.FlushPlot();
    const std::string hpgl = rig.Take();
    const std::vector<HpglStroke> strokes = TraceHpgl(hpgl).strokes;
    int down = 0;
    for (const HpglStroke& s : strokes)
        down += s.down && (s.x0 != s.x1 || s.y0 != s.y1);
    // The two visible strokes are the two pairs of PR5,0,0,5, drawn while the pen is down.
    EXPECT_EQ(down, 2) << hpgl;
}

TEST(HpglReader, DamagedAndHostileFilesEnd) {
    // The inputs cover missing terminators and parameters, very long runs of digits, signs and
    // commas, scale ranges close to nothing, and coordinates and radii far too large to plot.
    // Coming back with 0 is the whole requirement; what gets drawn is not looked at. The last
    // entry gives its length because it contains nul bytes.
    const std::string cases[] = {
        "PA100,",
        "LBno terminator",
        "PA1e999999999999999999999999,3",
        "DT",
        "UC1,2,3",
        std::string(100000, '9'),
        std::string(50000, '-'),
        "SC0,1e-300,0,1e-300;PA1e300,1e300;PD1,1",
        "IW-1e30,-1e30,1e30,1e30;PD1,1;",
        "SR1e300,1e300;LBAB\x03",
        "DI1e308,-1e308;LBA\x03",
        "CI1e30;",
        "AA1e30,1e30,1e30;",
        "IP1,1,1,1;SC1,2,1,2;PD5,5;",
        "PR" + std::string(20000, ','),
        std::string("LB\0\0\0\x03", 6),
    };
    for (const std::string& c : cases)
        EXPECT_EQ(
            penwork_fuzz::RunHpglFileInput(reinterpret_cast<const uint8_t*>(c.data()), c.size()),
            0);
}

TEST(HpglReader, FuzzCorpusRuns) {
    const std::string dir = std::string(PTL_TEST_DATA) + "/../../fuzz/corpus/hpgl_file";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string bytes = Fixture(entry.path().filename().string());
        EXPECT_EQ(penwork_fuzz::RunHpglFileInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                 bytes.size()),
                  0);
        ++files;
    }
    // An empty corpus folder would otherwise let the test pass without having run anything.
    EXPECT_GE(files, 5);
}

// Files drawn by hp2xx directly, and replayed through the reader and then drawn by hp2xx, give
// the same paths.
TEST(HpglReader, SamePathsAsAnIndependentRenderer) {
    if (!hp2xx::Hp2xxAvailable())
        GTEST_SKIP() << "hp2xx is not installed";
    const char* files[] = {
        "IN;SP1;PU400,400;PD800,400,800,800,400,800,400,400;PU;",
        "IN;SP1;PU400,400;PD;PR400,0,0,400,-400,0;PU;PR100,100;PD;PR200,-50;PU;",
        "IN;SP1;PA1000,1000;PD;AA1000,1100,90;PU;",
        "IN;SP1;PA1000,1000;PD;AR0,-120,-135;PU;",
        "IN;SP1;PA2000,2000;CI100;PU;",
        "IN;SP1;PA400,400;PD;PA800,400;AA800,480,180;PR-200,0;PU;PA1200,1200;CI60;",
        "IN;RO90;SP1;PU400,400;PD1200,400,1200,600;PU;PA2000,400;PD;AA2000,500,90;PU;",
    };
    for (const char* file : files) {
        ReaderRig rig;
        const std::string start = rig.sink.bytes; // the writer's start string
        // The replayed strokes are no complete plot by themselves. They get the writer's start
        // string and a pen selection in front, and the pen is lifted and put away at the end.
        std::string ours = start + "SP1;" + rig.Replay(file) + "PU;SP0;";
        std::vector<hp2xx::Line> direct = hp2xx::Render(file);
        std::vector<hp2xx::Line> replayed = hp2xx::Render(ours);
        // Neither list may be empty, since the comparison below returns 0 for a list without lines
        // and would pass.
        ASSERT_FALSE(direct.empty()) << file;
        ASSERT_FALSE(replayed.empty()) << file;
        // hp2xx places each picture by its own extent; both are compared from their corners.
        auto corner = [](const std::vector<hp2xx::Line>& lines) {
            double x = 1e9, y = 1e9;
            for (const hp2xx::Line& l : lines)
                x = std::min({x, l.x0, l.x1}), y = std::min({y, l.y0, l.y1});
            return std::pair{x, y};
        };
        auto [dx, dy] = corner(direct);
        auto [rx, ry] = corner(replayed);
        // Distance from a point to a line segment. t is the foot of the perpendicular as a
        // fraction of the segment, held to 0..1 so that points beyond an end measure to that end:
        // for (0,0)-(10,0) and the point (13,4), t goes from 1.3 to 1 and the distance is 5. A
        // segment of no length takes t = 0, which avoids a division by zero.
        auto distance = [](double px, double py, const hp2xx::Line& l) {
            const double vx = l.x1 - l.x0, vy = l.y1 - l.y0;
            const double len = vx * vx + vy * vy;
            double t = len > 0 ? ((px - l.x0) * vx + (py - l.y0) * vy) / len : 0;
            t = std::clamp(t, 0.0, 1.0);
            return std::hypot(px - l.x0 - t * vx, py - l.y0 - t * vy);
        };
        // For both ends of each line in a, takes the distance to the nearest line of b, and
        // returns the largest of these. Lines need not match one to one, so a path may be split at
        // different points in the two pictures.
        auto within = [&](const std::vector<hp2xx::Line>& a, double ax, double ay,
                          const std::vector<hp2xx::Line>& b, double bx, double by) {
            double worst = 0;
            for (const hp2xx::Line& l : a)
                for (auto [px, py] : {std::pair{l.x0, l.y0}, std::pair{l.x1, l.y1}}) {
                    double best = 1e9;
                    for (const hp2xx::Line& m : b) {
                        hp2xx::Line shifted{m.x0 - bx, m.y0 - by, m.x1 - bx, m.y1 - by};
                        best = std::min(best, distance(px - ax, py - ay, shifted));
                    }
                    worst = std::max(worst, best);
                }
            return worst;
        };
        // Both directions are needed: a stroke that one picture lacks is noticed only when the
        // other picture's ends are measured against it.
        EXPECT_LE(within(replayed, rx, ry, direct, dx, dy), 0.01) << file;
        EXPECT_LE(within(direct, dx, dy, replayed, rx, ry), 0.01) << file;
    }
}

TEST(HpglReader, FontSelectionResetsTheFilePlacement) {
    for (const char* name : {"HP_2", "hp_2"}) { // also a selection that fails
        ReaderRig rig;
        rig.reader.PlotHpglData("IN;PU100,100;", 2000, 1000, 500, 30);
        // Shows that a placement is really in force; without it the checks after SelectFont would
        // also hold if nothing were ever reset.
        ASSERT_NE(rig.reader.PlacementScale(), 1.0);
        rig.renderer.SelectFont(35, 100, 0, 0, name);
        EXPECT_EQ(rig.reader.PlacementX(), 0) << name;
        EXPECT_EQ(rig.reader.PlacementY(), 0) << name;
        EXPECT_EQ(rig.reader.PlacementScale(), 1.0) << name;
        EXPECT_EQ(rig.reader.PlacementAngle(), 0) << name;
    }
}

TEST(HpglReader, LabelsAreClippedAtTheWindowNotDropped) {
    // A 5 mm wide window cuts the label inside its second or third character.
    ReaderRig rig;
    const std::vector<HpglStroke> whole = rig.Drawn("IN;PU0,0;LBABC\x03");
    // The window ends at 200 units, which is 5 mm or 500 in the trace. The limit of 501 below
    // leaves one step for rounding.
    const std::vector<HpglStroke> cut = rig.Drawn("IN;IW0,0,200,4000;PU0,0;LBABC\x03");
    EXPECT_EQ(rig.reader.LastError(), 0);
    int64_t maxX = 0;
    for (const HpglStroke& s : cut)
        maxX = std::max({maxX, s.x0, s.x1});
    EXPECT_LE(maxX, 501);
    EXPECT_GT(maxX, 480); // the character across the edge is drawn up to it
    // The strokes that lie wholly beyond the edge are gone, so fewer remain than in the full
    // label.
    EXPECT_LT(cut.size(), whole.size());
}
