/*
 * Checks that a device record keeps its meaning in two forms, a binary record and an XML element.
 * The tests build byte vectors word by word, read a TDDevice from them through BinaryReaderOver,
 * and compare what the device holds or writes back with literal bytes or text. A device is a
 * printer with two opaque blocks, an engraver with a settings struct, or neither, and this kind
 * decides what stands between the type word and the option words. Further tests cover damaged
 * sizes, records of older format versions and what a change of kind drops or keeps.
 */
#include "marking_test_support.h"

#include "vector/geometry/output_device.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// The device's printer blocks as bytes.
std::vector<uint8_t> DevModeBytes(const TDDevice& device) {
    // A null block pointer gives an empty vector, so no range is built from null.
    const auto* bytes = static_cast<const uint8_t*>(device.GetDevMode());
    return bytes ? std::vector<uint8_t>(bytes, bytes + device.GetDevModeSize())
                 : std::vector<uint8_t>();
}

// A printer device as a file holds it: blocks with bytes of every value.
std::vector<uint8_t> PrinterBytes() {
    // The layout is type 0, block size 5 and its bytes, block size 2 and its bytes, then
    // DrawBorder 1, DrawContent 0, EmulateTrueType 7 and model 0: 8 + 5 + 4 + 2 + 16 = 35 bytes.
    // The zero bytes inside the blocks would expose code that handles them as text.
    std::vector<uint8_t> bytes = Ints({0, 5});
    bytes.insert(bytes.end(), {0x00, 0xFF, 0x41, 0x0A, 0x80});
    Append(bytes, Ints({2}));
    bytes.insert(bytes.end(), {0x3C, 0x00});
    Append(bytes, Ints({1, 0, 7, 0}));
    return bytes;
}

// The seven numbers differ from one another and one is negative, so a swapped pair or a lost sign
// shows up in the comparisons.
TDEngraverSettings Settings() {
    TDEngraverSettings s;
    // strcpy below sets just five bytes of Port, so the struct is cleared first to give the rest a
    // known value.
    std::memset(&s, 0, sizeof(s));
    std::strcpy(s.Port, "COM2");
    s.SpeedXY = 10;
    s.SpeedZ = 20;
    s.UpZ = 30;
    s.DownZ = -40;
    s.ZeroZ = 50;
    s.Pitch = 60;
    s.MirrorY = 1;
    return s;
}

TEST(Device, DefaultRecords) {
    const TDDevice device;
    EXPECT_EQ(device.Type, -1);
    EXPECT_EQ(device.DeviceID, -1);
    // The words are class tag, type, three options and model. With type -1, neither printer blocks
    // nor engraver settings come between type and options.
    EXPECT_EQ(BinaryOf(device, true), Ints({int32_t(MakeClassTag("devi")), -1, 0, 0, 0, -1}));
    EXPECT_EQ(XmlOf(device),
              "<Device>\n    <Type>Undefined</Type>\n    <DrawBorder>False</DrawBorder>\n"
              "    <DrawContent>False</DrawContent>\n"
              "    <EmulateTrueType>False</EmulateTrueType>\n</Device>\n");
    // The XML above has no DeviceID element, so the reader must fall back to -1 for the two
    // records to match.
    auto read = XmlRoundTrip(device);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->DeviceID, -1);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(device));
}

TEST(Device, PrinterBlocksSurviveBothFormsByteForByte) {
    BinaryReaderOver over(PrinterBytes());
    TDDevice printer(over.reader);
    ASSERT_FALSE(over.reader.Failed());
    // Leftover bytes would mean that a block size was misread and the later fields had shifted,
    // which need not fail the read by itself.
    EXPECT_EQ(over.reader.GetRemaining(), 0);
    EXPECT_EQ(printer.Type, TDDevice::kPrinter);
    EXPECT_EQ(DevModeBytes(printer), (std::vector<uint8_t>{0x00, 0xFF, 0x41, 0x0A, 0x80}));
    EXPECT_TRUE(printer.DrawBorder);
    EXPECT_TRUE(printer.EmulateTrueType); // any non-zero value
    std::vector<uint8_t> written = PrinterBytes();
    // The last two words are EmulateTrueType and the model, so index 35 - 8 = 27 is the low byte
    // of EmulateTrueType. Its other three bytes are already zero.
    written[written.size() - 8] = 1; // EmulateTrueType 7 is written as 1
    EXPECT_EQ(BinaryOf(printer), written);
    const std::string xml = XmlOf(printer);
    EXPECT_NE(xml.find("<DeviceID>Default-Plotter</DeviceID>"), std::string::npos);
    EXPECT_NE(xml.find("<DevMode Encoding=\"Hex\">00FF410A80</DevMode>"), std::string::npos);
    EXPECT_NE(xml.find("<DevNames Encoding=\"Hex\">3C00</DevNames>"), std::string::npos);
    auto read = XmlRoundTrip(printer);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(printer));
    const TDDevice copy(printer);
    EXPECT_EQ(BinaryOf(copy), BinaryOf(printer));

    // A printer without blocks writes two sizes of 0 and no block elements.
    BinaryReaderOver empty(Ints({0, 0, 0, 0, 0, 0, 3}));
    TDDevice bare(empty.reader);
    EXPECT_EQ(BinaryOf(bare), Ints({0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(XmlOf(bare).find("DevMode"), std::string::npos);
}

TEST(Device, DamagedBlockSizes) {
    // A negative size is damaged data: the read fails and no block is kept.
    BinaryReaderOver negative(Ints({0, -7, 0, 0, 0, 0, 0}));
    TDDevice device(negative.reader);
    EXPECT_TRUE(negative.reader.Failed());
    EXPECT_TRUE(device.GetDevModeSize() == 0);
    // A size beyond the bytes left fails the read without allocating it.
    BinaryReaderOver huge(Ints({0, 0x7FFFFFF0, 0, 0, 0, 0, 0}));
    // This size is positive, so a test for negative sizes does not stop it; it has to be compared
    // with the 20 bytes that follow it.
    TDDevice refused(huge.reader);
    EXPECT_TRUE(huge.reader.Failed());
    EXPECT_TRUE(refused.GetDevModeSize() == 0);
}

TEST(Device, EngraverRecordsAndVersions) {
    TDDevice device;
    const TDEngraverSettings settings = Settings();
    device.SetEngraverSettings(&settings);
    std::vector<uint8_t> expected = Ints({1});
    PutString(expected, "COM2");
    // The settings follow the port in the order SpeedXY, SpeedZ, UpZ, DownZ, ZeroZ, Pitch,
    // MirrorY. Then come three options and model -1, which the XML of an engraver spells None.
    Append(expected, Ints({10, 20, 30, -40, 50, 60, 1, 0, 0, 0, -1}));
    EXPECT_EQ(BinaryOf(device), expected);
    EXPECT_EQ(XmlOf(device),
              "<Device>\n    <Type>Engraver</Type>\n    <DrawBorder>False</DrawBorder>\n"
              "    <DrawContent>False</DrawContent>\n"
              "    <EmulateTrueType>False</EmulateTrueType>\n"
              "    <DeviceID>None</DeviceID>\n    <Engraver>\n"
              "        <Port>COM2</Port>\n        <SpeedXY>10</SpeedXY>\n"
              "        <SpeedZ>20</SpeedZ>\n        <UpZ>30</UpZ>\n"
              "        <DownZ>-40</DownZ>\n        <ZeroZ>50</ZeroZ>\n"
              "        <Pitch>60</Pitch>\n        <MirrorY>1</MirrorY>\n"
              "    </Engraver>\n</Device>\n");
    auto xml = XmlRoundTrip(device);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(BinaryOf(*xml), expected);

    // Older files: five engraver values, then no device model.
    std::vector<uint8_t> old = Ints({1});
    PutString(old, "COM1");
    // The values 1 to 5 run from SpeedXY to ZeroZ, the three zeros are the options, and 11 is the
    // model, which this version does store.
    Append(old, Ints({1, 2, 3, 4, 5, 0, 0, 0, 11}));
    BinaryReaderOver v2(old, 0x02010400);
    TDDevice older(v2.reader);
    EXPECT_EQ(v2.reader.GetRemaining(), 0);
    TDEngraverSettings got;
    ASSERT_TRUE(older.GetEngraverSettings(&got));
    EXPECT_STREQ(got.Port, "COM1");
    EXPECT_EQ(got.ZeroZ, 5);
    // Settings that the old record lacks get defaults, and these differ: Pitch becomes 0 but
    // MirrorY becomes -1.
    EXPECT_EQ(got.Pitch, 0);
    EXPECT_EQ(got.MirrorY, -1);
    EXPECT_EQ(older.DeviceID, 11);

    struct Case {
        std::vector<uint8_t> bytes;
        int8_t id;
    };
    std::vector<uint8_t> engraver = Ints({1});
    PutString(engraver, "");
    // Five settings and three options make the eight zeros; no model word follows.
    Append(engraver, Ints({0, 0, 0, 0, 0, 0, 0, 0}));
    // Without a stored model the type decides it: a printer gets 0, an engraver 10, and types 2
    // and -1 get -1.
    const Case cases[] = {
        {PrinterBytes(), 0}, {engraver, 10}, {Ints({2, 0, 0, 0}), -1}, {Ints({-1, 0, 0, 0}), -1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        if (bytes == PrinterBytes())
            bytes.resize(bytes.size() - 4); // no model word in those files
        BinaryReaderOver over(bytes, 0x01000500);
        TDDevice read(over.reader);
        EXPECT_FALSE(over.reader.Failed());
        EXPECT_EQ(over.reader.GetRemaining(), 0);
        // The cast prints the type as a number, since a stream writes an int8_t as a character.
        EXPECT_EQ(read.DeviceID, c.id) << int(read.Type);
    }

    // A port name of 300 characters keeps 259.
    std::vector<uint8_t> longPort = Ints({1});
    PutString(longPort, std::string(300, 'p').c_str());
    Append(longPort, Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    BinaryReaderOver port(longPort);
    TDDevice cut(port.reader);
    ASSERT_TRUE(cut.GetEngraverSettings(&got));
    EXPECT_EQ(std::strlen(got.Port), 259u);
}

TEST(Device, ResetAndKindChanges) {
    BinaryReaderOver over(PrinterBytes());
    TDDevice device(over.reader);
    TDEngraverSettings out;
    EXPECT_FALSE(device.GetEngraverSettings(&out));
    const TDEngraverSettings settings = Settings();
    // Storing engraver settings changes the kind of the device, so both printer blocks go and
    // their sizes drop to 0.
    device.SetEngraverSettings(&settings);
    EXPECT_EQ(device.Type, TDDevice::kEngraver);
    EXPECT_TRUE(device.GetDevModeSize() == 0);
    EXPECT_TRUE(device.GetDevNamesSize() == 0);
    EXPECT_FALSE(device.GetEngraverSettings(nullptr));
    ASSERT_TRUE(device.GetEngraverSettings(&out));
    EXPECT_EQ(out.DownZ, -40);
    // A null pointer is accepted and leaves the device an engraver.
    device.SetEngraverSettings(nullptr);
    EXPECT_EQ(device.Type, TDDevice::kEngraver);

    device.Reset();
    EXPECT_EQ(device.Type, -1);
    EXPECT_TRUE(device.DrawBorder); // options and model stay
    // Model 0 comes from PrinterBytes and outlives both the change of kind and the Reset.
    EXPECT_EQ(device.DeviceID, 0);
    device.SetEngraverSettings(&settings);
    device.Reset();
    device.SetEngraverSettings(&settings);
    ASSERT_TRUE(device.GetEngraverSettings(&out));
    EXPECT_STREQ(out.Port, "COM2");
}

TEST(Device, XmlNamesIgnoreCase) {
    struct Case {
        const char* xml;
        int8_t type, id;
    };
    // An unknown type name gives -1 but does not stop the model from being read, as Laser with
    // model 14 shows. A missing or unknown model name gives -1.
    const Case cases[] = {
        {"<Device><Type>printer</Type></Device>", 0, -1},
        {"<Device><Type>ENGRAVER</Type><DeviceID>isel-ep-1090</DeviceID></Device>", 1, 11},
        {"<Device><Type>Laser</Type><DeviceID>QP770-A3</DeviceID></Device>", -1, 14},
        {"<Device><DeviceID>Nothing</DeviceID></Device>", -1, -1},
    };
    for (const Case& c : cases) {
        auto d = ReadXml<TDDevice>(c.xml);
        ASSERT_NE(d, nullptr) << c.xml;
        EXPECT_EQ(d->Type, c.type) << c.xml;
        EXPECT_EQ(d->DeviceID, c.id) << c.xml;
        EXPECT_FALSE(d->DrawContent);
    }
    auto broken = ReadXml<TDDevice>(
        "<Device><Type>Printer</Type><DevMode Encoding=\"Hex\">0G</DevMode></Device>");
    ASSERT_NE(broken, nullptr);
    // G is not a hex digit, so the block is dropped as a whole while the device around it is still
    // read.
    EXPECT_TRUE(broken->GetDevModeSize() == 0);
}

} // namespace
