#include "engrave_test_support.h"
#include "sample_marking.h"
#include "small_vec_font.h"

#include "vector/fonts/builtin_font_loader.h"

#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "output/engrave_paths.h"
#include "vector/geometry/ellipse_walk.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polygon_area.h"
#include "vector/texts/vec_frame_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

struct Recorder {
    std::vector<std::pair<int, int>> calls; // index, total
    int stopAfter = -1;                     // calls answered true before the first false
};

bool Record(const EngraveProgress& progress, void* user) {
    auto* recorder = static_cast<Recorder*>(user);
    recorder->calls.emplace_back(progress.Index, progress.Total);
    return recorder->stopAfter < 0 || int(recorder->calls.size()) <= recorder->stopAfter;
}

EngraveOptions Options(bool border, bool content, int first = 1, int last = 1) {
    EngraveOptions options;
    options.FirstPage = first;
    options.LastPage = last;
    options.Border = border ? 1 : 0;
    options.Content = content ? 1 : 0;
    return options;
}

std::vector<Seg> BuildMarking(const TDMarking& marking, const EngraveOptions& options,
                              Recorder* recorder = nullptr, bool* built = nullptr,
                              EngraveBuildReport* report = nullptr) {
    Recorder own;
    TDEngravePath path;
    const bool ok = BuildMarkingEngravePath(&marking, &options, &kScale100, &path, Record,
                                            recorder ? recorder : &own, report);
    if (built)
        *built = ok;
    return Points(path);
}

// The text of the content at element e of page 0 in the face and height (micrometres).
TDContent* SetText(TDMarking& marking, int element, const char16_t* text,
                   const char* face = "DejaVu Sans", int32_t height = 800, bool plotter = false) {
    TDContent* content = marking.GetContent(0, 0, 0, element);
    content->SetText(text);
    TDVirtualFont* font =
        marking.GetTextRef()->GetFont(content->GetTextContent()->GetCharAt(0).FontIndex);
    font->SetFaceName(face);
    font->Height = height;
    font->Plotter = plotter ? 1 : 0;
    return content;
}

// The five border points of the element rectangle (steps).
std::vector<Seg> Border(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t edges) {
    return {{l, t, 0},
            {r, t, (edges & kEdgeTop) ? 1 : 0},
            {r, b, (edges & kEdgeRight) ? 1 : 0},
            {l, b, (edges & kEdgeBottom) ? 1 : 0},
            {l, t, (edges & kEdgeLeft) ? 1 : 0}};
}

TEST(MarkingEngravePath, ReportsEachPageWithTheTemplatesElementCount) {
    const auto marking = MarkingOf({{10}}, 3);
    Recorder recorder;
    bool built = false;
    const std::vector<Seg> points =
        BuildMarking(*marking, Options(true, false, 2, 3), &recorder, &built);
    EXPECT_TRUE(built);
    std::vector<std::pair<int, int>> expected;
    for (int page = 0; page < 2; ++page)
        for (int i = 0; i < 10; ++i)
            expected.emplace_back(i, 10);
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_EQ(points.size(), 2u * 10 * 5);
}

TEST(MarkingEngravePath, BordersFollowTheStencilsResizeFlag) {
    // Space at (1 mm, 5 mm), stencil at (100, 200) um in it, element i at (i mm, 0) of 1 x 1 mm.
    const auto marking = MarkingOf({{3}}, 1);
    std::vector<Seg> fixed;
    for (int i = 0; i < 3; ++i) {
        const std::vector<Seg> border = Border(110 + 100 * i, 520, 210 + 100 * i, 620, kEdgesAll);
        fixed.insert(fixed.end(), border.begin(), border.end());
    }
    EXPECT_EQ(BuildMarking(*marking, Options(true, false)), fixed);

    // A resizable stencil gives only its normal elements their right edge.
    TDMarkingStencil* stencil = marking->GetStencil(0, 0);
    stencil->SetFlags(TDMarkingStencil::kCanResizeElements);
    stencil->GetElement(0)->SetType(kElementTypeBorder);
    stencil->GetElement(2)->SetType(kElementTypeBorder);
    EXPECT_EQ(BuildMarking(*marking, Options(true, false)), Border(210, 520, 310, 620, kEdgeRight));
}

TEST(MarkingEngravePath, MarkedOnlyAndOutOfBoundsElementsAreLeftOut) {
    const auto marking = MarkingOf({{4}}, 1);
    TDMarkingStencil* stencil = marking->GetStencil(0, 0);
    stencil->GetElement(1)->SetMarked(true);
    stencil->GetElement(3)->SetMarked(true);
    stencil->GetElement(3)->SetOutOfBounds(true);
    EngraveOptions options = Options(true, false);
    options.MarkedOnly = 1;
    Recorder recorder;
    EXPECT_EQ(BuildMarking(*marking, options, &recorder), Border(210, 520, 310, 620, kEdgesAll));
    // The total counts the marked elements; the element out of bounds gets no call.
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST(MarkingEngravePath, NothingToDoOrAMissingArgument) {
    const auto marking = MarkingOf({{2}}, 1);
    EngraveOptions options = Options(false, false);
    TDEngravePath path;
    EXPECT_TRUE(
        BuildMarkingEngravePath(marking.get(), &options, &kScale100, &path, Record, nullptr));
    EXPECT_EQ(path.GetCount(), 0);
    options.Border = 1;
    EXPECT_FALSE(BuildMarkingEngravePath(nullptr, &options, &kScale100, &path, Record, nullptr));
    EXPECT_FALSE(
        BuildMarkingEngravePath(marking.get(), nullptr, &kScale100, &path, Record, nullptr));
    EXPECT_FALSE(BuildMarkingEngravePath(marking.get(), &options, nullptr, &path, Record, nullptr));
    EXPECT_FALSE(
        BuildMarkingEngravePath(marking.get(), &options, &kScale100, nullptr, Record, nullptr));
    EXPECT_FALSE(
        BuildMarkingEngravePath(marking.get(), &options, &kScale100, &path, nullptr, nullptr));
    EXPECT_EQ(path.GetCount(), 0);
    // A marking without elements has nothing to engrave.
    const auto empty = MarkingOf({{}}, 1);
    EXPECT_TRUE(BuildMarkingEngravePath(empty.get(), &options, &kScale100, &path, Record, nullptr));
}

TEST(MarkingEngravePath, AStopKeepsThePointsSoFarUnmirrored) {
    const auto marking = MarkingOf({{3}}, 1);
    EngraveOptions options = Options(true, false);
    options.MirrorX = 1;
    Recorder recorder;
    recorder.stopAfter = 1;
    bool built = true;
    const std::vector<Seg> points = BuildMarking(*marking, options, &recorder, &built);
    EXPECT_FALSE(built);
    EXPECT_EQ(recorder.calls.size(), 2u);
    std::vector<Seg> expected = Border(110, 520, 210, 620, kEdgesAll);
    const std::vector<Seg> second = Border(210, 520, 310, 620, kEdgesAll);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(points, expected);
}

TEST(MarkingEngravePath, MirrorsAboutTheMachinesTravel) {
    const auto marking = MarkingOf({{2}}, 1);
    SetText(*marking, 0, u"H");
    EngraveOptions options = Options(true, true);
    std::vector<Seg> expected = BuildMarking(*marking, options);
    ASSERT_GT(expected.size(), 10u);
    for (Seg& s : expected)
        s.x = 19500 - s.x;
    options.MirrorX = 1;
    EXPECT_EQ(BuildMarking(*marking, options), expected);
}

TEST(MarkingEngravePath, AMeasuredGroupShiftsBorderAndText) {
    const auto marking = MarkingOf({{2}}, 1);
    SetText(*marking, 0, u"H");
    SetText(*marking, 1, u"H");
    TDMarkingStencil* stencil = marking->GetStencil(0, 0);
    auto* group = new TDMarkingGroup(0, 0);
    stencil->GetElement(0)->SetGroupIndex(stencil->AddGroup(group));
    const EngraveOptions options = Options(true, true);
    const std::vector<Seg> plain = BuildMarking(*marking, options);
    ASSERT_GT(plain.size(), 20u);

    group->SetOffsets(2000, 3000, false); // not measured: no shift
    EXPECT_EQ(BuildMarking(*marking, options), plain);

    // Element 0's strokes and border move by (200, 300) steps; element 1 stays.
    group->SetOffsets(2000, 3000, true);
    const std::vector<Seg> shifted = BuildMarking(*marking, options);
    ASSERT_EQ(shifted.size(), plain.size());
    const size_t first = plain.size() / 2; // both elements engrave the same strokes
    EXPECT_EQ(std::vector<Seg>(shifted.begin(), shifted.begin() + long(first)),
              Shifted(std::vector<Seg>(plain.begin(), plain.begin() + long(first)), 200, 300));
    EXPECT_EQ(std::vector<Seg>(shifted.begin() + long(first), shifted.end()),
              std::vector<Seg>(plain.begin() + long(first), plain.end()));
}

TEST(MarkingEngravePath, LengthsAtTheEndsOfTheirRangeBuildWithoutOverflow) {
    // Lengths from a damaged document or machine record: the build still answers.
    const auto marking = MarkingOf({{2}}, 1);
    SetText(*marking, 0, u"H");
    SetText(*marking, 1, u"H");
    TDMarkingStencil* stencil = marking->GetStencil(0, 0);
    stencil->GetElement(0)->SetRect(TDRect(INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, 1000));
    TDContent* content = marking->GetContent(0, 0, 0, 1);
    content->SetLeftMargin(INT32_MIN + 1);
    content->SetRightMargin(INT32_MAX);
    auto* group = new TDMarkingGroup(0, 0);
    stencil->GetElement(1)->SetGroupIndex(stencil->AddGroup(group));
    group->SetOffsets(INT32_MAX, INT32_MIN, true);
    const EngraveOptions options = Options(true, true);
    for (const EngraveScale& scale : {kScale100, EngraveScale{INT32_MAX, INT32_MAX, 7, 7},
                                      EngraveScale{3000000, 1, INT32_MAX, INT32_MAX}}) {
        Recorder recorder;
        TDEngravePath path;
        EXPECT_TRUE(
            BuildMarkingEngravePath(marking.get(), &options, &scale, &path, Record, &recorder));
        EXPECT_EQ(recorder.calls.size(), 2u);
    }
}

TEST(MarkingEngravePath, ReportsTextBeyondTheLineLimit) {
    std::u16string lines256;
    for (int i = 0; i < 255; ++i)
        lines256 += u"H\n";
    lines256 += u"H";
    const std::u16string lines257 = lines256 + u"\nH";
    struct Case {
        std::u16string text;
        bool cut;
    } cases[] = {{lines256, false}, {lines256 + u"\n", false}, {lines257, true}};
    std::vector<std::vector<Seg>> paths;
    for (const Case& c : cases) {
        const auto marking = MarkingOf({{1}}, 1);
        TDContent* content = SetText(*marking, 0, c.text.c_str(), "DejaVu Sans", 40);
        content->SetVerticalAlign(3); // the last lines lie in the element
        EngraveBuildReport report;
        bool built = false;
        paths.push_back(BuildMarking(*marking, Options(false, true), nullptr, &built, &report));
        EXPECT_TRUE(built);
        EXPECT_EQ(report.TextCut, c.cut) << c.text.size();
    }
    ASSERT_FALSE(paths[0].empty());
    // What is cut is not engraved: the 257th line adds nothing.
    EXPECT_EQ(paths[2], paths[0]);
}

// The program's built-in vector font as the font manager's default.
class BuiltInFontEngraving : public ::testing::Test {
protected:
    void SetUp() override {
        TDFontManager::DeleteInstance();
        ASSERT_TRUE(LoadBuiltInVectorFont());
    }
    void TearDown() override { TDFontManager::DeleteInstance(); }
};

TEST_F(BuiltInFontEngraving, PlotterFlagSelectsTheVectorFontWhateverTheFaceCase) {
    const auto marking = MarkingOf({{1}}, 1);
    TDContent* content = SetText(*marking, 0, u"A", "MARKAFONT", 1000, true);
    content->SetHorizontalAlign(1);
    content->SetVerticalAlign(1);
    const std::vector<Seg> vector = BuildMarking(*marking, Options(false, true));
    ASSERT_GE(vector.size(), 2u);
    EXPECT_EQ(vector[0].draw, 0);
    for (const Seg& s : vector) { // inside the element (110, 520)-(210, 620)
        EXPECT_GE(s.x, 110);
        EXPECT_LE(s.x, 210);
        EXPECT_GE(s.y, 520);
        EXPECT_LE(s.y, 620);
    }
    SetText(*marking, 0, u"A", "markafont", 1000, true);
    EXPECT_EQ(BuildMarking(*marking, Options(false, true)), vector);
    // Aligned to the right, the same strokes lie further right.
    content->SetHorizontalAlign(3);
    const std::vector<Seg> right = BuildMarking(*marking, Options(false, true));
    ASSERT_EQ(right.size(), vector.size());
    EXPECT_GT(right[0].x, vector[0].x);
    EXPECT_EQ(right[0].y, vector[0].y);
    // Without the flag the same face goes the outline way.
    SetText(*marking, 0, u"A", "MARKAFONT", 1000, false);
    const std::vector<Seg> outline = BuildMarking(*marking, Options(false, true));
    EXPECT_GT(outline.size(), 2u);
    EXPECT_NE(outline, right);
}

TEST_F(BuiltInFontEngraving, AHalfTurnTurnsTheVectorTextAboutTheElementCentre) {
    const auto marking = MarkingOf({{1}}, 1);
    TDContent* content = SetText(*marking, 0, u"F", "markaFont", 600, true);
    content->SetHorizontalAlign(1);
    content->SetVerticalAlign(1);
    const std::vector<Seg> upright = BuildMarking(*marking, Options(false, true));
    content->SetOrientation(2);
    const std::vector<Seg> turned = BuildMarking(*marking, Options(false, true));
    ASSERT_GE(upright.size(), 2u);
    ASSERT_EQ(turned.size(), upright.size());
    // The element spans (110, 520)-(210, 620) steps: the turn maps (x, y) to (320 - x, 1140 - y),
    // give or take the rounding of a step.
    for (size_t i = 0; i < upright.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(turned[i].x, 320 - upright[i].x, 1);
        EXPECT_NEAR(turned[i].y, 1140 - upright[i].y, 1);
        EXPECT_EQ(turned[i].draw, upright[i].draw);
    }
}

// The smallest box around the points.
struct Box {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
};
Box BoxOf(const std::vector<Seg>& points) {
    Box box;
    for (const Seg& s : points) {
        box.left = std::min(box.left, s.x);
        box.top = std::min(box.top, s.y);
        box.right = std::max(box.right, s.x);
        box.bottom = std::max(box.bottom, s.y);
    }
    return box;
}

// A quarter turn turns the vector text as the editor shows it, orientation 1 reading upwards and
// 3 downwards, and places the turned text in its element by its alignments: a 3 mm "HH" keeps
// every stroke, each where the turn takes it.
TEST_F(BuiltInFontEngraving, AQuarterTurnTurnsTheTextAsTheEditorAndKeepsItInItsElement) {
    const auto marking = MarkingOf({{1}}, 1);
    // 10 x 6 mm: the element spans (110, 520)-(1110, 1120) steps.
    marking->GetStencil(0, 0)->GetElement(0)->SetRect(TDRect(0, 0, 10000, 6000));
    TDContent* content = SetText(*marking, 0, u"HH", "markaFont", 3000, true);
    content->SetHorizontalAlign(1);
    content->SetVerticalAlign(1);
    const std::vector<Seg> upright = BuildMarking(*marking, Options(false, true));
    ASSERT_GE(upright.size(), 12u);
    const Box u = BoxOf(upright);
    // The gaps the upright text leaves at its start, top, end and bottom edges of the element.
    content->SetHorizontalAlign(3);
    content->SetVerticalAlign(3);
    const Box end = BoxOf(BuildMarking(*marking, Options(false, true)));
    const int32_t startGap = u.left - 110, topGap = u.top - 520;
    const int32_t endGap = 1110 - end.right, bottomGap = 1120 - end.bottom;
    for (const int orientation : {1, 3})
        for (const int8_t align : {1, 3}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << " alignment " << int(align));
            content->SetOrientation(uint8_t(orientation));
            content->SetHorizontalAlign(align);
            content->SetVerticalAlign(align);
            const std::vector<Seg> turned = BuildMarking(*marking, Options(false, true));
            ASSERT_EQ(turned.size(), upright.size());
            const Box t = BoxOf(turned);
            for (size_t i = 0; i < upright.size(); ++i) {
                // Upwards the text's x runs up the element and its y to the right; downwards
                // its x runs down and its y to the left.
                const int32_t x = orientation == 1 ? upright[i].y - u.top : u.bottom - upright[i].y;
                const int32_t y = orientation == 1 ? u.right - upright[i].x : upright[i].x - u.left;
                EXPECT_NEAR(turned[i].x - t.left, x, 2) << i;
                EXPECT_NEAR(turned[i].y - t.top, y, 2) << i;
                EXPECT_EQ(turned[i].draw, upright[i].draw) << i;
            }
            // Turned, the text keeps the gaps of the edges its alignments name: reading upwards
            // its start is at the bottom and its top at the left, reading downwards its start at
            // the top and its top at the right.
            const int32_t left = t.left - 110, top = t.top - 520;
            const int32_t right = 1110 - t.right, bottom = 1120 - t.bottom;
            const bool up = orientation == 1;
            if (align == 1) {
                EXPECT_NEAR(up ? bottom : top, startGap, 2);
                EXPECT_NEAR(up ? left : right, topGap, 2);
            } else {
                EXPECT_NEAR(up ? top : bottom, endGap, 2);
                EXPECT_NEAR(up ? right : left, bottomGap, 2);
            }
        }
}

using VectorFontEngraving = SmallFontTest;

// A drawing of 195 x 193 mm.
std::unique_ptr<TDVecDocument> Drawing() {
    return std::make_unique<TDVecDocument>(TDMatPoint(0, 0), TDMatPoint(195000, 193000));
}

TDVecLine* AddLine(TDVecDocument& drawing, double x1, double y1, double x2, double y2) {
    auto* line = new TDVecLine;
    line->SetPoints(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    drawing.GetModel()->AddObject(line);
    return line;
}

std::vector<Seg> BuildDrawing(const TDVecDocument& drawing, const EngraveOptions& options,
                              Recorder* recorder = nullptr, bool* built = nullptr) {
    Recorder own;
    TDEngravePath path;
    const bool ok = BuildDrawingEngravePath(&drawing, &options, &kScale100, &path, Record,
                                            recorder ? recorder : &own);
    if (built)
        *built = ok;
    return Points(path);
}

TEST(DrawingEngravePath, OffsetsAndMirroringTakeTheMeasureOffsets) {
    const auto drawing = Drawing();
    drawing->SetMeasureOffsetX(1000);
    drawing->SetMeasureOffsetY(-500);
    AddLine(*drawing, -1000, 500, 0, 1500);
    EXPECT_EQ(BuildDrawing(*drawing, Options(false, false)),
              (std::vector<Seg>{{0, 0, 0}, {100, 100, 1}}));
    EngraveOptions options = Options(false, false);
    options.MirrorX = 1;
    // Mirrored about the travel with the x offset: x 0 becomes 19600.
    EXPECT_EQ(BuildDrawing(*drawing, options), (std::vector<Seg>{{19600, 0, 0}, {19500, 100, 1}}));
}

TEST_F(VectorFontEngraving, DrawingSwitchesLeaveOutOnlyTextFramesAndGlyphStrokes) {
    const auto drawing = Drawing();
    auto* area = new TDVecPolygonArea;
    for (const TDMatPoint& p :
         {TDMatPoint(0, 0), TDMatPoint(10000, 0), TDMatPoint(10000, 5000), TDMatPoint(0, 5000)})
        area->AddPoint(p);
    drawing->GetModel()->AddObject(area);
    auto* framed = new TDVecFrameText;
    TDMatQuad frame;
    frame.SetRect(TDMatPoint(20000, 20000), TDMatPoint(60000, 40000));
    framed->SetFrame(frame);
    drawing->GetModel()->AddObject(framed);
    auto* text = new TDVecText;
    TDVecTextAttributes attributes;
    text->GetAttributes(attributes);
    attributes.Font = font;
    attributes.ScaleX = attributes.ScaleY = 100;
    text->SetAttributes(attributes);
    text->SetText(u"A");
    text->SetOrigin(80000, 80000);
    drawing->GetModel()->AddObject(text);

    const size_t areaPoints = 5; // the closed polyline of the area
    const size_t all = BuildDrawing(*drawing, Options(true, true)).size();
    const size_t noFrames = BuildDrawing(*drawing, Options(false, true)).size();
    const size_t noGlyphs = BuildDrawing(*drawing, Options(true, false)).size();
    const size_t neither = BuildDrawing(*drawing, Options(false, false)).size();
    EXPECT_EQ(neither, areaPoints);
    EXPECT_EQ(noFrames, areaPoints + 2); // the glyph's one stroke
    EXPECT_EQ(noGlyphs, areaPoints + 5); // the frame's five corners
    EXPECT_EQ(all, areaPoints + 5 + 2);
}

TEST(DrawingEngravePath, SelectedOnlyAndStop) {
    const auto drawing = Drawing();
    AddLine(*drawing, 0, 0, 1000, 0);
    AddLine(*drawing, 0, 5000, 1000, 5000)->SetSelected(true);
    AddLine(*drawing, 0, 9000, 1000, 9000);
    EngraveOptions options = Options(false, false);
    options.MarkedOnly = 1;
    Recorder recorder;
    EXPECT_EQ(BuildDrawing(*drawing, options, &recorder),
              (std::vector<Seg>{{0, 500, 0}, {100, 500, 1}}));
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));

    // A stop ends the loop, and the points so far are still mirrored.
    options = Options(false, false);
    options.MirrorX = 1;
    Recorder stopping;
    stopping.stopAfter = 1;
    bool built = true;
    EXPECT_EQ(BuildDrawing(*drawing, options, &stopping, &built),
              (std::vector<Seg>{{19500, 0, 0}, {19400, 0, 1}, {19500, 500, 0}, {19400, 500, 1}}));
    EXPECT_FALSE(built);
    TDEngravePath path;
    EXPECT_FALSE(BuildDrawingEngravePath(nullptr, &options, &kScale100, &path, Record, nullptr));
}

// A drawing's ellipse 2 km long and a few micrometres high (a step of the machine), its end in
// the machine's field, is built into a path for no more work and no more points than a circle of
// 1 cm: the walk of its outline does not go along its length. The path reaches its end.
TEST(DrawingEngravePath, AThinEllipseKilometresLongCostsWhatASmallOneDoes) {
    auto build = [](const TDMatEllipse& geometry, uint64_t* steps) {
        const auto drawing = Drawing();
        auto* ellipse = new TDVecEllipse;
        ellipse->SetGeometry(geometry);
        drawing->GetModel()->AddObject(ellipse);
        const uint64_t before = ellipse_walk::stepsTaken;
        const std::vector<Seg> path = BuildDrawing(*drawing, Options(false, false));
        *steps = ellipse_walk::stepsTaken - before;
        return path;
    };
    const double endX = 50000, endY = 40000; // 5000 and 4000 steps
    uint64_t small = 0, thin = 0;
    const size_t circlePoints =
        build(TDMatEllipse{endX - 10000, endY, 10000, 10000, 0}, &small).size();
    for (const double height : {7.0, 12.0}) {
        SCOPED_TRACE(height);
        const std::vector<Seg> path = build(TDMatEllipse{endX - 1e9, endY, 1e9, height, 0}, &thin);
        EXPECT_LE(thin, small);
        EXPECT_GT(path.size(), 1u);
        EXPECT_LE(path.size(), circlePoints);
        EXPECT_TRUE(std::any_of(path.begin(), path.end(),
                                [](const Seg& p) { return p.x == 5000 && p.y == 4000; }));
    }
}

} // namespace
