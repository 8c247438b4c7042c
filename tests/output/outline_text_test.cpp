#include "engrave_test_support.h"
#include "sample_marking.h"
#include "text_layout_support.h"

#include "marking/contents/content.h"
#include "marking/text/text_color.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "output/outline_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

constexpr int32_t kFixedOne = 65536;

// A marking whose font table holds DejaVu Sans (3 mm, 300 steps of cell height) at `font`,
// the same underlined and struck out at `styled`, and the colours 0 and 1.
class OutlineText : public ::testing::Test {
protected:
    void SetUp() override {
        marking = MarkingOf({{1}}, 1);
        TDVirtualFont face;
        face.SetFaceName("DejaVu Sans");
        face.Height = 3000;
        font = marking->GetTextRef()->AddFont(&face, 1);
        face.Underline = 1;
        styled = marking->GetTextRef()->AddFont(&face, 1);
        face.Underline = 0;
        face.StrikeOut = 1;
        struck = marking->GetTextRef()->AddFont(&face, 1);
        for (COLORREF c : {COLORREF(0x111111), COLORREF(0x222222)}) {
            TDTextColor color(c);
            colors.push_back(uint8_t(marking->GetTextRef()->AddColor(&color, 1)));
        }
        context = MakeEngraveContext(kScale100);
    }

    std::unique_ptr<TDContent> Text(const std::u16string& text, int fontIndex, int orientation = 0,
                                    std::vector<uint8_t> colorIndices = {}) {
        if (colorIndices.empty())
            colorIndices = {colors[0]};
        auto content = MakeText(*marking, text, {uint8_t(fontIndex)}, colorIndices, orientation);
        content->SetHorizontalAlign(1);
        content->SetVerticalAlign(1);
        return content;
    }

    std::vector<Seg> Engrave(const TDContent& content, const RECT& rect, bool* cut = nullptr) {
        TDEngraveFontCache cache;
        EXPECT_TRUE(cache.Allocate(marking->GetTextRef()->GetFontCount()));
        TDEngravePath path;
        const EngraveOptions options;
        EXPECT_TRUE(
            EngraveOutlineText(&context, &cache, marking.get(), &options, &content, &rect, &path));
        if (cut)
            *cut = cache.TextCut;
        return Points(path);
    }

    std::shared_ptr<const platform::TextFace> Face(int fontIndex, int orientation = 0,
                                                   int32_t height = 0) {
        return platform::TextFace::Create(MakeRunLogFont(*marking->GetTextRef()->GetFont(fontIndex),
                                                         context, orientation, height));
    }

    std::unique_ptr<TDMarking> marking;
    int font = 0, styled = 0, struck = 0;
    std::vector<uint8_t> colors;
    EngraveContext context;
};

const RECT kLarge{1000, 1000, 5000, 5000};

TEST(OutlineScaling, SixteenSixteenValuesScaleToTheRunHeight) {
    struct Case {
        int32_t fixed, height, steps;
    } cases[] = {
        {10 * kFixedOne, 354, 1},  {5 * kFixedOne, 354, 1}, // a half step rounds away from 0
        {-5 * kFixedOne, 354, -1}, {4 * kFixedOne, 354, 0},   {kFixedOne, 3540, 1},
        {kFixedOne / 2, 3540, 1},  {100 * kFixedOne, 300, 8}, {0, 354, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixed);
        const POINT p = FixedToSteps(FixedPoint{c.fixed, c.fixed}, c.height);
        EXPECT_EQ(p.x, c.steps);
        EXPECT_EQ(p.y, -c.steps); // outline y grows upwards, steps downwards
    }
}

TEST(OutlineScaling, AQuadraticSplineIsFiveChords) {
    TDEngravePath path;
    EngraveSegment last;
    // At the outline height one pixel is one step: P(i) = (20 i, 40 i - 8 i^2) pixels.
    AppendQuadraticSegment(
        POINT{100, 100}, FixedPoint{0, 0}, FixedPoint{50 * kFixedOne, 100 * kFixedOne},
        FixedPoint{100 * kFixedOne, 0}, kOutlineReadHeight, RECT{0, 0, 1000, 1000}, &path, last);
    EXPECT_EQ(
        Points(path),
        (std::vector<Seg>{
            {100, 100, 0}, {120, 68, 1}, {140, 52, 1}, {160, 52, 1}, {180, 68, 1}, {200, 100, 1}}));
}

TEST(OutlineScaling, ControlPointsInARowEndTheirSplinesHalfwayBetweenThem) {
    using C = platform::NativeContours;
    C contours;
    const auto px = [](int32_t v) { return v * kFixedOne; };
    contours.points = {{0, 0, C::kOn},
                       {px(40), px(80), C::kQuadraticControl},
                       {px(120), px(80), C::kQuadraticControl},
                       {px(160), 0, C::kOn}};
    contours.ends = {4};
    TDEngravePath path;
    EngraveSegment last;
    AppendGlyphContours(contours, POINT{1000, 2000}, kOutlineReadHeight, 0, kLarge, &path, last);

    TDEngravePath expected;
    EngraveSegment expectedLast;
    const FixedPoint start{0, 0}, middle{px(80), px(80)}, end{px(160), 0};
    AppendQuadraticSegment(POINT{1000, 2000}, start, FixedPoint{px(40), px(80)}, middle,
                           kOutlineReadHeight, kLarge, &expected, expectedLast);
    AppendQuadraticSegment(POINT{1000, 2000}, middle, FixedPoint{px(120), px(80)}, end,
                           kOutlineReadHeight, kLarge, &expected, expectedLast);
    // The contour is closed back to its start.
    AppendClippedSegment(POINT{1000, 2000}, FixedToSteps(end, kOutlineReadHeight),
                         FixedToSteps(start, kOutlineReadHeight), kLarge, &expected, expectedLast);
    EXPECT_EQ(Points(path), Points(expected));
    EXPECT_EQ(Points(path)[5], (Seg{1080, 1920, 1})); // the first spline ends at (80, 80)
}

TEST_F(OutlineText, TheLetterHIsClosedFiniteAndClipped) {
    const auto content = Text(u"H", font);
    const std::vector<Seg> points = Engrave(*content, kLarge);
    // DejaVu Sans' H is one contour of straight lines: one raised move, then its edges back to
    // the start.
    platform::NativeContours contours;
    Face(font, 0, kOutlineReadHeight)->ReadNativeContours(U'H', contours);
    ASSERT_EQ(contours.ends.size(), 1u);
    ASSERT_EQ(points.size(), contours.points.size());
    EXPECT_EQ(points.front().draw, 0);
    EXPECT_EQ(points.back(), (Seg{points.front().x, points.front().y, 1}));
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(points[i].draw, 1);
    // On the base line (ascent below the top), 300 steps high at most, within the advance.
    const int32_t ascent = Face(font)->Metrics().tmAscent;
    for (const Seg& s : points) {
        EXPECT_GE(s.x, kLarge.left);
        EXPECT_LE(s.x, kLarge.left + Face(font)->Advance(U'H'));
        EXPECT_GE(s.y, kLarge.top);
        EXPECT_LE(s.y, kLarge.top + ascent);
    }
    // Cut through the middle (the rectangle is the layout's too, so its top stays): nothing
    // below it, and strokes end on its edge.
    int32_t top = INT32_MAX, bottom = INT32_MIN;
    for (const Seg& s : points) {
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
    const RECT clip{kLarge.left, kLarge.top, kLarge.right, (top + bottom) / 2};
    const std::vector<Seg> clipped = Engrave(*content, clip);
    ASSERT_FALSE(clipped.empty());
    bool onEdge = false;
    for (const Seg& s : clipped) {
        EXPECT_GE(s.y, top);
        EXPECT_LE(s.y, clip.bottom);
        onEdge = onEdge || s.y == clip.bottom;
    }
    EXPECT_TRUE(onEdge);
    EXPECT_LT(clipped.size(), points.size() + 4);
}

TEST_F(OutlineText, CharactersBeyondOneByteAreTheirOwnGlyphs) {
    // The euro sign is outlined as itself, not as the glyph of its low byte (0xAC, "¬").
    const std::vector<Seg> euro = Engrave(*Text(u"\u20AC", font), kLarge);
    const std::vector<Seg> lowByte = Engrave(*Text(u"\u00AC", font), kLarge);
    ASSERT_FALSE(euro.empty());
    EXPECT_NE(euro, lowByte);
    platform::NativeContours contours;
    Face(font, 0, kOutlineReadHeight)->ReadNativeContours(U'\u20AC', contours);
    TDEngravePath expected;
    EngraveSegment last;
    const POINT pen{kLarge.left, kLarge.top + Face(font)->Metrics().tmAscent};
    AppendGlyphContours(contours, pen, Face(font)->Metrics().tmHeight, 0, kLarge, &expected, last);
    EXPECT_EQ(euro, Points(expected));
}

TEST_F(OutlineText, RunsAndLinesFollowLineFeedsAndColours) {
    const int32_t lineHeight = Face(font)->Metrics().tmHeight;
    const std::vector<Seg> a = Engrave(*Text(u"A", font), kLarge);
    const std::vector<Seg> b = Engrave(*Text(u"B", font), kLarge);
    std::vector<Seg> expected = a;
    const std::vector<Seg> below = Shifted(b, 0, lineHeight);
    expected.insert(expected.end(), below.begin(), below.end());
    // The line feed belongs to neither run: B starts the next line at its left.
    EXPECT_EQ(Engrave(*Text(u"A\nB", font), kLarge), expected);

    // A colour change splits a word into two runs that stay side by side.
    const std::vector<Seg> word = Engrave(*Text(u"AB", font), kLarge);
    EXPECT_EQ(Engrave(*Text(u"AB", font, 0, {colors[0], colors[1]}), kLarge), word);
    EXPECT_EQ(std::vector<Seg>(word.begin(), word.begin() + long(a.size())), a);
}

TEST_F(OutlineText, ATrailingLineFeedAddsAnEmptyLine) {
    const int32_t lineHeight = Face(font)->Metrics().tmHeight;
    auto plain = Text(u"H", font);
    plain->SetVerticalAlign(3);
    auto trailing = Text(u"H\n", font);
    trailing->SetVerticalAlign(3);
    EXPECT_EQ(Engrave(*trailing, kLarge), Shifted(Engrave(*plain, kLarge), 0, -lineHeight));
}

TEST_F(OutlineText, CentringSplitsTheFreeSpace) {
    const RECT rect{1000, 1000, 2001, 1500}; // 1001 steps wide
    const int32_t width = Face(font)->Extent(u"HH").cx;
    auto left = Text(u"HH", font);
    auto centred = Text(u"HH", font);
    centred->SetHorizontalAlign(2);
    auto right = Text(u"HH", font);
    right->SetHorizontalAlign(3);
    const std::vector<Seg> atLeft = Engrave(*left, rect);
    ASSERT_FALSE(atLeft.empty());
    EXPECT_EQ(Engrave(*centred, rect), Shifted(atLeft, (1001 - width) / 2, 0));
    EXPECT_EQ(Engrave(*right, rect), Shifted(atLeft, 1001 - width, 0));
}

TEST_F(OutlineText, UnderlineAndStrikeOutLieOnTheDescenderSideOfEveryTurn) {
    // A blank has no outline: only the style's stroke is engraved.
    const int32_t L = kLarge.left, T = kLarge.top, R = kLarge.right, B = kLarge.bottom;
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE(o);
        const auto face = Face(styled, o);
        const int32_t a = face->Metrics().tmAscent, h = face->Metrics().tmHeight, d = h - a;
        const int32_t w = face->Advance(U' ');
        ASSERT_GT(w, 0);
        // The pen on the base line, the text direction and the descender side of each turn.
        const POINT pens[4] = {{L, T + a}, {L + a, B}, {R, B - a}, {R - a, T}};
        const int along[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        const int side[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (const auto& [index, distance] : {std::pair{styled, d}, std::pair{struck, d - h / 2}}) {
            const Seg start{pens[o].x + distance * side[o][0], pens[o].y + distance * side[o][1],
                            0};
            const Seg end{start.x + w * along[o][0], start.y + w * along[o][1], 1};
            EXPECT_EQ(Engrave(*Text(u" ", index, o), kLarge), (std::vector<Seg>{start, end}));
        }
    }
}

TEST_F(OutlineText, GlyphsTurnWithTheTextAboutTheirPen) {
    // The pen of a one-line text aligned to the start: the base line an ascent from the top of
    // the text, which lies along the rectangle's left, bottom, right or top edge by the turn.
    const int32_t L = kLarge.left, T = kLarge.top, R = kLarge.right, B = kLarge.bottom;
    const int32_t a = Face(font)->Metrics().tmAscent;
    const POINT pens[4] = {{L, T + a}, {L + a, B}, {R, B - a}, {R - a, T}};
    const std::vector<Seg> upright = Engrave(*Text(u"H", font), kLarge);
    ASSERT_FALSE(upright.empty());
    for (int o = 1; o < 4; ++o) {
        SCOPED_TRACE(o);
        std::vector<Seg> expected;
        for (const Seg& s : upright) {
            // Steps relative to the pen, turned a quarter counter-clockwise o times on the page.
            int32_t dx = s.x - pens[0].x, dy = s.y - pens[0].y;
            for (int k = 0; k < o; ++k) {
                const int32_t turned = dx;
                dx = dy;
                dy = -turned;
            }
            expected.push_back(Seg{pens[o].x + dx, pens[o].y + dy, s.draw});
        }
        EXPECT_EQ(Engrave(*Text(u"H", font, o), kLarge), expected);
    }
}

TEST_F(OutlineText, TextBeyondTheRunLimitIsReportedAsCut) {
    // Every character a colour of its own: one run each.
    const auto runs = [&](int n) {
        std::vector<uint8_t> alternating;
        for (int i = 0; i < n; ++i)
            alternating.push_back(colors[size_t(i % 2)]);
        return Text(std::u16string(size_t(n), u'i'), font, 0, alternating);
    };
    bool cut = true;
    const std::vector<Seg> full = Engrave(*runs(kMaxOutlineRuns), RECT{0, 0, 400000, 400000}, &cut);
    EXPECT_FALSE(cut);
    EXPECT_EQ(Engrave(*runs(kMaxOutlineRuns + 1), RECT{0, 0, 400000, 400000}, &cut), full);
    EXPECT_TRUE(cut);
}

} // namespace
