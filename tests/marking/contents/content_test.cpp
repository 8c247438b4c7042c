/*
 * Checks how a marking's contents behave as they are placed, filled, replaced, copied, and stored
 * as binary and XML. A content holds one payload at a time, such as empty, text or bitmap, and
 * text and empty payloads refer by index to the font and colour tables of the document that owns
 * them. Those tables are the shared state: a text counts one reference per position including its
 * terminator, an empty payload counts one, and the tests read these counts to see that nothing
 * leaks. Texts read by index are counted later through AddTextRefReferences, while defaults and
 * inline descriptions count at once.
 */
#include "marking_test_support.h"

#include "platform/metafile/emf_player.h"
// after the player, whose record types it uses
#include "emf_builder.h"
#include "marking/contents/content.h"
#include "marking/contents/content_array.h"
#include "marking/contents/empty_content.h"
#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/text/base_document.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// A document with tables and Arial 4233 micrometres in blue as its default.
class TableDocument : public TDBaseDocument {
public:
    // Setting the defaults adds nothing to the tables: a fresh document still has a font count of
    // 0. Arial gets its entry when the first payload uses it, so it lands at index 0 unless a test
    // adds another font before. The height of 16 comes back as 4233, which is 16 * 25400 / 96
    // rounded down.
    TableDocument() {
        TextRef = TDTextRef::New();
        TDFontSelection selection;
        selection.LogFont.lfHeight = 16;
        std::strcpy(selection.LogFont.lfFaceName, "Arial");
        selection.Color = 0xFF0000;
        SetDefaultTextAttributes(selection);
    }
    // Payloads give up their references in these tables when they are destroyed, so a test
    // declares the document before its contents; locals are destroyed in reverse order and the
    // tables then go last.
    ~TableDocument() override { TDTextRef::Delete(TextRef); }
    bool IsKind(int kind) const override { return kind == kDocumentMarking; }
    TDTextRef& Ref() { return *TextRef; }
};

TDVirtualFont MakeFont(const char* face, int32_t height) {
    TDVirtualFont font;
    font.SetFaceName(face);
    font.Height = height;
    return font;
}

// Builds a content from a binary record and checks that the record was used to its last byte. If
// the caller passes failed and the reader did fail, the remaining count is compared with itself,
// so leftover bytes are accepted in that case alone.
std::unique_ptr<TDContent> ReadContent(const std::vector<uint8_t>& bytes, TDBaseDocument* owner,
                                       uint32_t version = kCurrentFormatVersion,
                                       bool* failed = nullptr) {
    BinaryReaderOver over(bytes, version);
    auto content = std::make_unique<TDContent>(over.reader, owner);
    if (failed)
        *failed = over.reader.Failed();
    EXPECT_EQ(over.reader.GetRemaining(), failed && *failed ? over.reader.GetRemaining() : 0);
    return content;
}

// Parses the text and moves the reader onto the root element first, because the content's
// constructor reads from the element the reader stands on.
std::unique_ptr<TDContent> ReadContentXml(const std::string& text, TDBaseDocument* owner) {
    TDXmlDocument document;
    EXPECT_TRUE(document.Parse(text));
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
    EXPECT_TRUE(reader.NextElement(nullptr));
    return std::make_unique<TDContent>(reader, owner);
}

TEST(Content, NewIsEmptyCentredWithTheDocumentDefaultsCounted) {
    TableDocument document;
    {
        std::unique_ptr<TDContent> content(TDContent::New(&document));
        EXPECT_EQ(content->GetType(), kContentTypeEmpty);
        // 2 is the middle value for both alignments; the XML form writes a vertical 2 as Middle
        // and a horizontal 3 as Right.
        EXPECT_EQ(content->GetVerticalAlign(), 2);
        EXPECT_EQ(content->GetHorizontalAlign(), 2);
        EXPECT_EQ(content->GetOrientation(), 0);
        EXPECT_FALSE(content->IsProportional());
        for (int side : {1, 2, 4, 8})
            EXPECT_EQ(content->GetMargin(side), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(content->GetText()), "");
        const TDTextAttributes* attributes = content->GetTextAttributes();
        ASSERT_NE(attributes, nullptr);
        EXPECT_STREQ(attributes->GetFont()->FaceName, "Arial");
        EXPECT_EQ(attributes->GetFont()->Height, 4233);
        EXPECT_EQ(content->GetTextColor()->Color, 0xFF0000);
        // An empty payload has no characters but still holds one reference to its font and one to
        // its colour, as the terminator of a text does.
        EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 1);
        EXPECT_EQ(document.Ref().GetColor(0)->ReferenceCount, 1);
    }
    // The entries stay readable at index 0 after the content is gone; just their counts drop back
    // to 0.
    EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 0);
    EXPECT_EQ(document.Ref().GetColor(0)->ReferenceCount, 0);
}

// A setter given the value that stands for "mixed" leaves the property as it is, so applying a
// mixed selection does not overwrite what the contents have.
TEST(Content, PlacementSettersIgnoreTheirMixedMarkers) {
    TableDocument document;
    TDContent content(&document);
    // Sides are bit values: 1 top, 2 left, 4 bottom, 8 right. The loop gives side 4 the value 100
    // * (2 + 1) = 300, which must show up as the bottom margin.
    const int sides[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i)
        content.SetMargin(sides[i], 100 * (i + 1));
    EXPECT_EQ(content.GetTopMargin(), 100);
    EXPECT_EQ(content.GetLeftMargin(), 200);
    EXPECT_EQ(content.GetBottomMargin(), 300);
    EXPECT_EQ(content.GetRightMargin(), 400);
    // 16 is no side, so setting it changes nothing and reading it yields the marker 0x80000000.
    // The same marker given for a real side is ignored, and the left margin keeps its 200.
    content.SetMargin(16, 999);
    content.SetMargin(2, int32_t(0x80000000u));
    EXPECT_EQ(content.GetLeftMargin(), 200);
    EXPECT_EQ(content.GetMargin(16), int32_t(0x80000000u));

    // The marker differs by property: 0 for the alignments, 255 for the orientation and 2 for the
    // proportional flag. Each is tried against a known value that has to survive.
    content.SetVerticalAlign(0);
    content.SetHorizontalAlign(0);
    EXPECT_EQ(content.GetVerticalAlign(), 2);
    content.SetVerticalAlign(1);
    EXPECT_EQ(content.GetVerticalAlign(), 1);
    content.SetOrientation(255);
    EXPECT_EQ(content.GetOrientation(), 0);
    content.SetOrientation(1);
    // Four quarter turns make a full circle, so starting from 1 the orientation has to wrap around
    // and end at 1 again.
    for (int i = 0; i < 4; ++i)
        content.RotateOrientation();
    EXPECT_EQ(content.GetOrientation(), 1);
    content.SetProportional(1);
    content.SetProportional(2);
    EXPECT_TRUE(content.IsProportional());
}

// The text record has one layout whatever its length: the count of positions (characters and
// the end), the characters and a zero unit, then a font index and a colour index a position.
TEST(Content, TextRecordsOfAnyLengthHaveOneLayout) {
    // 0 leaves the terminator alone, 126 and 127 give counts of 127 and 128 on either side of the
    // largest signed byte, and 300 needs more than one byte for its count.
    for (const size_t length : {size_t(0), size_t(1), size_t(126), size_t(127), size_t(300)}) {
        TableDocument document;
        TDContent content(&document);
        const std::u16string text(length, u'x');
        content.SetText(text.c_str());
        const int32_t n = int32_t(length + 1);
        // Nine integers of placement come before the count: type, vertical and horizontal
        // alignment, left, right, top and bottom margin, proportional flag, orientation. For 300
        // characters n is 301 and the record has 40 + 602 + 602 = 1244 bytes.
        std::vector<uint8_t> expected = Ints({1, 2, 2, 0, 0, 0, 0, 0, 0, n});
        for (size_t i = 0; i < length; ++i)
            Append(expected, {'x', 0});
        Append(expected, {0, 0});
        expected.resize(expected.size() + size_t(n) * 2, 0); // font 0, colour 0 everywhere
        EXPECT_EQ(BinaryOf(content), expected) << length;
    }
}

TEST(Content, BothFormsKeepPlacementAndText) {
    TableDocument document;
    TDContent content(&document);
    // The four margins get different values so that two fields swapped in a reader or writer
    // cannot go unnoticed.
    content.SetLeftMargin(100);
    content.SetRightMargin(200);
    content.SetTopMargin(300);
    content.SetBottomMargin(400);
    content.SetProportional(1);
    content.SetOrientation(3);
    content.SetHorizontalAlign(3);
    content.SetText(u"AB");

    // The record stores the margins as left, right, top, bottom, which is not the order of the
    // side bits. The last 3 counts the positions of "AB" with its end; after six bytes of
    // characters come three font and three colour indices, one byte each.
    std::vector<uint8_t> expected = Ints({1, 2, 3, 100, 200, 300, 400, 1, 3, 3});
    Append(expected, {'A', 0, 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(BinaryOf(content), expected);

    const std::string xml = XmlOf(content);
    // XML names the alignments and writes the orientation in degrees, 3 * 90 = 270. Font and
    // colour appear once for the whole string, not once a position as in the binary record.
    EXPECT_EQ(xml, "<Content>\n"
                   "    <Type>Text</Type>\n"
                   "    <VerticalAlign>Middle</VerticalAlign>\n"
                   "    <HorizontalAlign>Right</HorizontalAlign>\n"
                   "    <LeftMargin>100</LeftMargin>\n"
                   "    <RightMargin>200</RightMargin>\n"
                   "    <TopMargin>300</TopMargin>\n"
                   "    <BottomMargin>400</BottomMargin>\n"
                   "    <Proportional>True</Proportional>\n"
                   "    <Orientation>270</Orientation>\n"
                   "    <TextContent>\n"
                   "        <String>AB</String>\n"
                   "        <Font RefersToID=\"0\"/>\n"
                   "        <Color RefersToID=\"0\"/>\n"
                   "    </TextContent>\n"
                   "</Content>\n");

    // Both copies use the original's document, since their indices mean something just in the
    // tables they were written from.
    std::unique_ptr<TDContent> copies[] = {ReadContent(expected, &document),
                                           ReadContentXml(xml, &document)};
    for (const auto& back : copies) {
        EXPECT_EQ(back->GetType(), kContentTypeText);
        EXPECT_EQ(back->GetLeftMargin(), 100);
        EXPECT_EQ(back->GetRightMargin(), 200);
        EXPECT_EQ(back->GetTopMargin(), 300);
        EXPECT_EQ(back->GetBottomMargin(), 400);
        EXPECT_TRUE(back->IsProportional());
        EXPECT_EQ(back->GetOrientation(), 3);
        EXPECT_EQ(back->GetHorizontalAlign(), 3);
        EXPECT_EQ(std::u16string(back->GetText()), u"AB");
        // Reading a text by index leaves the reference counts alone, so this call has to follow
        // once per copy. Without it the count would stay at 3; with a second call it would be too
        // high.
        back->AddTextRefReferences();
    }
    // Three positions for the original and each copy once counted.
    EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 9);
}

TEST(Content, XmlNamesIgnoreCaseAndUnknownOnesFallBack) {
    TableDocument document;
    auto lower = ReadContentXml("<Content><Type>text</Type><TextContent><String>x</String>"
                                "<Font RefersToID=\"0\"/><Color RefersToID=\"0\"/>"
                                "</TextContent></Content>",
                                &document);
    EXPECT_EQ(lower->GetType(), kContentTypeText);
    // No value here is fatal: the unknown type becomes an empty content, the margin that is no
    // number becomes 0, "yes" is not taken as true, and the absent horizontal alignment keeps its
    // centred default. The lower-case "top" is still recognised as 1.
    auto unknown = ReadContentXml("<Content><Type>Picture</Type><VerticalAlign>top</VerticalAlign>"
                                  "<LeftMargin>abc</LeftMargin><Proportional>yes</Proportional>"
                                  "</Content>",
                                  &document);
    EXPECT_EQ(unknown->GetType(), kContentTypeEmpty);
    EXPECT_EQ(unknown->GetVerticalAlign(), 1);
    EXPECT_EQ(unknown->GetHorizontalAlign(), 2);
    EXPECT_EQ(unknown->GetLeftMargin(), 0);
    EXPECT_FALSE(unknown->IsProportional());
    ASSERT_NE(unknown->GetEmptyContent(), nullptr);
    // Undefined is a known name, unlike Picture above, and gives a content without a payload.
    // Attributes and text are then null, so callers have to check before using them.
    auto undefined = ReadContentXml("<Content><Type>Undefined</Type></Content>", &document);
    EXPECT_EQ(undefined->GetType(), kContentTypeUndefined);
    EXPECT_EQ(undefined->GetTextAttributes(), nullptr);
    EXPECT_EQ(undefined->GetText(), nullptr);
}

TEST(Content, OldEmptyContentsTakeTheDocumentDefaults) {
    TableDocument document;
    // Type 0 with its placement and nothing after it: records of this version end before the font
    // and colour index. ReadContent checks that the reader does not look for them.
    const std::vector<uint8_t> old = Ints({0, 2, 2, 0, 0, 0, 0, 0, 0});
    auto content = ReadContent(old, &document, 0x02000000);
    ASSERT_NE(content->GetEmptyContent(), nullptr);
    EXPECT_STREQ(content->GetTextAttributes()->GetFont()->FaceName, "Arial");
    // The defaults are registered during reading, so this reference is already counted without a
    // call to AddTextRefReferences.
    EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 1);

    // From its version on the record is there and its indices are read as they stand.
    std::vector<uint8_t> current = old;
    Append(current, Ints({7, 7}));
    auto read = ReadContent(current, &document);
    // Index 7 has no entry in the tables, yet it is kept unchanged. Looking it up does not fail
    // but gives an empty font, seen by its height of 0.
    EXPECT_EQ(read->GetEmptyContent()->GetFontIndex(), 7);
    EXPECT_EQ(read->GetTextAttributes()->GetFont()->Height, 0); // a missing entry: empty font
}

TEST(Content, PayloadSettersChooseTheirAttributes) {
    TableDocument document;
    TDContent content(&document);
    const TDVirtualFont courier = MakeFont("Courier", 2000);
    // The content is still empty here. The font goes to the empty payload, and the first appended
    // text takes it over when it turns the content into a text.
    content.SetFont(&courier);
    content.AppendText(u"x");
    EXPECT_EQ(content.GetType(), kContentTypeText);
    EXPECT_STREQ(content.GetTextAttributes()->GetFont()->FaceName, "Courier");
    content.AppendText(u"y");
    // Appending an empty or a null text changes nothing, neither the characters nor the type.
    content.AppendText(u"");
    content.AppendText(nullptr);
    EXPECT_EQ(std::u16string(content.GetText()), u"xy");
    const TDTextContent* text = content.GetTextContent();
    // The bound includes position 2, the terminator, which has to share the font of the
    // characters.
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(text->GetCharAt(i).FontIndex, text->GetCharAt(0).FontIndex);

    const uint8_t dib[] = {1, 2, 3};
    TDBitmapContent bitmap(&document, dib, 3);
    content.SetBitmapContent(&bitmap);
    EXPECT_EQ(content.GetType(), kContentTypeBitmap);
    EXPECT_EQ(content.GetBitmapContent()->GetDib().size(), 3u);
    // A bitmap carries no text attributes, so the Courier set earlier is lost at this point. The
    // next SetText finds no own font and falls back to the document's Arial.
    EXPECT_EQ(content.GetTextAttributes(), nullptr);
    content.SetText("\xE4"); // narrow text in the document code page
    EXPECT_EQ(std::u16string(content.GetText()), u"\u00E4");
    EXPECT_STREQ(content.GetTextAttributes()->GetFont()->FaceName, "Arial");

    content.SetBitmapContent(&bitmap);
    // Coming from a bitmap without attributes given, SetEmpty does not use the document's defaults
    // as SetText does: the face name is empty, not Arial.
    content.SetEmpty();
    EXPECT_EQ(content.GetType(), kContentTypeEmpty);
    EXPECT_STREQ(content.GetTextAttributes()->GetFont()->FaceName, ""); // default-constructed
    // A null payload is ignored, so the content is not left without one.
    content.SetTextContent(nullptr);
    EXPECT_EQ(content.GetType(), kContentTypeEmpty);
}

// A new text in the content's own font and colour keeps them and the references of the tables
// stay one a position, whatever the content held before.
TEST(Content, NewTextsKeepTheFontAndColourAndTheReferencesBalanced) {
    TableDocument document;
    // Two contents share one set of tables, so a reference released for the wrong one would show
    // in the other's count.
    TDContent first(&document), second(&document);
    const TDVirtualFont courier = MakeFont("Courier", 2000);
    first.SetFont(&courier);
    first.SetText(u"abc");
    second.SetText(u"de");
    first.SetText(u"wxyz");
    // An empty string leaves a text payload with its terminator, and that position is what carries
    // Courier on.
    first.SetText(u"");
    second.SetText(u"fghij");
    EXPECT_STREQ(first.GetTextAttributes()->GetFont()->FaceName, "Courier");
    EXPECT_STREQ(second.GetTextAttributes()->GetFont()->FaceName, "Arial");
    const TDTextRef& ref = document.Ref();
    const int courierIndex = first.GetTextContent()->GetCharAt(0).FontIndex;
    const int arialIndex = second.GetTextContent()->GetCharAt(0).FontIndex;
    // If both contents used one entry the counts below would be summed and prove nothing.
    ASSERT_NE(courierIndex, arialIndex);
    // Courier was counted 1 for the empty payload, 4 for "abc", 5 for "wxyz" and 1 for "". Had the
    // replaced payloads kept their references, the count would be 11 instead of 1.
    EXPECT_EQ(ref.GetFont(courierIndex)->ReferenceCount, 1); // "" holds its terminator only
    EXPECT_EQ(ref.GetFont(arialIndex)->ReferenceCount, 6);   // the positions of "fghij"
    // The first content's colour may or may not share the second's table entry. If it does, its
    // single terminator adds to the six positions of "fghij", making 7.
    EXPECT_EQ(ref.GetColor(second.GetTextContent()->GetCharAt(0).ColorIndex)->ReferenceCount,
              first.GetTextContent()->GetCharAt(0).ColorIndex ==
                      second.GetTextContent()->GetCharAt(0).ColorIndex
                  ? 6 + 1
                  : 6);
}

// A payload replaced in place by one made from its own attributes: the new one is made before
// the old one gives its attributes and references up.
TEST(Content, ReplacementsMadeFromThePayloadsOwnAttributes) {
    TableDocument document;
    TDContent content(&document);
    const TDVirtualFont courier = MakeFont("Courier", 2000);
    content.SetFont(&courier);
    // The attributes passed in belong to the payload being replaced. Destroying it first would
    // leave the pointer dangling while the new text still reads from it.
    content.SetText(u"abc", content.GetTextAttributes());
    content.SetText(u"de", content.GetTextAttributes());
    EXPECT_EQ(std::u16string(content.GetText()), u"de");
    EXPECT_STREQ(content.GetTextAttributes()->GetFont()->FaceName, "Courier");
    const int courierIndex = content.GetTextContent()->GetCharAt(0).FontIndex;
    // Three positions for "de" and its end; those of "abc" have been given back.
    EXPECT_EQ(document.Ref().GetFont(courierIndex)->ReferenceCount, 3);
    content.SetEmpty(content.GetTextAttributes());
    EXPECT_STREQ(content.GetTextAttributes()->GetFont()->FaceName, "Courier");
    EXPECT_EQ(document.Ref().GetFont(courierIndex)->ReferenceCount, 1);
}

// A text handed over is what the same text given by pointer makes: it ends at its first null
// unit, in the content's own font or in the attributes given, with the same record.
TEST(Content, TextsHandedOverEqualTextsGivenByPointer) {
    const TDVirtualFont courier = MakeFont("Courier", 2000);
    // Made without a colour, so these cases also compare how both ways of setting a text deal with
    // the missing one.
    const std::unique_ptr<TDTextAttributes> attributes(TDTextAttributes::New(&courier, nullptr));
    struct Case {
        const char* name;
        std::u16string text;
        const TDTextAttributes* attributes;
    } cases[] = {
        {"own font", u"Kl\u00e4mme 12", nullptr},
        {"attributes given", u"Kl\u00e4mme 12", attributes.get()},
        {"cut at a null unit", std::u16string(u"ab\0cd", 5), nullptr},
        {"empty", u"", nullptr},
        // The longest text held in the content itself, and the shortest held on its own.
        {"15 units", std::u16string(15, u'q'), nullptr},
        {"16 units", std::u16string(16, u'r'), attributes.get()},
        {"long, cut at a null unit", std::u16string(20, u's') + u'\0' + u"tail", nullptr},
    };
    // Every case is set once by pointer and once as a string object, and the pointer form serves
    // as the expected result. For the text cut at its null unit that is "ab" with three positions,
    // although the string object holds five units.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two documents, since index, table size and reference counts can be compared one to one
        // just when each way starts from fresh tables.
        TableDocument byPointer, handedOver;
        TDContent expected(&byPointer), content(&handedOver);
        expected.SetText(c.text.c_str(), c.attributes);
        // The case is const, so a temporary copy is made to have a string that can be handed over.
        content.SetText(std::u16string(c.text), c.attributes);
        EXPECT_EQ(std::u16string(content.GetText()), std::u16string(expected.GetText()));
        EXPECT_EQ(BinaryOf(content), BinaryOf(expected));
        EXPECT_EQ(handedOver.Ref().GetFontCount(), byPointer.Ref().GetFontCount());
        for (int i = 0; i < byPointer.Ref().GetFontCount(); ++i)
            EXPECT_EQ(handedOver.Ref().GetFont(i)->ReferenceCount,
                      byPointer.Ref().GetFont(i)->ReferenceCount);
        // A view of the text, and a copy of the content, make the same.
        TDContent viewed(&handedOver);
        // These contents are added to the second document after its counts were compared, so their
        // extra references disturb nothing. Equal records also show that they find the existing
        // table entries again instead of adding new ones.
        viewed.SetText(std::u16string_view(c.text), c.attributes);
        EXPECT_EQ(BinaryOf(viewed), BinaryOf(expected));
        EXPECT_EQ(BinaryOf(TDContent(content, &handedOver)), BinaryOf(expected));
    }
}

TEST(Content, CopiesForAnotherDocumentRegisterThere) {
    TableDocument first;
    TableDocument second;
    const TDVirtualFont courier = MakeFont("Courier", 2000);
    // Courier takes index 0 here, which pushes Arial to 1, while in the first document Arial is at
    // 0. A clone that copied the index as it stands would turn its text into Courier.
    second.Ref().AddFont(&courier, 1);
    TDContent content(&first);
    content.SetText(u"abc");
    std::unique_ptr<TDContent> copy(TDContent::CloneForOwner(&content, &second));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOwner(), &second);
    EXPECT_EQ(copy->GetTextContent()->GetCharAt(0).FontIndex, 1);
    // The four positions of "abc" with its end, counted in the new owner's tables.
    EXPECT_EQ(second.Ref().GetFont(1)->ReferenceCount, 4);
    // Without a source or without an owner there is nothing to clone, and the result is null.
    EXPECT_EQ(TDContent::CloneForOwner(nullptr, &second), nullptr);
    EXPECT_EQ(TDContent::CloneForOwner(&content, nullptr), nullptr);

    TDContent target(&second);
    target.Assign(&content);
    EXPECT_EQ(std::u16string(target.GetText()), u"abc");
    // The target's empty payload held one reference to Arial; Assign gives it back and adds four
    // for the text, so the count goes from 4 over 5 to 8.
    EXPECT_EQ(second.Ref().GetFont(1)->ReferenceCount, 8);
    // Assigning null leaves the target as it was, here still a text.
    target.Assign(nullptr);
    EXPECT_EQ(target.GetType(), kContentTypeText);
}

TEST(TextContent, CountsOneReferencePerPositionAndReadsCharacters) {
    TableDocument document;
    {
        // Null attributes mean the document's defaults, which become entry 0 of both tables.
        TDTextContent text(&document, u"abc", nullptr);
        EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 4);
        EXPECT_EQ(document.Ref().GetColor(0)->ReferenceCount, 4);
        EXPECT_EQ(text.GetLength(), 3);
        const TDTextChar end = text.GetCharAt(3);
        EXPECT_EQ(end.Character, 0);
        EXPECT_EQ(end.FontIndex, 0);
        // Position 3 is the terminator and still valid. 4 lies just past it and -1 before the
        // start; both yield character 0 with index 255 for font and colour instead of reading
        // outside the text.
        for (int position : {4, -1}) {
            const TDTextChar none = text.GetCharAt(position);
            EXPECT_EQ(none.Character, 0);
            EXPECT_EQ(none.FontIndex, 255);
            EXPECT_EQ(none.ColorIndex, 255);
        }
        // A null text counts as an empty one. Its terminator adds the fifth reference to the four
        // of "abc".
        TDTextContent empty(&document, static_cast<const char16_t*>(nullptr), nullptr);
        EXPECT_EQ(empty.GetLength(), 0);
        EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 5);
    }
    EXPECT_EQ(document.Ref().GetFont(0)->ReferenceCount, 0);
    EXPECT_EQ(document.Ref().GetColor(0)->ReferenceCount, 0);
}

TEST(TextContent, BinaryFormsOfOldAndNewFiles) {
    TableDocument document;
    // Records of version 0x03000000 have one byte a character, current ones two; both go on with
    // one font and one colour byte a position. In the second case 0xE4 and the end are followed by
    // fonts 1, 1 and colours 2, 2. The last case stores a line break after "A" that reading drops
    // from the text.
    struct Case {
        uint32_t version;
        std::vector<uint8_t> bytes;
        std::u16string text;
    } cases[] = {
        {0x03000000, {3, 0, 0, 0, 'A', 'B', 0, 0, 0, 0, 0, 0, 0}, u"AB"},
        {0x03000000, {2, 0, 0, 0, 0xE4, 0, 1, 1, 2, 2}, u"\u00E4"},
        {kCurrentFormatVersion, {3, 0, 0, 0, 'A', 0, 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0}, u"AB"},
        {kCurrentFormatVersion,
         {4, 0, 0, 0, 'A', 0, '\r', 0, '\n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         u"A"},
    };
    for (const Case& c : cases) {
        BinaryReaderOver over(c.bytes, c.version);
        TDTextContent text(over.reader, &document);
        EXPECT_FALSE(over.reader.Failed());
        // All stored bytes must be used even where the text comes out shorter than the stored
        // count; otherwise whatever follows in a file would be read from the wrong place.
        EXPECT_EQ(over.reader.GetRemaining(), 0);
        EXPECT_EQ(std::u16string(text.GetText()), c.text);
        // The index arrays keep their length; the references are counted afterwards.
        EXPECT_EQ(document.Ref().GetFontCount(), 0);
        text.AddTextRefReferences(); // no table entry: every index becomes 0
        EXPECT_EQ(text.GetCharAt(0).FontIndex, 0);
    }
    // Counts that do not fit the bytes left fail the reader.
    for (const std::vector<uint8_t>& bytes : {Ints({100, 0}), Ints({-2}), Ints({0x40000000})}) {
        // 100 positions need far more than the four bytes left, and -2 is no count. At four bytes
        // a position 0x40000000 comes to 2 to the power of 32, which wraps to 0 in 32 bits and
        // would seem to fit.
        BinaryReaderOver over(bytes);
        TDTextContent text(over.reader, &document);
        EXPECT_TRUE(over.reader.Failed());
        EXPECT_EQ(text.GetLength(), 0);
    }
}

TEST(TextContent, XmlKeepsTheFirstCharactersAttributesAndReadsInlineOnes) {
    TableDocument document;
    TDTextContent text(&document, u"ab", nullptr);
    // Give the first character another font the way an editor does: a new text and a copy.
    const TDVirtualFont courier = MakeFont("Courier", 2000);
    text.SetFont(&courier);
    auto back = XmlRoundTrip(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::u16string(back->GetText()), u"ab");

    TDXmlDocument parsed;
    // The element has neither font nor colour, and the string is UTF-8 for one character.
    ASSERT_TRUE(parsed.Parse("<TextContent><String>\xC3\xA4</String></TextContent>"));
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &parsed, &context);
    ASSERT_TRUE(reader.NextElement(nullptr));
    TDTextContent onlyString(reader, &document);
    EXPECT_EQ(std::u16string(onlyString.GetText()), u"\u00E4");
    const TDTextAttributes* attributes = onlyString.GetTextAttributes();
    // Missing descriptions do not fall back to the document's blue Arial but to a fixed black
    // Modern of height 3400 and width 1000.
    EXPECT_STREQ(attributes->GetFont()->FaceName, "Modern");
    EXPECT_EQ(attributes->GetFont()->Height, 3400);
    EXPECT_EQ(attributes->GetFont()->Width, 1000);
    EXPECT_EQ(attributes->GetColor()->Color, 0);
    const int modern = onlyString.GetCharAt(0).FontIndex;
    EXPECT_EQ(onlyString.GetCharAt(1).FontIndex, modern);
    // One character and the terminator. Attributes not given by index are counted while reading.
    EXPECT_EQ(document.Ref().GetFont(modern)->ReferenceCount, 2);
}

// The width is kept between 100 and 10000, with 0 standing for the normal width of 1000. So 0 + 50
// gives 1050, 1000 - 2000 is raised to 100, 0 + 20000 is cut to 10000, and 1050 - 50 reaches 1000
// and is stored as 0.
TEST(TextContent, AdjustFontWidthStaysWithinLimits) {
    TableDocument document;
    const struct {
        int32_t width, delta, result;
    } cases[] = {
        {0, 50, 1050}, {1000, -2000, 100}, {500, 9500, 10000}, {1050, -50, 0}, {0, 20000, 10000}};
    for (const auto& c : cases) {
        TDVirtualFont font = MakeFont("Arial", 3000);
        font.Width = c.width;
        std::unique_ptr<TDTextAttributes> attributes(TDTextAttributes::New(&font, nullptr));
        TDTextContent text(&document, u"ab", attributes.get());
        text.AdjustFontWidth(c.delta);
        EXPECT_EQ(text.GetTextAttributes()->GetFont()->Width, c.result) << c.width << c.delta;
        // The terminator has to change its font along with the characters, or an emptied text
        // would fall back to the old width.
        EXPECT_EQ(text.GetCharAt(2).FontIndex, text.GetCharAt(0).FontIndex);
    }
}

TEST(EmptyContent, XmlReferencesOrInlineDescriptions) {
    TableDocument document;
    TDEmptyContent content(&document);
    EXPECT_EQ(XmlOf(content), "<EmptyContent>\n"
                              "    <Font RefersToID=\"0\"/>\n"
                              "    <Color RefersToID=\"0\"/>\n"
                              "</EmptyContent>\n");
    // An empty payload stores its two indices as full integers, unlike a text, which uses one byte
    // for each.
    EXPECT_EQ(BinaryOf(content), Ints({0, 0}));

    TDXmlDocument parsed;
    ASSERT_TRUE(parsed.Parse("<EmptyContent><Font><FaceName>Courier</FaceName><Height>2000</Height>"
                             "</Font><Color>0x00FF00</Color></EmptyContent>"));
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &parsed, &context);
    ASSERT_TRUE(reader.NextElement(nullptr));
    // The payload above already put Arial and blue at index 0, so the inline font and colour are
    // added at 1 and counted once each.
    TDEmptyContent inline_(reader, &document);
    EXPECT_EQ(inline_.GetFontIndex(), 1);
    const TDTextAttributes* attributes = inline_.GetTextAttributes();
    EXPECT_STREQ(attributes->GetFont()->FaceName, "Courier");
    EXPECT_EQ(attributes->GetFont()->Height, 2000);
    EXPECT_EQ(attributes->GetColor()->Color, 0x00FF00);
    EXPECT_EQ(document.Ref().GetFont(1)->ReferenceCount, 1);
    EXPECT_EQ(document.Ref().GetColor(1)->ReferenceCount, 1);
}

TEST(PictureContent, MetafilesKeepTheirBytesPlayableOrNot) {
    TableDocument document;
    const std::vector<uint8_t> valid =
        EmfBuilder(10, 10).AddPoly(platform::EMR_POLYLINE, {{0, 0}, {9, 9}}).Finish();
    std::vector<uint8_t> broken = valid;
    broken[0] = 0x77; // not a header record: cannot be played
    // The cast gives both pointers the same const type, which the braced list needs to deduce its
    // element type.
    for (const std::vector<uint8_t>* bytes :
         {&valid, static_cast<const std::vector<uint8_t>*>(&broken)}) {
        const platform::EnhMetafile metafile(*bytes);
        // Playability follows the header, but storing must not depend on it: the broken metafile
        // has to come back byte for byte and still be invalid.
        EXPECT_EQ(metafile.IsValid(), bytes == &valid);
        TDMetafileContent content(&document, &metafile);
        // The record is the byte count followed by the bytes themselves.
        std::vector<uint8_t> expected = Ints({int32_t(bytes->size())});
        Append(expected, *bytes);
        EXPECT_EQ(BinaryOf(content), expected);
        BinaryReaderOver over(expected);
        TDMetafileContent read(over.reader, &document);
        ASSERT_NE(read.GetMetafile(), nullptr);
        EXPECT_EQ(read.GetMetafile()->Bytes(), *bytes);
        EXPECT_EQ(BinaryOf(read), expected);
        auto xml = XmlRoundTrip(content);
        ASSERT_NE(xml, nullptr);
        ASSERT_NE(xml->GetMetafile(), nullptr);
        EXPECT_EQ(xml->GetMetafile()->Bytes(), *bytes);
        EXPECT_EQ(xml->GetMetafile()->IsValid(), bytes == &valid);
    }
    // No metafile is a valid state: the record is a single count of 0 and the XML element has no
    // children.
    TDMetafileContent none(&document, nullptr);
    EXPECT_EQ(none.GetMetafile(), nullptr);
    EXPECT_EQ(BinaryOf(none), Ints({0}));
    EXPECT_EQ(XmlOf(none), "<MetafileContent/>\n");

    // The count promises 1000 bytes while eight follow, so the reader fails and no partial
    // metafile is kept.
    BinaryReaderOver damaged(Ints({1000, 1, 2}));
    TDMetafileContent cut(damaged.reader, &document);
    EXPECT_TRUE(damaged.reader.Failed());
    EXPECT_EQ(cut.GetMetafile(), nullptr);
}

TEST(PictureContent, BitsAreReadOnlyInTheirOwnFormat) {
    // The format name ignores case, and both format and encoding may be missing, in which case the
    // bits are taken as hex. A format naming another kind of picture leaves the content empty
    // without failing the read.
    const struct {
        const char* xml;
        size_t size;
    } cases[] = {
        {"<BitmapContent><Bits Format=\"WindowsDIB\" Encoding=\"Hex\">0102</Bits></BitmapContent>",
         2},
        {"<BitmapContent><Bits Format=\"windowsdib\">0102</Bits></BitmapContent>", 2},
        {"<BitmapContent><Bits>010203</Bits></BitmapContent>", 3},
        {"<BitmapContent><Bits Format=\"WindowsEMF\">0102</Bits></BitmapContent>", 0},
        {"<BitmapContent/>", 0},
    };
    for (const auto& c : cases) {
        auto content = ReadXml<TDBitmapContent>(c.xml);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetDib().size(), c.size) << c.xml;
    }
    const uint8_t dib[] = {0xAB, 0xCD};
    // A bitmap uses no font or colour tables, so it can be made and written without an owner.
    TDBitmapContent content(nullptr, dib, 2);
    EXPECT_EQ(XmlOf(content), "<BitmapContent>\n"
                              "    <Bits Format=\"WindowsDIB\" Encoding=\"Hex\">ABCD</Bits>\n"
                              "</BitmapContent>\n");
    EXPECT_EQ(BinaryOf(content), (std::vector<uint8_t>{2, 0, 0, 0, 0xAB, 0xCD}));
    // The same rule from the other side: a metafile refuses bits marked as a bitmap.
    auto other = ReadXml<TDMetafileContent>(
        "<MetafileContent><Bits Format=\"WindowsDIB\">0102</Bits></MetafileContent>");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetMetafile(), nullptr);
}

TEST(ContentArray, BothFormsKeepOrderAndSlots) {
    TableDocument document;
    // Starts with two slots. Slot 0 is filled, slot 1 stays null, and Add appends behind them at
    // index 2, which makes the count 3.
    TDContentArray contents(&document, 2);
    contents.SetItem(0, TDContent::New(&document));
    contents.GetItem(0)->SetText(u"one");
    contents.Add(TDContent::New(&document));
    const std::vector<uint8_t> bytes = BinaryOf(contents);
    BinaryReaderOver over(bytes);
    TDContentArray binary(over.reader, &document);
    EXPECT_FALSE(over.reader.Failed());
    ASSERT_EQ(binary.GetCount(), 3);
    EXPECT_EQ(std::u16string(binary.GetItem(0)->GetText()), u"one");
    // The binary form has no null slot: the unfilled one is read back as an empty content, so the
    // ones after it keep their index.
    EXPECT_EQ(binary.GetItem(1)->GetType(), kContentTypeEmpty);
    auto xml = XmlRoundTrip(contents);
    ASSERT_NE(xml, nullptr);
    ASSERT_EQ(xml->GetCount(), 3);
    EXPECT_EQ(std::u16string(xml->GetItem(0)->GetText()), u"one");

    TDContentArray copy(contents, &document);
    ASSERT_EQ(copy.GetCount(), 3);
    // Unlike storing and reading, copying in memory keeps the null slot null.
    EXPECT_EQ(copy.GetItem(1), nullptr);
    EXPECT_EQ(std::u16string(copy.GetItem(0)->GetText()), u"one");

    // Fifty contents cannot fit in the four bytes left, so the reader fails and the array stays
    // empty instead of holding slots without data.
    BinaryReaderOver damaged(Ints({50, 0}));
    TDContentArray refused(damaged.reader, &document);
    EXPECT_TRUE(damaged.reader.Failed());
    EXPECT_EQ(refused.GetCount(), 0);
}

} // namespace
