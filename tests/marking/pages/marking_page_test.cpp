/*
 * Builds marking pages from small templates and checks that the tree of locations, carriers and
 * contents matches the template, keeps its owner and survives copying and both document forms. Two
 * builders feed the larger tests: a two-space template for structure and index checks, and a page
 * named P1 whose binary record is also put together by hand for comparison. The round trips write
 * a page, read it under another document and write it again, so a loss on either side shows as
 * differing output. Documents are declared ahead of the pages that use them and so are destroyed
 * later, because contents hold references on the document's fonts.
 */
#include "test_document.h"

#include "marking/contents/content.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_attributes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// The position in the list gives the left edge, so three orientations put elements at X 0, 1000
// and 2000, each 1000 square. An empty list returns a stencil that has a size but no elements.
std::unique_ptr<TDMarkingStencil>
StencilWithOrientations(std::initializer_list<int8_t> orientations) {
    std::unique_ptr<TDMarkingStencil> stencil(TDMarkingStencil::New());
    stencil->SetWidth(20000);
    stencil->SetHeight(10000);
    int i = 0;
    for (int8_t orientation : orientations) {
        auto* element = TDMarkingElement::New();
        element->SetRect(TDRect(i++ * 1000, 0, 1000, 1000));
        element->SetOrientation(orientation);
        stencil->AddElement(element);
    }
    return stencil;
}

// Two spaces: one stencil of two elements in the first, three stencils (of five, one and no
// elements) in the second.
std::unique_ptr<TDMarkingTemplate> TwoSpaceTemplate() {
    auto* frame = new TDMarkingFrame(100000, 50000);
    for (int i = 0; i < 2; ++i) {
        auto* space = TDMarkingSpace::New();
        space->SetRect(TDRect(i * 50000, 0, 50000, 50000));
        frame->AddSpace(space);
    }
    auto tmpl = std::make_unique<TDMarkingTemplate>(frame);
    tmpl->PlaceStencil(StencilWithOrientations({0, 1}), 0, 0, 0);
    // The argument after the stencil is the space, followed by X and Y. The three stencils of
    // space 1 lie at Y 0, 20000 and 40000 and do not overlap, as each is 10000 high.
    tmpl->PlaceStencil(StencilWithOrientations({0, 1, 2, 3, -1}), 1, 0, 0);
    tmpl->PlaceStencil(StencilWithOrientations({2}), 1, 0, 20000);
    tmpl->PlaceStencil(StencilWithOrientations({}), 1, 0, 40000);
    return tmpl;
}

// Goes down from the page through locations and carriers to the contents, and checks the owner of
// each list as well as of each item, since a list could keep another owner than the things in it.
void ExpectAllOwnedBy(const TDMarkingPage& page, const TDBaseDocument* owner) {
    EXPECT_EQ(page.GetOwner(), owner);
    EXPECT_EQ(page.GetCarrierLocations().GetOwner(), owner);
    for (int i = 0; i < page.GetCarrierLocationCount(); ++i) {
        const TDMarkingCarrierLocation* location = page.GetCarrierLocation(i);
        EXPECT_EQ(location->GetOwner(), owner);
        EXPECT_EQ(location->GetCarriers().GetOwner(), owner);
        for (int j = 0; j < location->GetCarrierCount(); ++j) {
            const TDMarkingCarrier* carrier = location->GetCarrier(j);
            EXPECT_EQ(carrier->GetOwner(), owner);
            EXPECT_EQ(carrier->GetContents().GetOwner(), owner);
            for (int k = 0; k < carrier->GetContentCount(); ++k)
                EXPECT_EQ(carrier->GetContent(k)->GetOwner(), owner);
        }
    }
}

TEST(MarkingPage, BuiltFromTheTemplateMirrorsItsSpacesStencilsAndElements) {
    TestDocument document;
    auto tmpl = TwoSpaceTemplate();
    TDMarkingPage page(&document, tmpl.get());
    EXPECT_STREQ(page.GetName(), "");
    // ASSERT rather than EXPECT, because the lines below index the second location: a wrong count
    // ends the test here instead of following a null pointer.
    ASSERT_EQ(page.GetCarrierLocationCount(), 2);
    EXPECT_EQ(page.GetCarrierLocation(0)->GetCarrierCount(), 1);
    ASSERT_EQ(page.GetCarrierLocation(1)->GetCarrierCount(), 3);
    const TDMarkingCarrier* five = page.GetCarrierLocation(1)->GetCarrier(0);
    ASSERT_EQ(five->GetContentCount(), 5);
    const int8_t orientations[] = {0, 1, 2, 3,
                                   0}; // an undefined element leaves the content upright
    for (int k = 0; k < 5; ++k) {
        const TDContent* content = five->GetContent(k);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetType(), kContentTypeEmpty);
        EXPECT_TRUE(content->IsProportional());
        EXPECT_EQ(content->GetOrientation(), orientations[k]) << k;
        EXPECT_EQ(content->GetVerticalAlign(), 2);
        EXPECT_EQ(content->GetHorizontalAlign(), 2);
        EXPECT_STREQ(content->GetTextAttributes()->GetFont()->FaceName, "Arial");
    }
    EXPECT_STREQ(five->GetColor(), "");
    // The stencil without elements still gets its carrier, so index 2 exists and its content list
    // is empty.
    EXPECT_EQ(page.GetCarrierLocation(1)->GetCarrier(2)->GetContentCount(), 0);
    ExpectAllOwnedBy(page, &document);
    // Every content of the page holds one reference on the default font.
    EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 2 + 5 + 1);

    // A page can be made without a template, or from one without a frame; both give an empty list
    // of locations.
    EXPECT_EQ(TDMarkingPage(&document, nullptr).GetCarrierLocationCount(), 0);
    TDMarkingTemplate bare(nullptr);
    EXPECT_EQ(TDMarkingPage(&document, &bare).GetCarrierLocationCount(), 0);
}

TEST(MarkingPage, AccessorsAnswerNullOutsideTheirLists) {
    TestDocument document;
    auto tmpl = TwoSpaceTemplate();
    TDMarkingPage page(&document, tmpl.get());
    EXPECT_EQ(page.GetContent(1, 0, 4), page.GetCarrierLocation(1)->GetCarrier(0)->GetContent(4));
    EXPECT_NE(page.GetContent(1, 0, 4), nullptr);
    // Each row but the last breaks one index: a space at -1 or at the count of 2, a carrier at 1
    // in a space that has one, a content at 5 of five. The last row names a carrier that exists
    // but has no contents.
    const int missing[][3] = {{-1, 0, 0}, {2, 0, 0},  {0, 1, 0}, {0, -1, 0},
                              {1, 0, 5},  {1, 0, -1}, {1, 3, 0}, {1, 2, 0}};
    for (const auto& m : missing)
        EXPECT_EQ(page.GetContent(m[0], m[1], m[2]), nullptr) << m[0] << m[1] << m[2];
    // The location's own accessor takes carrier and content. Carrier 0 has two contents here, so 2
    // is the first index past the end.
    EXPECT_EQ(page.GetCarrierLocation(0)->GetContent(0, 2), nullptr);
    // A null item is refused with false, and the count of locations checked below shows that no
    // empty slot was added for it.
    EXPECT_FALSE(page.AddCarrierLocation(nullptr));
    EXPECT_FALSE(page.GetCarrierLocation(0)->AddCarrier(nullptr));
    EXPECT_EQ(page.GetCarrierLocationCount(), 2);
}

TEST(MarkingPage, NamesAreBoundedAndCopiedOutBounded) {
    TDMarkingPage page(nullptr, nullptr);
    // Seventy characters are more than a name keeps: the first 63 stay and the other 7 are
    // dropped.
    const std::string long70(70, 'n');
    page.SetName(long70.c_str());
    EXPECT_EQ(std::string(page.GetName()), std::string(63, 'n'));

    page.SetName("Page");
    char buffer[8];
    // Filled first so that a missing terminator would show. The size passed includes the
    // terminator: 1 leaves room for the empty string, 3 for "Pa" and 8 for the whole of "Page".
    std::memset(buffer, 'x', sizeof buffer);
    page.GetName(buffer, 1);
    EXPECT_STREQ(buffer, "");
    page.GetName(buffer, 3);
    EXPECT_STREQ(buffer, "Pa");
    page.GetName(buffer, 8);
    EXPECT_STREQ(buffer, "Page");
    // Filled again, because the next three calls must write nothing: a size of 0 or below has no
    // room even for a terminator, and a null buffer has no place for one.
    std::memset(buffer, 'x', sizeof buffer);
    page.GetName(buffer, 0);
    page.GetName(buffer, -1);
    page.GetName(nullptr, 8);
    EXPECT_EQ(buffer[0], 'x');
    // A null name counts as an empty one and replaces "Page".
    page.SetName(nullptr);
    EXPECT_STREQ(page.GetName(), "");

    TDMarkingCarrier carrier(nullptr, nullptr);
    carrier.SetColor(long70.c_str());
    EXPECT_EQ(std::string(carrier.GetColor()), std::string(63, 'n'));
}

// The page "P1": space 0 holds one carrier of a two-element stencil coloured "red", space 1 one
// carrier without elements.
struct SmallPage {
    // Declared before the page and so destroyed after it; the page has this document as its owner,
    // and its contents refer to the document's fonts.
    TestDocument document;
    std::unique_ptr<TDMarkingPage> page;
    SmallPage() {
        auto* frame = new TDMarkingFrame(100000, 50000);
        frame->AddSpace(TDMarkingSpace::New());
        frame->AddSpace(TDMarkingSpace::New());
        // The template ends with this constructor while the page lives on, so the page may depend
        // on nothing inside it.
        TDMarkingTemplate tmpl(frame);
        tmpl.PlaceStencil(StencilWithOrientations({0, 1}), 0, 0, 0);
        tmpl.PlaceStencil(StencilWithOrientations({}), 1, 0, 0);
        page = std::make_unique<TDMarkingPage>(&document, &tmpl);
        // A page built from a template starts with an empty name and empty colours, so the values
        // the tests look for are set here.
        page->SetName("P1");
        page->GetCarrierLocation(0)->GetCarrier(0)->SetColor("red");
        page->GetContent(0, 0, 1)->SetText(u"AB");
    }
    // Puts the record together in the order name, number of locations, then for each location its
    // number of carriers, and for each carrier its number of contents, the contents and the
    // colour. The contents come from their own writer, so this checks how they are framed and not
    // their inner layout.
    std::vector<uint8_t> ExpectedBytes() const {
        std::vector<uint8_t> out;
        PutString(out, "P1");
        // Two locations, one carrier in the first of them, two contents in that carrier.
        Append(out, Ints({2, 1, 2}));
        Append(out, BinaryOf(*page->GetContent(0, 0, 0)));
        Append(out, BinaryOf(*page->GetContent(0, 0, 1)));
        PutString(out, "red");
        // The second location has one carrier with no contents. Its empty colour is still written,
        // because a reader of the current version expects a string after each list of contents.
        Append(out, Ints({1, 0}));
        PutString(out, "");
        return out;
    }
};

TEST(MarkingPage, BinaryRecordIsExactAndReadsBack) {
    SmallPage small;
    const std::vector<uint8_t> expected = small.ExpectedBytes();
    EXPECT_EQ(BinaryOf(*small.page), expected);

    TestDocument other;
    // Both results start with values that a good reading does not leave, so a result that was
    // never set would be noticed.
    bool failed = true;
    int remaining = -1;
    auto read =
        ReadOwned<TDMarkingPage>(expected, &other, kCurrentFormatVersion, &failed, &remaining);
    EXPECT_FALSE(failed);
    // Nothing left over means that the reader took exactly what the writer produced.
    EXPECT_EQ(remaining, 0);
    EXPECT_STREQ(read->GetName(), "P1");
    EXPECT_STREQ(read->GetCarrierLocation(0)->GetCarrier(0)->GetColor(), "red");
    EXPECT_EQ(std::u16string(read->GetContent(0, 0, 1)->GetText()), u"AB");
    ExpectAllOwnedBy(*read, &other);
    EXPECT_EQ(BinaryOf(*read), expected);

    // Through the factory by tag, for the page and for a list of pages.
    auto tagged = BinaryRoundTrip(*small.page);
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(BinaryOf(*tagged), expected);
    TDMarkingPageArray pages(&small.document);
    pages.Append(new TDMarkingPage(*small.page, &small.document));
    // A list is its count followed by the records, so one page gives the number 1 and then the
    // page's own bytes.
    std::vector<uint8_t> list = Ints({1});
    Append(list, expected);
    EXPECT_EQ(BinaryOf(pages), list);
    auto readPages = BinaryRoundTrip(pages);
    ASSERT_NE(readPages, nullptr);
    ASSERT_EQ(readPages->GetCount(), 1);
    EXPECT_EQ(BinaryOf(*readPages->GetItem(0)), expected);
}

TEST(MarkingCarrier, ColourIsReadOnlyFromFilesThatHaveIt) {
    // Two carriers of one empty content each; before 0x03000000 no colour follows a list.
    const std::vector<uint8_t> content = BinaryOf(TDContent(nullptr));
    // The second carrier checks the position in the stream: if a colour were taken from the old
    // record, or left unread in a newer one, its content count would be read from the wrong place.
    std::vector<uint8_t> old = Ints({2});
    for (int i = 0; i < 2; ++i) {
        Append(old, Ints({1}));
        Append(old, content);
    }
    std::vector<uint8_t> current = Ints({2});
    for (const char* color : {"green", ""}) {
        Append(current, Ints({1}));
        Append(current, content);
        PutString(current, color);
    }
    // The boundary is inclusive: 0x02060000 is read without colours, while 0x03000000 itself
    // already has them.
    const struct {
        const std::vector<uint8_t>* bytes;
        uint32_t version;
        const char* firstColor;
    } cases[] = {{&old, 0x02060000, ""},
                 {&current, 0x03000000, "green"},
                 {&current, kCurrentFormatVersion, "green"}};
    for (const auto& c : cases) {
        TestDocument document;
        bool failed = true;
        int remaining = -1;
        auto carriers =
            ReadOwned<TDMarkingCarrierArray>(*c.bytes, &document, c.version, &failed, &remaining);
        EXPECT_FALSE(failed) << std::hex << c.version;
        EXPECT_EQ(remaining, 0);
        ASSERT_EQ(carriers->GetCount(), 2);
        EXPECT_STREQ(carriers->GetItem(0)->GetColor(), c.firstColor);
        EXPECT_STREQ(carriers->GetItem(1)->GetColor(), "");
        EXPECT_EQ(carriers->GetItem(1)->GetContentCount(), 1);
    }
    // A colour longer than its field is cut, and the next record still follows it.
    std::vector<uint8_t> longColor = Ints({0});
    PutString(longColor, std::string(80, 'c').c_str());
    Append(longColor, Ints({7}));
    BinaryReaderOver over(longColor);
    TDMarkingCarrier carrier(over.reader);
    EXPECT_EQ(std::string(carrier.GetColor()), std::string(63, 'c'));
    EXPECT_EQ(over.reader.ReadInt(), 7);
}

TEST(MarkingPage, DamagedBinaryRecordsFailTheReader) {
    SmallPage small;
    const std::vector<uint8_t> whole = small.ExpectedBytes();
    // The cuts run from no bytes at all to the record without its last byte. By that last one
    // nearly the whole tree has been read, and the failure must be reported all the same.
    for (size_t cut : {size_t(0), size_t(2), size_t(3), size_t(9), whole.size() - 1}) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
        // Starts as false, the opposite of the good readings, so the failure has to be reported
        // for the check to pass.
        bool failed = false;
        ReadOwned<TDMarkingPage>(bytes, &small.document, kCurrentFormatVersion, &failed);
        EXPECT_TRUE(failed) << cut;
    }
    // Counts that the bytes left cannot hold, or negative ones, make nothing.
    for (int32_t count : {-1, 1000000, 0x7FFFFFFF}) {
        std::vector<uint8_t> bytes;
        PutString(bytes, "P");
        // Just three integers follow the count, far too little for a million locations. 0x7FFFFFFF
        // is the largest signed 32-bit value, so a size multiplied from it in 32 bits would
        // overflow.
        Append(bytes, Ints({count, 0, 0, 0}));
        bool failed = false;
        auto page =
            ReadOwned<TDMarkingPage>(bytes, &small.document, kCurrentFormatVersion, &failed);
        EXPECT_TRUE(failed) << count;
        // The failed reading still returns a page object, with an empty list of locations.
        EXPECT_EQ(page->GetCarrierLocationCount(), 0);
    }
}

TEST(MarkingPage, XmlFormRoundTrips) {
    SmallPage small;
    // This is the longest name a page keeps, so a smaller limit in the XML writer or reader would
    // cut it.
    small.page->SetName(std::string(63, 'q').c_str());
    const std::string xml = XmlOf(*small.page);
    EXPECT_NE(xml.find("<Name>" + std::string(63, 'q') + "</Name>"), std::string::npos);
    EXPECT_NE(xml.find("<Color>red</Color>"), std::string::npos);
    // The second carrier has no colour and writes none.
    EXPECT_EQ(xml.find("<Color>"), xml.rfind("<Color>"));
    EXPECT_LT(xml.find("<MarkingCarrierLocations>"), xml.find("<MarkingCarriers>"));

    TestDocument other;
    auto read = ReadOwnedXml<TDMarkingPage>(xml, &other);
    EXPECT_STREQ(read->GetName(), std::string(63, 'q').c_str());
    ASSERT_EQ(read->GetCarrierLocationCount(), 2);
    EXPECT_STREQ(read->GetCarrierLocation(0)->GetCarrier(0)->GetColor(), "red");
    EXPECT_STREQ(read->GetCarrierLocation(1)->GetCarrier(0)->GetColor(), "");
    EXPECT_EQ(std::u16string(read->GetContent(0, 0, 1)->GetText()), u"AB");
    ExpectAllOwnedBy(*read, &other);
    EXPECT_EQ(XmlOf(*read), xml);
    // Equal XML could hide a value that the XML form does not carry, so the binary forms are
    // compared as well.
    EXPECT_EQ(BinaryOf(*read), BinaryOf(*small.page));

    // An empty name is still written; the factory makes every class from its element.
    TDMarkingPage unnamed(nullptr, nullptr);
    EXPECT_NE(XmlOf(unnamed).find("<Name/>"), std::string::npos) << XmlOf(unnamed);
    auto pages = XmlRoundTrip(TDMarkingPageArray(nullptr));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetCount(), 0);
    EXPECT_NE(XmlRoundTrip(*small.page), nullptr);
    EXPECT_NE(XmlRoundTrip(*small.page->GetCarrierLocation(0)), nullptr);
    EXPECT_NE(XmlRoundTrip(*small.page->GetCarrierLocation(0)->GetCarrier(0)), nullptr);
}

TEST(MarkingPage, XmlReaderTakesOnlyItemsOfItsNameAndDefaultsMissingChildren) {
    // Other and Stray must be skipped without using up an index, which leaves two carriers and two
    // locations. The page has no name, the first carrier no colour and no contents, and the second
    // location no list of carriers; each of these is read as empty.
    const std::string xml =
        "<MarkingPage>"
        "<MarkingCarrierLocations>"
        "<MarkingCarrierLocation><MarkingCarriers>"
        "<Other/><MarkingCarrier/><MarkingCarrier><Color>blue</Color></MarkingCarrier>"
        "</MarkingCarriers></MarkingCarrierLocation>"
        "<Stray/>"
        "<MarkingCarrierLocation/>"
        "</MarkingCarrierLocations>"
        "</MarkingPage>";
    TestDocument document;
    auto page = ReadOwnedXml<TDMarkingPage>(xml, &document);
    EXPECT_STREQ(page->GetName(), "");
    ASSERT_EQ(page->GetCarrierLocationCount(), 2);
    const TDMarkingCarrierLocation* first = page->GetCarrierLocation(0);
    ASSERT_EQ(first->GetCarrierCount(), 2);
    EXPECT_STREQ(first->GetCarrier(0)->GetColor(), "");
    EXPECT_EQ(first->GetCarrier(0)->GetContentCount(), 0);
    EXPECT_STREQ(first->GetCarrier(1)->GetColor(), "blue");
    EXPECT_EQ(page->GetCarrierLocation(1)->GetCarrierCount(), 0);
}

TEST(MarkingPage, CopiesKeepNameAndColoursAndRegisterContentsInTheNewDocument) {
    SmallPage small;
    // The target is given another font than the source's, so an Arial entry found in it came with
    // the copied contents.
    TestDocument target("Courier New");
    TDMarkingPage copy(*small.page, &target);
    EXPECT_STREQ(copy.GetName(), "P1");
    EXPECT_STREQ(copy.GetCarrierLocation(0)->GetCarrier(0)->GetColor(), "red");
    EXPECT_EQ(std::u16string(copy.GetContent(0, 0, 1)->GetText()), u"AB");
    ExpectAllOwnedBy(copy, &target);
    EXPECT_NE(copy.GetContent(0, 0, 0), small.page->GetContent(0, 0, 0));
    // The source's font (Arial) is registered in the target, with as many references as in the
    // source.
    const int32_t sourceReferences = small.document.Ref().GetFont(0)->ReferenceCount;
    // With a single reference the comparison below would prove little: a copy that registered the
    // font once for the whole page would pass too.
    EXPECT_GT(sourceReferences, 1);
    const TDVirtualFont* copied = copy.GetContent(0, 0, 0)->GetTextAttributes()->GetFont();
    EXPECT_STREQ(copied->FaceName, "Arial");
    bool found = false;
    for (int i = 0; i < target.Ref().GetFontCount(); ++i)
        if (std::strcmp(target.Ref().GetFont(i)->FaceName, "Arial") == 0) {
            EXPECT_EQ(target.Ref().GetFont(i)->ReferenceCount, sourceReferences);
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(BinaryOf(copy).size(), BinaryOf(*small.page).size());

    // The parts are copied after the reference counts have been compared, because these copies
    // bring contents of their own that would change the counts.
    TDMarkingCarrierLocation location(*small.page->GetCarrierLocation(0), &target);
    EXPECT_STREQ(location.GetCarrier(0)->GetColor(), "red");
    TDMarkingCarrier carrier(*small.page->GetCarrierLocation(0)->GetCarrier(0), &small.document);
    EXPECT_STREQ(carrier.GetColor(), "red");
    EXPECT_EQ(carrier.GetContentCount(), 2);
}

TEST(MarkingCarrierArray, InsertsAtAnyPlaceFromFirstToAfterLast) {
    TestDocument document;
    TDMarkingCarrierArray carriers(&document);
    std::vector<TDMarkingCarrier*> made;
    for (int i = 0; i < 4; ++i)
        made.push_back(new TDMarkingCarrier(&document, nullptr));
    // Numbered as in made, the list grows from 0 to 0 1, then 2 0 1, then 2 0 3 1. An index equal
    // to the count appends.
    EXPECT_TRUE(carriers.Insert(0, made[0]));
    EXPECT_TRUE(carriers.Insert(1, made[1])); // after the last
    EXPECT_TRUE(carriers.Insert(0, made[2])); // first
    EXPECT_TRUE(carriers.Insert(2, made[3])); // between
    const TDMarkingCarrier* order[] = {made[2], made[0], made[3], made[1]};
    ASSERT_EQ(carriers.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(carriers.GetItem(i), order[i]) << i;
    // With four items the valid places are 0 to 4, so 5 and -1 are refused. A refused carrier
    // stays with the caller, which is why a local object can be passed here.
    TDMarkingCarrier outside(&document, nullptr);
    EXPECT_FALSE(carriers.Insert(5, &outside));
    EXPECT_FALSE(carriers.Insert(-1, &outside));
    EXPECT_FALSE(carriers.Insert(0, nullptr));
    EXPECT_EQ(carriers.GetCount(), 4);
}

TEST(MarkingCarrierLocation, RemoveCarrierShiftsTheRestAndLeavesTheCarrierAlive) {
    TestDocument document;
    auto tmpl = TwoSpaceTemplate();
    TDMarkingCarrierLocation location(&document, tmpl->GetStencilLocation(1));
    ASSERT_EQ(location.GetCarrierCount(), 3);
    // Taken before anything is removed, since the indexes shift and a removed carrier can no
    // longer be reached through the location.
    TDMarkingCarrier* first = location.GetCarrier(0);
    TDMarkingCarrier* middle = location.GetCarrier(1);
    TDMarkingCarrier* last = location.GetCarrier(2);
    // With three carriers, 3 is one past the last. Both this call and the one with -1 change
    // nothing.
    location.RemoveCarrier(3);
    location.RemoveCarrier(-1);
    EXPECT_EQ(location.GetCarrierCount(), 3);
    location.RemoveCarrier(2);
    EXPECT_EQ(location.GetCarrierCount(), 2);
    EXPECT_EQ(last->GetContentCount(), 0); // still alive: the sanitizer would object otherwise
    // A removed carrier belongs to the caller, so the test deletes the two it takes out. The
    // middle one stays in the location and must not be deleted here.
    delete last;
    location.RemoveCarrier(0);
    ASSERT_EQ(location.GetCarrierCount(), 1);
    EXPECT_EQ(location.GetCarrier(0), middle);
    delete first;
    std::unique_ptr<TDMarkingCarrierLocation> empty(TDMarkingCarrierLocation::New(&document));
    EXPECT_EQ(empty->GetCarrierCount(), 0);
    EXPECT_EQ(empty->GetOwner(), &document);
}

} // namespace
