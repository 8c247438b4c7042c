/*
 * Checks a text that sits in a frame: where its layout puts the ink against the frame's edges, how
 * frame and glyphs answer to moves, scales, turns and handle drags, and how it draws, hit-tests,
 * stores and clones. Make returns a text already aligned once; the tests change it and read places
 * back as strings through InkBox and QuadText. Alignment is a one-time step that IsFitted reports,
 * so after a changed alignment or new attributes a test calls Update or Layout before it checks
 * the final place. The built-in font test at the end sets up the font manager itself.
 */
#include "vector/texts/vec_frame_text.h"

#include "recording_engine.h"
#include "small_vec_font.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace test_support;

// Opposite corners in, four corners out, running from (x1, y1) through (x2, y1) and (x2, y2) to
// (x1, y2); the expected strings below rely on this order.
TDMatQuad Rect(double x1, double y1, double x2, double y2) {
    TDMatQuad q;
    q.SetRect(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    return q;
}

// Joins the corners in stored order, so a comparison also catches a quad that has the right box
// but starts at another corner.
std::string QuadText(const TDMatQuad& q) {
    // Eight %g values of at most 13 characters and the punctuation stay far below 256. With its
    // six significant digits %g hides rounding noise, except around zero, which is why turned
    // boxes are compared with EXPECT_NEAR instead.
    char text[256];
    std::snprintf(text, sizeof(text), "(%g,%g)(%g,%g)(%g,%g)(%g,%g)", q.P1.X, q.P1.Y, q.P2.X,
                  q.P2.Y, q.P3.X, q.P3.Y, q.P4.X, q.P4.Y);
    return text;
}

// The sorted box of the inked glyphs.
TDMatQuad InkBox(const TDVecText& t) {
    // Blanks are left out, because they would add corners where nothing is drawn and so widen the
    // box beyond the visible strokes.
    TDMatPointArray corners;
    for (int i = 0; i < t.GetGlyphCount(); ++i) {
        const TDMatQuad q = t.GetGlyph(i)->GetBoundingCorners();
        if (!t.GetGlyph(i)->IsEmpty())
            for (const TDMatPoint& p : {q.P1, q.P2, q.P3, q.P4})
                corners.Add(p);
    }
    return vec_detail::PointBox(corners);
}

// Inherits the small font as the default font of a fresh manager, so glyph sizes and advances are
// the round numbers the expectations are worked out from.
class VecFrameTextTest : public SmallFontTest {
protected:
    // A frame text in the small font, framed by (100, 200)-(400, 500) unless told, and aligned
    // as the text tool leaves it: frame, text, attributes, update.
    std::unique_ptr<TDVecFrameText> Make(const char16_t* text, int8_t justification = 0,
                                         int8_t alignment = 0,
                                         const TDMatQuad& frame = Rect(100, 200, 400, 500)) {
        // The frame is set first because the closing Update aligns the text against it.
        // SetAttributes leaves the alignment pending, so without that Update the text would still
        // stand at the frame's top left, with IsFitted false.
        auto t = std::make_unique<TDVecFrameText>();
        t->SetFrame(frame);
        t->SetText(text);
        TDVecTextAttributes a;
        // Starting from the object's own values means that SetAttributes changes just the font and
        // the two alignments.
        t->GetAttributes(a);
        std::strcpy(a.FontName, "Small");
        a.Font = font;
        a.Justification = justification;
        a.VerticalAlignment = alignment;
        t->SetAttributes(a);
        t->Update();
        return t;
    }
};

TEST_F(VecFrameTextTest, DefaultsAndAttributes) {
    TDVecFrameText t;
    EXPECT_EQ(t.GetType(), kVecFrameText);
    EXPECT_EQ(t.GetClassTag(), MakeClassTag("ftxt"));
    EXPECT_EQ(QuadText(t.GetFrame()), "(0,0)(0,0)(0,0)(0,0)");
    EXPECT_FALSE(t.IsFitted());
    EXPECT_TRUE(t.GetScaleDependency());
    EXPECT_EQ(t.GetCornerRadius(), 0);
    EXPECT_FALSE(t.GetRoundCorners());
    EXPECT_EQ(t.GetVerticalAlignment(), 0);

    // The record's LineWidth stays; the scale dependency is the object's own.
    t.SetScaleDependency(false);
    // Both fields are preset to values the object does not have, which shows which of them
    // GetAttributes writes: 7 survives, true is overwritten with false.
    TDVecTextAttributes a;
    a.LineWidth = 7;
    a.ScaleDependency = true;
    t.GetAttributes(a);
    EXPECT_EQ(a.LineWidth, 7);
    EXPECT_FALSE(a.ScaleDependency);

    // SetAttributes takes the scale dependency, never the line width; a zero scale is refused.
    a.ScaleDependency = true;
    // A resolution of 9 lies outside the accepted 0 to 8 and becomes 4.
    a.Resolution = 9;
    t.SetAttributes(a);
    EXPECT_TRUE(t.GetScaleDependency());
    EXPECT_EQ(t.GetResolution(), 4);
    EXPECT_EQ(t.GetLineWidth(), 0);
    // Negative zero compares equal to zero, so both signs must be caught. The valid resolution 2
    // in the same record shows that the refusal covers the whole record and not just the scale:
    // the old 4 remains.
    for (double zero : {0.0, -0.0}) {
        TDVecTextAttributes refused = a;
        refused.ScaleY = zero;
        refused.Resolution = 2;
        t.SetAttributes(refused);
        EXPECT_EQ(t.GetResolution(), 4);
    }
}

TEST_F(VecFrameTextTest, LayoutAlignsTheTextInTheFrameOnce) {
    struct Case {
        const char16_t* text;
        int8_t justification, alignment;
        double originX, originY;
    };
    // Frame (100, 200)-(400, 500). "B" inks (0, 0)-(20, 100) from its origin, "A" (0, 10)-
    // (40, 90), " B" starts its ink 31 to the right of the origin; "B\nAB" inks 71 x 201.
    const Case cases[] = {
        {u"B", 0, 0, 100, 200},
        {u"B", -1, -1, 100, 200},
        {u"B", 2, 2, 380, 400},
        {u"B", 1, 1, 240, 300},
        {u"A", 0, 0, 100, 200},    // top: the origin, not the ink, on the
                                   // frame's top
        {u"A", 0, 2, 100, 410},    // ink bottom on the frame's bottom
        {u"A", 0, 1, 100, 305},    // (300 - 80 - 10) / 2
        {u" B", 0, 0, 69, 200},    // ink on the frame's left edge
        {u" B", 2, 0, 349, 200},   // ink on the frame's right edge
        {u" B", 1, 0, 224.5, 200}, // (300 - 20 - 31) / 2 from the left edge
        {u"B\nAB", 2, 2, 329, 299},
    };
    // The origin is solved from the wanted ink position. "B" at the bottom right gives 400 - 20 =
    // 380 and 500 - 100 = 400; " B" on the left gives 100 - 31 = 69, outside the frame, so that
    // the ink starts at 100. Centring subtracts the ink's offset inside the halving: "A" gets 200
    // + (300 - 80 - 10) / 2 = 305, so its ink spans 315 to 395. An alignment of -1 acts like 0.
    for (const Case& c : cases) {
        auto t = Make(c.text, c.justification, c.alignment);
        // std::to_string promotes the int8_t values to int; streamed directly they would print as
        // raw characters.
        const std::string label = std::to_string(c.justification) + "/" +
                                  std::to_string(c.alignment) + " " +
                                  std::to_string(t->GetGlyphCount());
        EXPECT_TRUE(t->IsFitted()) << label;
        EXPECT_DOUBLE_EQ(t->GetOriginX(), c.originX) << label;
        EXPECT_DOUBLE_EQ(t->GetOriginY(), c.originY) << label;
    }
    // Right and bottom put the ink on the frame's edges; the glyphs moved with the origin.
    auto t = Make(u"B\nAB", 2, 2);
    // The ink is 50 + 1 + 20 = 71 wide and 101 + 100 = 201 high, so from (329, 299) it ends
    // exactly at (400, 500).
    EXPECT_EQ(QuadText(InkBox(*t)), "(329,299)(400,299)(400,500)(329,500)");

    // Later layouts keep the origin: a new text is not aligned again.
    t->SetText(u"B");
    // A second right alignment would put the narrower "B" at 380. Staying at 329 shows that
    // neither SetText nor the Update after it aligns a fitted text.
    EXPECT_DOUBLE_EQ(t->GetOriginX(), 329);
    t->Update();
    EXPECT_DOUBLE_EQ(t->GetOriginX(), 329);
    EXPECT_EQ(QuadText(InkBox(*t)), "(329,299)(349,299)(349,399)(329,399)");
}

TEST_F(VecFrameTextTest, AChangedAlignmentResetsTheOrientationAndAlignsAgain) {
    // Gives the text a negative scale and an angle, so that the later reset has both to undo.
    auto t = Make(u"B", 0, 0);
    TDVecTextAttributes mirrored;
    t->GetAttributes(mirrored);
    mirrored.ScaleY = -1;
    t->SetAttributes(mirrored);
    t->Update();
    t->Rotate(100, 200, 30);
    ASSERT_LT(t->GetScaleY(), 0);
    // Setting the value already held must be a no-op; otherwise the angle would be lost and the
    // text would need aligning again.
    t->SetJustification(0);
    t->SetVerticalAlignment(0);
    EXPECT_EQ(t->GetAngle(), 30);
    EXPECT_TRUE(t->IsFitted());

    // A real change drops the angle, makes the scales positive and clears the fitted state, but
    // the text is not placed until the next Update. From there the right edge gives 400 - 20 =
    // 380.
    t->SetJustification(2);
    EXPECT_EQ(t->GetAngle(), 0);
    EXPECT_GT(t->GetScaleX(), 0);
    EXPECT_GT(t->GetScaleY(), 0);
    EXPECT_FALSE(t->IsFitted());
    t->Update();
    EXPECT_TRUE(t->IsFitted());
    EXPECT_EQ(QuadText(InkBox(*t)), "(380,200)(400,200)(400,300)(380,300)");

    // The vertical setter follows the same path: the 45 degrees go, and the bottom edge gives 500
    // - 100 = 400.
    auto v = Make(u"B", 0, 0);
    v->Rotate(100, 200, 45);
    v->SetVerticalAlignment(2);
    EXPECT_EQ(v->GetAngle(), 0);
    v->Update();
    EXPECT_EQ(QuadText(InkBox(*v)), "(100,400)(120,400)(120,500)(100,500)");

    // SetAttributes lays the text out at the top left and leaves the next layout to align it.
    TDVecTextAttributes a;
    v->GetAttributes(a);
    a.Justification = 1;
    // Doubling ScaleX makes the ink 40 wide, so the pending centring has to work with the scaled
    // width: 100 + (300 - 40) / 2 = 230.
    a.ScaleX = 2;
    v->SetAttributes(a);
    EXPECT_FALSE(v->IsFitted());
    EXPECT_EQ(v->GetJustification(), 1);
    EXPECT_EQ(v->GetVerticalAlignment(), 2);
    // This is the intermediate state, with the new scale applied but centre and bottom still
    // waiting.
    EXPECT_EQ(QuadText(InkBox(*v)), "(100,200)(140,200)(140,300)(100,300)");
    // Layout by itself carries out the pending alignment; Update is not required for it.
    v->Layout();
    EXPECT_EQ(QuadText(InkBox(*v)), "(230,400)(270,400)(270,500)(230,500)");
}

TEST_F(VecFrameTextTest, ScalingFollowsTheScaleDependency) {
    struct Case {
        bool dependent, lockResize;
        double sx, sy;
        const char* frame;
        double scaleX, scaleY;
    };
    // Scaling about (100, 200) by 2 and 3 takes the far corner to 100 + 2 * 300 = 700 and 200 + 3
    // * 300 = 1100. A zero in one factor cancels the call for both axes, and so does LockResize.
    // Without the dependency the frame grows while the glyph scale stays 1.
    const Case cases[] = {
        {true, false, 2, 3, "(100,200)(700,200)(700,1100)(100,1100)", 2, 3},
        {true, false, 0, 3, "(100,200)(400,200)(400,500)(100,500)", 1, 1},
        {false, false, 2, 3, "(100,200)(700,200)(700,1100)(100,1100)", 1, 1},
        {true, true, 2, 3, "(100,200)(400,200)(400,500)(100,500)", 1, 1},
    };
    for (const Case& c : cases) {
        auto t = Make(u"B");
        t->SetScaleDependency(c.dependent);
        t->SetLockResize(c.lockResize);
        // The fixed point is the frame's corner and the text's origin at once, so the origin has
        // to stay put in every row.
        t->Scale(100, 200, c.sx, c.sy);
        EXPECT_EQ(QuadText(t->GetFrame()), c.frame) << c.dependent << c.sx;
        EXPECT_EQ(t->GetScaleX(), c.scaleX) << c.dependent << c.sx;
        EXPECT_EQ(t->GetScaleY(), c.scaleY) << c.dependent << c.sx;
        EXPECT_DOUBLE_EQ(t->GetOriginX(), 100);
        EXPECT_DOUBLE_EQ(t->GetOriginY(), 200);
    }

    // Dragging the bottom-right handle by (300, 300) doubles the frame about its top left; the
    // text follows only with the dependency.
    for (bool dependent : {false, true}) {
        auto t = Make(u"B");
        t->SetScaleDependency(dependent);
        // Handles are numbered round the frame from 0 at the top left, with corners even and edges
        // odd, so 4 is the bottom right. The factor is the new side over the old one, (300 + 300)
        // / 300 = 2.
        t->MoveNode(4, 300, 300, TDMatPoint());
        EXPECT_EQ(QuadText(t->GetFrame()), "(100,200)(700,200)(700,800)(100,800)");
        // With the dependency the 20 x 100 stroke becomes 40 x 200; without it the stroke keeps
        // its size although the frame has doubled.
        EXPECT_EQ(QuadText(InkBox(*t)), dependent ? "(100,200)(140,200)(140,400)(100,400)"
                                                  : "(100,200)(120,200)(120,300)(100,300)");
        // The bottom edge's handle stretches the height only.
        t->MoveNode(5, 50, -300, TDMatPoint());
        // The 50 across is ignored, and the height goes from 600 back to 300.
        EXPECT_EQ(QuadText(t->GetFrame()), "(100,200)(700,200)(700,500)(100,500)");
    }
    // LockSize blocks the frame's handles as well as moving.
    auto locked = Make(u"B");
    locked->SetLockSize(true);
    locked->MoveNode(4, 300, 300, TDMatPoint());
    EXPECT_EQ(QuadText(locked->GetFrame()), "(100,200)(400,200)(400,500)(100,500)");
}

TEST_F(VecFrameTextTest, MovingAndTurning) {
    auto t = Make(u"B");
    t->Move(10, 20);
    EXPECT_EQ(QuadText(t->GetFrame()), "(110,220)(410,220)(410,520)(110,520)");
    EXPECT_EQ(QuadText(InkBox(*t)), "(110,220)(130,220)(130,320)(110,320)");
    // TranslateToOrigin subtracts the given point and TranslateFromOrigin adds one; frame and
    // origin have to shift together both ways, or the text would leave its frame.
    t->TranslateToOrigin(110, 220);
    EXPECT_EQ(QuadText(t->GetFrame()), "(0,0)(300,0)(300,300)(0,300)");
    EXPECT_EQ(t->GetOriginX(), 0);
    t->TranslateFromOrigin(100, 200);
    EXPECT_EQ(QuadText(t->GetFrame()), "(100,200)(400,200)(400,500)(100,500)");
    EXPECT_EQ(t->GetOriginY(), 200);

    // LockSize stops moving, not turning; the frame stays while the text turns about its origin.
    t->SetLockSize(true);
    t->Move(5, 5);
    EXPECT_EQ(t->GetOriginX(), 100);
    // A point (x, y) relative to the origin goes to (-y, x), so the stroke's 0 to 20 across and 0
    // to 100 down become x 0 to 100 and y 200 to 220. The frame's corners are not turned with it.
    t->Rotate(100, 200, 90);
    EXPECT_EQ(t->GetAngle(), 90);
    EXPECT_EQ(QuadText(t->GetFrame()), "(100,200)(400,200)(400,500)(100,500)");
    const TDMatQuad ink = InkBox(*t);
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
    EXPECT_NEAR(ink.P1.X, 0, 1e-9);
    EXPECT_NEAR(ink.P3.X, 100, 1e-9);
    EXPECT_NEAR(ink.P1.Y, 200, 1e-9);
    EXPECT_NEAR(ink.P3.Y, 220, 1e-9);
    // Turning about a point other than the origin also carries the origin along: (100, 200) goes
    // to (-200, 100), and the angle adds up to 180.
    t->Rotate(0, 0, 90);
    EXPECT_NEAR(t->GetOriginX(), -200, 1e-9);
    EXPECT_NEAR(t->GetOriginY(), 100, 1e-9);
    EXPECT_EQ(t->GetAngle(), 180);

    // Update normalises an axis-parallel frame given in any corner order.
    TDMatQuad turned;
    // These corners run round from the bottom right. After SetFrame they read back from the top
    // left, and LockSize, still on here, does not stop the frame from being set.
    turned.P1 = TDMatPoint(400, 500);
    turned.P2 = TDMatPoint(100, 500);
    turned.P3 = TDMatPoint(100, 200);
    turned.P4 = TDMatPoint(400, 200);
    t->SetFrame(turned);
    EXPECT_EQ(QuadText(t->GetFrame()), "(100,200)(400,200)(400,500)(100,500)");
}

TEST_F(VecFrameTextTest, BoundsAreTheFrameAndTheText) {
    // The sides of this frame are not parallel to the axes, so its corners must come back as given
    // and not as the box around them.
    TDMatQuad diamond;
    diamond.P1 = TDMatPoint(0, 50);
    diamond.P2 = TDMatPoint(50, 0);
    diamond.P3 = TDMatPoint(100, 50);
    diamond.P4 = TDMatPoint(50, 100);
    for (const char16_t* blank : {u"", u" \n\t\r"}) {
        auto t = Make(blank, 0, 0, diamond);
        EXPECT_EQ(QuadText(t->GetBoundingCorners()), QuadText(diamond));
    }
    // "AB" inks (0, 0)-(71, 100), far beyond the 10 x 10 frame, and the bounds grow to take it in.
    // The centre still comes from the frame, (5, 5), not from those bounds, whose middle would be
    // (35.5, 50).
    auto big = Make(u"AB", 0, 0, Rect(0, 0, 10, 10));
    EXPECT_EQ(QuadText(big->GetBoundingCorners()), "(0,0)(71,0)(71,100)(0,100)");
    const TDMatPoint c = big->GetCenter();
    EXPECT_EQ(c.X, 5);
    EXPECT_EQ(c.Y, 5);
}

TEST_F(VecFrameTextTest, DrawsTheFrameThenTheGlyphs) {
    struct Case {
        const char16_t* text;
        bool round, xorMode;
        const char* rectangle;
        size_t lines;
    };
    // Rounding switched off sends radius 0 even though the object holds 2.9, and an empty text
    // still draws its frame.
    const Case cases[] = {
        {u"AB", true, false, "radius=2 frame=1", 2},
        {u"AB", false, true, "radius=0 frame=1", 2},
        {u"", true, false, "radius=2 frame=1", 0},
    };
    for (const Case& c : cases) {
        auto t = Make(c.text);
        t->SetColor(0x0000ff);
        // The engine receives 2: the radius is cut to a whole number, where rounding would give 3.
        t->SetCornerRadius(2.9);
        t->SetRoundCorners(c.round);
        RecordingEngine engine;
        t->Draw(&engine, c.xorMode);
        // An ASSERT is needed here, since the two index accesses below would otherwise run past a
        // shorter list.
        ASSERT_GE(engine.calls.size(), 2u);
        EXPECT_EQ(engine.calls[0], "SetColor 0x0000FF");
        EXPECT_EQ(engine.calls[1], "DrawRectangle (100,200)(400,200)(400,500)(100,500) xor=" +
                                       std::to_string(c.xorMode) + " " + c.rectangle);
        size_t lines = 0;
        for (size_t i = 2; i < engine.calls.size(); ++i) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Whatever is not a line must be a repeat of the same colour.
            if (engine.calls[i].rfind("DrawLine", 0) != 0) {
                EXPECT_EQ(engine.calls[i], "SetColor 0x0000FF");
                continue;
            }
            ++lines;
            EXPECT_NE(
                engine.calls[i].find(" xor=" + std::to_string(c.xorMode) + " glyph=1 width=0"),
                std::string::npos)
                << engine.calls[i];
        }
        // A glyph here is a stroke of two points, so it contributes one line.
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(VecFrameTextTest, HitsTheFrameEdgesTheGlyphsAndTheFrameHandles) {
    auto t = Make(u"B"); // stroke (100, 200)-(120, 300)
    RecordingEngine engine;
    struct Probe {
        double x, y;
        bool hit;
    };
    // With a reach of 2 the top and right edges hit, while the frame's inside does not. At y 250.9
    // the stroke stands at x 110.18, so 110.9 is close enough.
    for (const Probe& p : {Probe{250, 200, true}, Probe{400, 350.4, true}, Probe{250, 350, false},
                           Probe{110.9, 250.9, true}, Probe{50, 50, false}}) {
        EXPECT_EQ(t->HitTest(&engine, p.x, p.y, 2), p.hit) << p.x << "," << p.y;
    }
    // A frame whose corners meet (a new object's) is hit-tested without a beep.
    TDVecFrameText empty;
    // The frame's four corners all lie at (0, 0), so its edges have no length. The frame must
    // still be found from (1, 1), about 1.4 away, and not from (50, 50).
    BeepCounter beeps;
    EXPECT_FALSE(empty.HitTest(&engine, 50, 50, 2));
    EXPECT_TRUE(empty.HitTest(&engine, 1, 1, 2));
    EXPECT_EQ(beeps.Count(), 0);

    // Handles answer only on a selected text; before that, even a point exactly on a corner gives
    // -1.
    EXPECT_EQ(t->HitNode(&engine, 400, 500, 2), -1);
    t->SetSelected(true);
    EXPECT_EQ(t->HitNode(&engine, 400, 500, 2), 4);
    EXPECT_EQ(t->HitNode(&engine, 250, 200, 2), 1);
    EXPECT_EQ(t->HitNode(&engine, 120, 300, 2), -1); // the text's own corner is no handle

    RecordingEngine nodes;
    // The resize lock shows on the frame's handles, but not on the centre or the origin node that
    // follow them.
    t->SetLockResize(true);
    t->DrawNodes(&nodes);
    ASSERT_EQ(nodes.calls.size(), 10u);
    EXPECT_EQ(nodes.calls[0], "Node 100 200 kind=1 locked=1");
    // Nodes are drawn in another order than handles are numbered: the top edge's middle is the
    // fifth node drawn, yet HitNode calls it 1.
    EXPECT_EQ(nodes.calls[4], "Node 250 200 kind=1 locked=1");
    EXPECT_EQ(nodes.calls[8], "Node 250 350 kind=11 locked=0");
    EXPECT_EQ(nodes.calls[9], "Node 100 200 kind=5 locked=0");
    TDMatVarPointArrayList* outline = nullptr;
    EXPECT_FALSE(t->GetOutline(outline));
}

TEST_F(VecFrameTextTest, BothRecordFormsKeepTheFrame) {
    auto t = Make(u"A\nB", 1, 2);
    t->SetScaleDependency(false);
    t->SetCornerRadius(2.5);
    t->SetRoundCorners(true);
    // Shared by the binary and both XML readings. When rounding is off the radius is expected to
    // be 0, whatever the source object still holds.
    auto check = [&](const TDVecFrameText& r, bool round) {
        EXPECT_EQ(r.GetType(), kVecFrameText);
        EXPECT_EQ(QuadText(r.GetFrame()), "(100,200)(400,200)(400,500)(100,500)");
        EXPECT_FALSE(r.GetScaleDependency());
        EXPECT_EQ(r.GetRoundCorners(), round);
        EXPECT_EQ(r.GetCornerRadius(), round ? 2.5 : 0);
        EXPECT_EQ(r.GetText(), u"A\nB");
        EXPECT_EQ(r.GetJustification(), 1);
        EXPECT_EQ(r.GetVerticalAlignment(), 2);
        // Pointer equality shows that reading resolves to the manager's own font object and does
        // not build another.
        EXPECT_EQ(r.GetFont(), font);
        EXPECT_TRUE(r.IsFitted());
        EXPECT_EQ(QuadText(InkBox(r)), QuadText(InkBox(*t)));
    };
    const std::vector<uint8_t> bytes = BinaryOf(*t, true);
    auto binary = ReadTagged<TDVecFrameText>(bytes);
    ASSERT_NE(binary, nullptr);
    check(*binary, true);
    // The tail after the text record: eight corner doubles, the flag, the radius, the flag.
    ASSERT_GT(bytes.size(), 74u);
    // The 74 bytes are 8 * 8 for the corners, 1 for the scale dependency, 8 for the radius and 1
    // for the rounding, which puts them at offsets 0, 64, 65 and 73.
    const uint8_t* tail = bytes.data() + bytes.size() - 74;
    const double corners[] = {100, 200, 400, 200, 400, 500, 100, 500};
    EXPECT_EQ(std::memcmp(tail, corners, sizeof(corners)), 0);
    EXPECT_EQ(tail[64], 0);
    double radius = 0;
    // Copied out with memcpy because a double at offset 65 need not be aligned.
    std::memcpy(&radius, tail + 65, 8);
    EXPECT_EQ(radius, 2.5);
    EXPECT_EQ(tail[73], 1);

    const std::string xml = XmlOf(*t);
    EXPECT_EQ(xml.rfind("<VectorFrameText>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<Quad>"), std::string::npos);
    EXPECT_NE(xml.find("<CornerRadius>2.500000</CornerRadius>"), std::string::npos) << xml;
    auto fromXml = XmlRoundTrip(*t);
    ASSERT_NE(fromXml, nullptr);
    check(*fromXml, true);

    // Square corners leave the radius out of the XML, and it reads back as 0.
    t->SetRoundCorners(false);
    // The object itself still has 2.5; just the written form drops it.
    const std::string square = XmlOf(*t);
    EXPECT_EQ(square.find("CornerRadius"), std::string::npos) << square;
    auto squareBack = ReadXml<TDVecFrameText>(square);
    ASSERT_NE(squareBack, nullptr);
    check(*squareBack, false);

    std::unique_ptr<TDVecFrameText> copy(static_cast<TDVecFrameText*>(t->Clone()));
    // A clone carries the radius even while rounding is off, unlike the XML, so switching rounding
    // on again in the copy brings back 2.5.
    EXPECT_EQ(copy->GetCornerRadius(), 2.5);
    EXPECT_TRUE(copy->IsFitted());
    EXPECT_EQ(QuadText(InkBox(*copy)), QuadText(InkBox(*t)));
}

TEST_F(VecFrameTextTest, OlderAndDamagedRecords) {
    auto t = Make(u"B");
    t->SetCornerRadius(4);
    t->SetRoundCorners(true);
    std::vector<uint8_t> bytes = BinaryOf(*t, true);
    auto current = ReadTagged<TDVecFrameText>(bytes);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetCornerRadius(), 4);

    // A current record cut short is refused.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 9);
    // The nine bytes removed are the radius and the rounding flag. Under the current version their
    // absence counts as damage and not as an older form.
    EXPECT_EQ(ReadTagged<TDVecFrameText>(cut), nullptr);
    const std::vector<uint8_t> cutInText(bytes.begin(), bytes.begin() + 120);
    EXPECT_EQ(ReadTagged<TDVecFrameText>(cutInText), nullptr);

    // Before the rounded corners the record ends after the scale dependency, and the text is
    // 8-bit: "B" and its zero in place of the UTF-16 "B" and its zero unit.
    const size_t frameTail = 74, alignment = 4, wideText = 4;
    std::vector<uint8_t> old(bytes.begin(), bytes.end() - long(frameTail + alignment + wideText));
    old.push_back('B');
    old.push_back(0);
    // Puts back the alignment, the corners and the scale dependency, 4 + 64 + 1 = 69 bytes, and
    // leaves out the nine that came with the rounded corners.
    old.insert(old.end(), bytes.end() - long(frameTail + alignment), bytes.end() - 9);
    // The version passed here selects the older form; without it the shorter record would be taken
    // as a damaged current one.
    auto older = ReadTagged<TDVecFrameText>(old, 0x03000000);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->GetText(), u"B");
    EXPECT_EQ(older->GetCornerRadius(), 0);
    EXPECT_FALSE(older->GetRoundCorners());
    EXPECT_EQ(QuadText(older->GetFrame()), "(100,200)(400,200)(400,500)(100,500)");
}

// A text without ink has no ink offset: reading it back aligns it where it was instead of
// moving its origin by the origin's own distance from (0, 0) on every read.
TEST_F(VecFrameTextTest, ATextWithoutInkKeepsItsPlaceAcrossReads) {
    for (const char16_t* blank : {u"", u" "}) {
        auto t = Make(blank);
        EXPECT_EQ(t->GetOriginX(), 100);
        EXPECT_EQ(t->GetOriginY(), 200);
        std::unique_ptr<TDVecFrameText> back = std::move(t);
        // Two rounds, because a shift that happens on reading would add up from one to the next.
        for (int round = 0; round < 2; ++round) {
            // The record is made from the old object before the assignment destroys it.
            back = ReadTagged<TDVecFrameText>(BinaryOf(*back, true));
            ASSERT_NE(back, nullptr);
        }
        EXPECT_EQ(back->GetOriginX(), 100);
        EXPECT_EQ(back->GetOriginY(), 200);
        back->SetText(u"B");
        EXPECT_EQ(QuadText(InkBox(*back)), "(100,200)(120,200)(120,300)(100,300)");
    }
}

} // namespace

namespace {

// Characters above U+00FF of the built-in font set in a frame text as in a plain text.
TEST(VecFrameTextBuiltInFont, CyrillicLettersShowAsInAPlainText) {
    // Starts from a fresh manager, since this test has no fixture to clear what an earlier one
    // left.
    TDFontManager::DeleteInstance();
    ASSERT_TRUE(LoadBuiltInVectorFont());
    TDVecFont* builtIn = TDFontManager::GetInstance()->FindFont("", 0);
    ASSERT_NE(builtIn, nullptr);
    TDVecTextAttributes a;
    a.Font = builtIn;
    TDVecText plain;
    plain.SetAttributes(a);
    plain.SetText(u"\u041A\u0440\u03A9");
    TDVecFrameText framed;
    // The built-in font counts in far larger units than the small one, so the frame is made large
    // to match.
    framed.SetFrame(Rect(0, 0, 100000, 20000));
    framed.SetText(u"\u041A\u0440\u03A9");
    framed.SetAttributes(a);
    framed.Update();
    ASSERT_EQ(plain.GetGlyphCount(), 3);
    ASSERT_EQ(framed.GetGlyphCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(plain.GetGlyph(i)->IsEmpty());
        const TDMatQuad p = plain.GetGlyph(i)->GetBoundingCorners();
        const TDMatQuad f = framed.GetGlyph(i)->GetBoundingCorners();
        // Aligning to the frame moves the framed text's origin, so that origin is taken off before
        // comparing with the plain text, which stays at its default place.
        EXPECT_DOUBLE_EQ(f.P1.X - framed.GetOriginX(), p.P1.X);
        EXPECT_DOUBLE_EQ(f.P3.Y - framed.GetOriginY(), p.P3.Y);
    }
    // Both texts still exist at this point and keep the font they share alive past the manager.
    TDFontManager::DeleteInstance();
}

} // namespace
