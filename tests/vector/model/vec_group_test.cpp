/*
 * Checks a group of vector objects from building it to drawing, editing, hit testing and recording
 * it. A group keeps its members relative to its own centre, so moving or scaling changes only the
 * frame, and the members' places on the drawing are worked out when asked for; a rotation is the
 * exception and changes the members themselves. Many tests start from the same two-line group and
 * compare frame corners and member lines with hand-worked numbers. Others rebuild groups from XML
 * and binary data, including groups nested deeper than permitted.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/model/vec_group.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"

#include <gtest/gtest.h>
#include <string>

using test_support::Put;
using test_support::RecordingEngine;

using test_support::NewLine;

namespace {

// The group of the lines (0, 0)-(10, 0) and (0, 10)-(10, 10).
std::unique_ptr<TDVecGroup> TwoLines(int32_t secondColor = 0) {
    auto group = std::make_unique<TDVecGroup>();
    group->AddMember(NewLine(0, 0, 10, 0));
    group->AddMember(NewLine(0, 10, 10, 10, secondColor));
    // Has to follow the last AddMember: it works out the frame from the members and makes them
    // relative to its centre (5, 5), so (0, 0) is stored as (-5, -5).
    group->TakeMembers();
    return group;
}

// Gives the line as the group stores it, relative to the centre and not placed on the drawing. The
// cast is unchecked, so the index must name an existing member that is a line.
TDMatLine MemberLine(const TDVecGroup& group, int index) {
    return static_cast<const TDVecLine*>(group.GetMember(index))->GetLine();
}

// The list must hold eight numbers, X then Y for P1 to P4: the loop reads e[0] to e[7] without
// looking at the list's length.
void ExpectQuad(const TDMatQuad& q, std::initializer_list<double> v, const char* what) {
    const double* e = v.begin();
    const TDMatPoint* points[] = {&q.P1, &q.P2, &q.P3, &q.P4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[i]->X, e[2 * i], 1e-9) << what << " P" << i + 1;
        EXPECT_NEAR(points[i]->Y, e[2 * i + 1], 1e-9) << what << " P" << i + 1;
    }
}

TEST(VecGroup, TakeMembersPutsThemIntoGroupSpace) {
    auto group = TwoLines();
    ExpectQuad(group->GetExtent(), {0, 0, 10, 0, 10, 10, 0, 10}, "extent");
    EXPECT_EQ(group->GetOrigin().X, 5.0);
    EXPECT_EQ(group->GetOrigin().Y, 5.0);
    // The lengths are measured from the centre to the edge, so a frame 10 wide gives 5.
    EXPECT_EQ(group->GetLengthX(), 5.0);
    EXPECT_EQ(group->GetLengthY(), 5.0);
    EXPECT_EQ(group->GetCount(), 2);
    EXPECT_EQ(MemberLine(*group, 0).P1.X, -5.0);
    EXPECT_EQ(MemberLine(*group, 0).P1.Y, -5.0);
    EXPECT_EQ(MemberLine(*group, 1).P2.X, 5.0);
    EXPECT_EQ(MemberLine(*group, 1).P2.Y, 5.0);

    // An unturned ellipse counts by its edge midpoints.
    TDVecGroup round;
    auto* ellipse = new TDVecEllipse;
    ellipse->SetGeometry(TDMatEllipse{0, 0, 10, 5, 0});
    ellipse->SetLockSize(true);
    round.AddMember(ellipse);
    // Joining a group clears the member's own size lock.
    EXPECT_FALSE(ellipse->GetLockSize());
    round.TakeMembers();
    ExpectQuad(round.GetExtent(), {-10, -5, 10, -5, 10, 5, -10, 5}, "ellipse");
}

TEST(VecGroup, MoveAndDraw) {
    auto group = TwoLines(0xFF);
    group->Move(3, 4);
    // Move shifts the centre to (8, 9) and leaves the stored members alone. Drawing adds the two:
    // the first line starts at -5 + 8 = 3 and -5 + 9 = 4.
    EXPECT_EQ(MemberLine(*group, 0).P1.X, -5.0);
    RecordingEngine engine;
    group->Draw(&engine, false);
    const std::vector<std::string> expected = {
        "SetColor 0x000000",
        "DrawLine 3 4 13 4 xor=0 glyph=0 width=0",
        "SetColor 0x0000FF",
        "DrawLine 3 14 13 14 xor=0 glyph=0 width=0",
    };
    EXPECT_EQ(engine.calls, expected);
    // Drawn again after a change, the placed members follow.
    group->Move(1, 0);
    engine.calls.clear();
    group->Draw(&engine, true);
    EXPECT_EQ(engine.calls[1], "DrawLine 4 4 14 4 xor=1 glyph=0 width=0");
    group->SetLockSize(true);
    group->Move(100, 100);
    // The size lock also stops Move, so X stays at 5 + 3 + 1 = 9.
    EXPECT_EQ(group->GetOrigin().X, 9.0);
}

TEST(VecGroup, ScaleMovesTheFrameOnly) {
    auto group = TwoLines();
    // Doubling X about (0, 0) takes both the centre and the half width from 5 to 10, so the frame
    // runs from 10 - 10 = 0 to 10 + 10 = 20.
    group->Scale(0, 0, 2, 1);
    EXPECT_EQ(group->GetOrigin().X, 10.0);
    EXPECT_EQ(group->GetOrigin().Y, 5.0);
    EXPECT_EQ(group->GetLengthX(), 10.0);
    EXPECT_EQ(group->GetScaleX(), 2.0);
    EXPECT_EQ(MemberLine(*group, 0).P1.X, -5.0);
    ExpectQuad(group->GetBoundingCorners(), {0, 0, 20, 0, 20, 10, 0, 10}, "scaled");
    ExpectQuad(group->GetQuad(), {0, 0, 10, 0, 10, 10, 0, 10}, "quad before the scale");

    // Factors of 1 change no geometry, yet the call still records the current frame as the quad.
    auto same = TwoLines();
    same->Scale(3, 3, 1, 1);
    ExpectQuad(same->GetQuad(), {0, 0, 10, 0, 10, 10, 0, 10}, "quad");
    EXPECT_EQ(same->GetScaleX(), 1.0);
    EXPECT_EQ(same->GetOrigin().X, 5.0);
    same->Scale(0, 0, 0, 2); // a zero factor: nothing
    EXPECT_EQ(same->GetScaleY(), 1.0);
}

TEST(VecGroup, RotateBakesTheTurnIntoTheMembers) {
    auto group = TwoLines();
    // The turn is about the group's own centre, so the origin stays at (5, 5) and only the members
    // show the rotation; angle and scale still read 0 and 1.
    group->Rotate(5, 5, 90);
    EXPECT_EQ(group->GetRotationAngle(), 0.0);
    EXPECT_EQ(group->GetScaleX(), 1.0);
    EXPECT_NEAR(MemberLine(*group, 0).P1.X, 5.0, 1e-9); // (-5, -5) turned to (5, -5)
    EXPECT_NEAR(MemberLine(*group, 0).P1.Y, -5.0, 1e-9);
    EXPECT_NEAR(MemberLine(*group, 0).P2.X, 5.0, 1e-9);
    EXPECT_NEAR(MemberLine(*group, 0).P2.Y, 5.0, 1e-9);
    EXPECT_NEAR(group->GetOrigin().X, 5.0, 1e-9);
}

TEST(VecGroup, HandleDrags) {
    struct Case {
        int handle;
        double dx, dy;
        double scaleX, scaleY;
        std::initializer_list<double> frame;
    };
    const Case cases[] = {
        // Handle 4 by (10, 0) scales x about corner P1.
        {4, 10, 0, 2, 1, {0, 0, 20, 0, 20, 10, 0, 10}},
        // Handle 3 by (10, 0) scales x about the middle of the opposite edge.
        {3, 10, 0, 2, 1, {0, 0, 20, 0, 20, 10, 0, 10}},
        // Handle 3 by (0, 10) on a straight frame: both factors 1, only Quad changes.
        {3, 0, 10, 1, 1, {0, 0, 10, 0, 10, 10, 0, 10}},
        {0, -10, -10, 2, 2, {-10, -10, 10, -10, 10, 10, -10, 10}},
        {9, 5, 5, 1, 1, {0, 0, 10, 0, 10, 10, 0, 10}},
    };
    // MoveNode and ScaleByHandle each get a fresh group, since a drag changes the frame the next
    // one would start from. Handle 0 by (-10, -10) doubles both sides about the opposite corner
    // (10, 10); 9 is past the last handle, 8, and changes nothing.
    for (const Case& c : cases) {
        auto group = TwoLines();
        group->MoveNode(c.handle, c.dx, c.dy, TDMatPoint());
        EXPECT_NEAR(group->GetScaleX(), c.scaleX, 1e-12) << "handle " << c.handle;
        EXPECT_NEAR(group->GetScaleY(), c.scaleY, 1e-12) << "handle " << c.handle;
        ExpectQuad(group->GetBoundingCorners(), c.frame, "handle drag");
        auto byHandle = TwoLines();
        byHandle->ScaleByHandle(c.handle, c.dx, c.dy, TDMatPoint());
        EXPECT_NEAR(byHandle->GetScaleX(), c.scaleX, 1e-12) << "handle " << c.handle;
    }
    // The resize lock must stop both ways of dragging a handle.
    auto locked = TwoLines();
    locked->SetLockResize(true);
    locked->MoveNode(4, 10, 0, TDMatPoint());
    locked->ScaleByHandle(4, 10, 0, TDMatPoint());
    EXPECT_EQ(locked->GetScaleX(), 1.0);
}

TEST(VecGroup, ColoursHitsOutlinesAndHandles) {
    auto group = TwoLines(0xFF);
    // Members of different colours, here 0 and 0xFF, give -1, and so does a group without members.
    EXPECT_EQ(group->GetColor(), -1);
    group->SetColor(0xFF);
    EXPECT_EQ(group->GetColor(), 0xFF);
    EXPECT_EQ(TDVecGroup().GetColor(), -1);

    RecordingEngine engine;
    EXPECT_TRUE(group->HitTest(&engine, 5, 10, 3));
    // The point is 5 away from both lines, beyond the tolerance of 3: the empty area inside the
    // frame is no hit.
    EXPECT_FALSE(group->HitTest(&engine, 5, 5, 3));
    EXPECT_FALSE(TDVecGroup().HitTest(&engine, 0, 0, 3));

    TDMatVarPointArrayList* outline = nullptr;
    // The call allocates the list and the caller deletes it. It holds one point array per member
    // in drawing coordinates, hence Y 10 for a line stored at Y 5.
    EXPECT_TRUE(group->GetOutline(outline));
    ASSERT_EQ(outline->GetCount(), 2);
    EXPECT_EQ(outline->GetItem(1)->GetItem(0)->Y, 10.0);
    delete outline;
    TDMatVarPointArrayList* none = nullptr;
    EXPECT_FALSE(TDVecGroup().GetOutline(none));

    // Handles can be hit only while the group is selected.
    EXPECT_EQ(group->HitNode(&engine, 10, 10, 3), -1);
    group->SetSelected(true);
    EXPECT_EQ(group->HitNode(&engine, 10, 10, 3), 4);
    EXPECT_EQ(group->HitNode(&engine, 0, 5, 1), 7);
    EXPECT_EQ(group->HitNode(&engine, 0, 5, 3), 1); // near a diagonal of handle 1

    engine.calls.clear();
    group->SetResizeProportional(true);
    group->DrawNodes(&engine);
    // Eight handles around the frame, then the centre as the last one.
    ASSERT_EQ(engine.calls.size(), 9u);
    EXPECT_EQ(engine.calls[0], "Node 0 0 kind=3 locked=0");
    EXPECT_EQ(engine.calls[8], "Node 5 5 kind=11 locked=0");

    // The copy belongs to the caller and is placed on the drawing, while the stored member keeps
    // its relative Y of 5.
    std::unique_ptr<TDVecObject> placed(group->GetPlacedMemberCopy(1));
    EXPECT_EQ(static_cast<TDVecLine*>(placed.get())->GetLine().P1.Y, 10.0);
    EXPECT_EQ(MemberLine(*group, 1).P1.Y, 5.0);
    EXPECT_EQ(group->GetPlacedMemberCopy(2), nullptr);
}

TEST(VecGroup, RecordsInBothForms) {
    auto group = TwoLines();
    group->Scale(0, 0, 2, 1);
    std::unique_ptr<TDVecGroup> clone(static_cast<TDVecGroup*>(group->Clone()));
    // Clone leaves the quad at zero, unlike the binary and XML round trips below, which bring it
    // back.
    ExpectQuad(clone->GetQuad(), {0, 0, 0, 0, 0, 0, 0, 0}, "clone's quad");
    const std::string text = test_support::XmlOf(*clone);
    EXPECT_NE(text.find("<Count>2</Count>\n    <Quad>"), std::string::npos) << text;
    EXPECT_NE(text.find("</Quad>\n    <VectorObjects>\n        <VectorLine>"), std::string::npos);

    const auto bytes = test_support::BinaryOf(*group);
    EXPECT_EQ(bytes.size(), 16u + 9 * 8 + 1 + 16 + 4 + 64 + 4 + 2 * 52);
    std::unique_ptr<TDVecGroup> copies[] = {test_support::BinaryRoundTrip(*group),
                                            test_support::XmlRoundTrip(*group)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetScaleX(), 2.0);
        EXPECT_EQ(back->GetOrigin().X, 10.0);
        EXPECT_EQ(back->GetMemberCount(), 2);
        ExpectQuad(back->GetQuad(), {0, 0, 10, 0, 10, 10, 0, 10}, "quad read back");
        ExpectQuad(back->GetBoundingCorners(), {0, 0, 20, 0, 20, 10, 0, 10}, "frame read back");
    }
}

TEST(VecGroup, XmlWithoutScalesOrObjectList) {
    // The members stand directly under the group, without a VectorObjects element, and are still
    // read in order.
    auto group = test_support::ReadXml<TDVecGroup>(
        "<VectorGroup><OriginX>5</OriginX><LengthX>1</LengthX>"
        "<VectorLine><X2>2</X2></VectorLine><VectorEllipse/></VectorGroup>");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetScaleX(), 1.0); // not 0, which would collapse every member
    EXPECT_EQ(group->GetScaleY(), 1.0);
    EXPECT_EQ(group->GetOrigin().X, 5.0);
    ASSERT_EQ(group->GetMemberCount(), 2);
    EXPECT_EQ(group->GetMember(1)->GetType(), 0); // no "Type": 0
    RecordingEngine engine;
    group->Draw(&engine, false);
    EXPECT_EQ(engine.calls[1], "DrawLine 5 0 7 0 xor=0 glyph=0 width=0");
}

// Groups nested depth times around one line.
std::string NestedXml(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<VectorGroup><ScaleX>1</ScaleX><VectorObjects>";
    text += "<VectorLine/>";
    for (int i = 0; i < depth; ++i)
        text += "</VectorObjects></VectorGroup>";
    return text;
}

// Wraps the line from the inside out. AddMember hands the inner object to the new group, so
// deleting the outermost one frees the whole chain.
std::vector<uint8_t> NestedBinary(int depth) {
    TDVecObject* object = NewLine(0, 0, 1, 1);
    for (int i = 0; i < depth; ++i) {
        auto* group = new TDVecGroup;
        group->AddMember(object);
        object = group;
    }
    const auto bytes = test_support::BinaryOf(*object, true);
    delete object;
    return bytes;
}

// A depth of exactly kMaxNesting is still read. One level more is refused, by an exception from
// the XML reader and by a null result from the binary one.
TEST(VecGroup, NestingIsCapped) {
    EXPECT_NE(test_support::ReadXml<TDVecGroup>(NestedXml(TDVecGroup::kMaxNesting)), nullptr);
    EXPECT_THROW(test_support::ReadXml<TDVecGroup>(NestedXml(TDVecGroup::kMaxNesting + 1)),
                 TDDamagedGroupNesting);
    EXPECT_NE(test_support::ReadTagged<TDVecGroup>(NestedBinary(TDVecGroup::kMaxNesting)), nullptr);
    EXPECT_EQ(test_support::ReadTagged<TDVecGroup>(NestedBinary(TDVecGroup::kMaxNesting + 1)),
              nullptr);
    // A crafted file far deeper than any drawing must not overflow the stack.
    EXPECT_EQ(test_support::ReadTagged<TDVecGroup>(NestedBinary(5000)), nullptr);
}

TEST(VecGroup, PlaceMemberUpdatesInPlace) {
    auto group = TwoLines();
    group->Scale(5, 5, 2, 2);
    TDVecObject* member = group->PlaceMember(0);
    ASSERT_NE(member, nullptr);
    // Scaled by 2 about the centre X of 5, the stored -5 and 5 land at 5 - 10 = -5 and 5 + 10 =
    // 15.
    EXPECT_EQ(static_cast<TDVecLine*>(member)->GetLine().P1.X, -5.0);
    EXPECT_EQ(static_cast<TDVecLine*>(member)->GetLine().P2.X, 15.0);
    EXPECT_EQ(group->PlaceMember(5), nullptr);
}

} // namespace
