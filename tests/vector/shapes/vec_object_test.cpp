/*
 * Checks what a vector object does apart from its own geometry, with a line standing in as the
 * concrete shape. The record tests write a line through the helpers, compare it with hand-built
 * bytes or text, and read it back to see which shared values survive. The frame tests draw, hit
 * and drag the eight handles around the bounding box. The remaining tests cover copying and the
 * route of a change from object to owning model to observer. Each test builds its own objects, so
 * nothing carries over between them.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"

#include <gtest/gtest.h>

using test_support::BinaryOf;
using test_support::Put;
using test_support::RecordingEngine;

using test_support::MakeLine;

namespace {

// The shared part adds up to 1 + 4 + 1 + 1 + 1 + 4 + 4 = 16 bytes. The class tag adds 4 in front
// and the line's four doubles 32 behind, giving 52. Without the tag the size is 48. Reordering or
// widening a field changes these bytes and so breaks existing data.
TEST(VecObject, SharedRecordIsSixteenBytesAndTheTaggedLineFiftyTwo) {
    TDVecLine line = MakeLine(1, 2, 3, 4);
    line.SetSelected(true);
    line.SetLockSize(true);
    line.SetResizeProportional(true);
    line.SetLayer(-7);
    line.SetColor(0x00123456);
    std::vector<uint8_t> golden;
    Put<uint32_t>(golden, MakeClassTag("line"));
    Put<uint8_t>(golden, 1);  // Selected
    Put<int32_t>(golden, 1);  // Type
    Put<uint8_t>(golden, 0);  // LockResize
    Put<uint8_t>(golden, 1);  // LockSize
    Put<uint8_t>(golden, 1);  // ResizeProportional
    Put<int32_t>(golden, -7); // Layer
    Put<int32_t>(golden, 0x123456);
    for (double v : {1.0, 2.0, 3.0, 4.0})
        Put(golden, v);
    ASSERT_EQ(golden.size(), 52u);
    EXPECT_EQ(BinaryOf(line, true), golden);
    EXPECT_EQ(BinaryOf(line).size(), size_t(TDVecObject::kSharedRecordSize + 32));
}

TEST(VecObject, BinaryKeepsSelectionAndTheStoredTypeXmlDoesNot) {
    TDVecLine line = MakeLine(0, 0, 5, 5);
    line.SetSelected(true);
    line.SetLockResize(true);
    auto binary = test_support::BinaryRoundTrip(line);
    ASSERT_NE(binary, nullptr);
    EXPECT_TRUE(binary->IsSelected());
    EXPECT_TRUE(binary->GetLockResize());
    EXPECT_EQ(binary->GetOwner(), nullptr);

    auto xml = test_support::XmlRoundTrip(line);
    ASSERT_NE(xml, nullptr);
    EXPECT_FALSE(xml->IsSelected());
    EXPECT_TRUE(xml->GetLockResize());

    // The type comes from the data, not from the class read; the byte is the int32's low byte.
    std::vector<uint8_t> bytes = BinaryOf(line, true);
    // The tag fills bytes 0 to 3 and the selection flag byte 4, so the type's int32 starts at byte
    // 5. These two writes turn it into 0x7F09, or 32521, and the object must still report 9.
    bytes[5] = 0x09;
    bytes[6] = 0x7F;
    auto retyped = test_support::ReadTagged<TDVecLine>(bytes);
    ASSERT_NE(retyped, nullptr);
    EXPECT_EQ(retyped->GetType(), 9);
}

TEST(VecObject, XmlSharedValuesAndUnknownType) {
    TDVecLine line = MakeLine(1, 2, 3, 4);
    line.SetLockSize(true);
    line.SetLayer(3);
    line.SetColor(0x0000FF);
    const std::string text = test_support::XmlOf(line);
    // Comparing the whole text fixes the order of the elements, the indent, the six decimals and
    // the six colour digits. Selection has no element here, which is why it is lost on the way
    // through XML.
    EXPECT_EQ(text, "<VectorLine>\n"
                    "    <Type>Line</Type>\n"
                    "    <LockResize>False</LockResize>\n"
                    "    <LockSize>True</LockSize>\n"
                    "    <ResizeProportional>False</ResizeProportional>\n"
                    "    <Layer>3</Layer>\n"
                    "    <Color Format=\"RGB\">0x0000FF</Color>\n"
                    "    <X1>1.000000</X1>\n"
                    "    <Y1>2.000000</Y1>\n"
                    "    <X2>3.000000</X2>\n"
                    "    <Y2>4.000000</Y2>\n"
                    "</VectorLine>\n");

    // An unknown type name must not reject the object: the type becomes 0 and the remaining
    // elements are still read. Elements that are absent, such as the colour and X1, read as 0, and
    // a lower-case "true" is accepted.
    auto unknown = test_support::ReadXml<TDVecLine>(
        "<VectorLine><Type>Spiral</Type><LockSize>true</LockSize><X2>8</X2></VectorLine>");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetType(), 0);
    EXPECT_TRUE(unknown->GetLockSize());
    EXPECT_EQ(unknown->GetColor(), 0);
    EXPECT_EQ(unknown->GetLine().P2.X, 8.0);
    EXPECT_EQ(unknown->GetLine().P1.X, 0.0);
}

TEST(VecObject, CopyKeepsEverythingButTheOwner) {
    TDVecModel model;
    TDVecLine line = MakeLine(1, 2, 3, 4);
    line.SetOwner(&model);
    line.SetSelected(true);
    line.SetLayer(2);
    line.SetColor(5);
    line.SetLockResize(true);
    // Clone hands back a raw pointer that the caller must delete, hence the unique_ptr. The copy
    // starts without an owner, so changing it does not reach the model of the original.
    std::unique_ptr<TDVecObject> copy(line.Clone());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_TRUE(copy->GetLockResize());
    EXPECT_EQ(copy->GetColor(), 5);
    EXPECT_EQ(copy->GetType(), kVecLine);
}

TEST(VecObject, FrameHandlesAreDrawnAndHitCornersFirst) {
    RecordingEngine engine;
    TDVecLine line = MakeLine(0, 0, 100, 40);
    line.SetLockResize(true);
    line.DrawFrameHandles(&engine);
    // One call for the frame, then the corners as calls 1 to 4 and the edge midpoints as calls 5
    // to 8. The resize lock shows up as locked=1 on the marks.
    ASSERT_EQ(engine.calls.size(), 9u);
    EXPECT_EQ(engine.calls[0], "DrawXorFrame (0,0)(100,0)(100,40)(0,40)");
    EXPECT_EQ(engine.calls[1], "Node 0 0 kind=1 locked=1");
    EXPECT_EQ(engine.calls[4], "Node 0 40 kind=1 locked=1");
    EXPECT_EQ(engine.calls[5], "Node 50 0 kind=1 locked=1");
    EXPECT_EQ(engine.calls[8], "Node 0 20 kind=1 locked=1");
    // A null engine has to be tolerated; the test passes if the call returns.
    line.DrawFrameHandles(nullptr);

    EXPECT_EQ(line.HitFrameHandle(&engine, 0, 0, 5), -1); // not selected
    line.SetSelected(true);
    struct Case {
        double x, y;
        int handle;
    };
    // Handle numbers run around the frame from (0, 0), so corners are even and midpoints odd,
    // unlike the drawing order above. With tolerance 5, (101, 1) still finds corner 2, while (25,
    // 20) is near no handle and gives -1.
    const Case cases[] = {
        {0, 0, 0},    {101, 1, 2}, {100, 40, 4}, {0, 40, 6},   {50, 0, 1},
        {100, 20, 3}, {50, 40, 5}, {0, 20, 7},   {25, 20, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line.HitFrameHandle(&engine, c.x, c.y, 5), c.handle) << c.x << "," << c.y;

    // A short line: the corner wins over the midpoint, the lower corner over the higher.
    TDVecLine small = MakeLine(0, 0, 6, 0);
    small.SetSelected(true);
    // At x = 3 the midpoint handle is hit exactly and corners 0 and 2 are both 3 away, yet the
    // answer is 0. At x = 5 corners 2 and 4 share the place (6, 0), and 2 is returned.
    EXPECT_EQ(small.HitFrameHandle(&engine, 3, 0, 5), 0);
    EXPECT_EQ(small.HitFrameHandle(&engine, 5, 0, 2), 2);
}

// A line whose frame runs from (40000, 35000) to (60000, 45000).
TEST(VecObject, ScaleByHandleMovesTheHandleAndKeepsTheOppositeOne) {
    struct Case {
        int handle;
        double dx, dy;
        double x1, y1, x2, y2;
    };
    // Handle 4 stretches the width from 20000 to 25000 and the height from 10000 to 12000 while
    // (40000, 35000) stays. Handles on an edge use one component of the offset: 3 ignores dy and 1
    // ignores dx. Handle 9 does not exist and must change nothing.
    for (const Case& c : {Case{4, 5000, 2000, 40000, 35000, 65000, 47000},
                          Case{0, 5000, 2000, 45000, 37000, 60000, 45000},
                          Case{3, 5000, 2000, 40000, 35000, 65000, 45000},
                          Case{1, 3000, -2000, 40000, 33000, 60000, 45000},
                          Case{7, -4000, 0, 36000, 35000, 60000, 45000},
                          Case{9, 5000, 5000, 40000, 35000, 60000, 45000}}) {
        TDVecLine line = MakeLine(40000, 35000, 60000, 45000);
        line.ScaleByHandle(c.handle, c.dx, c.dy, TDMatPoint());
        EXPECT_DOUBLE_EQ(line.GetLine().P1.X, c.x1) << c.handle;
        EXPECT_DOUBLE_EQ(line.GetLine().P1.Y, c.y1) << c.handle;
        EXPECT_DOUBLE_EQ(line.GetLine().P2.X, c.x2) << c.handle;
        EXPECT_DOUBLE_EQ(line.GetLine().P2.Y, c.y2) << c.handle;
    }
}

TEST(VecObject, ScaleByHandleLeavesAnAxisWithoutExtentAndAResizeLockedObject) {
    // A width of 0 offers nothing to scale, so the offset of 5000 in X is dropped. In Y the height
    // still grows from 8000 to 9000.
    TDVecLine vertical = MakeLine(1000, 1000, 1000, 9000);
    vertical.ScaleByHandle(4, 5000, 1000, TDMatPoint());
    EXPECT_DOUBLE_EQ(vertical.GetLine().P1.X, 1000);
    EXPECT_DOUBLE_EQ(vertical.GetLine().P2.X, 1000);
    EXPECT_DOUBLE_EQ(vertical.GetLine().P2.Y, 10000);
    TDVecLine locked = MakeLine(0, 0, 10000, 10000);
    locked.SetLockResize(true);
    locked.ScaleByHandle(4, 5000, 5000, TDMatPoint());
    EXPECT_DOUBLE_EQ(locked.GetLine().P2.X, 10000);
}

TEST(VecObject, NotifyChangedReachesTheModelsObserver) {
    // The objects are destroyed in reverse order: the line goes before the model it points to, and
    // the model before its observer. Keep this order of declaration.
    test_support::CountingObserver observer;
    TDVecModel model;
    EXPECT_FALSE(model.SetInterface(nullptr));
    ASSERT_TRUE(model.SetInterface(&observer));
    TDVecLine line;
    line.NotifyChanged(); // no owner: nothing
    line.SetOwner(&model);
    line.NotifyChanged();
    EXPECT_EQ(observer.changed, 1);
    EXPECT_EQ(observer.selection, 0);
}

} // namespace
