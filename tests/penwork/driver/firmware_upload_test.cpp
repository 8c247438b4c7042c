/*
 * Checks how a firmware image becomes an upload file and how that file reaches a plotter over
 * several kinds of channel. ConvertFirmwareImage is tested on its own for the accepted lengths and
 * the exact bytes it writes. UploadFirmware then runs over the channel table, spool queues and USB
 * plotters of ChannelRig, after the test has selected a channel where one is needed. TEMP points
 * into a folder of the test, so the tests can also check that no upload file stays behind after
 * success or failure.
 */
#include "channel_rig.h"

#include "penwork/driver/firmware_upload.h"

#include "penlink/usblink/sim/peers.h"
#include "scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace penwork;
using namespace usblink::sim;

namespace {

class FirmwareUploadTest : public ::testing::Test, public ChannelRig {
protected:
    void SetUp() override {
        // The process id and the test name keep apart tests that run at the same time.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("firmware_upload_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "temp");
        environment.Set("TEMP", (folder / "temp").string());
    }
    void TearDown() override {
        environment.Restore();
        std::filesystem::remove_all(folder);
    }

    // Writes an image file and returns its path. Tag and name start the header, which resize fills
    // with zeros up to the given size or cuts down to it, and the data follows. The counter gives
    // each image of a test its own file.
    std::string Image(const std::string& tag, size_t header, const std::vector<uint8_t>& data,
                      const std::string& name = "") {
        std::string text = tag + name;
        text.resize(header, '\0');
        text.append(data.begin(), data.end());
        std::filesystem::path path = folder / ("image" + std::to_string(images++));
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // The pattern runs 1, 14, 27 and so on and repeats after 256 bytes. Neighbouring bytes differ,
    // so swapped or shifted data shows in a comparison.
    static std::vector<uint8_t> Data(size_t size) {
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(i * 13 + 1);
        return data;
    }
    size_t TempFiles() const {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(folder / "temp"), {}));
    }
    // Returns the bytes of the upload file, or an empty string when the conversion fails, with the
    // code in result. The content and the permissions, which must be read and write for the owner
    // alone, are looked at before Remove deletes the file.
    std::string Converted(const std::string& image, int& result) {
        TempFile upload;
        result = ConvertFirmwareImage(image, upload);
        if (result != 0)
            return {};
        std::ifstream in(upload.Path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(std::filesystem::status(upload.Path()).permissions() &
                      std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        upload.Remove();
        return text;
    }
    FirmwareTransports Transports() { return {table, spool, usb, clock}; }

    std::filesystem::path folder;
    ScopedEnvironment environment;
    int images = 0;
};

TEST_F(FirmwareUploadTest, ImagesAreCheckedByTheLengthsOfTheirKind) {
    struct Case {
        const char* tag;
        size_t header, data;
        int result;
    };
    // The lengths sit at the edges: BOOT passes with 16384 and 49152 bytes and fails with 16382
    // and 49153, and PROG passes with 65536 and 983040 and fails two bytes outside. A tag that is
    // none of the three passes with the long header and 65536 bytes. The last image is three bytes
    // in all, too short even for a tag.
    const Case cases[] = {
        {"CONF", 0x4000, 16384, 0},   {"CONF", 0x4000, 16386, -2},   {"BOOT", 0x4000, 16384, 0},
        {"BOOT", 0x4000, 49152, 0},   {"BOOT", 0x4000, 49153, -2},   {"BOOT", 0x4000, 16382, -2},
        {"PROG", 0x10000, 65536, 0},  {"PROG", 0x10000, 65534, -2},  {"XYZW", 0x10000, 65536, 0},
        {"PROG", 0x10000, 983040, 0}, {"PROG", 0x10000, 983042, -2}, {"CON", 3, 0, -2},
    };
    for (const Case& c : cases) {
        // 1 is not an expected result, so a conversion that left the variable unset would be
        // noticed.
        int result = 1;
        Converted(Image(c.tag, c.header, Data(c.data)), result);
        EXPECT_EQ(result, c.result) << c.tag << " " << c.data;
    }
    EXPECT_EQ(TempFiles(), 0u);
    int result = 1;
    Converted((folder / "missing").string(), result);
    EXPECT_EQ(result, -2);
}

TEST_F(FirmwareUploadTest, TheUploadFormIsAnEvenLineWithNameLengthAndChecksumThenTheData) {
    std::vector<uint8_t> data = Data(16384);
    data[0] = 1, data[1] = 2, data[2] = 3, data[3] = 4;
    // The checksum adds the data up as big-endian 16-bit words. 8192 words of at most 0xFFFF stay
    // below 2^32, so the sum cannot wrap.
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 2)
        sum += data[i] * 256u + data[i + 1];
    int result = 1;
    std::string text = Converted(Image("CONF", 0x4000, data, "-config 1.0"), result);
    ASSERT_EQ(result, 0);
    char line[64];
    int n = std::snprintf(line, sizeof line, "CONF-config 1.0 4000 %x ", sum);
    std::string expected(line, static_cast<size_t>(n));
    // The line already ends in a blank here. An odd length becomes even with the carriage return
    // alone, while an even one needs a second blank before it.
    expected += expected.size() % 2 ? "\r" : " \r";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(expected.size() % 2, 0u);
    EXPECT_EQ(text.substr(expected.size()), std::string(data.begin(), data.end()));

    // The name is cut at 24 characters; 01 02 03 04 alone sum to 0x406.
    std::vector<uint8_t> small(16384, 0);
    // The line starts with 24 characters of tag and name, and " 4000 406 " brings it to 34. That
    // is even, so two blanks stand before the carriage return.
    small[0] = 1, small[1] = 2, small[2] = 3, small[3] = 4;
    text = Converted(Image("BOOT", 0x4000, small, std::string(40, 'n')), result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(text.substr(0, text.find('\r') + 1), "BOOT" + std::string(20, 'n') + " 4000 406  \r");
}

TEST_F(FirmwareUploadTest, APrinterClassPlotterGetsTheUpdateCommandThenTheUploadFileAsAJob) {
    auto device = MakePrinterClassDevice(clock, 0x1a2b, 1, 1, {2}, "AAA");
    bus.Add(device);
    auto peer = PrinterClassPeer::Attach(*device);
    peer->answers["\x1b.A"] = "P";
    struct Queues final : printqueue::PrintQueueDirectory {
        std::vector<printqueue::PrintQueue> queues() override {
            return {{"Desk", "usb://Maker/One?serial=AAA", "Edition One"}};
        }
    } queues;
    // The queue's address carries the serial AAA of the simulated device, and the table row has
    // its ids 1a2b and 0001. Both are in place before Refresh, which has to find one plotter.
    usb.SetQueueDirectory(&queues);
    usb.SetTables(ParseDeviceTables("device\t1a2b\t0001\tEdition One\t3\t1\t1\tOne\n"));
    ASSERT_EQ(usb.Refresh(), 1);
    PlotChannel request = Request(kChannelUsbPrinter, 1);
    request.queueName = "Desk";
    request.deviceIndex = 0;
    ASSERT_EQ(table.SelectChannel(request), 0);
    // Selecting the channel may already have talked to the device, so the log is cleared to leave
    // the upload alone in it.
    device->ClearLog();
    std::string image = Image("PROG", 0x10000, Data(0x20000));
    ASSERT_EQ(UploadFirmware(image, kChannelUsbPrinter, 1, Transports()), 0);
    std::vector<uint8_t> raw = device->WrittenTo(kSimBulkOut);
    ASSERT_GT(raw.size(), 4u);
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "\x1b.DL");
    std::string sent(raw.begin() + 4, raw.end());
    // The data contains carriage return bytes as well, but the first one found belongs to the
    // header line. The 20000 in that line is the data length in hex, 131072 bytes.
    size_t lineEnd = sent.find('\r');
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(sent.substr(0, 11), "PROG 20000 ");
    std::vector<uint8_t> data = Data(0x20000);
    EXPECT_EQ(sent.substr(lineEnd + 1), std::string(data.begin(), data.end()));
    // One wait of 2000 is expected; the manual clock records it without really sleeping.
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{2000});
    size_t bulkWrites = 0;
    for (const auto& t : device->Log())
        bulkWrites += t.kind == Transfer::Kind::BulkOut ? 1 : 0;
    EXPECT_EQ(bulkWrites,
              2u); // the command, then the upload file in one job (images stay below 1 MB)
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(FirmwareUploadTest, AFileTransferPlotterGetsTheAlternativeFileKind) {
    auto device = MakeRequestDevice(clock, 1, {2}, 0xFF, 0);
    bus.Add(device);
    auto peer = RequestPeer::Attach(*device);
    ASSERT_EQ(table.SelectChannel(Request(kChannelFileTransfer, 0)), 0);
    std::string image = Image("CONF", 0x4000, Data(16384));
    ASSERT_EQ(UploadFirmware(image, kChannelFileTransfer, 0, Transports()), 0);
    ASSERT_EQ(peer->files.size(), 1u);
    EXPECT_EQ(peer->files[0].kind, 8);
    EXPECT_EQ(peer->files[0].size % 2, 0u);
    EXPECT_GT(peer->files[0].size, 16384u);
    EXPECT_EQ(TempFiles(), 0u);
    // From here on the peer reports this status for files of kind 8, and the upload that has just
    // worked fails with -4.
    peer->status[8] = 0x4100;
    EXPECT_EQ(UploadFirmware(image, kChannelFileTransfer, 0, Transports()), -4);
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(FirmwareUploadTest, ASerialChannelSendsNothingAndSaysSo) {
    std::string image = Image("CONF", 0x4000, Data(16384));
    EXPECT_EQ(UploadFirmware(image, kChannelSerial, 1, Transports()), -4);
    // A bad image gives -2 even on a channel that cannot send, so the image is checked before the
    // channel.
    EXPECT_EQ(UploadFirmware(Image("CONF", 0x4000, Data(2)), kChannelSerial, 1, Transports()), -2);
    EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(FirmwareUploadTest, AParallelPortThatCannotBeOpenedFailsTheTransfer) {
    environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
    std::filesystem::create_directories(folder / "config" / "ptl");
    // Maps LPT1 to a path that does not exist. Selecting the channel still succeeds; the failure
    // comes with the upload.
    std::ofstream(folder / "config" / "ptl" / "plotter_ports.txt")
        << "LPT1: " << (folder / "no-port").string() << "\n";
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    EXPECT_EQ(UploadFirmware(Image("CONF", 0x4000, Data(16384)), kChannelParallel, 1, Transports()),
              -4);
    EXPECT_FALSE(table.Current()->open); // the queue was purged and closed for the port
    EXPECT_EQ(TempFiles(), 0u);
}

} // namespace
