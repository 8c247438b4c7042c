/*
 * Checks the plain vector text: how layout places glyphs and lines, how attributes, transforms and
 * handles change them, how it draws and hit-tests, and how it reads current and older records.
 * Make gives a laid-out text in the small font, and Corners turns the inked glyphs into a short
 * string for comparison. SetText lays out at once, whereas after SetAttributes the tests call
 * Layout or Update themselves. The last two tests go without the fixture, because they load the
 * built-in font or replace and delete the font manager while texts are still using its fonts.
 */
#include "vector/texts/vec_text.h"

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

// Works with the small font, so that expected places can be added up by hand from advances of 50,
// 20 and 30.
class VecTextTest : public SmallFontTest {
protected:
    // A text in the small font at the origin, laid out.
    std::unique_ptr<TDVecText> Make(const char16_t* text, double x = 0, double y = 0) {
        // The text is set last, because the layout it triggers needs the font and the origin to be
        // there already.
        auto t = std::make_unique<TDVecText>();
        TDVecTextAttributes a;
        t->GetAttributes(a);
        std::strcpy(a.FontName, "Small");
        a.Font = font;
        t->SetAttributes(a);
        t->SetOrigin(x, y);
        t->SetText(text);
        return t;
    }
};

// The top-left corner of each inked glyph's box.
std::string Corners(const TDVecText& t) {
    // The casts cut towards zero, so a glyph at 25.5 appears as 25 in the expected strings. Glyphs
    // without ink are skipped, and a blank shows only as the gap it leaves.
    std::string s;
    for (int i = 0; i < t.GetGlyphCount(); ++i) {
        if (t.GetGlyph(i)->IsEmpty())
            continue;
        const TDMatQuad q = t.GetGlyph(i)->GetBoundingCorners();
        s += "(" + std::to_string(int(q.P1.X)) + "," + std::to_string(int(q.P1.Y)) + ")";
    }
    return s;
}

TEST_F(VecTextTest, DefaultsAndAttributes) {
    TDVecText t;
    EXPECT_EQ(t.GetType(), kVecText);
    // The type can be passed to the constructor, so a text may carry the frame text's type.
    EXPECT_EQ(TDVecText(uint8_t(kVecFrameText)).GetType(), kVecFrameText);
    EXPECT_EQ(t.GetScaleX(), 1);
    EXPECT_EQ(t.GetScaleY(), 1);
    EXPECT_EQ(t.GetLineSpacing(), 1);
    EXPECT_EQ(t.GetCharSpacing(), 1);
    EXPECT_EQ(t.GetResolution(), 4);
    EXPECT_EQ(t.GetFont(), nullptr);
    EXPECT_STREQ(t.GetFontName(), "");
    EXPECT_EQ(t.GetGlyphCount(), 0);
    // Both ends of the range, 0 and 8, are accepted. The 9 comes straight after a stored 8 and
    // still gives 4, so a bad value falls back to the default and does not keep the previous one.
    for (int resolution : {-1, 0, 8, 9}) {
        TDVecTextAttributes a;
        a.Resolution = resolution;
        a.Justification = 2;
        a.Angle = 30;
        t.SetAttributes(a);
        EXPECT_EQ(t.GetResolution(), resolution < 0 || resolution > 8 ? 4 : resolution);
    }
    TDVecTextAttributes back;
    // Preset to the opposite, to show that GetAttributes really writes the field.
    back.ScaleDependency = false;
    t.GetAttributes(back);
    EXPECT_TRUE(back.ScaleDependency);
    EXPECT_EQ(back.Justification, 2);
    EXPECT_EQ(back.Angle, 30);
    // A plain text always scales with its surroundings, so the setter has no effect here.
    t.SetScaleDependency(false);
    EXPECT_TRUE(t.GetScaleDependency());
}

TEST_F(VecTextTest, LayoutPlacesGlyphsByAdvanceAndSpacing) {
    struct Case {
        const char16_t* text;
        const char* corners;
        int width, height;
    };
    // Advances: A 50, B 20, blank 30 (space width), each plus CharSpacing 1; missing Z and CR
    // add nothing; a line feed moves down LineHeight + LineSpacing = 101.
    const Case cases[] = {
        {u"", "", 0, 101},
        {u"A", "(0,10)", 51, 101},
        {u"AB", "(0,10)(51,0)", 72, 101},
        {u"A B", "(0,10)(82,0)", 103, 101},
        {u"AZB", "(0,10)(51,0)", 72, 101},
        {u"A\r\nB", "(0,10)(0,101)", 51, 202},
        {u"B\nAB", "(0,0)(0,111)(51,101)", 72, 202},
    };
    // For "A B" the second glyph stands at 50 + 1 + 30 + 1 = 82, and the width is 82 + 20 + 1 =
    // 103, trailing spacing included. The width is that of the widest line. In "B\nAB" the "A"
    // lies at 101 + 10 = 111, as its own ink starts 10 down.
    for (const Case& c : cases) {
        auto t = Make(c.text, 0, 0);
        EXPECT_EQ(Corners(*t), c.corners) << std::string(c.corners);
        // The rectangle serves as a pair of lengths: left holds the width, top the height, and the
        // other two stay 0.
        const RECT r = t->GetTextExtent();
        EXPECT_EQ(r.left, c.width) << c.corners;
        EXPECT_EQ(r.top, c.height) << c.corners;
        EXPECT_EQ(r.right, 0);
        EXPECT_EQ(r.bottom, 0);
    }
    // An empty text still measures one line of height, but its corners fall together on the
    // origin.
    auto empty = Make(u"");
    const TDMatQuad q = empty->GetBoundingCorners();
    for (const TDMatPoint& p : {q.P1, q.P2, q.P3, q.P4}) {
        EXPECT_EQ(p.X, 0);
        EXPECT_EQ(p.Y, 0);
    }
}

TEST_F(VecTextTest, JustificationShiftsShorterLinesOfMultiLineTexts) {
    struct Case {
        int8_t justification;
        const char16_t* text;
        const char* corners;
    };
    // Lines "B" (width 21) and "AB" (width 72): the short line moves by 51 or 25.5.
    const Case cases[] = {
        {0, u"B\nAB", "(0,0)(0,111)(51,101)"},
        {-1, u"B\nAB", "(0,0)(0,111)(51,101)"},
        {2, u"B\nAB", "(51,0)(0,111)(51,101)"},
        {1, u"B\nAB", "(25,0)(0,111)(51,101)"},
        {2, u"AB", "(0,10)(51,0)"},
        {1, u"AB", "(0,10)(51,0)"},
    };
    // The shift is the widest line's width less the line's own, 72 - 21 = 51 for the right and
    // half of it for the centre, where 25.5 shows as 25. A single line is itself the widest, so it
    // stays put, and -1 acts like 0.
    for (const Case& c : cases) {
        auto t = Make(u"");
        // Set before the text, so that the layout in SetText already uses it.
        t->SetJustification(c.justification);
        t->SetText(c.text);
        EXPECT_EQ(Corners(*t), c.corners) << int(c.justification);
    }
}

TEST_F(VecTextTest, AnExtentBeyondTheRangeOfALengthIsHeldToIt) {
    auto t = Make(u"BB");
    TDVecTextAttributes a;
    t->GetAttributes(a);
    // The scaled width of 42e300 does not fit a 32-bit length, and converting such a double to an
    // integer is undefined in C++, so the value has to be clamped first. The negative ScaleY
    // checks the lower limit.
    a.ScaleX = 1e300;
    a.ScaleY = -1e300;
    t->SetAttributes(a);
    t->Layout();
    EXPECT_EQ(t->GetTextExtent().left, INT32_MAX);
    EXPECT_EQ(t->GetTextExtent().top, INT32_MIN);
}

TEST_F(VecTextTest, ScaleRotationAndInclineApplyAboutTheOrigin) {
    auto t = Make(u"B", 1000, 2000);
    TDVecTextAttributes a;
    t->GetAttributes(a);
    a.ScaleX = 2;
    a.ScaleY = 3;
    t->SetAttributes(a);
    t->Layout();
    EXPECT_EQ(Corners(*t), "(1000,2000)");
    // The 20 x 100 stroke becomes 40 x 300 and grows away from the origin, which itself stays in
    // place.
    TDMatQuad q = t->GetGlyph(0)->GetBoundingCorners();
    EXPECT_DOUBLE_EQ(q.P3.X, 1040);
    EXPECT_DOUBLE_EQ(q.P3.Y, 2300);
    // The spacing scales along with the advances: (20 + 1) * 2 = 42 and (100 + 1) * 3 = 303. The
    // origin plays no part in the extent.
    EXPECT_EQ(t->GetTextExtent().left, 42);
    EXPECT_EQ(t->GetTextExtent().top, 303);
    // ScaleY 0: no incline, so the glyph keeps its x extent.
    a.ScaleY = 0;
    a.Incline = 20;
    t->SetAttributes(a);
    t->Layout();
    q = t->GetGlyph(0)->GetBoundingCorners();
    EXPECT_DOUBLE_EQ(q.P1.X, 1000);
    EXPECT_DOUBLE_EQ(q.P3.X, 1040);
    // Rotation by 90 degrees about the origin turns the measured box along.
    a.ScaleY = 1;
    a.Incline = 0;
    a.ScaleX = 1;
    a.Angle = 90;
    t->SetAttributes(a);
    t->Layout();
    q = t->GetBoundingCorners();
    EXPECT_NEAR(q.P1.X, 1000, 1e-9);
    EXPECT_NEAR(q.P1.Y, 2000, 1e-9);
    // The sides have changed places, 100 across and 20 down. Absolute values are used so that the
    // check does not depend on which way the box turned.
    EXPECT_NEAR(std::fabs(q.P3.X - 1000), 100, 1e-9);
    EXPECT_NEAR(std::fabs(q.P3.Y - 2000), 20, 1e-9);
    const TDMatQuad g = t->GetGlyph(0)->GetBoundingCorners();
    // The two quads may list their corners in different orders, so their left edges are compared
    // and not their first corners.
    EXPECT_NEAR(std::min(g.P1.X, g.P3.X), std::min(q.P1.X, q.P3.X), 1e-9);
}

TEST_F(VecTextTest, TransformsMoveTheGlyphsAndScaleRelayouts) {
    auto t = Make(u"AB", 0, 0);
    // The glyphs move at once, without another layout: (0, 10) becomes (10, 30).
    t->Move(10, 20);
    EXPECT_EQ(t->GetOriginX(), 10);
    EXPECT_EQ(Corners(*t), "(10,30)(61,20)");
    t->TranslateToOrigin(10, 20);
    EXPECT_EQ(Corners(*t), "(0,10)(51,0)");
    t->TranslateFromOrigin(5, 5);
    EXPECT_EQ(Corners(*t), "(5,15)(56,5)");
    // For a plain text LockSize stops turning as well as moving, whereas a frame text can still be
    // turned under it.
    t->SetLockSize(true);
    t->Move(100, 100);
    t->Rotate(0, 0, 90);
    EXPECT_EQ(t->GetOriginX(), 5);
    EXPECT_EQ(t->GetAngle(), 0);
    t->SetLockSize(false);

    // Exactly 0 does nothing; a tiny factor scales.
    t->Scale(0, 0, 0, 2);
    // The factor of 2 for the height is dropped too, since a zero on either axis cancels the whole
    // call.
    EXPECT_EQ(t->GetScaleY(), 1);
    // Guards against a tolerance in the zero test: a factor this small must still be applied, and
    // the inverse factor below then brings the scale back to 1.
    t->Scale(0, 0, 0.00001, 1);
    EXPECT_DOUBLE_EQ(t->GetScaleX(), 0.00001);
    t->Scale(0, 0, 100000, 1);
    EXPECT_NEAR(t->GetScaleX(), 1, 1e-12);
    t->Scale(0, 0, 2, 3);
    // The origin scales about (0, 0) as well. It was (5, 5), the tiny factor and its inverse
    // cancelled out, and 2 and 3 now give (10, 15).
    EXPECT_DOUBLE_EQ(t->GetOriginX(), 10);
    EXPECT_DOUBLE_EQ(t->GetOriginY(), 15);
    EXPECT_DOUBLE_EQ(t->GetScaleY(), 3);
    t->SetLockResize(true);
    t->Scale(0, 0, 2, 2);
    EXPECT_DOUBLE_EQ(t->GetScaleY(), 3);
    t->SetLockResize(false);

    // A quarter turn about (10, 15): the origin stays, the angle grows, the glyphs turn.
    auto r = Make(u"B", 10, 15);
    // The centre of the turn is (0, 15). The origin lies 10 to its right, and a quarter turn takes
    // it to 10 below, at (0, 25).
    r->Rotate(0, 15, 90);
    EXPECT_NEAR(r->GetOriginX(), 0, 1e-9);
    EXPECT_NEAR(r->GetOriginY(), 25, 1e-9);
    EXPECT_EQ(r->GetAngle(), 90);
    const TDMatQuad g = r->GetGlyph(0)->GetBoundingCorners();
    EXPECT_NEAR(std::fabs(g.P3.X - g.P1.X), 100, 1e-9);
    EXPECT_NEAR(std::fabs(g.P3.Y - g.P1.Y), 20, 1e-9);
    // At 90 degrees a horizontal factor lands on ScaleY.
    r->Scale(0, 0, 2, 1);
    // The text's own height now runs along the x axis, so a stretch in x has to lengthen the
    // height, not the width.
    EXPECT_DOUBLE_EQ(r->GetScaleY(), 2);
    EXPECT_DOUBLE_EQ(r->GetScaleX(), 1);

    struct Turn {
        double angle, expected;
    };
    // Whole turns are removed and the sign is kept: 370 gives 10, -370 gives -10 and not 350, and
    // 359 is left alone.
    for (const Turn& turn :
         {Turn{370, 10}, Turn{-720, 0}, Turn{360, 0}, Turn{-370, -10}, Turn{359, 359}}) {
        TDVecTextAttributes a;
        r->GetAttributes(a);
        a.Angle = turn.angle;
        r->SetAttributes(a);
        r->Update();
        EXPECT_EQ(r->GetAngle(), turn.expected) << turn.angle;
    }
}

TEST_F(VecTextTest, CornerAndEdgeHandlesResizeAboutTheOppositePoint) {
    // "B" box: (0, 0)-(20, 100).
    struct Case {
        int handle;
        double dx, dy, scaleX, scaleY, originX, originY;
    };
    // The factor is the new side over the old one, measured from the fixed opposite point.
    // Dragging the right edge by 10 gives (20 + 10) / 20 = 1.5. Dragging the top left by (-20,
    // -100) doubles both sides about (20, 100), so the origin moves to (-20, -100). An edge handle
    // ignores the movement along its own edge, such as the 7 and the 9 here.
    const Case cases[] = {
        {4, 20, 100, 2, 2, 0, 0},                                  // P3 dragged out, P1 fixed
        {0, -20, -100, 2, 2, -20, -100}, {5, 7, 50, 1, 1.5, 0, 0}, // bottom edge: height only
        {3, 10, 9, 1.5, 1, 0, 0},                                  // right edge: width only
        {7, -10, 0, 1.5, 1, -10, 0},
    };
    for (const Case& c : cases) {
        auto t = Make(u"B");
        t->MoveNode(c.handle, c.dx, c.dy, TDMatPoint());
        EXPECT_DOUBLE_EQ(t->GetScaleX(), c.scaleX) << c.handle;
        EXPECT_DOUBLE_EQ(t->GetScaleY(), c.scaleY) << c.handle;
        EXPECT_DOUBLE_EQ(t->GetOriginX(), c.originX) << c.handle;
        EXPECT_DOUBLE_EQ(t->GetOriginY(), c.originY) << c.handle;
    }
    // At 30 degrees a corner handle does nothing.
    auto t = Make(u"B");
    // At this angle the box's sides no longer follow the axes, so the drag has to leave both
    // scales at 1.
    t->Rotate(0, 0, 30);
    t->MoveNode(4, 20, 20, TDMatPoint());
    EXPECT_EQ(t->GetScaleX(), 1);
    EXPECT_EQ(t->GetScaleY(), 1);
}

// A probe beyond the range of whole micrometres the glyphs take hits nothing, not a text at the
// end of that range.
TEST_F(VecTextTest, FarProbeHitsNoText) {
    // On x86 a double outside the int32 range converts to the lowest int32. With the stroke placed
    // exactly there, a probe converted without a range check would land on it and count as a hit.
    const double x0 = -2147483648.0 - 20.7; // the A stroke runs through the lowest int32
    auto t = Make(u"A", x0, 0);
    RecordingEngine engine;
    // Shows first that the stroke can be hit at this place; otherwise the misses below would prove
    // nothing.
    ASSERT_TRUE(t->HitTest(&engine, x0 + 20.7, 50.9, 2));
    // The last value is one above the highest int32, the nearest probe that no longer fits.
    for (double x : {1e12, -1e12, 2147483648.0})
        EXPECT_FALSE(t->HitTest(&engine, x, 50.9, 2)) << x;
    // The same for y, with an x that is on the stroke.
    EXPECT_FALSE(t->HitTest(&engine, x0 + 20.7, 1e300, 2));
}

TEST_F(VecTextTest, DrawsHitsAndShowsItsHandles) {
    auto t = Make(u"AB", 0, 0);
    t->SetColor(0x00ff00);
    RecordingEngine engine;
    t->Draw(&engine, false);
    int strokes = 0;
    for (const std::string& call : engine.calls)
        if (call.rfind("DrawLine", 0) == 0)
            ++strokes;
    EXPECT_EQ(strokes, 2);
    // At x 20.7 the "A" stroke runs through y 51.4, half a unit from the probe. The "B" stroke
    // starts at x 51 and passes exactly through (61, 50), while at x 30 the "A" stroke is already
    // down at y 70.
    EXPECT_TRUE(t->HitTest(&engine, 20.7, 50.9, 2)); // on the A stroke
    EXPECT_TRUE(t->HitTest(&engine, 61, 50, 2));     // on the B stroke
    EXPECT_FALSE(t->HitTest(&engine, 30, 20, 2));

    RecordingEngine nodes;
    t->DrawNodes(&nodes);
    // Eight frame handles, the centre, and last the origin as a control node.
    ASSERT_EQ(nodes.calls.size(), 10u);
    EXPECT_EQ(nodes.calls.back(), "Node 0 0 kind=5 locked=0");
    // The handles follow the inked box (0, 0)-(71, 100), not the extent of 72 x 101 that includes
    // the spacing, so the middle is (35.5, 50).
    EXPECT_EQ(nodes.calls[nodes.calls.size() - 2], "Node 35.5 50 kind=11 locked=0");
    // A point exactly on a corner handle, which still finds nothing until the text is selected.
    EXPECT_EQ(t->HitNode(&engine, 71, 100, 2), -1); // not selected
    t->SetSelected(true);
    EXPECT_EQ(t->HitNode(&engine, 71, 100, 2), 4);
    EXPECT_EQ(t->HitNode(&engine, 35.5, 0, 2), 1);
    TDMatVarPointArrayList* outline = nullptr;
    EXPECT_FALSE(t->GetOutline(outline));
    const TDMatPoint c = t->GetCenter();
    EXPECT_DOUBLE_EQ(c.X, 35.5);
    EXPECT_DOUBLE_EQ(c.Y, 50);
}

TEST_F(VecTextTest, BothRecordFormsKeepEveryStoredField) {
    // The small font has no é, so the letter must survive in the text although it never gets a
    // glyph; that leaves two glyphs for the four characters.
    auto t = Make(u"A\u00e9\nB", 12.5, -3);
    TDVecTextAttributes a;
    t->GetAttributes(a);
    a.Incline = 5;
    a.Vertical = 1;
    a.Justification = 1;
    a.VerticalAlignment = 2;
    a.Resolution = 7;
    a.LineWidth = 3;
    // 31 characters and the closing zero take 32 bytes, and the name has to come back uncut. No
    // font goes by it, so reading falls back on the default font, the fixture's own.
    std::strcpy(a.FontName, "A font name thirty-one chars!!!");
    t->SetAttributes(a);
    auto check = [&](const TDVecText& r) {
        EXPECT_EQ(r.GetText(), u"A\u00e9\nB");
        EXPECT_EQ(r.GetOriginX(), 12.5);
        EXPECT_EQ(r.GetOriginY(), -3);
        EXPECT_EQ(r.GetIncline(), 5);
        EXPECT_TRUE(r.GetVertical());
        EXPECT_FALSE(r.GetUnderline());
        EXPECT_EQ(r.GetJustification(), 1);
        EXPECT_EQ(r.GetVerticalAlignment(), 2);
        EXPECT_EQ(r.GetResolution(), 7);
        // The line width is not part of either record and reads as 0, whereas the clone further
        // down keeps the 3.
        EXPECT_EQ(r.GetLineWidth(), 0);
        EXPECT_STREQ(r.GetFontName(), "A font name thirty-one chars!!!");
        EXPECT_EQ(r.GetFont(), font);
        EXPECT_EQ(r.GetGlyphCount(), 2);
    };
    auto binary = BinaryRoundTrip(*t);
    ASSERT_NE(binary, nullptr);
    check(*binary);
    const std::string xml = XmlOf(*t);
    // The XML stores alignments as words, not as numbers.
    EXPECT_NE(xml.find("<Justification>Center</Justification>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<VerticalAlignment>Bottom</VerticalAlignment>"), std::string::npos);
    auto fromXml = XmlRoundTrip(*t);
    ASSERT_NE(fromXml, nullptr);
    check(*fromXml);
    std::unique_ptr<TDVecText> copy(static_cast<TDVecText*>(t->Clone()));
    EXPECT_EQ(copy->GetLineWidth(), 3);
    EXPECT_EQ(Corners(*copy), Corners(*t));

    // Alignment names compare ignoring case; an unknown one gives 0.
    std::string lower = xml;
    // The angle brackets in the search keep the match to the element's value, and the 8 covers the
    // name with both of them.
    lower.replace(lower.find(">Center<"), 8, ">cEnTeR<");
    lower.replace(lower.find(">Bottom<"), 8, ">Middle<");
    auto named = ReadXml<TDVecText>(lower);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetJustification(), 1);
    EXPECT_EQ(named->GetVerticalAlignment(), 0);
}

TEST_F(VecTextTest, OlderRecordsReadAnsiTextAndTopAlignment) {
    auto t = Make(u"A\u00e9", 0, 0);
    // Not 0, so that the oldest form, which has no alignment, can be told apart by the 0 it reads
    // back.
    t->SetVerticalAlignment(2);
    const std::vector<uint8_t> now = BinaryOf(*t, true);
    // Replace the wide text and what follows by the 8-bit text.
    const size_t wideTail = (2 + 1) * 2 + 4;
    // The ten bytes dropped are two UTF-16 units and a zero unit, 6 bytes, and the alignment's 4.
    std::vector<uint8_t> prefix(now.begin(), now.end() - long(wideTail));
    struct Case {
        uint32_t version;
        bool withAlignment;
        int8_t alignment;
    };
    // Both versions store 8-bit text, but only the newer of the two follows it with an alignment.
    // The reader has to go by the version, as nothing in the bytes marks the difference.
    for (const Case& c : {Case{0x03000000, true, 2}, Case{0x02010200, false, 0}}) {
        std::vector<uint8_t> old = prefix;
        // The byte 0xe9 must widen to U+00E9.
        for (uint8_t b : {uint8_t('A'), uint8_t(0xe9), uint8_t(0)})
            old.push_back(b);
        // The alignment is a 32-bit value with its lowest byte first.
        if (c.withAlignment)
            for (uint8_t b : {2, 0, 0, 0})
                old.push_back(b);
        auto r = ReadTagged<TDVecText>(old, c.version);
        ASSERT_NE(r, nullptr) << std::hex << c.version;
        EXPECT_EQ(r->GetText(), u"A\u00e9");
        EXPECT_EQ(r->GetVerticalAlignment(), c.alignment);
    }
    // A record cut short is refused.
    std::vector<uint8_t> cut(now.begin(), now.begin() + 40);
    EXPECT_EQ(ReadTagged<TDVecText>(cut), nullptr);
}

} // namespace

namespace {

// The built-in font: a carriage return finds no glyph, so CR LF lays out as LF, and one line
// measures the font's 12800 units plus the line spacing.
TEST(VecTextBuiltInFont, CarriageReturnsAddNothing) {
    TDFontManager::DeleteInstance();
    ASSERT_TRUE(LoadBuiltInVectorFont());
    TDVecText a;
    TDVecText b;
    TDVecTextAttributes attributes;
    a.GetAttributes(attributes);
    // Both texts get the same font object through one attribute record, so any difference in the
    // layouts can come only from the carriage return.
    attributes.Font = TDFontManager::GetInstance()->FindFont("", 0);
    a.SetAttributes(attributes);
    b.SetAttributes(attributes);
    a.SetText(u"H\r\nH");
    b.SetText(u"H\nH");
    ASSERT_EQ(a.GetGlyphCount(), 2);
    ASSERT_EQ(b.GetGlyphCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TDMatQuad qa = a.GetGlyph(i)->GetBoundingCorners();
        const TDMatQuad qb = b.GetGlyph(i)->GetBoundingCorners();
        EXPECT_EQ(qa.P1.X, qb.P1.X);
        EXPECT_EQ(qa.P1.Y, qb.P1.Y);
    }
    // Two lines of 12800 + 1 each; a carriage return counted as a line would make it three.
    EXPECT_EQ(a.GetTextExtent().top, 2 * 12801);
    TDFontManager::DeleteInstance();
}

} // namespace

namespace {

// Texts share the fonts the manager hands out: a default font that is replaced, and the fonts of
// a manager that is deleted, live on while a text still lays out with them.
TEST(VecTextFontLifetime, ATextKeepsTheFontsItTookFromTheManager) {
    TDFontManager::DeleteInstance();
    // The manager takes the font over, and the test never deletes it.
    ASSERT_TRUE(TDFontManager::GetInstance()->SetDefaultFont(SmallFont()));
    TDVecText viaAttributes;
    TDVecTextAttributes attributes;
    viaAttributes.GetAttributes(attributes);
    attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
    viaAttributes.SetAttributes(attributes);
    viaAttributes.SetText(u"AB");
    // The clone has to share in the font too, as it is used after the manager is gone.
    std::unique_ptr<TDVecText> copy(static_cast<TDVecText*>(viaAttributes.Clone()));
    // Read from a file: an unknown name takes the default font, a "TT" name a converted face.
    auto byName = ReadXml<TDVecText>("<VectorText><FontName>Small</FontName></VectorText>");
    auto converted =
        ReadXml<TDVecText>("<VectorText><FontName>TT:DejaVu Sans</FontName></VectorText>");
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(converted, nullptr);
    ASSERT_STREQ(byName->GetFont()->GetName(), "Small");
    // The reference for the later layouts, taken while the manager still has the font.
    const std::string laidOut = Corners(viaAttributes);

    // From here the manager no longer offers the small font, so the texts that use it must be what
    // keeps it.
    ASSERT_TRUE(TDFontManager::GetInstance()->SetDefaultFont(new TDVecFont));
    // Another text and back again, so that the glyphs are laid out afresh from the font and not
    // just left over from before.
    viaAttributes.SetText(u"BA");
    viaAttributes.SetText(u"AB");
    EXPECT_EQ(Corners(viaAttributes), laidOut);
    // Now the manager's own hold on its fonts ends as well, including the converted face.
    TDFontManager::DeleteInstance();
    for (TDVecText* text : {&viaAttributes, copy.get()}) {
        text->SetText(u"AB");
        EXPECT_EQ(Corners(*text), laidOut);
        EXPECT_STREQ(text->GetFont()->GetName(), "Small");
    }
    // This font was taken while reading a record, not through SetAttributes, and must be held just
    // as firmly.
    byName->SetText(u"AB");
    EXPECT_EQ(byName->GetGlyphCount(), 2);
    EXPECT_STREQ(byName->GetFont()->GetName(), "Small");
    converted->SetText(u"AB");
    EXPECT_EQ(converted->GetGlyphCount(), 2);
    EXPECT_STREQ(converted->GetFont()->GetName(), "TT:DejaVu Sans");
    // A text takes over a font another text holds, through the attributes as the tool windows
    // pass them.
    TDVecText later;
    // The record carries the font from one text to another. The copy goes away before the record
    // is used, and the font lives on because viaAttributes still holds it.
    copy->GetAttributes(attributes);
    copy.reset();
    later.SetAttributes(attributes);
    // Handing a text a font it may already hold must not let go of that font on the way.
    viaAttributes.SetAttributes(attributes);
    byName->SetAttributes(attributes);
    viaAttributes.SetText(u"A");
    byName.reset();
    // With the copy and byName gone, the font must still give the same layout for the text that
    // received it last.
    later.SetText(u"AB");
    EXPECT_EQ(Corners(later), laidOut);
    TDFontManager::DeleteInstance();
}

} // namespace
