/*
 * Exercises a marking as a whole: building it, writing and reading it in binary and XML form,
 * copying it, and changing its stencils, pages, element order and measured offsets. A marking
 * joins a template, whose frame has spaces with placed stencils, to pages whose carriers hold one
 * content per stencil element. Many tests check that these two sides stay in step, because
 * contents are found by the same space, stencil and element indices as the elements. Most damage,
 * index and range tests compare with a state or number worked out beforehand. Helpers such as
 * MarkingOf, BinaryOf and ReadTagged build the samples and do the round trips.
 */
#include "marking_test_support.h"
#include "sample_marking.h"
#include "temp_folder.h"

#include "foundation/documents/document_file.h"

#include "marking/pages/marking_marked_stencil.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/page_format.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"
#include "marking/walks/marking_cursor.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Width and height stay those of the upright sheet in both cases; it is the marking that swaps
// them when Landscape is set.
TDPageFormat A4(bool landscape) {
    TDPageFormat format;
    std::strcpy(format.Name, "A4");
    format.Width = 210000;
    format.Height = 297000;
    format.Landscape = landscape;
    return format;
}

// Covers each way to make a marking: from a page format, a frame, a template, or as an inkjet
// marking. A page format gives one space over the whole frame and sets the free format flag;
// frames and templates given by the caller set neither flag. None of them starts with a page or a
// font.
TEST(Marking, ConstructionsGiveTheirFramesAndFlags) {
    struct Case {
        const char* name;
        TDMarking* marking;
        int32_t width, height;
        int spaces;
        bool freeFormat, inkjet;
    };
    // Handed over to the marking made from it in the table below, so the test does not delete it.
    TDMarkingTemplate* ownTemplate = new TDMarkingTemplate(FrameOfSpaces(2));
    const Case cases[] = {
        {"page format", new TDMarking(A4(false)), 210000, 297000, 1, true, false},
        {"landscape page format", new TDMarking(A4(true)), 297000, 210000, 1, true, false},
        {"frame", new TDMarking(FrameOfSpaces(3)), 100000, 50000, 3, false, false},
        {"template", new TDMarking(ownTemplate), 100000, 50000, 2, false, false},
        {"inkjet", TDMarking::NewInkjet(), 150000, 100000, 0, false, true},
    };
    for (const Case& c : cases) {
        // The table holds plain pointers; each one gets its owner here, before the first check
        // that could leave the test.
        std::unique_ptr<TDMarking> marking(c.marking);
        SCOPED_TRACE(c.name);
        ASSERT_NE(marking->GetFrame(), nullptr);
        EXPECT_EQ(marking->GetFrame()->GetWidth(), c.width);
        EXPECT_EQ(marking->GetFrame()->GetHeight(), c.height);
        EXPECT_EQ(marking->GetSpaceCount(), c.spaces);
        EXPECT_EQ(marking->IsFreeFormat(), c.freeFormat);
        EXPECT_EQ(marking->IsInkjet(), c.inkjet);
        EXPECT_EQ(marking->GetPageCount(), 0);
        // With no pages, index 0 is already out of range and gives null.
        EXPECT_EQ(marking->GetPage(0), nullptr);
        ASSERT_NE(marking->GetTextRef(), nullptr);
        EXPECT_EQ(marking->GetTextRef()->GetFontCount(), 0);
        EXPECT_NE(marking->GetDevice(), nullptr);
        EXPECT_TRUE(marking->IsKind(kDocumentMarking));
        // The marking answers to its own kind and to none of these others.
        for (int kind : {0, 1, 2, 4})
            EXPECT_FALSE(marking->IsKind(kind));
        if (c.freeFormat) {
            // The space must follow the swap as well: in landscape it is 297000 wide and 210000
            // high, like its frame.
            const TDRect whole = marking->GetFrame()->GetSpace(0)->GetRect();
            EXPECT_EQ(whole.Width, c.width);
            EXPECT_EQ(whole.Height, c.height);
        }
    }
    // The template is taken, not copied.
    auto* adoptedTemplate = new TDMarkingTemplate(nullptr);
    TDMarking adopted(adoptedTemplate);
    EXPECT_EQ(adopted.GetTemplate(), adoptedTemplate);
}

// The bytes of an empty meta information with its name: eight empty texts, three zero times.
std::vector<uint8_t> EmptyMetaBytes() {
    // An empty text is its terminator byte alone, which gives 8 bytes; the three times take 16
    // bytes each, which gives 48.
    return std::vector<uint8_t>(8 + 48, 0);
}

// Pins the record byte by byte, since files already written depend on it. The template and device
// parts are taken from their own writers; the template bytes are then spelled out further down.
TEST(Marking, NewFreeFormatMarkingWritesItsExactRecord) {
    TDMarking marking(A4(false));
    // The class tag comes first because the record is written with its tag; BinaryOf without the
    // second argument leaves it out.
    std::vector<uint8_t> expected = Ints({int32_t(MakeClassTag("mark"))});
    Append(expected, EmptyMetaBytes());
    Append(expected, BinaryOf(*marking.GetTemplate()));
    Append(expected, Ints({0}));    // pages
    Append(expected, Ints({0, 0})); // fonts, colours
    Append(expected, Ints({1, 0})); // FreeFormat, Inkjet
    EXPECT_EQ(BinaryOf(marking, true), expected);

    // The template: empty name and description, the frame named after the format with its one
    // space covering it, one empty stencil location, the default device.
    std::vector<uint8_t> templateBytes(2, 0);
    PutString(templateBytes, "A4");
    PutString(templateBytes, "");
    // Frame width and height, the number of spaces, then that space's X, Y, width and height.
    Append(templateBytes, Ints({210000, 297000, 1, 0, 0, 210000, 297000}));
    // One stencil location, holding 0 stencils.
    Append(templateBytes, Ints({1, 0}));
    Append(templateBytes, BinaryOf(*marking.GetDevice()));
    EXPECT_EQ(BinaryOf(*marking.GetTemplate()), templateBytes);

    // Reads the bytes built by hand, not those the writer made, so reader and writer are checked
    // against the same fixed record.
    auto read = ReadTagged<TDMarking>(expected);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsFreeFormat());
    EXPECT_FALSE(read->IsInkjet());
    EXPECT_EQ(read->GetSpaceCount(), 1);
    EXPECT_EQ(BinaryOf(*read, true), expected);
}

// A marking of two pages with a stencil of three elements in space 1, texts and a name on page 1
// and a named meta information.
std::unique_ptr<TDMarking> FilledMarking() {
    // Space 0 has no stencil and space 1 has one of three elements. Tests therefore reach the
    // contents through indices that differ from each other, such as page 1, space 1, stencil 0,
    // element 2, and a mix-up of two indices shows.
    auto marking = MarkingOf({{}, {3}}, 2);
    marking->SetName("Cabinet 4");
    std::strcpy(marking->GetMetaInformation()->CustomerName, "Works");
    // The content of element 1 between these two stays without text, so tests can see that a gap
    // survives.
    marking->GetContent(1, 1, 0, 0)->SetText(u"X1");
    marking->GetContent(1, 1, 0, 2)->SetText(u"X3");
    marking->GetPage(1)->SetName("second");
    return marking;
}

// Writing what was read must give the same bytes again, which covers the parts not looked at one
// by one below.
TEST(Marking, BinaryFormKeepsPagesTablesAndFlags) {
    auto filled = FilledMarking();
    const std::vector<uint8_t> bytes = BinaryOf(*filled, true);
    auto read = ReadTagged<TDMarking>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BinaryOf(*read, true), bytes);
    EXPECT_STREQ(read->GetMetaInformation()->Name, "Cabinet 4");
    EXPECT_STREQ(read->GetMetaInformation()->CustomerName, "Works");
    EXPECT_EQ(read->GetPageCount(), 2);
    EXPECT_EQ(TextAt(*read, 1, 1, 0, 0), "X1");
    EXPECT_EQ(TextAt(*read, 1, 1, 0, 1), "");
    EXPECT_EQ(TextAt(*read, 1, 1, 0, 2), "X3");
    // Owners are not part of the record's values; the reader has to point pages and contents at
    // the new marking.
    EXPECT_EQ(read->GetPage(1)->GetOwner(), read.get());
    EXPECT_EQ(read->GetContent(1, 1, 0, 2)->GetOwner(), read.get());
    EXPECT_EQ(read->GetTextRef()->GetFontCount(), filled->GetTextRef()->GetFontCount());

    // The record ends with FreeFormat and Inkjet.
    std::unique_ptr<TDMarking> inkjet(TDMarking::NewInkjet());
    const std::vector<uint8_t> inkjetBytes = BinaryOf(*inkjet, true);
    // The last eight bytes are two ints: FreeFormat 0, then Inkjet 1.
    EXPECT_EQ(std::vector<uint8_t>(inkjetBytes.end() - 8, inkjetBytes.end()), Ints({0, 1}));
    auto inkjetRead = ReadTagged<TDMarking>(inkjetBytes);
    ASSERT_NE(inkjetRead, nullptr);
    EXPECT_TRUE(inkjetRead->IsInkjet());
    EXPECT_FALSE(inkjetRead->IsFreeFormat());
}

// The version given to the reader decides whether the Inkjet int is expected. The same shortened
// bytes are complete under 0x02010300 and damaged under 0x02010400.
TEST(Marking, OlderRecordsEndAfterFreeFormat) {
    TDMarking marking(A4(false));
    std::vector<uint8_t> bytes = BinaryOf(marking, true);
    bytes.resize(bytes.size() - 4); // no Inkjet
    {
        // Uses the reader directly because the test also needs its state afterwards: no failure,
        // and no byte left over.
        BinaryReaderOver over(bytes, 0x02010300);
        std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
        ASSERT_FALSE(over.reader.Failed());
        EXPECT_EQ(over.reader.GetRemaining(), 0);
        auto* read = dynamic_cast<TDMarking*>(object.get());
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->IsFreeFormat());
        // A flag the record does not hold reads as false.
        EXPECT_FALSE(read->IsInkjet());
    }
    // From 0x02010400 on Inkjet belongs to the record: the short one is damaged.
    EXPECT_EQ(ReadTagged<TDMarking>(bytes, 0x02010400), nullptr);
    std::vector<uint8_t> withInkjet = bytes;
    // Puts back the four bytes cut off above, now with the value 1, so the flag seen must come
    // from the record.
    Append(withInkjet, Ints({1}));
    auto read = ReadTagged<TDMarking>(withInkjet, 0x02010400);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsInkjet());
}

// Cuts the record after each byte count from 4, just past the class tag, up to one byte short of
// the end. No such piece may give a marking, so reading must fail wherever the data stops.
TEST(Marking, DamagedRecordsAreRefused) {
    const std::vector<uint8_t> bytes = BinaryOf(*FilledMarking(), true);
    for (size_t cut = 4; cut < bytes.size(); ++cut)
        ASSERT_EQ(
            ReadTagged<TDMarking>(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut))),
            nullptr)
            << cut;
    // A page count far beyond the bytes left.
    TDMarking empty(FrameOfSpaces(1));
    std::vector<uint8_t> huge = BinaryOf(empty, true);
    // An empty marking ends in five ints, so the page count starts 20 bytes before the end.
    const size_t pages = huge.size() - 4 * 5; // pages, fonts, colours, two flags
    // Sets the highest of the four little-endian bytes, which turns the count from 0 into
    // 0x10000000, or 268435456 pages.
    huge[pages + 3] = 0x10;
    EXPECT_EQ(ReadTagged<TDMarking>(huge), nullptr);
}

// The writer's order is fixed, while the reader takes the flags in either order.
TEST(Marking, XmlFormKeepsItsOrderAndRoundTrips) {
    auto marking = FilledMarking();
    std::unique_ptr<TDMarking> inkjet(TDMarking::NewInkjet());
    const std::string xml = XmlOf(*marking);
    // With neither flag set, the Flags element is still written, as an empty one, and comes first.
    EXPECT_EQ(xml.substr(0, 30), "<Marking>\n    <Flags/>\n    <Me");
    // The line break and four spaces tie each name to a direct child of Marking; a nested element
    // of the same name is indented further and does not match.
    const char* order[] = {"\n    <MetaInfo>", "\n    <MarkingTemplate>", "\n    <MarkingPages>",
                           "\n    <TextAttributes>", "\n</Marking>"};
    size_t at = 0;
    for (const char* element : order) {
        // Searches from the beginning each time, so an element that stands too early is found
        // before the last position and fails the comparison.
        const size_t found = xml.find(element);
        ASSERT_NE(found, std::string::npos) << element;
        EXPECT_GT(found, at) << element;
        at = found;
    }
    auto read = XmlRoundTrip(*marking);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(XmlOf(*read), xml);
    EXPECT_EQ(TextAt(*read, 1, 1, 0, 2), "X3");
    EXPECT_EQ(read->GetContent(1, 1, 0, 2)->GetOwner(), read.get());

    TDMarking both(A4(false));
    TDXmlWriter writer;
    writer.WriteObject(&both);
    std::string text = writer.Print();
    const std::string flags = "<Flags>\n        <FreeFormat/>\n    </Flags>";
    ASSERT_NE(text.find(flags), std::string::npos);
    // Names both flags in the reverse of the written order. Reading must set both, and writing
    // again must put FreeFormat before Inkjet.
    text.replace(text.find(flags), flags.size(), "<Flags><Inkjet/><FreeFormat/></Flags>");
    auto flagged = ReadXml<TDMarking>(text);
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(flagged->IsFreeFormat());
    EXPECT_TRUE(flagged->IsInkjet());
    EXPECT_NE(XmlOf(*flagged).find("<Flags>\n        <FreeFormat/>\n        <Inkjet/>\n"),
              std::string::npos);

    // Missing parts read as empty ones.
    auto bare = ReadXml<TDMarking>("<Marking/>");
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->IsFreeFormat());
    EXPECT_FALSE(bare->IsInkjet());
    EXPECT_EQ(bare->GetPageCount(), 0);
    EXPECT_EQ(bare->GetSpaceCount(), 0);
    // Even a marking read from an empty element must be whole enough to take its first page.
    EXPECT_TRUE(bare->InsertPage(0));
}

// Files of other programs may describe a content's font and colour inline instead of naming a
// table entry; the tables come after the pages in the file but are read first.
TEST(Marking, XmlContentsWithInlineFontsRegisterInTheTables) {
    // A content normally names a table entry by index. The sample is changed so that one content
    // describes its font itself, and the reader has to add that font to the table and refer to it.
    auto marking = FilledMarking();
    std::string xml = XmlOf(*marking);
    const size_t text = xml.find("X3");
    ASSERT_NE(text, std::string::npos);
    const std::string reference = "<Font RefersToID=\"0\"/>";
    // Searching on from the text "X3" finds the first font reference behind it, which belongs to
    // that content and not to an earlier one.
    const size_t font = xml.find(reference, text);
    ASSERT_NE(font, std::string::npos);
    xml.replace(font, reference.size(),
                "<Font><FaceName>Courier</FaceName><Height>2000</Height></Font>");
    auto read = ReadXml<TDMarking>(xml);
    ASSERT_NE(read, nullptr);
    const TDTextAttributes* described = read->GetContent(1, 1, 0, 2)->GetTextAttributes();
    ASSERT_NE(described, nullptr);
    EXPECT_STREQ(described->GetFont()->FaceName, "Courier");
    EXPECT_EQ(described->GetFont()->Height, 2000);
    // The named entries keep their indices: the inline font comes after them.
    EXPECT_STREQ(read->GetContent(1, 1, 0, 0)->GetTextAttributes()->GetFont()->FaceName,
                 marking->GetContent(1, 1, 0, 0)->GetTextAttributes()->GetFont()->FaceName);
    // Exactly one font more: the described one is new, and the named ones are not added a second
    // time.
    EXPECT_EQ(read->GetTextRef()->GetFontCount(), marking->GetTextRef()->GetFontCount() + 1);
}

// Equal bytes show that the values match, different addresses show that the parts are not shared,
// and deleting the source at the end shows that nothing in the copy leans on it.
TEST(Marking, CopyIsDeepWithItsOwnTables) {
    auto marking = FilledMarking();
    // A value set by hand, so a copy that merely made a new default device would differ in its
    // bytes.
    marking->GetTemplate()->GetDevice()->Type = 3;
    TDMarking copy(*marking);
    EXPECT_EQ(BinaryOf(copy), BinaryOf(*marking));
    EXPECT_NE(copy.GetTextRef(), marking->GetTextRef());
    EXPECT_NE(copy.GetTemplate(), marking->GetTemplate());
    EXPECT_NE(copy.GetContent(1, 1, 0, 0), marking->GetContent(1, 1, 0, 0));
    // Contents find their font and colour tables through their owner, so a copied content must
    // point to the copy.
    EXPECT_EQ(copy.GetContent(1, 1, 0, 0)->GetOwner(), &copy);
    ASSERT_EQ(copy.GetTextRef()->GetFontCount(), 1);
    // The copy's table counts the copy's own contents, which refer to the font as often as those
    // of the source do.
    EXPECT_EQ(copy.GetTextRef()->GetFont(0)->ReferenceCount,
              marking->GetTextRef()->GetFont(0)->ReferenceCount);
    marking.reset(); // the copy shares nothing with its source
    EXPECT_EQ(TextAt(copy, 1, 1, 0, 0), "X1");
}

// Reading restores the count stored with the font but does not add the contents just read.
// AddTextRefReferences does that as a separate step, so calling it again adds the same number
// again.
TEST(Marking, ReadersLeaveTheReferencesToBeCounted) {
    auto marking = FilledMarking();
    const int32_t counted = marking->GetTextRef()->GetFont(0)->ReferenceCount;
    ASSERT_GT(counted, 0);
    auto read = ReadTagged<TDMarking>(BinaryOf(*marking, true));
    ASSERT_NE(read, nullptr);
    TDVirtualFont* font = read->GetTextRef()->GetFont(0);
    ASSERT_NE(font, nullptr);
    // Whatever count came with the record is taken as the base, so only the growth is checked.
    const int32_t stored = font->ReferenceCount;
    EXPECT_TRUE(read->AddTextRefReferences());
    EXPECT_EQ(font->ReferenceCount, stored + counted);

    // A content beyond its stencil's elements is no position and is not counted.
    TDMarkingCarrier* carrier = read->GetPage(1)->GetCarrierLocation(1)->GetCarrier(0);
    SetArialDefaults(*read);
    auto* extra = new TDContent(read.get());
    const int32_t before = font->ReferenceCount;
    // Adds to the carrier's list directly and so goes round the marking, which would keep contents
    // and elements equal in number. The carrier now has a fourth content for three elements.
    carrier->GetContents().Add(extra);
    extra->SetText(u"beyond");
    // Setting the text raised the count by itself; the base is taken after that, so it does not
    // mix with the recount.
    const int32_t withExtra = font->ReferenceCount;
    ASSERT_GT(withExtra, before);
    read->AddTextRefReferences();
    // The recount goes by the stencil's elements, so it adds the same number as before and leaves
    // the fourth content out.
    EXPECT_EQ(font->ReferenceCount - withExtra, counted);
}

// Placing a stencil adds a carrier to every page at the same space and position, with one content
// per element, and removing one takes those carriers away again. Contents are found by stencil
// index, so a page left out of either step would show the wrong texts.
TEST(Marking, PlacingAndRemovingStencilsKeepsThePagesInStep) {
    auto marking = MarkingOf({{}, {}}, 3);
    TDMarkingStencil stencil = StencilOfElements(5);
    // The new contents must take over the orientation of their element; this one differs from the
    // rest so that it can be seen.
    stencil.GetElement(1)->SetOrientation(1);
    ASSERT_TRUE(marking->PlaceStencil(&stencil, 1, 300, 400));
    // The marking places a copy, so the caller keeps its stencil and may place it again.
    EXPECT_NE(marking->GetStencil(1, 0), &stencil);
    EXPECT_EQ(marking->GetStencil(1, 0)->GetX(), 300);
    EXPECT_EQ(marking->GetStencil(1, 0)->GetY(), 400);
    for (int p = 0; p < 3; ++p) {
        const TDMarkingPage* page = marking->GetPage(p);
        EXPECT_EQ(page->GetCarrierLocation(0)->GetCarrierCount(), 0);
        ASSERT_EQ(page->GetCarrierLocation(1)->GetCarrierCount(), 1);
        const TDMarkingCarrier* carrier = page->GetCarrierLocation(1)->GetCarrier(0);
        EXPECT_EQ(carrier->GetContentCount(), 5);
        EXPECT_EQ(carrier->GetContent(1)->GetOrientation(), 1);
        EXPECT_EQ(carrier->GetContent(1)->GetOwner(), marking.get());
    }
    TDMarkingStencil second = StencilOfElements(2);
    ASSERT_TRUE(marking->PlaceStencil(&second, 1, 0, 0));
    // 5 + 2 elements, counted once in the template and not once per page.
    EXPECT_EQ(marking->GetElementCount(), 7);

    // Refused placements change nothing.
    EXPECT_FALSE(marking->PlaceStencil(&stencil, 2, 0, 0));
    EXPECT_FALSE(marking->PlaceStencil(&stencil, -1, 0, 0));
    EXPECT_FALSE(marking->PlaceStencil(nullptr, 0, 0, 0));
    EXPECT_EQ(marking->GetStencilCount(1), 2);
    EXPECT_EQ(marking->GetPage(2)->GetCarrierLocation(1)->GetCarrierCount(), 2);

    // Belongs to the second stencil. When stencil 0 is removed, that stencil moves from index 1 to
    // 0, and the text must be found there on page 2.
    marking->GetContent(2, 1, 1, 0)->SetText(u"kept");
    marking->RemoveStencil(1, 0);
    EXPECT_EQ(marking->GetStencilCount(1), 1);
    EXPECT_EQ(marking->GetStencilElementCount(1, 0), 2);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(marking->GetPage(p)->GetCarrierLocation(1)->GetCarrierCount(), 1);
    EXPECT_EQ(TextAt(*marking, 2, 1, 0, 0), "kept");
    // Removing a stencil or going to a space that does not exist is ignored.
    marking->RemoveStencil(1, 5);
    marking->RemoveStencil(4, 0);
    EXPECT_EQ(marking->GetStencilCount(1), 1);

    // A page inserted later gets the carriers of the stencils placed.
    ASSERT_TRUE(marking->InsertPage(3));
    // Two contents, as the one stencil left has two elements.
    EXPECT_EQ(marking->GetPage(3)->GetCarrierLocation(1)->GetCarrier(0)->GetContentCount(), 2);
}

// A page may be inserted at an index from 0 up to the page count, where the count itself appends.
// Deleting takes an index below the count.
TEST(Marking, InsertingAndDeletingPages) {
    auto marking = MarkingOf({{2}}, 2);
    marking->GetPage(0)->SetName("first");
    marking->GetPage(1)->SetName("last");
    EXPECT_FALSE(marking->InsertPage(3));
    EXPECT_FALSE(marking->InsertPage(-1));
    EXPECT_EQ(marking->GetPageCount(), 2);
    // The pages go from first, last to first, new, last; then a new one comes in front, and index
    // 4 equals the count and appends one.
    ASSERT_TRUE(marking->InsertPage(1));
    ASSERT_TRUE(marking->InsertPage(0));
    ASSERT_TRUE(marking->InsertPage(4));
    const char* names[] = {"", "first", "", "last", ""};
    ASSERT_EQ(marking->GetPageCount(), 5);
    for (int p = 0; p < 5; ++p) {
        EXPECT_STREQ(marking->GetPage(p)->GetName(), names[p]) << p;
        // Inserted pages have to carry the contents for the stencil already placed, just as the
        // old pages do.
        EXPECT_EQ(marking->GetPage(p)->GetCarrierLocation(0)->GetCarrier(0)->GetContentCount(), 2);
    }
    EXPECT_TRUE(marking->DeletePage(0));
    // Index 4 was valid before the deletion above, but only four pages are left now.
    EXPECT_FALSE(marking->DeletePage(4));
    EXPECT_FALSE(marking->DeletePage(-1));
    ASSERT_EQ(marking->GetPageCount(), 4);
    EXPECT_STREQ(marking->GetPage(0)->GetName(), "first");
}

// Space 0 holds a stencil of one element, space 1 stencils of three and two, so the total is 1 + 3
// + 2 = 6. Counts for a missing space or stencil are 0 and lookups give null, so loops over them
// end by themselves.
TEST(Marking, AccessAlongTheFourIndices) {
    auto marking = MarkingOf({{1}, {3, 2}}, 2);
    EXPECT_EQ(marking->GetSpaceCount(), 2);
    EXPECT_EQ(marking->GetStencilCount(1), 2);
    EXPECT_EQ(marking->GetStencilCount(2), 0);
    EXPECT_EQ(marking->GetStencilElementCount(1, 1), 2);
    EXPECT_EQ(marking->GetStencilElementCount(1, 2), 0);
    EXPECT_EQ(marking->GetElementCount(), 6);
    marking->GetElement(1, 0, 2)->SetMarked(true);
    marking->GetElement(0, 0, 0)->SetMarked(true);
    EXPECT_EQ(marking->CountMarkedElements(), 2);
    EXPECT_NE(marking->GetStencilLocation(1), nullptr);
    EXPECT_EQ(marking->GetStencilLocation(2), nullptr);
    EXPECT_EQ(marking->GetElement(1, 1, 2), nullptr);

    // Each row is wrong in one index: page 2 and -1, space 2, stencil 2, element 2 and -1. Stencil
    // 1 of space 1 has two elements, so 1 is its last, which the check after the loop reaches.
    const int missing[][4] = {{2, 0, 0, 0}, {-1, 0, 0, 0}, {0, 2, 0, 0},
                              {0, 1, 2, 0}, {0, 1, 1, 2},  {0, 0, 0, -1}};
    for (const auto& m : missing)
        EXPECT_EQ(marking->GetContent(m[0], m[1], m[2], m[3]), nullptr)
            << m[0] << m[1] << m[2] << m[3];
    EXPECT_NE(marking->GetContent(1, 1, 1, 1), nullptr);

    // Frame coordinates: element at (2000, 0) of a stencil at (100, 200) in space 1 at
    // (31000, 5000).
    TDMarkingDescriptor at;
    // The order is page, space, stencil, element.
    at.Set(0, 1, 0, 2);
    const TDRect rect = marking->GetElementFrameRect(at);
    EXPECT_EQ(rect.X, 2000 + 100 + 31000);
    EXPECT_EQ(rect.Y, 0 + 200 + 5000);
    EXPECT_EQ(rect.Width, 1000);
    EXPECT_EQ(rect.Height, 1000);
    // A descriptor that leads nowhere gives a rectangle of zeros, so callers can tell by its width
    // that there is none.
    for (const auto& m : {TDMarkingDescriptor{0, 2, 0, 0}, TDMarkingDescriptor{0, 1, 2, 0},
                          TDMarkingDescriptor{0, 1, 0, 3}}) {
        const TDRect none = marking->GetElementFrameRect(m);
        EXPECT_EQ(none.X, 0);
        EXPECT_EQ(none.Y, 0);
        EXPECT_EQ(none.Width, 0);
        EXPECT_EQ(none.Height, 0);
    }
}

// A stencil whose three elements lie right to left, texts "c", "b", "a" in element order on
// each page (with the page number).
std::unique_ptr<TDMarking> ReversedMarking() {
    // Elements 0, 1, 2 lie at X 2000, 1000 and 0, so sorting by position has to turn the order
    // round completely.
    auto marking = MarkingOf({{3}}, 2);
    TDMarkingStencil* stencil = marking->GetStencil(0, 0);
    for (int e = 0; e < 3; ++e)
        stencil->GetElement(e)->SetX(2000 - e * 1000);
    for (int p = 0; p < 2; ++p)
        for (int e = 0; e < 3; ++e) {
            // Element e of page p gets the letter e places before "c", then the page digit:
            // element 2 on page 1 becomes "a1".
            const std::u16string text = std::u16string(1, char16_t(u'c' - e)) + char16_t(u'0' + p);
            marking->GetContent(p, 0, 0, e)->SetText(text.c_str());
        }
    return marking;
}

// The arguments are page, space, stencil, order and whether the page keeps its contents; -1 for
// space or stencil selects them all. Elements are shared by the pages, so contents move with them
// on both pages even when page 1 alone is named. With keepPage the named page's contents stay at
// their indices and the other page's still move. For -1 with keepPage the expected result is that
// of page 0.
TEST(Marking, SortingElementsTakesTheContentsAlong) {
    struct Case {
        const char* name;
        int page;
        bool keepPage;
        const char* page0[3];
        const char* page1[3];
    };
    const Case cases[] = {
        {"all pages", -1, false, {"a0", "b0", "c0"}, {"a1", "b1", "c1"}},
        {"page 1", 1, false, {"a0", "b0", "c0"}, {"a1", "b1", "c1"}},
        {"keeping page 0", 0, true, {"c0", "b0", "a0"}, {"a1", "b1", "c1"}},
        {"keeping every page", -1, true, {"c0", "b0", "a0"}, {"a1", "b1", "c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto marking = ReversedMarking();
        marking->SortElements(c.page, -1, -1, 0, c.keepPage);
        const TDMarkingStencil* stencil = marking->GetStencil(0, 0);
        // The order used is remembered in the stencil.
        EXPECT_EQ(stencil->GetElementOrder(), 0);
        for (int e = 0; e < 3; ++e) {
            EXPECT_EQ(stencil->GetElement(e)->GetX(), e * 1000);
            EXPECT_EQ(TextAt(*marking, 0, 0, 0, e), c.page0[e]);
            EXPECT_EQ(TextAt(*marking, 1, 0, 0, e), c.page1[e]);
        }
    }
    auto unchanged = ReversedMarking();
    const std::vector<uint8_t> before = BinaryOf(*unchanged);
    // An order of -1 means no sorting, so the record stays the same byte for byte.
    unchanged->SortElements(-1, -1, -1, -1, false);
    EXPECT_EQ(BinaryOf(*unchanged), before);
    // Another space or stencil selects nothing here.
    unchanged->SortElements(-1, 1, -1, 0, false);
    unchanged->SortElements(-1, 0, 1, 0, false);
    unchanged->SortElements(5, -1, -1, 0, false);
    EXPECT_EQ(BinaryOf(*unchanged), before);
}

// A file whose first page holds no carrier for the placed stencil: every operation works on the
// parts the file holds and leaves the missing ones missing.
TEST(Marking, OperationsKeepToThePartsAFileHolds) {
    // Elements and contents can differ in number when a file leaves carriers out, so code that
    // goes by the stencil has to expect a missing carrier on some page.
    std::string xml = XmlOf(*ReversedMarking());
    // The first such block in the text is that of page 0, since pages are written in order and the
    // marking has one space.
    const size_t from = xml.find("<MarkingCarriers>");
    const std::string end = "</MarkingCarriers>";
    const size_t to = xml.find(end, from);
    ASSERT_NE(to, std::string::npos);
    xml.replace(from, to + end.size() - from, "<MarkingCarriers/>");
    auto marking = ReadXml<TDMarking>(xml);
    ASSERT_NE(marking, nullptr);
    ASSERT_EQ(marking->GetPageCount(), 2);
    EXPECT_EQ(marking->GetCarrierLocation(0, 0)->GetCarrierCount(), 0);

    TDMarkingCursor cursor;
    cursor.Marking = marking.get();
    // Starts at the first position; each Step moves to the next content that exists.
    cursor.Flags = TDMarkingCursor::kFromFirst;
    std::string visited;
    while (TDMarkingCursor::Step(&cursor))
        visited += TextAt(*marking, cursor.PageIndex, 0, 0, cursor.ElementIndex) + " ";
    // Page 0 gives nothing and the walk goes on to page 1, in element order.
    EXPECT_EQ(visited, "c1 b1 a1 ");

    EXPECT_TRUE(marking->AddTextRefReferences());
    marking->SortElements(-1, -1, -1, 0, false);
    // The elements are sorted although page 0 has nothing to move, and the sort creates no
    // contents there.
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(marking->GetElement(0, 0, e)->GetX(), e * 1000);
        EXPECT_EQ(marking->GetContent(0, 0, 0, e), nullptr);
    }
    EXPECT_EQ(TextAt(*marking, 1, 0, 0, 0) + TextAt(*marking, 1, 0, 0, 1) +
                  TextAt(*marking, 1, 0, 0, 2),
              "a1b1c1");
    // The gap must survive writing and reading as well, and not be filled or refused.
    const std::string sorted = XmlOf(*marking);
    auto reread = ReadXml<TDMarking>(sorted);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(XmlOf(*reread), sorted);

    // Page 0 has no carrier at this index; the removal has to pass over it and still take the one
    // on page 1.
    marking->RemoveStencil(0, 0);
    EXPECT_EQ(marking->GetStencilCount(0), 0);
    EXPECT_EQ(marking->GetCarrierLocation(0, 0)->GetCarrierCount(), 0);
    EXPECT_EQ(marking->GetCarrierLocation(1, 0)->GetCarrierCount(), 0);
}

// There is one entry per group, in the order of space, stencil and group. The stencil in space 0
// has no group and gives no entry. Group 0 in space 1 comes out at X 31000 + 100 + 10 = 31110 and
// Y 5000 + 200 + 20 = 5220.
TEST(Marking, MeasureDataPerGroupInFrameCoordinates) {
    auto marking = MarkingOf({{1}, {2, 1}}, 1);
    marking->GetStencil(1, 0)->AddGroup(new TDMarkingGroup(10, 20));
    marking->GetStencil(1, 0)->AddGroup(new TDMarkingGroup(30, 40));
    marking->GetStencil(1, 1)->AddGroup(new TDMarkingGroup(50, 60));
    std::unique_ptr<TDArray<TDMeasure>> data(marking->GetMeasureData());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetCount(), 3);
    const int32_t expected[][5] = {{1, 0, 0, 31000 + 100 + 10, 5000 + 200 + 20},
                                   {1, 0, 1, 31000 + 100 + 30, 5000 + 200 + 40},
                                   {1, 1, 0, 31000 + 100 + 50, 5000 + 200 + 60}};
    for (int i = 0; i < 3; ++i) {
        const TDMeasure* m = data->GetItem(i);
        EXPECT_EQ(m->SpaceIndex, expected[i][0]);
        EXPECT_EQ(m->StencilIndex, expected[i][1]);
        EXPECT_EQ(m->GroupIndex, expected[i][2]);
        EXPECT_EQ(m->NominalX, expected[i][3]);
        EXPECT_EQ(m->NominalY, expected[i][4]);
        EXPECT_FALSE(m->Measured);
    }
    // Entry 1 is the second group of stencil 0 in space 1.
    data->GetItem(1)->OffsetX = -7;
    data->GetItem(1)->OffsetY = 9;
    data->GetItem(1)->Measured = true;
    // Gives the first of two new slots lying side by side, so both can be filled through the one
    // pointer.
    TDMeasure* stray = data->AppendSlots(2);
    ASSERT_NE(stray, nullptr);
    // Two entries that match no group, with offsets and the measured mark set so that it would
    // show if they were written somewhere.
    stray[0] = TDMeasure{1, 1, 1, 0, 0, 5, 5, true}; // no second group there
    stray[1] = TDMeasure{3, 0, 0, 0, 0, 5, 5, true}; // no such space
    // Entries are matched by their indices; those without a group are passed over and the call
    // still succeeds. A missing list is refused.
    EXPECT_TRUE(marking->SetMeasureData(data.get()));
    EXPECT_FALSE(marking->SetMeasureData(nullptr));
    const TDMarkingGroup* group = marking->GetStencil(1, 0)->GetGroup(1);
    EXPECT_EQ(group->GetOffsetX(), -7);
    EXPECT_EQ(group->GetOffsetY(), 9);
    EXPECT_TRUE(group->IsMeasured());
    EXPECT_FALSE(marking->GetStencil(1, 1)->GetGroup(0)->IsMeasured());
    // Collecting again must give back the stored offset and mark, which closes the circle between
    // the two calls.
    std::unique_ptr<TDArray<TDMeasure>> again(marking->GetMeasureData());
    EXPECT_EQ(again->GetItem(1)->OffsetX, -7);
    EXPECT_TRUE(again->GetItem(1)->Measured);
}

} // namespace

namespace {

// A marked stencil joins stencil 0 of space 0 with its carrier from page 0. The one made here
// points at the source's parts, while the one read back from bytes has its own and can be placed
// into another marking.
TEST(Marking, MarkedStencilsOfAndIntoMarkings) {
    auto source = MarkingOf({{2}}, 1);
    source->SetName("Relay K1");
    std::strcpy(source->GetMetaInformation()->Description, "24 V");
    source->GetContent(0, 0, 0, 1)->SetText(u"K1");
    source->GetPage(0)->GetCarrierLocation(0)->GetCarrier(0)->SetColor("grey");
    std::unique_ptr<TDMarkingMarkedStencil> made(source->CreateMarkedStencil());
    ASSERT_NE(made, nullptr);
    // Borrowed means that deleting the marked stencil leaves stencil, carrier and tables to the
    // marking. The marking must therefore live longer than it.
    EXPECT_TRUE(made->IsBorrowed());
    EXPECT_EQ(made->GetStencil(), source->GetStencil(0, 0));
    EXPECT_EQ(made->GetCarrier(), source->GetPage(0)->GetCarrierLocation(0)->GetCarrier(0));
    EXPECT_EQ(made->GetTextRef(), source->GetTextRef());
    EXPECT_STREQ(made->GetName(), "Relay K1");
    EXPECT_STREQ(made->GetDescription(), "24 V");
    // Written while the borrowed parts are still reachable; the result no longer depends on the
    // source.
    auto read = ReadTagged<TDMarkingMarkedStencil>(BinaryOf(*made, true));
    made.reset(); // the marking keeps its parts
    EXPECT_EQ(TextAt(*source, 0, 0, 0, 1), "K1");
    ASSERT_NE(read, nullptr);

    auto target = MarkingOf({{}, {1}}, 2);
    // Space 1 already has a stencil, so the new one gets index 1, and its carrier gets index 1 on
    // both pages.
    ASSERT_TRUE(target->PlaceMarkedStencil(read.get(), 1, 500, 600));
    EXPECT_NE(target->GetStencil(1, 1), read->GetStencil());
    EXPECT_EQ(target->GetStencil(1, 1)->GetX(), 500);
    EXPECT_EQ(target->GetStencil(1, 1)->GetY(), 600);
    for (int p = 0; p < 2; ++p) {
        const TDMarkingCarrier* carrier = target->GetPage(p)->GetCarrierLocation(1)->GetCarrier(1);
        ASSERT_NE(carrier, nullptr);
        EXPECT_STREQ(carrier->GetColor(), "grey");
        // The text of the single source page appears on every page of the target.
        EXPECT_EQ(TextAt(*target, p, 1, 1, 1), "K1");
        const TDContent* content = target->GetContent(p, 1, 1, 1);
        EXPECT_EQ(content->GetOwner(), target.get());
        // The content now belongs to the target, so its font index must lead to the right font in
        // the target's table, not in the one it came from.
        EXPECT_STREQ(content->GetTextAttributes()->GetFont()->FaceName, "Arial");
    }
    EXPECT_FALSE(target->PlaceMarkedStencil(read.get(), 2, 0, 0));
    EXPECT_FALSE(target->PlaceMarkedStencil(nullptr, 1, 0, 0));
    EXPECT_EQ(target->GetStencilCount(1), 2);
    read.reset(); // the copies are the target's own
    EXPECT_EQ(TextAt(*target, 1, 1, 1, 1), "K1");

    // Missing stencil 0 of space 0, or page 0.
    auto noStencil = MarkingOf({{}, {2}}, 1);
    // The stencil in space 1 does not help: only the first place of the first space is looked at.
    EXPECT_EQ(noStencil->CreateMarkedStencil(), nullptr);
    auto noPage = MarkingOf({{2}}, 0);
    EXPECT_EQ(noPage->CreateMarkedStencil(), nullptr);
}

} // namespace

namespace {

// Goes through real files, so the document headers around the record are covered too, unlike in
// the tests that work on bytes and text in memory.
TEST(Marking, DocumentFilesInBothFormsGiveTheMarkingBack) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    auto marking = FilledMarking();
    std::strcpy(marking->GetMetaInformation()->OrderNumber, "A-17");
    const std::string binary = folder.path() + "/cabinet.bin";
    const std::string xml = folder.path() + "/cabinet.xml";
    // The binary form is given the class tag both here and when reading; the XML writer takes just
    // the path and the object.
    ASSERT_TRUE(WriteBinaryDocumentFile(TDMarking::kClassTag, binary.c_str(), marking.get()));
    ASSERT_TRUE(WriteXmlDocumentFile(xml.c_str(), marking.get()));

    // A value the reader has to overwrite, so the check below cannot pass by accident.
    int code = -1;
    std::unique_ptr<TDAbstractReadable> fromBinary(
        ReadBinaryDocumentFile(TDMarking::kClassTag, binary.c_str(), nullptr, &code));
    EXPECT_EQ(code, kDocumentOk);
    // The reader returns the general type; the cast also proves that a marking was made. Ownership
    // stays with the pointer above.
    auto* read = dynamic_cast<TDMarking*>(fromBinary.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(*marking));
    EXPECT_STREQ(read->GetMetaInformation()->OrderNumber, "A-17");

    std::unique_ptr<TDAbstractReadable> fromXml(
        ReadXmlDocumentFile(TDMarking::kClassTag, xml.c_str(), nullptr, &code));
    auto* readXml = dynamic_cast<TDMarking*>(fromXml.get());
    ASSERT_NE(readXml, nullptr);
    EXPECT_EQ(XmlOf(*readXml), XmlOf(*marking));
    EXPECT_EQ(TextAt(*readXml, 1, 1, 0, 0), "X1");
}

} // namespace

namespace {

// Positions from a file may add up beyond 32 bits: the nominal position holds to the range.
TEST(Marking, MeasureDataHoldsNominalPositionsBeyondTheRangeToIt) {
    // The two spaces cover both outcomes: in space 0 the sums leave the range at either end, in
    // space 1 the parts are huge but the X sum is small.
    auto marking = MarkingOf({{1}, {1}}, 1);
    marking->GetStencil(0, 0)->SetX(INT32_MAX - 5);
    marking->GetStencil(0, 0)->SetY(INT32_MIN + 5);
    marking->GetStencil(0, 0)->AddGroup(new TDMarkingGroup(INT32_MAX, INT32_MIN));
    marking->GetStencil(1, 0)->SetX(INT32_MAX);
    marking->GetStencil(1, 0)->SetY(-7);
    marking->GetStencil(1, 0)->AddGroup(new TDMarkingGroup(INT32_MIN, 4));
    std::unique_ptr<TDArray<TDMeasure>> data(marking->GetMeasureData());
    ASSERT_EQ(data->GetCount(), 2);
    // INT32_MAX - 5 plus INT32_MAX is far above the range and is held to INT32_MAX; the Y sum
    // falls below it in the same way.
    EXPECT_EQ(data->GetItem(0)->NominalX, INT32_MAX);
    EXPECT_EQ(data->GetItem(0)->NominalY, INT32_MIN);
    // Sums inside the range stay exact, whatever the order of the parts.
    EXPECT_EQ(data->GetItem(1)->NominalX, 31000 - 1); // INT32_MAX + 31000 + INT32_MIN
    EXPECT_EQ(data->GetItem(1)->NominalY, -7 + 5000 + 4);
}

} // namespace

// Positions from a file may be anything: the frame rectangle of an element wraps as 32-bit
// lengths do instead of overflowing when space and stencil lie near the end of the range.
TEST(MarkingDocument, ElementFrameRectsWrapAtTheEndOfTheRange) {
    // Taken over by the marking below, as the space is by the frame.
    auto* frame = new TDMarkingFrame(300000, 200000);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(INT32_MAX - 100, INT32_MIN + 50, 1000, 1000));
    frame->AddSpace(space);
    TDMarking marking(frame);
    marking.InsertPage(0);
    TDMarkingStencil stencil;
    stencil.SetWidth(600);
    stencil.SetHeight(600);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(10, 20, 500, 400));
    stencil.AddElement(element);
    ASSERT_TRUE(marking.PlaceStencil(&stencil, 0, 200, 100));
    TDMarkingDescriptor at;
    at.Set(0, 0, 0, 0);
    const TDRect rect = marking.GetElementFrameRect(at);
    // The position is read from the placed copy, so the expected sums rest on what the marking
    // really stored.
    const TDMarkingStencil* placed = marking.GetStencil(0, 0);
    ASSERT_NE(placed, nullptr);
    // Adds in 64 bits and keeps the low 32 bits, which is the sum modulo 2 to the 32nd.
    const auto wrapped = [](int64_t sum) { return int32_t(uint32_t(uint64_t(sum))); };
    // With the stencil at X 200 the sum is 2147483647 - 100 + 200 + 10 = 2147483757, which wraps
    // to -2147483539. Measure data would be held to INT32_MAX instead; the two calculations follow
    // different rules.
    EXPECT_EQ(rect.X, wrapped(int64_t(INT32_MAX) - 100 + placed->GetX() + 10));
    EXPECT_EQ(rect.Y, wrapped(int64_t(INT32_MIN) + 50 + placed->GetY() + 20));
    // Size comes from the element alone and is not touched by the wrapped position.
    EXPECT_EQ(rect.Width, 500);
    EXPECT_EQ(rect.Height, 400);
}
