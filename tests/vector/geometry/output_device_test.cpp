/*
 * Exercises the output device record, which is undefined, a printer with two opaque memory blocks,
 * or an engraver with its settings. Printer and Settings build known devices, which the tests
 * copy, clone and send through the binary and XML forms before comparing. Hand-made byte records
 * cover damaged sizes and older format versions. Changing the kind of device or resetting it drops
 * the printer blocks, and several checks depend on that.
 */
#include "vector_test_support.h"

#include "foundation/containers/memory.h"
#include "vector/geometry/output_device.h"

#include <cstring>
#include <gtest/gtest.h>

using test_support::BinaryReaderOver;
using test_support::Put;

namespace {

// A printer device with a DEVMODE of 220 bytes of which the last 64 are the driver's own, and
// a DEVNAMES block.
TDDevice Printer() {
    std::vector<uint8_t> devMode(220);
    // Since 7 is odd, the 220 values are all different modulo 256, so a shifted, cut or swapped
    // block cannot compare equal.
    for (size_t i = 0; i < devMode.size(); ++i)
        devMode[i] = uint8_t(i * 7 + 3);
    // The first eight bytes are the DEVNAMES header of four 16-bit values, low byte first: the
    // offsets 8, 20 and 30 and a zero default flag. The rest is filler.
    std::vector<uint8_t> devNames = {8, 0, 20, 0, 30, 0, 0, 0};
    devNames.resize(40, 'x');
    platform::HGLOBAL mode = platform::GlobalAllocCopy(devMode.data(), devMode.size());
    platform::HGLOBAL names = platform::GlobalAllocCopy(devNames.data(), devNames.size());
    TDDevice device;
    device.SetPrinterSetup(mode, names);
    // The device keeps its own copy of both blocks, so the handles remain the caller's to free.
    platform::GlobalFree(mode);
    platform::GlobalFree(names);
    device.DrawBorder = true;
    device.DeviceID = 0;
    return device;
}

TDEngraverSettings Settings() {
    TDEngraverSettings s{};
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

// The sizes are compared first, so memcmp never runs past the end of the shorter block.
bool SameBlocks(const TDDevice& a, const TDDevice& b) {
    return a.GetDevModeSize() == b.GetDevModeSize() && a.GetDevNamesSize() == b.GetDevNamesSize() &&
           std::memcmp(a.GetDevMode(), b.GetDevMode(), a.GetDevModeSize()) == 0 &&
           std::memcmp(a.GetDevNames(), b.GetDevNames(), a.GetDevNamesSize()) == 0;
}

TEST(OutputDevice, DefaultDevice) {
    TDDevice device;
    // An undefined device writes neither blocks nor engraver settings: just Type -1, three flags
    // of four bytes each and DeviceID -1, which makes 20 bytes.
    std::vector<uint8_t> golden;
    for (int32_t v : {-1, 0, 0, 0, -1})
        Put(golden, v);
    EXPECT_EQ(test_support::BinaryOf(device), golden);
    const std::string text = test_support::XmlOf(device);
    EXPECT_EQ(text.find("DeviceID"), std::string::npos) << text;
    auto back = test_support::XmlRoundTripDirect(device);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Type, TDDevice::kUndefined);
    EXPECT_EQ(back->DeviceID, -1);
}

TEST(OutputDevice, PrinterBlocksSurviveEveryFormAndCopyByteForByte) {
    const TDDevice printer = Printer();
    ASSERT_EQ(printer.GetDevModeSize(), 220u);
    const TDDevice copy(printer);
    EXPECT_TRUE(SameBlocks(printer, copy));
    // Equal contents at a different address: the copy is deep, so each device can free its own
    // block.
    EXPECT_NE(copy.GetDevMode(), printer.GetDevMode());
    std::unique_ptr<TDDevice> clone(printer.Clone());
    EXPECT_TRUE(SameBlocks(printer, *clone));

    const auto bytes = test_support::BinaryOf(printer);
    // In order: the type, the DEVMODE size and its 220 bytes, the DEVNAMES size and its 40 bytes,
    // three four-byte flags and the DeviceID, 288 bytes in all.
    EXPECT_EQ(bytes.size(), 4u + 4 + 220 + 4 + 40 + 12 + 4);
    std::unique_ptr<TDDevice> copies[] = {test_support::BinaryRoundTrip(printer),
                                          test_support::XmlRoundTripDirect(printer)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Type, TDDevice::kPrinter);
        EXPECT_TRUE(SameBlocks(printer, *back));
        EXPECT_TRUE(back->DrawBorder);
        EXPECT_FALSE(back->DrawContent);
        EXPECT_EQ(back->DeviceID, 0);
        // Writing the copy again must give the same bytes, which also covers the fields not
        // compared one by one above.
        EXPECT_EQ(test_support::BinaryOf(*back), bytes);
    }
    EXPECT_NE(test_support::XmlOf(printer).find("<DevNames Encoding=\"Hex\">0800140"),
              std::string::npos);

    platform::HGLOBAL mode = nullptr, names = nullptr;
    // The handles returned are new ones that the caller must free, as is done below.
    ASSERT_TRUE(printer.GetPrinterSetup(&mode, &names));
    ASSERT_EQ(platform::GlobalSize(mode), 220u);
    EXPECT_EQ(std::memcmp(platform::GlobalLock(mode), printer.GetDevMode(), 220), 0);
    platform::GlobalUnlock(mode);
    platform::GlobalFree(mode);
    platform::GlobalFree(names);
    // Both outputs are required. When one is missing the call fails and sets the other to null, so
    // the handle freed above does not linger in mode.
    EXPECT_FALSE(printer.GetPrinterSetup(&mode, nullptr));
    EXPECT_EQ(mode, nullptr);
}

TEST(OutputDevice, DamagedPrinterRecordsFailTheReader) {
    // A negative size, a huge one, and one that looks plausible but exceeds the 100 bytes that
    // follow. In each case the reader fails and the device holds no block.
    for (int32_t size : {-1, 0x7FFFFFFF, 300}) {
        std::vector<uint8_t> bytes;
        Put<int32_t>(bytes, 0);
        Put(bytes, size);
        bytes.resize(bytes.size() + 100, 0);
        BinaryReaderOver over(bytes);
        TDDevice device(over.reader);
        EXPECT_TRUE(over.reader.Failed()) << size;
        EXPECT_EQ(device.GetDevModeSize(), 0u) << size;
    }
}

TEST(OutputDevice, EngraverSettingsAndVersions) {
    TDDevice device = Printer();
    const TDEngraverSettings settings = Settings();
    device.SetEngraverSettings(&settings); // frees the printer blocks first
    EXPECT_EQ(device.GetDevMode(), nullptr);
    EXPECT_EQ(device.Type, TDDevice::kEngraver);
    TDEngraverSettings out{};
    ASSERT_TRUE(device.GetEngraverSettings(&out));
    EXPECT_EQ(out.DownZ, -40);
    EXPECT_FALSE(device.GetEngraverSettings(nullptr));
    // Null settings change nothing: the device stays an engraver, and the copies below still carry
    // COM2.
    device.SetEngraverSettings(nullptr);
    EXPECT_EQ(device.Type, TDDevice::kEngraver);

    std::unique_ptr<TDDevice> copies[] = {test_support::BinaryRoundTrip(device),
                                          test_support::XmlRoundTripDirect(device)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->Engraver.Port, "COM2");
        EXPECT_EQ(back->Engraver.MirrorY, 1);
        EXPECT_EQ(back->Engraver.ZeroZ, 50);
    }

    // A file of 0x02010400: five engraver values, then Pitch 0 and MirrorY -1.
    std::vector<uint8_t> old;
    // The port is stored as text with a closing zero. Of the nine integers after it, 1 to 5 are
    // the engraver values, 1, 0, 1 the three flags and 11 the DeviceID.
    Put<int32_t>(old, 1);
    for (char c : std::string("COM1"))
        Put(old, c);
    Put<char>(old, 0);
    for (int32_t v : {1, 2, 3, 4, 5, 1, 0, 1, 11})
        Put(old, v);
    {
        BinaryReaderOver over(old, 0x02010400);
        TDDevice back(over.reader);
        EXPECT_FALSE(over.reader.Failed());
        EXPECT_EQ(back.Engraver.ZeroZ, 5);
        EXPECT_EQ(back.Engraver.Pitch, 0);
        EXPECT_EQ(back.Engraver.MirrorY, -1);
        EXPECT_TRUE(back.EmulateTrueType);
        EXPECT_EQ(back.DeviceID, 11);
    }
    // Before 0x01010000 there is no DeviceID: 10 for an engraver, 0 for a printer.
    old.resize(old.size() - 4);
    {
        // The record now ends after the flags. Looking for a DeviceID here would run past the end
        // and fail the reader, so the value has to come from the type.
        BinaryReaderOver over(old, 0x01000100);
        TDDevice back(over.reader);
        EXPECT_FALSE(over.reader.Failed());
        EXPECT_EQ(back.DeviceID, 10);
    }
    std::vector<uint8_t> printer;
    // The six zeros are the printer type, two empty block sizes and the three flags.
    for (int32_t v : {0, 0, 0, 0, 0, 0})
        Put(printer, v);
    BinaryReaderOver over(printer, 0x01000100);
    EXPECT_EQ(TDDevice(over.reader).DeviceID, 0);
}

TEST(OutputDevice, XmlNamesAndReset) {
    TDXmlDocument document;
    ASSERT_TRUE(document.Parse("<Device><Type>printer</Type><DeviceID>isel-cpm-3020</DeviceID>"
                               "<DevMode Encoding=\"Hex\">0A0B</DevMode>"
                               "<DevNames Encoding=\"Hex\">zz</DevNames></Device>"));
    TDXmlReader reader(nullptr, &document, nullptr);
    TDDevice back(reader);
    EXPECT_EQ(back.Type, TDDevice::kPrinter);
    EXPECT_EQ(back.DeviceID, 10);
    EXPECT_EQ(back.GetDevModeSize(), 2u);
    EXPECT_EQ(back.GetDevNames(), nullptr); // undecodable: no block
    back.DrawContent = true;
    // Reset clears the type and the printer blocks only; the DeviceID and the drawing flags
    // survive it.
    back.Reset();
    EXPECT_EQ(back.Type, TDDevice::kUndefined);
    EXPECT_EQ(back.GetDevMode(), nullptr);
    EXPECT_EQ(back.DeviceID, 10);
    EXPECT_TRUE(back.DrawContent);
}

} // namespace
