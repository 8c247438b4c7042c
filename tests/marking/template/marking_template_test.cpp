/*
 * Checks marking templates, which join a frame of spaces, a list of stencil locations and a
 * device. A template made from a frame gets one location for each space, and stencils are then
 * placed, counted and fetched by location index first and stencil index second. The record tests
 * build one sample and compare its binary form, which ends with the device, with its XML form,
 * which puts the device before the frame. The last test checks that class tags of earlier versions
 * still lead to the right readers.
 */
#include "marking_test_support.h"

#include "marking/template/marking_template.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Puts the spaces side by side, each 30000 wide, so at most three fit into the frame's width of
// 100000. The tests hand the result straight to a template and never delete it.
TDMarkingFrame* FrameWithSpaces(int spaces) {
    auto* frame = new TDMarkingFrame(100000, 50000);
    for (int i = 0; i < spaces; ++i) {
        auto* space = TDMarkingSpace::New();
        space->SetRect(TDRect(i * 30000, 0, 30000, 50000));
        frame->AddSpace(space);
    }
    return frame;
}

// Only the first elements, as many as the second argument says, are marked. Element i lies at X =
// i * 1000, so a test can recognise an element by its position.
std::unique_ptr<TDMarkingStencil> StencilOf(int elements, int marked = 0) {
    std::unique_ptr<TDMarkingStencil> stencil(TDMarkingStencil::New());
    stencil->SetWidth(20000);
    stencil->SetHeight(10000);
    for (int i = 0; i < elements; ++i) {
        auto* e = TDMarkingElement::New();
        e->SetRect(TDRect(i * 1000, 0, 1000, 1000));
        e->SetMarked(i < marked);
        stencil->AddElement(e);
    }
    return stencil;
}

TEST(MarkingTemplate, MadeFromAFrame) {
    TDMarkingTemplate tmpl(FrameWithSpaces(3));
    EXPECT_EQ(tmpl.GetSpaceCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(tmpl.GetStencilLocation(i), nullptr);
        EXPECT_EQ(tmpl.GetStencilLocation(i)->GetStencilCount(), 0);
    }
    EXPECT_EQ(tmpl.GetStencilLocation(3), nullptr);
    // The frame brings no device, yet there must be one so that callers can use the pointer
    // directly. Type -1 shows that none has been chosen.
    ASSERT_NE(tmpl.GetDevice(), nullptr);
    EXPECT_EQ(tmpl.GetDevice()->Type, -1);
    EXPECT_STREQ(tmpl.GetMetaInformation()->Name, "");
    EXPECT_EQ(tmpl.GetStencilCount(), 0);
    EXPECT_EQ(tmpl.GetElementCount(), 0);
    EXPECT_EQ(tmpl.CountMarkedElements(), 0);

    // Without a frame the template has an empty one, so that it can be written and read.
    TDMarkingTemplate bare(nullptr);
    ASSERT_NE(bare.GetFrame(), nullptr);
    EXPECT_EQ(bare.GetSpaceCount(), 0);
    EXPECT_NE(ReadTagged<TDMarkingTemplate>(BinaryOf(bare, true)), nullptr);
}

TEST(MarkingTemplate, PlacingCountingAndRemovingStencils) {
    TDMarkingTemplate tmpl(FrameWithSpaces(3));
    std::unique_ptr<TDMarkingStencil> owned = StencilOf(4, 1);
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards. It
    // then shows that the template holds the very stencil it was given and not a copy.
    const TDMarkingStencil* placed = owned.get();
    EXPECT_TRUE(tmpl.PlaceStencil(std::move(owned), 1, 2000, 3000));
    EXPECT_EQ(tmpl.GetStencil(1, 0), placed);
    EXPECT_EQ(placed->GetX(), 2000);
    EXPECT_EQ(placed->GetY(), 3000);
    EXPECT_TRUE(tmpl.PlaceStencil(StencilOf(6, 2), 1, 0, 0));
    EXPECT_TRUE(tmpl.PlaceStencil(StencilOf(0), 2, 0, 0));

    EXPECT_FALSE(tmpl.PlaceStencil(StencilOf(2), 3, 0, 0)); // space 3 has no stencil location
    EXPECT_FALSE(tmpl.PlaceStencil(StencilOf(2), -1, 0, 0));
    EXPECT_FALSE(tmpl.PlaceStencil(nullptr, 0, 0, 0));

    // The totals run over all locations: 4 + 6 + 0 elements, 1 + 2 marks and three stencils. The
    // refused placements above have added nothing.
    EXPECT_EQ(tmpl.GetElementCount(), 10);
    EXPECT_EQ(tmpl.GetStencilCount(), 3);
    EXPECT_EQ(tmpl.CountMarkedElements(), 3);
    EXPECT_EQ(tmpl.GetLocationStencilCount(1), 2);
    // Counts for a location or stencil that does not exist are 0, and the lookups below give null,
    // so no range check is needed before asking.
    EXPECT_EQ(tmpl.GetLocationStencilCount(7), 0);
    EXPECT_EQ(tmpl.GetStencilElementCount(1, 1), 6);
    EXPECT_EQ(tmpl.GetStencilElementCount(1, 2), 0);
    EXPECT_EQ(tmpl.GetStencilElementCount(5, 0), 0);
    EXPECT_EQ(tmpl.GetElement(1, 1, 5)->GetX(), 5000);
    EXPECT_EQ(tmpl.GetElement(1, 1, 6), nullptr);
    EXPECT_EQ(tmpl.GetElement(0, 0, 0), nullptr);
    EXPECT_EQ(tmpl.GetStencil(2, 1), nullptr);
    EXPECT_EQ(tmpl.GetStencilLocation(1)->GetElementCount(), 10);
    EXPECT_EQ(tmpl.GetStencilLocation(1)->GetStencilElementCount(9), 0);

    tmpl.RemoveStencil(1, 0);
    EXPECT_EQ(tmpl.GetLocationStencilCount(1), 1);
    EXPECT_EQ(tmpl.GetStencilElementCount(1, 0), 6); // the later stencil moved down
    // Neither index exists, so only the removal above counts and two of the three stencils are
    // left.
    tmpl.RemoveStencil(1, 4);
    tmpl.RemoveStencil(9, 0);
    EXPECT_EQ(tmpl.GetStencilCount(), 2);

    // A null location must not take up a place in the list, otherwise the real one added next
    // would not have index 3.
    tmpl.AddStencilLocation(nullptr);
    tmpl.AddStencilLocation(TDMarkingStencilLocation::New());
    EXPECT_TRUE(tmpl.PlaceStencil(StencilOf(1), 3, 0, 0)); // the new fourth location
    // Six elements in location 1, none in location 2 and one in the new location.
    EXPECT_EQ(tmpl.GetElementCount(), 7);

    TDMarkingStencilLocation location;
    EXPECT_FALSE(location.AddStencil(nullptr, 0, 0));
    EXPECT_EQ(location.GetElement(0, 0), nullptr);
}

// A template with a named frame of two spaces, one placed stencil and an engraver device.
TDMarkingTemplate* Sample() {
    // The caller owns the result; the tests wrap it in a unique_ptr.
    auto* tmpl = new TDMarkingTemplate(FrameWithSpaces(2));
    tmpl->SetName("Terminal strip 6 mm");
    std::strcpy(tmpl->GetMetaInformation()->Description, "grey");
    // Goes into neither record, so it tells a copy, which keeps it, from a template that was
    // written and read.
    std::strcpy(tmpl->GetMetaInformation()->Creator, "not written");
    tmpl->GetFrame()->SetName("Frame");
    std::unique_ptr<TDMarkingStencil> stencil = StencilOf(1);
    stencil->SetName("S");
    // Location 0 stays empty, so the records cover a location without stencils as well as one with
    // a stencil.
    tmpl->PlaceStencil(std::move(stencil), 1, 7, 8);
    TDEngraverSettings settings;
    // Only the port is filled in below. The rest has to be zeroed, as the tests compare whole
    // records and leftover memory would make them unpredictable.
    std::memset(&settings, 0, sizeof(settings));
    std::strcpy(settings.Port, "COM1");
    tmpl->GetDevice()->SetEngraverSettings(&settings);
    return tmpl;
}

TEST(MarkingTemplate, BinaryRecordPutsTheDeviceLast) {
    std::unique_ptr<TDMarkingTemplate> tmpl(Sample());
    // Only the template itself carries a class tag. The frame, the stencil and the device are
    // appended without one, since BinaryOf adds it only on request.
    std::vector<uint8_t> expected = Ints({int32_t(MakeClassTag("mtmp"))});
    PutString(expected, "Terminal strip 6 mm");
    PutString(expected, "grey");
    Append(expected, BinaryOf(*tmpl->GetFrame()));
    Append(expected, Ints({2, 0, 1})); // two locations: none, one stencil
    Append(expected, BinaryOf(*tmpl->GetStencil(1, 0)));
    Append(expected, BinaryOf(*tmpl->GetDevice()));
    EXPECT_EQ(BinaryOf(*tmpl, true), expected);

    auto read = ReadTagged<TDMarkingTemplate>(expected);
    ASSERT_NE(read, nullptr);
    // Writing the template just read must give the same bytes, which covers all stored fields at
    // once, including those without a check of their own.
    EXPECT_EQ(BinaryOf(*read, true), expected);
    EXPECT_STREQ(read->GetMetaInformation()->Name, "Terminal strip 6 mm");
    EXPECT_STREQ(read->GetMetaInformation()->Creator, "");
    EXPECT_EQ(read->GetStencil(1, 0)->GetX(), 7);
    // Setting engraver settings on the sample's device has also set its type, and the type
    // survives the record.
    EXPECT_EQ(read->GetDevice()->Type, TDDevice::kEngraver);

    // Files of earlier versions name the class "tmpl".
    std::vector<uint8_t> old = expected;
    const std::vector<uint8_t> tag = Ints({int32_t(MakeClassTag("tmpl"))});
    // Replaces just the four tag bytes; the data behind them stays the same.
    std::copy(tag.begin(), tag.end(), old.begin());
    EXPECT_NE(ReadTagged<TDMarkingTemplate>(old), nullptr);

    // The cuts begin after the complete tag, so the class is found and the refusal comes from the
    // missing data.
    for (size_t cut = 4; cut < expected.size(); cut += 7)
        EXPECT_EQ(ReadTagged<TDMarkingTemplate>(
                      std::vector<uint8_t>(expected.begin(), expected.begin() + cut)),
                  nullptr)
            << cut;
}

TEST(MarkingTemplate, XmlFormPutsTheDeviceFirst) {
    std::unique_ptr<TDMarkingTemplate> tmpl(Sample());
    const std::string xml = XmlOf(*tmpl);
    const std::string head = "<MarkingTemplate>\n    <Name>Terminal strip 6 mm</Name>\n"
                             "    <Description>grey</Description>\n    <Device>\n";
    EXPECT_EQ(xml.substr(0, head.size()), head);
    // The line break and the four spaces tie the match to a direct child of the template, so an
    // element of the same name deeper down would not count.
    const size_t frame = xml.find("\n    <MarkingFrame>\n");
    const size_t locations = xml.find("\n    <MarkingStencilLocations>\n        "
                                      "<MarkingStencilLocation>\n            <MarkingStencils/>\n"
                                      "        </MarkingStencilLocation>\n");
    ASSERT_NE(frame, std::string::npos);
    ASSERT_NE(locations, std::string::npos);
    // If the closing tag were missing, find would return the largest possible value and this check
    // would fail too.
    EXPECT_LT(xml.find("</Device>"), frame);
    EXPECT_LT(frame, locations);
    EXPECT_EQ(xml.find("Creator"), std::string::npos);

    auto read = XmlRoundTrip(*tmpl);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(XmlOf(*read), xml);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(*tmpl));
}

TEST(MarkingTemplate, ReadTemplatesKeepTheirStoredLocations) {
    // Three spaces but one stored location; no device element at all.
    auto read = ReadXml<TDMarkingTemplate>(
        "<MarkingTemplate><MarkingFrame><MarkingSpaces><MarkingSpace/><MarkingSpace/>"
        "<MarkingSpace/></MarkingSpaces></MarkingFrame><MarkingStencilLocations>"
        "<MarkingStencilLocation><MarkingStencils><MarkingStencil><Name>In</Name>"
        "</MarkingStencil></MarkingStencils></MarkingStencilLocation>"
        "</MarkingStencilLocations></MarkingTemplate>");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSpaceCount(), 3);
    EXPECT_NE(read->GetStencilLocation(0), nullptr);
    // The reader does not add locations to match the three spaces. Space 2 therefore exists, yet
    // placing a stencil there is refused below.
    EXPECT_EQ(read->GetStencilLocation(1), nullptr);
    EXPECT_STREQ(read->GetStencil(0, 0)->GetMetaInformation()->Name, "In");
    // Without a device element the template still gets a device, of type -1 as in a new template.
    ASSERT_NE(read->GetDevice(), nullptr);
    EXPECT_EQ(read->GetDevice()->Type, -1);
    EXPECT_FALSE(read->PlaceStencil(StencilOf(1), 2, 0, 0));
    // The template's name is not taken for the frame's.
    auto named = ReadXml<TDMarkingTemplate>("<MarkingTemplate><Name>T</Name></MarkingTemplate>");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetMetaInformation()->Name, "T");
    EXPECT_STREQ(named->GetFrame()->GetMetaInformation()->Name, "");
    EXPECT_EQ(named->GetStencilCount(), 0);
}

TEST(MarkingTemplate, CopyIsDeep) {
    std::unique_ptr<TDMarkingTemplate> tmpl(Sample());
    const TDMarkingTemplate copy(*tmpl);
    EXPECT_EQ(BinaryOf(copy), BinaryOf(*tmpl));
    EXPECT_STREQ(copy.GetMetaInformation()->Creator, "not written"); // the whole meta information
    EXPECT_NE(copy.GetFrame(), tmpl->GetFrame());
    EXPECT_NE(copy.GetDevice(), tmpl->GetDevice());
    EXPECT_NE(copy.GetStencil(1, 0), tmpl->GetStencil(1, 0));
    // The original is destroyed before the copy is read again, so a stencil shared by both would
    // now be a dangling pointer.
    tmpl.reset();
    EXPECT_STREQ(copy.GetStencil(1, 0)->GetMetaInformation()->Name, "S");
}

TEST(MarkingStencilLocation, Records) {
    TDMarkingStencilLocation location;
    // An empty location is its class tag and a stencil count of 0.
    EXPECT_EQ(BinaryOf(location, true), Ints({int32_t(MakeClassTag("mslx")), 0}));
    EXPECT_EQ(XmlOf(location),
              "<MarkingStencilLocation>\n    <MarkingStencils/>\n</MarkingStencilLocation>\n");
    // The location takes a plain pointer and keeps the stencil, hence the release. It also sets
    // the stencil's position to (5, 6), which the copy is checked for at the end.
    location.AddStencil(StencilOf(2).release(), 5, 6);
    auto binary = BinaryRoundTrip(location);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->GetElementCount(), 2);
    EXPECT_EQ(BinaryOf(*binary), BinaryOf(location));
    auto xml = XmlRoundTrip(location);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(BinaryOf(*xml), BinaryOf(location));
    const TDMarkingStencilLocation copy(location);
    EXPECT_NE(copy.GetStencil(0), location.GetStencil(0));
    EXPECT_EQ(copy.GetStencil(0)->GetY(), 6);
}

} // namespace

namespace {

TEST(MarkingClasses, TagsOfEarlierVersionsAreRead) {
    TDMarkingFrame frame(5, 6);
    TDMarkingStencil stencil;
    stencil.SetWidth(7);
    struct Case {
        // Four letters and the closing zero.
        const char oldTag[5];
        std::vector<uint8_t> body;
    };
    // The bodies are written by the present classes, so only the tag is old and the test is about
    // finding the right class from it.
    const Case cases[] = {{"fram", BinaryOf(frame)}, {"stnc", BinaryOf(stencil)}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Ints({int32_t(MakeClassTag(c.oldTag))});
        Append(bytes, c.body);
        BinaryReaderOver over(bytes);
        // The class to build is chosen from the tag alone, and the result is held through the
        // common base type.
        std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
        ASSERT_NE(object, nullptr) << c.oldTag;
        EXPECT_FALSE(over.reader.Failed()) << c.oldTag;
        // An object alone is not enough: a tag leading to the wrong class could leave bytes unread
        // or run out of them.
        EXPECT_EQ(over.reader.GetRemaining(), 0) << c.oldTag;
    }
}

} // namespace
