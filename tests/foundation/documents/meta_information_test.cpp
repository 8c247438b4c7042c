/*
 * Checks how job meta data (a name, seven further texts and three times) survives the binary form,
 * the XML form and copying. Most tests start from Filled(), which gives the fields distinct values
 * so that a swap shows, write it out, read it back and compare with ExpectSame. The binary form
 * carries no field names, so reader and writer must agree on the format version and on whether the
 * name is left out. ReadBinary takes both as arguments for that reason.
 */
#include "../persistence/persistence_fixtures.h"

#include "foundation/documents/meta_information.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"

#include <gtest/gtest.h>
#include <string>

using fixtures::Serialise;

namespace {

std::unique_ptr<TDMetaInformation> ReadBinary(std::vector<uint8_t> bytes, uint32_t version,
                                              bool omitName, int* consumed = nullptr) {
    // The stream is built on the vector's own memory, so the bytes are taken by value and stay
    // alive until the read is over.
    ByteStream* stream = ByteStreamCreate(bytes.data(), int(bytes.size()));
    TDDataReaderContext context(version);
    TDBinaryReader reader(nullptr, stream, &context);
    auto meta = std::make_unique<TDMetaInformation>(reader, omitName);
    // Position and failure state are asked for before the stream is freed, because the reader
    // works on that stream.
    if (consumed)
        *consumed = reader.GetPosition();
    EXPECT_FALSE(reader.Failed());
    ByteStreamFree(&stream);
    return meta;
}

// The day of the week and the milliseconds stay 0. The XML text, such as 2007-03-05T01:02:03,
// holds neither, so other values could not come back from it and the bytewise comparison would
// fail.
SYSTEMTIME Time(WORD year, WORD month, WORD day) {
    return SYSTEMTIME{year, month, 0, day, 1, 2, 3, 0};
}

TDMetaInformation Filled() {
    TDMetaInformation meta;
    // The last character is the single byte E4, outside ASCII, so the XML test can see it turned
    // into the UTF-8 pair C3 A4 and back.
    meta.SetName("Plan \xe4");
    std::strcpy(meta.Description, "desc");
    std::strcpy(meta.CustomerName, "cust");
    std::strcpy(meta.OrderNumber, "order");
    std::strcpy(meta.CustomerNumber, "c-no");
    std::strcpy(meta.PlantNumber, "plant");
    std::strcpy(meta.Creator, "me");
    std::strcpy(meta.Auditor, "you");
    meta.CreationTime = Time(2007, 3, 5);
    meta.ModificationTime = Time(2008, 4, 6);
    meta.PrintTime = Time(2009, 5, 7);
    return meta;
}

void ExpectSame(const TDMetaInformation& a, const TDMetaInformation& b) {
    EXPECT_STREQ(a.Name, b.Name);
    EXPECT_STREQ(a.Description, b.Description);
    EXPECT_STREQ(a.CustomerName, b.CustomerName);
    EXPECT_STREQ(a.OrderNumber, b.OrderNumber);
    EXPECT_STREQ(a.CustomerNumber, b.CustomerNumber);
    EXPECT_STREQ(a.PlantNumber, b.PlantNumber);
    EXPECT_STREQ(a.Creator, b.Creator);
    EXPECT_STREQ(a.Auditor, b.Auditor);
    // A SYSTEMTIME is eight 16-bit fields, 16 bytes without padding, so memcmp compares the values
    // alone.
    EXPECT_EQ(std::memcmp(&a.CreationTime, &b.CreationTime, 16), 0);
    EXPECT_EQ(std::memcmp(&a.ModificationTime, &b.ModificationTime, 16), 0);
    EXPECT_EQ(std::memcmp(&a.PrintTime, &b.PrintTime, 16), 0);
}

// An empty text is just its terminating zero and each time takes 16 bytes, giving 8 + 48 = 56
// bytes with the name and 55 without it. No flag in the stream tells the two apart.
TEST(MetaInformation, AnEmptyObjectIsEightEmptyTextsAndFortyEightZeroBytes) {
    const TDMetaInformation withName(false);
    const TDMetaInformation withoutName(true);
    EXPECT_EQ(Serialise([&](TDBinaryWriter& w) { withName.WriteBinary(w); }),
              std::vector<uint8_t>(8 + 48, 0));
    EXPECT_EQ(Serialise([&](TDBinaryWriter& w) { withoutName.WriteBinary(w); }),
              std::vector<uint8_t>(7 + 48, 0));
    TDXmlWriter xml;
    withName.WriteXml(xml);
    EXPECT_NE(xml.Print().find("<MetaInfo/>"), std::string::npos);
}

TEST(MetaInformation, BothFormsRoundTripInTheirFieldOrder) {
    const TDMetaInformation meta = Filled();
    auto bytes = Serialise([&](TDBinaryWriter& w) { meta.WriteBinary(w); });
    // Name first, then the job texts, then creation, modification and print time.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Plan \xe4");
    // The three times are the last 48 bytes, each starting with the low byte of its year: 2007 is
    // 0x7D7, so the first byte is 0xD7, followed 16 and 32 bytes later by 0xD8 and 0xD9.
    const size_t times = bytes.size() - 48;
    EXPECT_EQ(bytes[times], 2007 & 0xFF);
    EXPECT_EQ(bytes[times + 16], 2008 & 0xFF);
    EXPECT_EQ(bytes[times + 32], 2009 & 0xFF);
    ExpectSame(*ReadBinary(bytes, kCurrentFormatVersion, false), meta);

    TDXmlWriter writer;
    meta.WriteXml(writer);
    const std::string text = writer.Print();
    EXPECT_NE(text.find("<Name>Plan \xc3\xa4</Name>"), std::string::npos) << text;
    // A creation time that is missing or formatted differently makes find return npos, the largest
    // value, so the comparison fails then too.
    EXPECT_LT(text.find("<CreationTime>2007-03-05T01:02:03</CreationTime>"),
              text.find("<ModificationTime>"));
    EXPECT_LT(text.find("<ModificationTime>"), text.find("<PrintTime>"));
    TDXmlDocument document;
    document.Parse(text);
    TDXmlReader reader(nullptr, &document, nullptr);
    TDMetaInformation read(reader, false);
    ExpectSame(read, meta);
}

TEST(MetaInformation, OlderStreamsCarryNeitherCreatorNorTimes) {
    const TDMetaInformation meta = Filled();
    auto bytes = Serialise([&](TDBinaryWriter& w) { meta.WriteBinary(w); });
    int consumed = 0;
    // The bytes are in the current format but read as an older version. This works because the
    // older fields are the leading part of the newer layout: the reader stops after "plant", at
    // byte 34, and leaves the rest unread.
    auto old = ReadBinary(bytes, 0x02010100, false, &consumed);
    EXPECT_STREQ(old->PlantNumber, "plant");
    EXPECT_STREQ(old->Creator, "");
    EXPECT_STREQ(old->Auditor, "");
    EXPECT_EQ(old->CreationTime.wYear, 0);
    // The name and five texts only, each with its terminator.
    EXPECT_EQ(consumed, 7 + 5 + 5 + 6 + 5 + 6);

    // The same omitName must be used for writing and reading. With false on the reading side, the
    // first job text would be taken as the name and the later ones would shift.
    TDMetaInformation omitting(true);
    std::strcpy(omitting.Description, "d");
    auto unnamed = Serialise([&](TDBinaryWriter& w) { omitting.WriteBinary(w); });
    auto read = ReadBinary(unnamed, kCurrentFormatVersion, true);
    EXPECT_STREQ(read->Description, "d");
    EXPECT_TRUE(read->GetOmitNameInBinary());
}

TEST(MetaInformation, TextsAreBoundedToTheirFields) {
    TDMetaInformation meta;
    const std::string longName(300, 'n');
    meta.SetName(longName.c_str());
    EXPECT_EQ(std::string(meta.Name), longName.substr(0, 255));
    TDXmlWriter writer;
    writer.BeginElement("MetaInfo");
    // The XML is written by hand to get a text longer than the field into the reader: of 150
    // characters, 99 are kept.
    writer.WriteString("Description", std::string(150, 'd').c_str());
    writer.EndElement();
    TDXmlDocument document;
    document.Parse(writer.Print());
    TDXmlReader reader(nullptr, &document, nullptr);
    TDMetaInformation read(reader, false);
    EXPECT_EQ(std::string(read.Description), std::string(99, 'd'));
}

TEST(MetaInformation, CopiesAndRecordsCarryTheJobDataButNotTheOtherName) {
    {
        fixtures::TestDocument source;
        source.GetMetaInformation()->Assign(Filled());
        fixtures::TestDocument target;
        target.SetName("keep");
        const TDMetaRecord record = source.GetMetaRecord();
        EXPECT_STREQ(record.Description, "desc");
        // Different years per time reveal a record that mixes up the print and modification times.
        EXPECT_EQ(record.PrintTime.wYear, 2009); // creation, print, modification
        EXPECT_EQ(record.ModificationTime.wYear, 2008);
        target.SetMetaRecord(record);
        EXPECT_STREQ(target.GetMetaInformation()->Name, "keep");
        EXPECT_STREQ(target.GetMetaInformation()->Auditor, "you");
        EXPECT_EQ(target.GetMetaInformation()->PrintTime.wYear, 2009);
        EXPECT_TRUE(target.GetMetaInformation()->HasDescription());
    }
    const TDMetaInformation original = Filled();
    TDMetaInformation copy(original);
    ExpectSame(copy, original);
    // ExpectSame does not look at this flag, so it is checked separately.
    EXPECT_FALSE(copy.GetOmitNameInBinary());
}

} // namespace
