/*
 * Checks the clipped-content document, which keeps copies of contents together with font and
 * colour tables of its own, so that they can be pasted into another document. The tests add
 * contents, write the document to bytes, read it back through the reader's object factory and
 * compare texts, owners and reference counts. Others put a record together by hand or cut one
 * short, to see that text indices without a table entry are replaced and that damaged bytes fail
 * the reader. An XML form doesn't exist: writing leaves the writer unchanged and reading throws.
 */
#include "marking_test_support.h"
#include "test_document.h"

#include "foundation/persistence/not_implemented.h"
#include "marking/contents/clipped_content.h"
#include "marking/contents/content.h"
#include "marking/contents/content_array.h"
#include "marking/contents/text_content.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

std::unique_ptr<TDTextAttributes> Attributes(const char* face, int32_t height, uint32_t color) {
    TDVirtualFont font;
    font.SetFaceName(face);
    font.Height = height;
    TDTextColor textColor;
    textColor.Color = color;
    return std::unique_ptr<TDTextAttributes>(TDTextAttributes::New(&font, &textColor));
}

// Passes on the reader's failure apart from the object, so a test can check each by itself. The
// first pointer gives up its object only when the cast succeeds; an object of another class is
// destroyed here and the caller gets null.
std::unique_ptr<TDClippedContent> ReadClipped(const std::vector<uint8_t>& bytes, bool* failed) {
    BinaryReaderOver over(bytes);
    std::unique_ptr<TDAbstractReadable> object(
        over.reader.CreateObject(TDClippedContent::kClassTag));
    *failed = over.reader.Failed();
    auto* clipped = dynamic_cast<TDClippedContent*>(object.get());
    if (clipped)
        object.release();
    return std::unique_ptr<TDClippedContent>(clipped);
}

TEST(ClippedContent, CopiesKeepTheirFontsAndRoundTripWithCountedReferences) {
    TestDocument source;
    const auto arial = Attributes("Arial", 3000, 0x0000FF);
    const auto courier = Attributes("Courier New", 2000, 0x00FF00);
    TDContent first(&source);
    first.SetText(u"ab", arial.get());
    first.SetLeftMargin(150);
    TDContent second(&source);
    second.SetText(u"xyz", courier.get());
    TDContent empty(&source);
    empty.SetEmpty(arial.get());

    TDClippedContent clipped;
    EXPECT_FALSE(clipped.IsKind(kDocumentMarking));
    EXPECT_FALSE(clipped.IsKind(kDocumentContinuousStrip));
    EXPECT_EQ(clipped.AddContent(&first), 0);
    EXPECT_EQ(clipped.AddContent(&second), 1);
    EXPECT_EQ(clipped.AddContent(&empty), 2);
    // AddContent returns the new content's index. A null is answered with -1 and adds nothing, so
    // the count below is still 3.
    EXPECT_EQ(clipped.AddContent(nullptr), -1);
    EXPECT_EQ(clipped.GetContentCount(), 3);
    EXPECT_EQ(clipped.GetContent(3), nullptr);
    EXPECT_EQ(clipped.GetContent(-1), nullptr);
    EXPECT_EQ(clipped.GetContent(0)->GetOwner(), &clipped);
    // Both fonts live in the clipped document's own table.
    ASSERT_EQ(clipped.GetTextRef()->GetFontCount(), 2);
    EXPECT_STREQ(clipped.GetTextRef()->GetFont(0)->FaceName, "Arial");
    EXPECT_STREQ(clipped.GetTextRef()->GetFont(1)->FaceName, "Courier New");

    std::vector<uint8_t> bytes = BinaryOf(clipped);
    // The record: the content count first, then the contents, then the tables.
    ASSERT_GE(bytes.size(), 4u);
    // The count's low byte comes first, so a count of 3 can be read from byte 0 alone.
    EXPECT_EQ(bytes[0], 3);
    bool failed = true;
    std::unique_ptr<TDClippedContent> back = ReadClipped(bytes, &failed);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(failed);
    ASSERT_EQ(back->GetContentCount(), 3);
    EXPECT_EQ(std::u16string(back->GetContent(0)->GetText()), u"ab");
    EXPECT_EQ(back->GetContent(0)->GetLeftMargin(), 150);
    EXPECT_EQ(std::u16string(back->GetContent(1)->GetText()), u"xyz");
    EXPECT_EQ(back->GetContent(2)->GetType(), kContentTypeEmpty);
    EXPECT_EQ(back->GetContent(1)->GetOwner(), back.get());
    TDTextRef* ref = back->GetTextRef();
    ASSERT_EQ(ref->GetFontCount(), 2);
    // One reference per text position (the end included) and one per empty content.
    EXPECT_EQ(ref->GetFont(0)->ReferenceCount, 3 + 1);
    EXPECT_EQ(ref->GetFont(1)->ReferenceCount, 4);
    EXPECT_EQ(ref->GetColor(0)->ReferenceCount, 3 + 1);
    EXPECT_EQ(ref->GetColor(1)->ReferenceCount, 4);
    // Writing the document again gives identical bytes, so the order of the tables and the counts
    // survive the round trip.
    EXPECT_EQ(BinaryOf(*back), bytes);

    // Pasting into another document registers both fonts there.
    TestDocument target;
    TDContent pastedFirst(&target);
    TDContent pastedSecond(&target);
    pastedFirst.Assign(back->GetContent(0));
    pastedSecond.Assign(back->GetContent(1));
    // At least two and not exactly two, because a document can have a default font in its table
    // before anything is pasted.
    EXPECT_GE(target.Ref().GetFontCount(), 2);
    EXPECT_STREQ(pastedSecond.GetTextAttributes()->GetFont()->FaceName, "Courier New");
    EXPECT_EQ(pastedSecond.GetTextColor()->Color, 0x00FF00u);
    EXPECT_EQ(pastedSecond.GetOwner(), &target);
}

TEST(ClippedContent, TextIndicesOutsideTheTablesBecomeTheFirstEntry) {
    // A text in the second font and colour of its document, read back with tables that hold
    // only one entry each.
    TestDocument source;
    const auto courier = Attributes("Courier", 2000, 0x00FF00);
    const auto arial = Attributes("Arial", 3000, 0x0000FF);
    // Takes up the next table entry with Courier, which pushes Arial to index 2, beyond the
    // one-entry tables attached below.
    TDContent filler(&source);
    filler.SetText(u"q", courier.get());
    TDContent content(&source);
    content.SetText(u"ab", arial.get());
    ASSERT_EQ(content.GetTextContent()->GetCharAt(0).FontIndex, 2); // after the default and Courier
    std::unique_ptr<TDTextRef> oneEntry(TDTextRef::New());
    oneEntry->AddFont(courier->GetFont(), 1);
    oneEntry->AddColor(courier->GetColor(), 1);
    // The record is put together in the order the reader takes it: a count of 1, the content with
    // its index 2, then the tables that have only entry 0.
    std::vector<uint8_t> bytes = Ints({1});
    Append(bytes, BinaryOf(content));
    Append(bytes, BinaryOf(*oneEntry));

    bool failed = true;
    std::unique_ptr<TDClippedContent> back = ReadClipped(bytes, &failed);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(failed);
    const TDTextContent* text = back->GetContent(0)->GetTextContent();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(back->GetContent(0)->GetText()), u"ab");
    // Runs to 2 because the end of "ab" is a position with indices of its own, and these must be
    // corrected as well.
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(text->GetCharAt(i).FontIndex, 0) << i;
        EXPECT_EQ(text->GetCharAt(i).ColorIndex, 0) << i;
    }
    // All three positions now refer to entry 0 of each table, and the counts have to agree with
    // that.
    EXPECT_EQ(back->GetTextRef()->GetFont(0)->ReferenceCount, 3);
    EXPECT_EQ(back->GetTextRef()->GetColor(0)->ReferenceCount, 3);
}

TEST(ClippedContent, DamagedRecordsFailTheReader) {
    TestDocument source;
    TDContent content(&source);
    content.SetText(u"hello");
    TDClippedContent clipped;
    clipped.AddContent(&content);
    clipped.AddContent(&content);
    const std::vector<uint8_t> whole = BinaryOf(clipped);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The count is read first, so -1 and 0x7FFFFFFF must be refused even though more bytes follow
    // them. The last two cases start with a correct count and break off later, one among the
    // contents and one in the tables behind them.
    std::vector<Case> cases = {
        {"no bytes", {}},
        {"count only", Ints({2})},
        {"negative count", Ints({-1, 0, 0})},
        {"count beyond the bytes", Ints({0x7FFFFFFF, 0, 0, 0})},
        {"cut inside the second content", {whole.begin(), whole.begin() + whole.size() / 2}},
        {"cut inside the tables", {whole.begin(), whole.end() - 3}},
    };
    for (const Case& c : cases) {
        // Starts as false, so the expected true can only come from the reader; the tests that
        // expect success start from true for the same reason.
        bool failed = false;
        std::unique_ptr<TDClippedContent> back = ReadClipped(c.bytes, &failed);
        EXPECT_TRUE(failed) << c.name;
    }
}

TEST(ClippedContent, HasNoXmlForm) {
    TDClippedContent clipped;
    TDXmlWriter untouched;
    TDXmlWriter writer;
    clipped.WriteXml(writer);
    EXPECT_EQ(writer.Print(), untouched.Print());
    TDXmlDocument document;
    // The text parses without error, so the exception expected below comes from the class's lack
    // of an XML form and not from the parser.
    ASSERT_TRUE(document.Parse("<Clipped/>"));
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
    EXPECT_THROW(
        TDPtlObjectFactory::GetInstance()->CreateFromXml(TDClippedContent::kClassTag, reader),
        TDNotImplementedException);
}

} // namespace
