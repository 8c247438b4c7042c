/*
 * Checks that a marking built from a stencil, a carrier and a document's font tables keeps to two
 * ownership modes. Built from pointers, it borrows its parts and must leave them intact when
 * deleted; read from binary or XML, it owns them. The tests share one fixture of parts, write the
 * marking out, and compare the bytes with a record assembled by hand from the separately written
 * parts. Reading back and writing again must then give the same output, and truncated records must
 * give no object.
 */
#include "test_document.h"

#include "marking/contents/content.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/template/marking_stencil.h"
#include "marking/text/text_attributes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// A marking's parts: a stencil of three elements (the second turned a quarter) and its carrier,
// coloured "yellow", whose second content reads "X1" in a second font.
struct MarkingParts {
    // Declaration order matters: members are destroyed in reverse, so the carrier goes first, then
    // the stencil and the document whose addresses it was built with.
    TestDocument document;
    std::unique_ptr<TDMarkingStencil> stencil{TDMarkingStencil::New()};
    std::unique_ptr<TDMarkingCarrier> carrier;
    MarkingParts() {
        stencil->SetName("Stencil");
        stencil->SetWidth(12000);
        stencil->SetHeight(6000);
        for (int i = 0; i < 3; ++i) {
            auto* element = TDMarkingElement::New();
            // The three elements tile the stencil's width: they start at 0, 4000 and 8000, and the
            // last ends at 12000.
            element->SetRect(TDRect(i * 4000, 0, 4000, 6000));
            element->SetOrientation(i == 1 ? 1 : 0);
            stencil->AddElement(element);
        }
        carrier = std::make_unique<TDMarkingCarrier>(&document, stencil.get());
        carrier->SetColor("yellow");
        // Working on a clone leaves the document's default attributes as they were. The clone is
        // freed when this constructor returns, so the carrier cannot rely on this pointer after
        // SetText.
        std::unique_ptr<TDTextAttributes> attributes(
            TDTextAttributes::Clone(document.GetDefaultTextAttributes()));
        TDVirtualFont font;
        font.SetFaceName("Times New Roman");
        font.Height = 3000;
        attributes->SetFont(&font);
        carrier->GetContent(1)->SetText(u"X1", attributes.get());
    }
};

std::vector<uint8_t> RecordOf(const char* name, const char* description,
                              const MarkingParts& parts) {
    // The expected layout, without a class tag: both strings, then stencil, carrier and font
    // tables. As the parts supply their own bytes, a comparison tests their order and what
    // surrounds them, not their inner format.
    std::vector<uint8_t> out;
    PutString(out, name);
    PutString(out, description);
    Append(out, BinaryOf(*parts.stencil));
    Append(out, BinaryOf(*parts.carrier));
    Append(out, BinaryOf(*parts.document.GetTextRef()));
    return out;
}

TEST(MarkingMarkedStencil, BorrowedPartsAreWrittenAndOutliveIt) {
    MarkingParts parts;
    // Allocated on the heap because the test later ends its life through the static Delete.
    auto* marked =
        new TDMarkingMarkedStencil(parts.stencil.get(), parts.carrier.get(), &parts.document.Ref());
    EXPECT_TRUE(marked->IsBorrowed());
    EXPECT_EQ(marked->GetStencil(), parts.stencil.get());
    EXPECT_EQ(marked->GetCarrier(), parts.carrier.get());
    EXPECT_EQ(marked->GetTextRef(), &parts.document.Ref());
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_FALSE(marked->IsKind(kind)) << kind;
    marked->SetName("Terminal 4");
    marked->SetDescription("four wires");
    EXPECT_EQ(BinaryOf(*marked), RecordOf("Terminal 4", "four wires", parts));
    std::vector<uint8_t> tagged = Ints({int32_t(MakeClassTag("mmst"))});
    Append(tagged, RecordOf("Terminal 4", "four wires", parts));
    EXPECT_EQ(BinaryOf(*marked, true), tagged);

    // Taken after the marking has been written, so the later comparison shows the effect of
    // deletion alone: a borrowing marking must not release font references it does not own.
    const int32_t references = parts.document.Ref().GetFont(1)->ReferenceCount;
    TDMarkingMarkedStencil::Delete(marked);
    TDMarkingMarkedStencil::Delete(nullptr);
    // The marking's parts are untouched (the sanitizer checks that they still live).
    EXPECT_EQ(parts.stencil->GetElementCount(), 3);
    EXPECT_EQ(std::u16string(parts.carrier->GetContent(1)->GetText()), u"X1");
    EXPECT_EQ(parts.document.Ref().GetFont(1)->ReferenceCount, references);
}

TEST(MarkingMarkedStencil, ReadFromBinaryOwnsItsPartsWithIndicesAsStored) {
    MarkingParts parts;
    TDMarkingMarkedStencil borrowed(parts.stencil.get(), parts.carrier.get(),
                                    &parts.document.Ref());
    borrowed.SetName("Terminal 4");
    const std::vector<uint8_t> bytes = BinaryOf(borrowed);
    EXPECT_EQ(bytes, RecordOf("Terminal 4", "", parts));

    // Through the factory, as a library file is read.
    auto read = BinaryRoundTrip(borrowed);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsBorrowed());
    EXPECT_STREQ(read->GetName(), "Terminal 4");
    EXPECT_STREQ(read->GetDescription(), "");
    ASSERT_NE(read->GetStencil(), nullptr);
    EXPECT_STREQ(read->GetStencil()->GetMetaInformation()->Name, "Stencil");
    ASSERT_NE(read->GetCarrier(), nullptr);
    // The carrier and its contents must point to the new marking as their owner, since the
    // fixture's document had no part in the reading.
    EXPECT_EQ(read->GetCarrier()->GetOwner(), read.get());
    EXPECT_STREQ(read->GetCarrier()->GetColor(), "yellow");
    ASSERT_EQ(read->GetCarrier()->GetContentCount(), 3);
    EXPECT_EQ(read->GetCarrier()->GetContent(1)->GetOrientation(), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(read->GetCarrier()->GetContent(k)->GetOwner(), read.get());
    // The second content names the second font of the tables read.
    ASSERT_NE(read->GetTextRef(), nullptr);
    ASSERT_EQ(read->GetTextRef()->GetFontCount(), 2);
    EXPECT_STREQ(read->GetTextRef()->GetFont(1)->FaceName, "Times New Roman");
    EXPECT_STREQ(read->GetCarrier()->GetContent(1)->GetTextAttributes()->GetFont()->FaceName,
                 "Times New Roman");
    // Writing the marking again must reproduce the input exactly, so reading may not renumber
    // fonts or other stored indices.
    EXPECT_EQ(BinaryOf(*read), bytes);
    // Deleting it frees all three parts: the leak checker sees to that.
}

TEST(MarkingMarkedStencil, XmlWritesNameAndDescriptionOnlyWhenSet) {
    MarkingParts parts;
    TDMarkingMarkedStencil marked(parts.stencil.get(), parts.carrier.get(), &parts.document.Ref());
    const std::string unnamed = XmlOf(marked);
    // Equal positions mean that the first name in the output is the stencil's, so the unnamed
    // marking wrote none ahead of it.
    EXPECT_EQ(unnamed.find("<Name>"), unnamed.find("<Name>Stencil</Name>"));
    EXPECT_EQ(unnamed.find("<Description>"), std::string::npos);
    const size_t stencil = unnamed.find("<MarkingStencil>");
    const size_t carrier = unnamed.find("<MarkingCarrier>");
    const size_t tables = unnamed.find("<TextAttributes>");
    EXPECT_LT(stencil, carrier);
    EXPECT_LT(carrier, tables);
    // A failed find returns npos, the largest size_t. The two comparisons above therefore catch a
    // missing stencil or carrier, but missing tables would pass them and need this check.
    EXPECT_NE(tables, std::string::npos);
    // Unlike XML, the binary record has no optional fields: unset strings are still written, as
    // empty ones.
    EXPECT_EQ(BinaryOf(marked), RecordOf("", "", parts));

    // Overlong text is cut, not rejected: 300 characters become 255 for the name, and 120 become
    // 99 for the description.
    marked.SetName(std::string(300, 'n').c_str());
    marked.SetDescription(std::string(120, 'd').c_str());
    EXPECT_EQ(std::string(marked.GetName()), std::string(255, 'n'));
    EXPECT_EQ(std::string(marked.GetDescription()), std::string(99, 'd'));
    const std::string named = XmlOf(marked);
    EXPECT_LT(named.find("<Name>" + std::string(255, 'n') + "</Name>"),
              named.find("<Description>" + std::string(99, 'd') + "</Description>"));

    auto read = XmlRoundTrip(marked);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsBorrowed());
    EXPECT_EQ(std::string(read->GetName()), std::string(255, 'n'));
    EXPECT_EQ(read->GetCarrier()->GetOwner(), read.get());
    EXPECT_STREQ(read->GetCarrier()->GetColor(), "yellow");
    EXPECT_EQ(std::u16string(read->GetCarrier()->GetContent(1)->GetText()), u"X1");
    EXPECT_EQ(XmlOf(*read), named);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(marked));
}

TEST(MarkingMarkedStencil, MissingPartsWriteEmptyOnesAndDamagedRecordsFail) {
    // Null parts are accepted when writing, and the marking read back has a real but empty carrier
    // and font tables instead of null pointers.
    TDMarkingMarkedStencil empty(nullptr, nullptr, nullptr);
    auto read = BinaryRoundTrip(empty);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCarrier()->GetContentCount(), 0);
    EXPECT_EQ(read->GetTextRef()->GetFontCount(), 0);
    EXPECT_NE(XmlRoundTrip(empty), nullptr);

    MarkingParts parts;
    TDMarkingMarkedStencil marked(parts.stencil.get(), parts.carrier.get(), &parts.document.Ref());
    const std::vector<uint8_t> whole = BinaryOf(marked, true);
    // The cuts keep only the four-byte tag, two bytes beyond it, half the record, and all but its
    // last byte. Even one lost byte must give null, not a partly filled marking.
    for (size_t cut : {size_t(4), size_t(6), whole.size() / 2, whole.size() - 1})
        EXPECT_EQ(ReadTagged<TDMarkingMarkedStencil>({whole.begin(), whole.begin() + long(cut)}),
                  nullptr)
            << cut;
}

} // namespace
