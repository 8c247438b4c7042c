/*
 * Checks how a line draws, answers hits, obeys its locks, transforms and survives storage. Tests
 * build a line from two end points, edit it and read the ends back, while drawing and hits go
 * through a recording engine that logs calls or maps micrometres to pixels. In the lock test each
 * step starts from the ends and locks that the previous one left, so its steps cannot be reordered
 * without new expected numbers.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/shapes/vec_line.h"

#include <cmath>
#include <gtest/gtest.h>

using test_support::RecordingEngine;

using test_support::MakeLine;

namespace {

TEST(VecLine, DrawsWithItsColourTheNormalPenAndItsNodes) {
    RecordingEngine engine;
    TDVecLine line = MakeLine(1, 2, 3, 4);
    line.SetColor(0x0000FF);
    line.Draw(&engine, true);
    line.SetLockSize(true);
    line.DrawNodes(&engine);
    // The nodes come as start, end and then the midpoint (2, 3). The size lock set just before
    // shows at the midpoint alone.
    const std::vector<std::string> expected = {
        "SetColor 0x0000FF",         "DrawLine 1 2 3 4 xor=1 glyph=0 width=0",
        "Node 1 2 kind=1 locked=0",  "Node 3 4 kind=1 locked=0",
        "Node 2 3 kind=11 locked=1",
    };
    EXPECT_EQ(engine.calls, expected);
    // Drawing without an engine must simply return; the check is that nothing crashes.
    line.Draw(nullptr, false);
}

TEST(VecLine, OutlineIsTwoFlaggedPoints) {
    TDVecLine line = MakeLine(1, 2, 3, 4);
    TDMatVarPointArrayList* list = nullptr;
    ASSERT_TRUE(line.GetOutline(list));
    // The second call gets the list made by the first and adds to it, which is why two entries are
    // expected below. The list belongs to the caller, who deletes it at the end.
    ASSERT_TRUE(line.GetOutline(list));
    ASSERT_EQ(list->GetCount(), 2);
    const TDMatVarPointArray& a = *list->GetItem(0);
    ASSERT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetItem(1)->X, 3.0);
    EXPECT_EQ(a.GetItem(1)->Flag, 1);
    delete list;
}

TEST(VecLine, HitTestInDevicePixels) {
    RecordingEngine engine(10.0); // ten micrometres a pixel
    const TDVecLine flat = MakeLine(0, 0, 1000, 0);
    const TDVecLine slanted = MakeLine(0, 0, 1000, 1000);
    struct Case {
        const char* what;
        const TDVecLine* line;
        double x, y;
        bool hit;
    };
    // Five pixels are 50 micrometres, so the line's box ends at pixel 105: 1050 is in and 1060 is
    // out. Rounding enters the slanted cases: (528.3, 471.7) becomes pixel (53, 47), about 4.2
    // from the diagonal, and (542.5, 457.5) becomes (54, 46), about 5.7 from it.
    const Case cases[] = {
        {"on a horizontal line", &flat, 500, 0, true},
        {"inside the widened box", &flat, 500, 50, true},
        {"beyond the end by the tolerance", &flat, 1050, 0, true},
        {"beyond the end by more", &flat, 1060, 0, false},
        {"above the box", &flat, 500, 60, false},
        // 4 px from the diagonal and 6 px from it, inside its box.
        {"tolerance - 1 from a slanted line", &slanted, 500 + 28.3, 500 - 28.3, true},
        {"tolerance + 1 from a slanted line", &slanted, 500 + 42.5, 500 - 42.5, false},
        {"near the infinite line beyond the end, inside the box", &slanted, 1030, 1030, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line->HitTest(&engine, c.x, c.y, 5), c.hit) << c.what;
    EXPECT_FALSE(flat.HitTest(nullptr, 0, 0, 5));
    // A vertical line, ends given downwards.
    EXPECT_TRUE(MakeLine(100, 300, 100, 0).HitTest(&engine, 140, 150, 5));
}

TEST(VecLine, HitNodeOnlyWhenSelectedStartFirst) {
    RecordingEngine engine;
    TDVecLine line = MakeLine(0, 0, 4, 0);
    EXPECT_EQ(line.HitNode(&engine, 0, 0, 5), -1);
    line.SetSelected(true);
    EXPECT_EQ(line.HitNode(&engine, 2, 0, 5), 0); // both ends within the tolerance
    // Eight units from the start but four from the end, so the search passes over node 0.
    EXPECT_EQ(line.HitNode(&engine, 8, 0, 5), 1);
    EXPECT_EQ(line.HitNode(&engine, 4, 6, 5), -1);
}

TEST(VecLine, LocksAndNodeMoves) {
    TDVecLine line = MakeLine(0, 0, 10, 0);
    // Node 2, the midpoint, does not reshape the line.
    line.MoveNode(2, 5, 5, TDMatPoint());
    EXPECT_EQ(line.GetLine().P2.X, 10.0);
    line.MoveNode(1, 5, 5, TDMatPoint());
    EXPECT_EQ(line.GetLine().P2.X, 15.0);
    EXPECT_EQ(line.GetLine().P2.Y, 5.0);

    // The resize lock stops node drags and scaling but lets Move through, which takes the ends to
    // (1, 2) and (16, 7).
    line.SetLockResize(true);
    line.MoveNode(0, 1, 1, TDMatPoint());
    line.Scale(0, 0, 2, 2);
    EXPECT_EQ(line.GetLine().P1.X, 0.0);
    EXPECT_EQ(line.GetLine().P2.X, 15.0);
    line.Move(1, 2);
    EXPECT_EQ(line.GetLine().P1.X, 1.0);
    EXPECT_EQ(line.GetLine().P2.Y, 7.0);

    line.SetLockSize(true);
    line.Move(100, 100);
    line.Rotate(0, 0, 90);
    EXPECT_EQ(line.GetLine().P1.X, 1.0);
    line.TranslateToOrigin(1, 2); // never refused
    EXPECT_EQ(line.GetLine().P1.X, 0.0);
    EXPECT_EQ(line.GetLine().P1.Y, 0.0);
    // The end goes from (16, 7) to (15, 5) and then to (18, 8), still under both locks.
    line.TranslateFromOrigin(3, 3);
    EXPECT_EQ(line.GetLine().P2.X, 18.0);
}

TEST(VecLine, RotateScaleAndFrame) {
    TDVecLine line = MakeLine(0, 0, 10, 20);
    const TDMatQuad q = line.GetBoundingCorners();
    EXPECT_EQ(q.P1.X, 0.0);
    EXPECT_EQ(q.P2.X, 10.0);
    EXPECT_EQ(q.P2.Y, 0.0);
    // The corners follow the direction of the line and are not sorted: P1 is the start and P3 the
    // end. Code that needs a minimum and a maximum has to compare them itself.
    const TDMatQuad back = MakeLine(10, 20, 0, 0).GetBoundingCorners();
    EXPECT_EQ(back.P1.X, 10.0);
    EXPECT_EQ(back.P1.Y, 20.0);
    EXPECT_EQ(back.P2.X, 0.0);
    EXPECT_EQ(back.P2.Y, 20.0);
    EXPECT_EQ(back.P3.X, 0.0);
    EXPECT_EQ(back.P4.X, 10.0);
    EXPECT_EQ(back.P4.Y, 0.0);

    const TDMatPoint c = line.GetCenter();
    // Half a turn about the midpoint (5, 10) swaps the ends.
    line.Rotate(c.X, c.Y, 180);
    EXPECT_NEAR(line.GetLine().P1.X, 10.0, 1e-9);
    EXPECT_NEAR(line.GetLine().P1.Y, 20.0, 1e-9);
    EXPECT_NEAR(line.GetLine().P2.X, 0.0, 1e-9);
    EXPECT_NEAR(line.GetLine().P2.Y, 0.0, 1e-9);

    // The pivot is now the start, so only the end moves: 10 + (0 - 10) * 2 = -10 and 20 + (0 - 20)
    // * 0.5 = 10.
    line.Scale(10, 20, 2, 0.5);
    EXPECT_NEAR(line.GetLine().P2.X, -10.0, 1e-9);
    EXPECT_NEAR(line.GetLine().P2.Y, 10.0, 1e-9);
}

TEST(VecLine, UpdateTellsTheModel) {
    test_support::CountingObserver observer;
    TDVecModel model;
    model.SetInterface(&observer);
    TDVecLine line = MakeLine(0, 0, 1, 1);
    line.SetOwner(&model);
    // A count of one after both calls shows that Move itself does not notify the model; Update
    // does.
    line.Move(1, 1);
    line.Update();
    EXPECT_EQ(observer.changed, 1);
}

TEST(VecLine, BothFormsRoundTrip) {
    TDVecLine line = MakeLine(-1.5, 2.25, 1e6, -3);
    line.SetColor(0x00ABCDEF);
    std::unique_ptr<TDVecLine> copies[] = {test_support::BinaryRoundTrip(line),
                                           test_support::XmlRoundTrip(line)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetLine().P1.X, -1.5);
        EXPECT_EQ(back->GetLine().P1.Y, 2.25);
        EXPECT_EQ(back->GetLine().P2.X, 1e6);
        EXPECT_EQ(back->GetLine().P2.Y, -3.0);
        EXPECT_EQ(back->GetColor(), 0x00ABCDEF);
        EXPECT_EQ(back->GetType(), kVecLine);
    }
    // A record cut short fails the load.
    std::vector<uint8_t> bytes = test_support::BinaryOf(line, true);
    // One missing byte is enough to get null back and not a partly filled line.
    bytes.resize(bytes.size() - 1);
    EXPECT_EQ(test_support::ReadTagged<TDVecLine>(bytes), nullptr);
}

} // namespace
