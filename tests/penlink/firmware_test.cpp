/*
 * Tests sending a firmware image, from the file on disk to the bytes that a simulated device or
 * the recording sink receives. The fixture tests build an image, pass its file name to
 * SendFirmware and compare the result, the message text and the recorded transfers. The plain
 * tests call the header line, file reading and message helpers directly, with small limits that
 * reach the edges without large files. An image is a header whose length depends on its kind,
 * followed by data; the device gets the data behind a newly built header line.
 */
#include "penlink_fixture.h"

#include "penlink/usblink/firmware_image.h"

#include <cstring>

using namespace penlink_test;

namespace {

// Pads the header with zero bytes and fills the data so that byte i is i * 13 + 1 modulo 256: 1,
// 14, 27, 40 and so on. The changing values make lost or shifted bytes show up in comparisons. A
// headerStart longer than headerLength is cut, so the data begins exactly at headerLength.
std::string image(const std::string& headerStart, std::size_t headerLength,
                  std::size_t dataLength) {
    std::string bytes(headerLength, '\0');
    bytes.replace(0, std::min(headerStart.size(), headerLength),
                  headerStart.substr(0, headerLength));
    for (std::size_t i = 0; i < dataLength; ++i)
        bytes += static_cast<char>((i * 13 + 1) & 0xFF);
    return bytes;
}

// Works out the expected checksum without the library: the bytes 01 02 03 04 give 0x0102 + 0x0304
// = 0x0406. The bound i + 1 < size leaves out an unpaired last byte, and the sum wraps at 32 bits.
std::uint32_t checksumOf(const std::string& data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        sum += static_cast<std::uint8_t>(data[i]) * 256u + static_cast<std::uint8_t>(data[i + 1]);
    return sum;
}

class FirmwareTest : public PenlinkTest {
protected:
    // Reuses one file name, so repeated calls replace the image instead of adding files. The
    // library takes the address of a name pointer; path keeps the text alive until the call
    // returns.
    int send(const std::string& bytes) {
        const std::string path = WriteFile("image.bin", bytes);
        const char* given = path.c_str();
        return library->SendFirmware(&given, messages, sizeof messages);
    }
    char messages[256] = {};
};

TEST_F(FirmwareTest, ImagesAreCheckedAgainstTheLimitsOfTheirKind) {
    // Sizes just outside a limit differ by two, because an odd length gets a message of its own,
    // as the 49153 row shows. In the second XYZW row the file has 81920 bytes; a 65536-byte header
    // leaves 16384 bytes of data, too few for the limits of PROG. A null message means that the
    // text is not compared.
    struct Case {
        const char* tag;
        std::size_t header, data;
        int result;
        const char* message;
    } cases[] = {
        {"CONF", 16384, 16384, 0, "Sending program data\n\n CONF\n\n Please wait...\n"},
        {"CONF", 16384, 16386, -2, "Error: Data File too small or too large: 16386 bytes.\n"},
        {"BOOT", 16384, 49153, -2, "Error: Number of bytes in data file is uneven: 49153 .\n"},
        {"BOOT", 16384, 49152, 0, nullptr},
        {"BOOT", 16384, 16382, -2, "Error: Data File too small or too large: 16382 bytes.\n"},
        {"PROG", 65536, 65536, 0, nullptr},
        {"PROG", 65536, 65534, -2, "Error: Data File too small or too large: 65534 bytes.\n"},
        {"BSAP", 16384, 81920, 0, nullptr},
        {"PALL", 16384, 1048576, 0, nullptr},
        {"PALL", 16384, 1048578, -2, "Error: Data File too small or too large: 1048578 bytes.\n"},
        {"XYZW", 65536, 65536, 0, nullptr},  // any other tag has the limits of PROG
        {"XYZW", 16384, 65536, -2, nullptr}, // ... and its 64 KiB header
        {"PR", 2, 0, -2, "Error: Data File too small or too large: 0 bytes.\n"},
    };
    RequestDevice added = AddRequestDevice("BOOTLOADER");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.data));
        // Starts each case with an empty text, so that the comparison cannot see what an earlier
        // case left behind.
        messages[0] = '\0';
        added.peer->files.clear();
        EXPECT_EQ(send(image(c.tag, c.header, c.data)), c.result);
        if (c.message != nullptr) {
            EXPECT_STREQ(messages, c.message);
        }
        // A refused image must not reach the device, so the checks have to be finished before the
        // transfer starts.
        EXPECT_EQ(added.peer->files.size(), c.result == 0 ? 1u : 0u);
        EXPECT_EQ(library->ActiveDevice(), -1) << "no device is active afterwards";
        EXPECT_TRUE(FolderFiles().size() == 1) << "only the image is left";
    }
}

TEST_F(FirmwareTest, ARequestDeviceInUpdateModeGetsTheUploadFormAsAFirmwareFile) {
    RequestDevice added = AddRequestDevice("BOOTLOADER");
    const std::string bytes = image("PROG version 1.23 of the firmware", 65536, 65536);
    ASSERT_EQ(send(bytes), 0);
    EXPECT_TRUE(clock.Sleeps().empty()) << "a device in update mode is not reset first";
    ASSERT_EQ(added.peer->files.size(), 1u);
    const auto& file = added.peer->files[0];
    EXPECT_EQ(file.kind, 8);
    const std::string data = bytes.substr(65536);
    char line[80];
    // The name is cut to 24 characters, which end after "of the", and the length 65536 is written
    // in hexadecimal as 10000. The checksum has eight digits here, so the line has 40 characters
    // before its ending and grows to 42 with the blank and the carriage return.
    std::snprintf(line, sizeof line, "PROG version 1.23 of the 10000 %x ", checksumOf(data));
    std::string header = line;
    header += header.size() % 2 ? "\r" : " \r";
    EXPECT_EQ(header.size() % 2, 0u);
    EXPECT_EQ(std::string(file.data.begin(), file.data.end()), header + data);
    // The message shows the header text in full, not the 24 characters that go into the transfer.
    EXPECT_STREQ(messages,
                 "Sending program data\n\n PROG version 1.23 of the firmware\n\n Please wait...\n");
}

TEST_F(FirmwareTest, APrinterClassDeviceIsResetAndGetsTheFirmwareUpdateCommandFirst) {
    PrinterDevice printer = AddPrinterDevice("PENLINK_LP_A4", "S1");
    const std::string bytes = image("CONF", 16384, 16384);
    ASSERT_EQ(send(bytes), 0);
    EXPECT_EQ(printer.peer->commands.front(), "\x1b.A"); // the scan's tool query
    EXPECT_NE(std::find(printer.peer->commands.begin(), printer.peer->commands.end(), "\x1b.K"),
              printer.peer->commands.end()); // the reset of the abort
    // The wait belongs to the reset: a request device in update mode is not reset and causes no
    // sleep.
    EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>{5000});
    ASSERT_EQ(sink.documents.size(), 1u);
    const std::string& document = sink.documents[0].bytes;
    EXPECT_EQ(document.substr(0, 4), "\x1b.DL");
    EXPECT_EQ(document.substr(4, 5), "CONF ");
    // Comparing from the end keeps the check independent of how long the command and the header
    // line before the data are.
    EXPECT_EQ(document.substr(document.size() - 16384), bytes.substr(16384));
    EXPECT_EQ(library->ActiveDevice(), -1);
}

TEST_F(FirmwareTest, UnreadableImagesAndUndrivablePortsFail) {
    const char* missing = "/nonexistent/image.bin";
    AddPrinterDevice("PENLINK_LP_A4", "S1");
    EXPECT_EQ(library->SendFirmware(&missing, messages, sizeof messages), -2);
    EXPECT_EQ(library->SendFirmware(nullptr, messages, sizeof messages), -2);

    bus.RemoveAll();
    queues.list = {{"Old labels", "parallel:/dev/lp0", "PENLINK_LP_A4"}};
    EXPECT_EQ(send(image("CONF", 16384, 16384)), -4);
    EXPECT_EQ(FolderFiles().size(), 1u);
}

TEST(FirmwareImage, TheHeaderLineCarriesNameLengthAndChecksumAndHasAnEvenLength) {
    // The first line has 11 characters before its ending, so a carriage return makes 12; the
    // second has 12 already and needs two more to stay even. The third name is cut to 24
    // characters. Length and checksum are written in lower-case hexadecimal.
    struct Case {
        const char* header;
        std::uint64_t length;
        std::uint32_t checksum;
        const char* line;
    } cases[] = {
        {"PROG", 4, 0x406, "PROG 4 406 \r"},    // odd so far: a carriage return
        {"PROG1", 4, 0x406, "PROG1 4 406  \r"}, // even so far: a blank and a carriage return
        {"PROG123456789012345678901234567890", 0x10000, 0xABCDEF,
         "PROG12345678901234567890 10000 abcdef  \r"},
    };
    for (const Case& c : cases) {
        usblink::FirmwareImage image;
        image.headerText = c.header;
        image.dataLength = c.length;
        image.checksum = c.checksum;
        EXPECT_EQ(usblink::FirmwareHeaderLine(image), c.line);
    }
}

TEST(FirmwareImage, TheChecksumSumsBigEndianPairsAndAHeaderTextStopsAtItsField) {
    // Both rows describe a 130-byte header and 4 to 8 bytes of data. The file starts with H, so
    // TINY does not match and the fallback row is chosen.
    const usblink::FirmwareKind kinds[] = {{"TINY", 130, 4, 8}};
    const usblink::FirmwareKind other{"", 130, 4, 8};
    std::string bytes(130, 'H'); // no terminator anywhere in the header
    bytes += std::string("\x01\x02\x03\x04", 4);
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The write leaves the stream at its end; reading has to start at the header.
    std::rewind(file);
    usblink::FirmwareImage image;
    EXPECT_EQ(usblink::ReadFirmwareImage(file, kinds, other, 16, image),
              usblink::FirmwareCheck::Accepted);
    EXPECT_EQ(image.checksum, 0x0406u);
    EXPECT_EQ(image.headerText, std::string(128, 'H'));
    // The image points at the caller's row instead of holding a copy, so the row must outlive the
    // image.
    EXPECT_EQ(image.kind, &other);
    std::fclose(file);
}

TEST(FirmwareImage, ReadingStopsKeepingAtTheCapacityAndTheImageIsRefused) {
    // The 20 data bytes lie within the limits of 2 to 100 but exceed the capacity of 10 passed
    // below, and that alone refuses the image. The length still counts the bytes that were not
    // kept.
    const usblink::FirmwareKind other{"", 4, 2, 100};
    std::FILE* file = std::tmpfile();
    const std::string bytes = "HEAD" + std::string(20, 'd');
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    usblink::FirmwareImage image;
    EXPECT_EQ(usblink::ReadFirmwareImage(file, {}, other, 10, image),
              usblink::FirmwareCheck::OutOfLimits);
    EXPECT_EQ(image.data.size(), 10u);
    EXPECT_EQ(image.dataLength, 20u);
    std::fclose(file);
}

TEST(FirmwareMessages, LeadingLinesMakeRoomAndAnOverlongMessageIsCut) {
    char buffer[256];
    const std::string first(99, 'a'), second(100, 'b');
    // The message adds 57 characters to these 200, and 257 exceed the 255 that fit before the
    // terminator. Dropping the first line with its newline frees 100 and leaves 157.
    std::snprintf(buffer, sizeof buffer, "%s\n%s", first.c_str(),
                  second.c_str()); // 200 bytes, two lines
    const std::string message = "Sending program data\n\n PROG 1.0 release\n\n Please wait...\n";
    penlink::AppendMessage(buffer, sizeof buffer, message);
    EXPECT_EQ(std::string(buffer), second + message);

    // 8 and 6 characters exceed the 11 that fit, so the first line goes and 10 remain. The next
    // message is too long even for an empty buffer, so the older lines go and its first 11
    // characters stay.
    char small[12] = "one\ntwo\n";
    penlink::AppendMessage(small, sizeof small, "three\n");
    EXPECT_STREQ(small, "two\nthree\n");
    penlink::AppendMessage(small, sizeof small, "a message far too long for the buffer\n");
    EXPECT_STREQ(small, "a message f");

    char unterminated[4] = {'x', 'y', 'z', 'w'};
    penlink::AppendMessage(unterminated, sizeof unterminated, "k");
    EXPECT_STREQ(unterminated, "k") << "a buffer without a terminator is never read past its end";
}

} // namespace
