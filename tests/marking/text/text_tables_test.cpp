/*
 * Checks the font and colour entries, the tables that hold them and the TDTextRef that joins both
 * tables. Entries are written and read in binary and XML form, merged and applied with marks for
 * differing values, and compared by content. Tables are then filled, given gaps and extended to
 * their limit. Throughout, an entry's index must survive, because contents refer to fonts and
 * colours by index, and damaged input must end in a repaired font or a failed reader.
 */
#include "marking_test_support.h"

#include "marking/text/text_ref.h"
#include "marking/text/text_tables.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

TDVirtualFont MakeFont(const char* face, int32_t height, uint8_t bold = 0) {
    TDVirtualFont font;
    font.SetFaceName(face);
    font.Height = height;
    font.Bold = bold;
    return font;
}

// Builds the expected bytes by hand, independently of the writer under test: height, width, the
// styles as 32-bit values starting with italic, five single bytes of which the first is the pitch
// and family, the face name, and then the plotter value if the version has one.
std::vector<uint8_t> FontRecord(int32_t height, int32_t width,
                                std::initializer_list<int32_t> styles, const char* face,
                                bool plotter, int32_t plotterValue = 0) {
    std::vector<uint8_t> out = Ints({height, width});
    for (int32_t style : styles)
        Put(out, style);
    const uint8_t bytes[] = {0x22, 0, 0, 0, 0};
    PutBytes(out, bytes, sizeof(bytes));
    PutString(out, face);
    if (plotter)
        Put(out, plotterValue);
    return out;
}

TEST(VirtualFont, BinaryRecordIsByteExactAndKeepsEveryStyle) {
    TDVirtualFont font = MakeFont("Arial", 4233, 1);
    font.Underline = 1;
    font.StrikeOut = 1;
    font.PitchAndFamily = 0x22;
    font.Plotter = 1;
    const std::vector<uint8_t> expected = FontRecord(4233, 0, {0, 1, 1, 1}, "Arial", true, 1);
    EXPECT_EQ(BinaryOf(font), expected);

    // Underline and strike-out survive a reload (and so undo and redo, which reload).
    auto back = BinaryRoundTrip(font);
    ASSERT_NE(back, nullptr);
    // IsEqual compares the description and leaves the stamp out: the font read back is equal
    // although it has a stamp of its own.
    EXPECT_TRUE(back->IsEqual(font));
    EXPECT_EQ(back->Underline, 1);
    EXPECT_EQ(back->StrikeOut, 1);
    EXPECT_NE(back->GetStamp(), font.GetStamp());
}

TEST(VirtualFont, ReadingRepairsOnlyUnusableDescriptions) {
    // Heights from 1 to 500000 and widths from 0 to 100000 are accepted, and the cases sit on and
    // just beyond these limits. The face with a control character is written as two literals
    // because a hex escape takes in all hex digits that follow; joined, the escape would swallow
    // the letter a.
    struct Case {
        int32_t height, width;
        const char* face;
        bool repaired;
    } cases[] = {
        {3000, 1000, "Arial", false},
        {1, 0, "Arial", false},
        {500000, 100000, "Arial", false},
        {3000, 1000, "M\xE4rker \xFF", false}, // code-page letters are a valid name
        {0, 1000, "Arial", true},
        {500001, 1000, "Arial", true},
        {-5, 1000, "Arial", true},
        {3000, -1, "Arial", true},
        {3000, 100001, "Arial", true},
        {3000, 1000,
         "Ari\x1f"
         "al",
         true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> record =
            FontRecord(c.height, c.width, {1, 1, 1, 7}, c.face, true);
        BinaryReaderOver over(record);
        TDVirtualFont font(over.reader);
        // A bad description is not a read error. The record is consumed as usual and only the
        // values are replaced, so whatever follows it in a stream can still be read.
        EXPECT_FALSE(over.reader.Failed());
        if (c.repaired) {
            EXPECT_STREQ(font.FaceName, "Modern") << c.face << " " << c.height;
            EXPECT_EQ(font.Height, 3400);
            EXPECT_EQ(font.Width, 1000);
            EXPECT_EQ(font.Italic + font.Bold + font.Underline + font.StrikeOut, 0);
            EXPECT_EQ(font.PitchAndFamily, 0x22); // the LOGFONT bytes stay as read
        } else {
            EXPECT_STREQ(font.FaceName, c.face);
            EXPECT_EQ(font.Height, c.height);
            EXPECT_EQ(font.Width, c.width);
            // Any non-zero style reads as 1.
            EXPECT_EQ(font.Italic + font.Bold + font.Underline + font.StrikeOut, 4);
        }
    }
}

TEST(VirtualFont, PlotterIsReadFromItsVersionOnAndFacesAreCut) {
    const std::vector<uint8_t> old = FontRecord(3000, 0, {0, 0, 0, 0}, "markaFont", false);
    BinaryReaderOver before(old, 0x04000000);
    TDVirtualFont font(before.reader);
    EXPECT_EQ(font.Plotter, 0);
    // The older record ends after the face name. Nothing remaining, together with Plotter at 0,
    // shows that the reader neither left bytes behind nor took a value from the record for the
    // absent field.
    EXPECT_EQ(before.reader.GetRemaining(), 0);

    const std::vector<uint8_t> current = FontRecord(3000, 0, {0, 0, 0, 0}, "markaFont", true, 1);
    BinaryReaderOver after(current, TDVirtualFont::kVersionWithPlotter);
    EXPECT_EQ(TDVirtualFont(after.reader).Plotter, 1);

    const std::string longFace(300, 'x');
    const std::vector<uint8_t> cut = FontRecord(3000, 0, {0, 0, 0, 0}, longFace.c_str(), true);
    BinaryReaderOver over(cut);
    TDVirtualFont longer(over.reader);
    // The name is cut to 255 characters, far more than the 31 that a LOGFONTA can take, so a
    // second cut follows when the device font is described.
    EXPECT_EQ(std::strlen(longer.FaceName), 255u);
}

TEST(VirtualFont, XmlWritesOptionalBytesOnlyWhenSetAndReadsBack) {
    TDVirtualFont font = MakeFont("Arial", 4233, 1);
    font.Width = 800;
    font.Underline = 1;
    font.PitchAndFamily = 0x22;
    font.CharSet = 2;
    // Of the single-byte fields only the pitch and character set are non-zero here, and only they
    // get elements. The flags such as Italic are written even when false.
    EXPECT_EQ(XmlOf(font), "<Font>\n"
                           "    <FaceName>Arial</FaceName>\n"
                           "    <Height>4233</Height>\n"
                           "    <Width>800</Width>\n"
                           "    <Italic>False</Italic>\n"
                           "    <Bold>True</Bold>\n"
                           "    <Underline>True</Underline>\n"
                           "    <StrikeOut>False</StrikeOut>\n"
                           "    <PitchAndFamily>0x00000022</PitchAndFamily>\n"
                           "    <CharSet>2</CharSet>\n"
                           "    <Plotter>False</Plotter>\n"
                           "</Font>\n");
    auto back = XmlRoundTrip(font);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(font));

    // A face with a code-page letter goes through UTF-8 and stays valid.
    TDVirtualFont accented = MakeFont("M\xE4rker", 2000);
    auto again = XmlRoundTrip(accented);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->FaceName, "M\xE4rker");

    // Without a height the description is unusable and becomes the fallback.
    auto fallback = ReadXml<TDVirtualFont>("<Font><FaceName>Arial</FaceName></Font>");
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->FaceName, "Modern");
    EXPECT_EQ(fallback->Height, 3400);
}

TEST(VirtualFont, MergeMarksDifferencesAndApplyKeepsWhatIsMixed) {
    TDVirtualFont merged = MakeFont("Arial", 3000, 0);
    merged.Italic = 1;
    TDVirtualFont other = MakeFont("Arial", 3000, 1);
    other.Italic = 1;
    // Only bold differs, 0 against 1, so only bold is marked; the equal italic, height and face
    // keep their values and can still be applied later.
    merged.Merge(other);
    EXPECT_EQ(merged.Bold, kMixedFlag);
    EXPECT_EQ(merged.Italic, 1);
    EXPECT_EQ(merged.Height, 3000);
    EXPECT_STREQ(merged.FaceName, "Arial");

    TDVirtualFont faces = MakeFont("Arial", 3000);
    faces.PitchAndFamily = 0x22;
    TDVirtualFont times = MakeFont("arial", 4000);
    faces.Merge(times);
    EXPECT_STREQ(faces.FaceName, ""); // faces compare case-sensitively
    // The pitch and family describe the face, so they are cleared when the faces differ.
    EXPECT_EQ(faces.PitchAndFamily, 0);
    EXPECT_EQ(faces.Height, kMixedValue);

    TDVirtualFont third = MakeFont("Courier", 5000, 1);
    // Italic, height and face are taken over from the merged font, while its mixed bold leaves the
    // 1 already present. Copying the mark itself would store 2 as a style.
    third.Apply(merged);
    EXPECT_EQ(third.Bold, 1);
    EXPECT_EQ(third.Italic, 1);
    EXPECT_EQ(third.Height, 3000);
    EXPECT_STREQ(third.FaceName, "Arial");
    TDVirtualFont fourth = MakeFont("Courier", 5000, 0);
    fourth.Apply(faces);
    EXPECT_STREQ(fourth.FaceName, "Courier");
    EXPECT_EQ(fourth.Height, 5000);
}

TEST(VirtualFont, StampsStrictlyIncrease) {
    TDVirtualFont first;
    uint64_t last = first.GetStamp();
    for (int i = 0; i < 1000; ++i) {
        // Copying draws a new stamp instead of taking over the source's. Caches compare stamps to
        // notice a replaced entry, so a copied or repeated stamp would let a stale device font
        // stay in use.
        TDVirtualFont copy(first);
        ASSERT_GT(copy.GetStamp(), last);
        last = copy.GetStamp();
    }
}

TEST(TextColor, FormsMergeAndApply) {
    TDTextColor red(0x0000FF);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and is stored as the 32-bit
    // value 255.
    EXPECT_EQ(BinaryOf(red), Ints({255}));
    EXPECT_EQ(XmlOf(red), "<Color Format=\"RGB\">0x0000FF</Color>\n");
    auto back = XmlRoundTrip(red);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Color, 255);

    TDTextColor merged(0x00FF00);
    merged.Merge(TDTextColor(0x00FF00));
    EXPECT_FALSE(merged.Mixed);
    merged.Merge(red);
    EXPECT_TRUE(merged.Mixed);
    // Merging unlike colours resets the value to 0, which is also black. Only the Mixed flag tells
    // the two apart.
    EXPECT_EQ(merged.Color, 0);
    EXPECT_TRUE(merged.IsEqual(merged));
    EXPECT_TRUE(merged.Differs(red));

    TDTextColor target(0x123456);
    target.Apply(merged); // mixed changes nothing
    EXPECT_EQ(target.Color, 0x123456);
    merged.Apply(red);
    EXPECT_FALSE(merged.Mixed);
    EXPECT_EQ(merged.Color, 255);
}

TEST(TextTables, AddFindsEqualEntriesFillsGapsAndStopsAt256) {
    TDVirtualFontArray table;
    EXPECT_EQ(table.GetCapacity(), 256);
    for (int i = 0; i < 4; ++i) {
        const TDVirtualFont font = MakeFont("Arial", 1000 + i);
        EXPECT_EQ(table.Add(&font, 1), i);
    }
    const TDVirtualFont third = MakeFont("Arial", 1003);
    // The font equals entry 3, so no entry is added and the five references join the one already
    // there, giving 6.
    EXPECT_EQ(table.Add(&third, 5), 3);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetItem(3)->ReferenceCount, 6);
    // Adding with no references is refused with -1, even though an equal entry exists.
    EXPECT_EQ(table.Add(&third, 0), -1);
    EXPECT_EQ(table.GetItem(3)->ReferenceCount, 6);
    // A null font stands for the default at index 0, whose count goes from 1 to 3.
    EXPECT_EQ(table.Add(nullptr, 2), 0);
    EXPECT_EQ(table.GetItem(0)->ReferenceCount, 3);

    // An empty entry is filled before the table grows.
    delete table.GetItem(1);
    table.SetItem(1, nullptr);
    const TDVirtualFont fresh = MakeFont("Courier", 1000);
    EXPECT_EQ(table.Add(&fresh, 1), 1);
    EXPECT_EQ(table.GetCount(), 4);

    for (int i = 4; i < 256; ++i) {
        const TDVirtualFont font = MakeFont("Arial", 2000 + i);
        ASSERT_EQ(table.Add(&font, 1), i);
    }
    const TDVirtualFont extra = MakeFont("Arial", 9999);
    // With all 256 slots taken, a new font falls back to entry 0 and is counted there, from 3 to
    // 4. The caller gets a valid index, but text using it appears in the default font.
    EXPECT_EQ(table.Add(&extra, 1), 0);
    EXPECT_EQ(table.GetCount(), 256);
    EXPECT_EQ(table.GetItem(0)->ReferenceCount, 4);
}

TEST(TextTables, EnsureDefaultAppendsOrFillsAndNeverCuts) {
    TDTextColorArray colors;
    colors.EnsureDefault();
    ASSERT_EQ(colors.GetCount(), 1);
    EXPECT_EQ(colors.GetItem(0)->Color, 0);

    TDVirtualFontArray fonts;
    for (int i = 0; i < 3; ++i) {
        const TDVirtualFont font = MakeFont("Arial", 1000 + i);
        fonts.Add(&font, 1);
    }
    TDVirtualFont* kept = fonts.GetItem(2);
    delete fonts.GetItem(0);
    fonts.SetItem(0, nullptr);
    // The gap at index 0 is filled with a default font of height 0, and the entries behind it keep
    // both their place and their object. Shifting or cutting them would make stored indices point
    // to other fonts.
    fonts.EnsureDefault();
    ASSERT_EQ(fonts.GetCount(), 3);
    ASSERT_NE(fonts.GetItem(0), nullptr);
    EXPECT_EQ(fonts.GetItem(0)->Height, 0);
    EXPECT_EQ(fonts.GetItem(2), kept);
    // Purge keeps occupied entries where they are.
    delete fonts.GetItem(1);
    fonts.SetItem(1, nullptr);
    // The gap at index 1 stays because entry 2 lies behind it; closing it would move that entry to
    // another index.
    fonts.Purge();
    EXPECT_EQ(fonts.GetCount(), 3);
    EXPECT_EQ(fonts.GetItem(2), kept);
}

TEST(TextRef, BothFormsKeepEveryIndex) {
    std::unique_ptr<TDTextRef> ref(TDTextRef::New());
    const TDVirtualFont arial = MakeFont("Arial", 4233, 1);
    const TDVirtualFont courier = MakeFont("Courier", 2000);
    EXPECT_EQ(ref->AddFont(&arial, 3), 0);
    EXPECT_EQ(ref->AddFont(&courier, 1), 1);
    const TDTextColor red(0x0000FF);
    EXPECT_EQ(ref->AddColor(&red, 1), 0);

    // The stream is the font count and its records, followed by the colour count and its values.
    // No indices are written in this form, so the order alone carries them.
    std::vector<uint8_t> expected = Ints({2});
    Append(expected, BinaryOf(arial));
    Append(expected, BinaryOf(courier));
    Append(expected, Ints({1, 255}));
    EXPECT_EQ(BinaryOf(*ref), expected);

    const std::string xml = XmlOf(*ref);
    EXPECT_NE(xml.find("<TextAttributes>\n    <Fonts>\n        <Font ID=\"0\">"), std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<Font ID=\"1\">"), std::string::npos);
    EXPECT_NE(xml.find("<Colors>\n        <Color Format=\"RGB\" ID=\"0\">0x0000FF</Color>"),
              std::string::npos)
        << xml;

    std::unique_ptr<TDTextRef> copies[] = {BinaryRoundTrip(*ref), XmlRoundTrip(*ref)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetFontCount(), 2);
        EXPECT_TRUE(back->GetFont(0)->IsEqual(arial));
        EXPECT_TRUE(back->GetFont(1)->IsEqual(courier));
        // Whoever uses an entry has to count its references again after loading, as contents do
        // through AddTextRefReferences.
        EXPECT_EQ(back->GetFont(0)->ReferenceCount, 0); // counts are not stored
        ASSERT_TRUE(back->HasColor(0));
        EXPECT_EQ(back->GetColor(0)->Color, 255);
    }
}

TEST(TextRef, CountsReferencesAndToleratesAbsentTables) {
    std::unique_ptr<TDTextRef> ref(TDTextRef::New());
    const TDVirtualFont arial = MakeFont("Arial", 4233);
    ref->AddFont(&arial, 2);
    ref->AddFontReference(0, 3);
    ref->ReleaseFontReference(0, 4);
    // Two references from adding, three more and four released leave 1.
    EXPECT_EQ(ref->GetFont(0)->ReferenceCount, 1);
    ref->AddFontReference(7, 1); // outside: ignored
    ref->ReleaseColorReference(0, 1);
    EXPECT_EQ(ref->GetFontCount(), 1);
    EXPECT_TRUE(ref->HasFonts());

    std::unique_ptr<TDTextRef> empty(TDTextRef::NewEmpty());
    EXPECT_EQ(empty->AddFont(&arial, 1), -1);
    // A null colour would normally mean entry 0, but without a table there is no such entry, so
    // the result is -1.
    EXPECT_EQ(empty->AddColor(nullptr, 1), -1);
    EXPECT_EQ(empty->GetFont(0), nullptr);
    // A count of -1 tells an absent table from an empty one, which would give 0.
    EXPECT_EQ(empty->GetFontCount(), -1);
    EXPECT_FALSE(empty->HasFonts());
    empty->AddColorReference(0, 1);
    empty->Purge();
    // Written as two empty tables.
    EXPECT_EQ(BinaryOf(*empty), Ints({0, 0}));
}

TEST(TextRef, DamagedCountsFailWithoutReadingPast) {
    // The inputs are a font count above the limit of 256, a negative count, one font whose record
    // stops after its four styles, and no fonts followed by five colours of which only one is
    // present.
    for (const std::vector<uint8_t>& bytes :
         {Ints({1000}), Ints({-1}), Ints({1, 3000, 0, 0, 0, 0, 0}), Ints({0, 5, 1})}) {
        BinaryReaderOver over(bytes);
        TDTextRef ref(over.reader);
        EXPECT_TRUE(over.reader.Failed());
    }
}

} // namespace
