/*
 * The tests run the XML writer and reader over small documents. Some build a document with
 * TDXmlWriter and compare the printed text, some parse literal XML and read it through
 * TDXmlReader, and the round-trip tests feed the printed text back to the reader. The reader works
 * by position: EnterElement and LeaveElement move between levels, NextElement and FindElement
 * choose a current child, and the named reads then look below the entered element. A last group
 * covers the hex codec, saving to a file and loading an object list through the factory.
 */
#include "persistence_fixtures.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/hex_codec.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "german_locale.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// This prolog precedes the golden text of the writer and heads one of the parsed inputs.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Parses text as the document reader does, keeping whitespace as it stands.
struct ParsedXml {
    // The reader gets the addresses of document and context, so both are declared, and therefore
    // constructed, before it. The text is parsed afterwards in the body, and the reader then sees
    // the filled document. Because of those addresses the struct is used in place and not copied.
    explicit ParsedXml(const std::string& text)
        : context(0), reader(TDPtlObjectFactory::GetInstance(), &document, &context) {
        parsed = document.Parse(text);
    }
    TDXmlDocument document;
    TDDataReaderContext context;
    TDXmlReader reader;
    bool parsed = false;
};

std::string Printed(TDXmlWriter& writer) {
    return writer.Print();
}

TEST(XmlPersistence, EveryValueKindHasItsGoldenText) {
    TDXmlWriter w;
    w.BeginElement("Values");
    w.WriteInt("Int", -5);
    // Hex values print as eight upper-case digits: -1 cast to uint32_t gives 0xFFFFFFFF, and 0x2A
    // is padded to 0x0000002A.
    w.WriteHex("Hex", uint32_t(-1));
    w.WriteHex("Small", 0x2A);
    w.WriteBool("Yes", true);
    w.WriteBool("No", false);
    w.WriteDouble("Double", 0.5);
    // The document is UTF-8, so the two input bytes become five in the output: E4 turns into C3
    // A4, and 80 turns into E2 82 AC.
    w.WriteString("Ansi", "\xe4\x80"); // a-umlaut and the euro sign in Windows-1252
    w.WriteWideString("Wide", u"\u03a9");
    w.WriteText("Raw", "<&>");
    // The third SYSTEMTIME field is the day of the week, so this is day 5 of March with weekday 1.
    // The printed time carries neither the weekday nor the 250 milliseconds.
    SYSTEMTIME time{2007, 3, 1, 5, 14, 30, 0, 250};
    w.WriteDateTime("Time", time);
    // RGB puts red into the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) is 0x563412, hence the
    // reversed order in the text.
    w.WriteColor("Color", RGB(0x12, 0x34, 0x56));
    const uint8_t block[] = {0x00, 0xFF};
    w.WriteBinary("Block", "WindowsDIB", block, 2);
    // A block of size zero writes no element at all; the expected text goes from Block straight to
    // Flag.
    w.WriteBinary("None", nullptr, block, 0);
    w.WriteFlag("Flag");
    w.WriteReference("Ref", 3);
    w.EndElement();
    // The whole document is compared, so the four-blank indent, the line breaks and the
    // self-closing form of empty elements are fixed too.
    EXPECT_EQ(Printed(w), std::string(kDeclaration) +
                              "<Values>\n"
                              "    <Int>-5</Int>\n"
                              "    <Hex>0xFFFFFFFF</Hex>\n"
                              "    <Small>0x0000002A</Small>\n"
                              "    <Yes>True</Yes>\n"
                              "    <No>False</No>\n"
                              "    <Double>0.500000</Double>\n"
                              "    <Ansi>\xc3\xa4\xe2\x82\xac</Ansi>\n"
                              "    <Wide>\xce\xa9</Wide>\n"
                              "    <Raw>&lt;&amp;&gt;</Raw>\n"
                              "    <Time>2007-03-05T14:30:00</Time>\n"
                              "    <Color Format=\"RGB\">0x563412</Color>\n"
                              "    <Block Format=\"WindowsDIB\" Encoding=\"Hex\">00FF</Block>\n"
                              "    <Flag/>\n"
                              "    <Ref RefersToID=\"3\"/>\n"
                              "</Values>\n");
}

TEST(XmlPersistence, NumbersUseTheCLocaleUnderAGermanLocale) {
    if (!test_support::EnsureGermanLocaleAvailable())
        GTEST_SKIP() << "no German locale on this machine";
    // A null locale argument asks for the current setting without changing it. The answer is
    // copied into a string because a later setlocale call may overwrite the buffer it points to.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, test_support::GermanLocaleName()), nullptr);
    TDXmlWriter w;
    w.BeginElement("R");
    w.WriteDouble("D", 1234.5);
    w.BeginElement("E");
    // printf under a German locale would give 0,25 here and 1,5 for the attribute; both must come
    // out with a point.
    w.AddTextFormat("%.2f", 0.25);
    w.SetAttributeFormat("A", "%.1f", 1.5);
    w.EndElement();
    w.EndElement();
    const std::string text = Printed(w);
    // Parsing and reading also happen while the German locale is active. A locale-bound conversion
    // would stop at the point and read 1234.5 as 1234.
    ParsedXml xml(text);
    xml.reader.EnterElement("R");
    const double d = xml.reader.ReadDouble("D");
    float scanned = 0;
    // ScanAttribute reads from the current child, so E has to be found first.
    xml.reader.FindElement("E");
    const int fields = xml.reader.ScanAttribute("A", "%f", &scanned);
    xml.reader.LeaveElement();
    // The old locale comes back before the first check. Nothing between the switch and this line
    // can leave the test early, so a failure does not carry the German locale into later tests.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_NE(text.find("<D>1234.500000</D>"), std::string::npos) << text;
    EXPECT_NE(text.find(">0.25</E>"), std::string::npos) << text;
    EXPECT_NE(text.find("A=\"1.5\""), std::string::npos) << text;
    EXPECT_EQ(d, 1234.5);
    EXPECT_EQ(fields, 1);
    // 1.5 has an exact binary form, so comparing the floats for equality is sound.
    EXPECT_EQ(scanned, 1.5f);
}

TEST(XmlPersistence, ValuesReadBackAndMissingOnesGiveTheirDefaults) {
    ParsedXml xml(std::string(kDeclaration) +
                  "<V><Int> -5</Int><Bad>x1</Bad><Hex>0xFFFFFFFF</Hex><D>2.75</D>"
                  "<Ansi>\xc3\xa4\xe2\x82\xac</Ansi><Wide>\xce\xa9z</Wide>"
                  "<Time>2007-03-05T14:30:00</Time><Short>2007-03-05T14:30</Short>"
                  "<Color Format=\"RGB\">0x563412</Color><Ref RefersToID=\"12\"/>"
                  "<Block Format=\"WindowsEMF\" Encoding=\"Hex\">00ff</Block></V>");
    ASSERT_TRUE(xml.parsed);
    TDXmlReader& r = xml.reader;
    EXPECT_TRUE(r.EnterElement("V"));
    // The blank before -5 is skipped. A text that is no number, such as x1, gives the default just
    // as a missing element does.
    EXPECT_EQ(r.ReadInt("Int", 9), -5);
    EXPECT_EQ(r.ReadInt("Bad", 9), 9);
    EXPECT_EQ(r.ReadInt("Missing", 9), 9);
    EXPECT_EQ(r.ReadHex("Hex", 0), 0xFFFFFFFFu);
    EXPECT_EQ(r.ReadHex("Missing", 7), 7u);
    EXPECT_EQ(r.ReadDouble("D"), 2.75);
    EXPECT_EQ(r.ReadDouble("Missing"), 0.0);
    char ansi[8];
    EXPECT_TRUE(r.ReadString("Ansi", ansi, sizeof(ansi)));
    EXPECT_STREQ(ansi, "\xe4\x80");
    // Two bytes hold one character and the terminator, so the text is cut after the first
    // Windows-1252 byte and stays terminated.
    char cut[2];
    r.ReadString("Ansi", cut, sizeof(cut));
    EXPECT_STREQ(cut, "\xe4");
    EXPECT_FALSE(r.ReadString("Missing", ansi, sizeof(ansi)));
    // The buffer still held the earlier text, so this shows that a failed read empties it.
    EXPECT_STREQ(ansi, "");
    // The size is given in char16_t units, not bytes: two characters and the terminator fit into
    // four.
    char16_t wide[4];
    EXPECT_TRUE(r.ReadWideString("Wide", wide, 4));
    EXPECT_EQ(std::u16string(wide), u"\u03a9z");
    const SYSTEMTIME time = r.ReadDateTime("Time");
    EXPECT_EQ(time.wYear, 2007);
    EXPECT_EQ(time.wMonth, 3);
    EXPECT_EQ(time.wDay, 5);
    EXPECT_EQ(time.wHour, 14);
    EXPECT_EQ(time.wMinute, 30);
    EXPECT_EQ(time.wSecond, 0);
    // The text holds neither weekday nor milliseconds, and both read as zero.
    EXPECT_EQ(time.wDayOfWeek, 0);
    EXPECT_EQ(time.wMilliseconds, 0);
    const SYSTEMTIME five = r.ReadDateTime("Short");
    EXPECT_EQ(five.wYear, 0); // five fields read as no time at all
    EXPECT_EQ(five.wMinute, 0);
    EXPECT_EQ(r.ReadColor("Color"), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(r.ReadReference("Ref"), 12);
    EXPECT_TRUE(r.HasReference("Ref"));
    EXPECT_EQ(r.ReadReference("Missing"), -1);
    void* block = nullptr;
    int size = 0;
    // ReadBinary hands over a block that the caller frees with MemFree. Lower-case digits are
    // accepted: 00ff gives the bytes 00 and FF.
    EXPECT_TRUE(r.ReadBinary("Block", &block, &size));
    ASSERT_EQ(size, 2);
    EXPECT_EQ(static_cast<uint8_t*>(block)[0], 0x00);
    EXPECT_EQ(static_cast<uint8_t*>(block)[1], 0xFF);
    MemFree(&block);
    EXPECT_STREQ(r.ReadFormat("Block"), "WindowsEMF");
    EXPECT_FALSE(r.ReadBinary("Missing", &block, &size));
    // After a failed read the pointer is null, so there is nothing to free.
    EXPECT_EQ(block, nullptr);
    r.LeaveElement();
}

TEST(XmlPersistence, DateTimeFieldsOutsideTheirRangeAreNoTime) {
    // Every field is a WORD: a negative field, or one beyond the digits the reader takes, gives
    // no time at all when read, and the writer never writes what the reader would refuse.
    const struct {
        // A sign takes one of the digit places: +207 fills the four places of the year and reads
        // as 207. The value 65532 is what -4 becomes in a 16-bit WORD (65536 - 4), and with five
        // digits it is refused.
        const char* text;
        WORD year, month, day, hour, minute, second;
    } reads[] = {
        {"2007-03-05T14:30:09", 2007, 3, 5, 14, 30, 9},
        {"+207-03-05T14:30:09", 207, 3, 5, 14, 30, 9},
        {"-4-03-05T14:30:09", 0, 0, 0, 0, 0, 0},
        {"2007--3-05T14:30:09", 0, 0, 0, 0, 0, 0},
        {"2007-03-05T14:30:-9", 0, 0, 0, 0, 0, 0},
        {"65532-03-05T14:30:09", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.text);
        ParsedXml xml(std::string("<V><T>") + c.text + "</T></V>");
        xml.reader.EnterElement("V");
        const SYSTEMTIME t = xml.reader.ReadDateTime("T");
        const WORD got[] = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
        const WORD want[] = {c.year, c.month, c.day, c.hour, c.minute, c.second};
        // All six fields are compared, since one bad field clears the good ones too: in the row
        // with second -9 the year 2007 also has to read as 0.
        EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want)));
    }

    // The third number is the weekday. The writer checks that a field fits its digits, not that
    // the date exists: month 99 is written as it stands, while second 100 needs a third digit and
    // turns the whole time into zeros.
    const struct {
        SYSTEMTIME time;
        const char* text;
    } writes[] = {
        {{2007, 3, 0, 5, 14, 30, 9, 0}, "2007-03-05T14:30:09"},
        {{9999, 99, 0, 99, 99, 99, 99, 0}, "9999-99-99T99:99:99"},
        {{65532, 3, 0, 5, 14, 30, 9, 0}, "0000-00-00T00:00:00"},
        {{2007, 3, 0, 5, 14, 30, 100, 0}, "0000-00-00T00:00:00"},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.text);
        TDXmlWriter w;
        w.WriteDateTime("T", c.time);
        const std::string printed = Printed(w);
        EXPECT_NE(printed.find(std::string("<T>") + c.text + "</T>"), std::string::npos) << printed;
    }
}

TEST(XmlPersistence, OnlyTrueInAnyCaseReadsAsTrue) {
    // Words and numbers that often stand for true, such as 1 and yes, read as false.
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"True", true}, {"TRUE", true}, {"true", true},
                 {"1", false},   {"yes", false}, {"False", false}};
    for (const auto& c : cases) {
        ParsedXml xml(std::string("<V><B>") + c.text + "</B></V>");
        xml.reader.EnterElement("V");
        EXPECT_EQ(xml.reader.ReadBool("B"), c.value) << c.text;
    }
}

TEST(XmlPersistence, HexCodecRefusesOddAndForeignDigits) {
    const uint8_t bytes[] = {0x00, 0xFF, 0x3C};
    char* text = HexEncode(bytes, 3);
    EXPECT_STREQ(text, "00FF3C");
    MemFreeT(text);
    // No bytes give a null pointer rather than an empty string, so a caller has to expect null.
    EXPECT_EQ(HexEncode(bytes, 0), nullptr);
    void* block = nullptr;
    int size = 0;
    // The inputs fail for different reasons: an odd count of digits, the letter G, the x of a
    // prefix, and no digits at all.
    for (const char* bad : {"0FF", "00FG", "0x", ""})
        EXPECT_FALSE(HexDecode(bad, int(std::strlen(bad)), &block, &size)) << bad;
    EXPECT_EQ(block, nullptr);
}

TEST(XmlPersistence, ElementNamesAreComparedExactly) {
    ParsedXml xml("<V><name>n</name></V>");
    xml.reader.EnterElement("V");
    EXPECT_FALSE(xml.reader.HasElement("Name"));
    EXPECT_EQ(xml.reader.GetElementText("Name"), nullptr);
    EXPECT_STREQ(xml.reader.GetElementText("name"), "n");
}

TEST(XmlPersistence, EnteringAMissingElementFallsBackToTheOuterValues) {
    ParsedXml xml("<Outer><Count>3</Count></Outer>");
    TDXmlReader& r = xml.reader;
    r.EnterElement("Outer");
    // A failed EnterElement still counts as a level. The caller therefore calls LeaveElement in
    // either case, as the first of the two calls below does.
    EXPECT_FALSE(r.EnterElement("Inner"));
    EXPECT_EQ(r.ReadInt("Other", 7), 7);
    EXPECT_EQ(r.ReadInt("Count", 7), 3); // the outer element's child
    r.LeaveElement();
    EXPECT_EQ(r.ReadInt("Count", 7), 3); // still inside Outer: enter and leave stayed balanced
    r.LeaveElement();
}

TEST(XmlPersistence, IterationSkipsTextAndCommentsAndItemsResetIt) {
    ParsedXml xml(
        "<L>\n  <A><N>1</N></A> text <!-- c -->\n  <B><N>2</N></B>\n  <A><N>3</N></A>\n</L>");
    TDXmlReader& r = xml.reader;
    r.EnterElement("L");
    std::vector<int> all;
    // A null name accepts a child element of any name; the text and the comment between the items
    // are passed over.
    while (r.NextElement(nullptr)) {
        r.EnterElement(r.GetCurrentChildName());
        all.push_back(r.ReadInt("N", -1));
        // Leaving the item has to keep the position in L, or the loop would begin again at the
        // first child and never end.
        r.LeaveElement();
    }
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3}));
    r.LeaveElement();
    // The first loop has run to the end of L. Leaving L and entering it again starts the iteration
    // anew.
    r.EnterElement("L");
    std::vector<int> onlyA;
    while (r.NextElement("A")) {
        r.EnterElement("A"); // the iterated child, not the first A
        onlyA.push_back(r.ReadInt("N", -1));
        r.LeaveElement();
    }
    EXPECT_EQ(onlyA, (std::vector<int>{1, 3}));
    r.LeaveElement();
}

TEST(XmlPersistence, AttributesOfTheCurrentChildAndOfNamedChildren) {
    ParsedXml xml("<L><Item ID=\"4\" Pos=\"10,20\"/></L>");
    TDXmlReader& r = xml.reader;
    r.EnterElement("L");
    EXPECT_EQ(r.GetAttribute("ID"), nullptr); // no current child yet
    ASSERT_TRUE(r.NextElement("Item"));
    EXPECT_EQ(r.ReadAttributeInt("ID", -1), 4);
    EXPECT_EQ(r.ReadAttributeInt("Missing", -1), -1);
    int x = 0, y = 0;
    EXPECT_EQ(r.ScanAttribute("Pos", "%d,%d", &x, &y), 2);
    EXPECT_EQ(x + y, 30);
    // This call names the child itself and returns a copy that the caller frees with MemFreeT.
    char* dup = r.DupElementAttribute("Item", "Pos");
    EXPECT_STREQ(dup, "10,20");
    MemFreeT(dup);
    r.LeaveElement();
}

TEST(XmlPersistence, TextsKeepBlanksAndLineBreaksThroughARoundTrip) {
    // An XML parser turns a raw CR LF into a single LF, so the carriage return survives only if
    // the writer does not put it out raw. Leading and trailing blanks must not be trimmed either.
    const char* texts[] = {"  two  blanks  ", "line\r\nbreak", "a\nb\n", "\t tab", "<&\"'>"};
    TDXmlWriter w;
    w.BeginElement("T");
    for (const char* text : texts)
        w.WriteString("S", text);
    w.EndElement();
    ParsedXml xml(w.Print());
    ASSERT_TRUE(xml.parsed);
    xml.reader.EnterElement("T");
    int i = 0;
    while (xml.reader.NextElement("S")) {
        char buffer[64];
        // The name S fits all five children, yet the read has to take the iterated one; reading
        // the first S each time would fail at the second text.
        xml.reader.ReadString("S", buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, texts[i]);
        ++i;
    }
    // Without the count, a loop that found no element would pass unnoticed.
    EXPECT_EQ(i, 5);
}

TEST(XmlPersistence, SavingToAFileWritesThePrintedBytes) {
    TDXmlWriter w;
    w.WriteString("S", "line\r\nbreak");
    const std::string printed = w.Print();
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(w.SaveToFile(file));
    std::rewind(file);
    // The buffer is one byte larger than the expected text, so a file with surplus bytes gives a
    // longer string and fails the comparison.
    std::string saved(printed.size() + 1, '\0');
    saved.resize(std::fread(saved.data(), 1, saved.size(), file));
    std::fclose(file);
    EXPECT_EQ(saved, printed);
    EXPECT_FALSE(w.SaveToFile(nullptr));
}

TEST(XmlPersistence, ListItemsCarryTheirIndexAndListsReadThroughTheFactory) {
    fixtures::TestRecord first(1, 0.5, "a");
    fixtures::OtherRecord foreign;
    TDXmlWriter w;
    w.BeginElement("Items");
    w.WriteListItem(0, &first);
    w.WriteListItem(1, &foreign);
    w.BeginElement("Unknown");
    w.EndElement();
    w.EndElement();
    const std::string text = w.Print();
    EXPECT_NE(text.find("<TestRecord ID=\"0\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<OtherRecord ID=\"1\">"), std::string::npos) << text;

    ParsedXml xml(text);
    // The list finds Items itself from the top of the document, so no EnterElement comes before
    // it.
    TDObjPtrArray<fixtures::TestRecord> list(xml.reader, "Items");
    ASSERT_EQ(list.GetCount(), 1); // the foreign item is deleted, the unknown one skipped
    EXPECT_EQ(*list.Get(0), first);
}

} // namespace
