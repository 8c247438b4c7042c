/*
 * Checks how plotters are recognised, listed and driven, against simulated USB devices instead of
 * hardware. The plain tests cover table parsing, type mapping and list formatting on fixed text.
 * The fixture tests put devices on a bus, give each peer scripted answers, and call Refresh, which
 * queries them and rebuilds the list. Channels are then selected by their place in that list, so
 * devices, answers and print queues must be set up before Refresh or SelectChannel. Job files pass
 * through a folder named by TEMP, and the number of files left there shows when a job was written,
 * sent or deleted.
 */
#include "channel_rig.h"

#include "penwork/ports/plotter_list.h"
#include "penwork/ports/usb_plotters.h"

#include "penlink/usblink/sim/peers.h"
#include "scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace penwork;
using namespace usblink::sim;

namespace {

// Tab-separated rows, told apart by their first field. The comment row and the last line yield
// nothing, so parsing gives two devices, two models and one word. Edition Two has kind -1 and tool
// 0, which leaves both to be settled by the device's own answers.
const char kTables[] = "# vendor\tproduct\thardware id\tkind\ttool\tmaker\tname\n"
                       "device\t1a2b\t0001\tEdition One\t3\t1\t2\tEdition One\n"
                       "device\t1a2b\t0002\tEdition Two\t-1\t0\t4\tEdition Two\n"
                       "model\tUPDATER\t0\t8\t1\n"
                       "model\tMODEL X\t5\t2\t0\n"
                       "word\tWIDE\t4\n"
                       "bad line\n";

// Returns a copy of list at each call, so a test can fill list after SetUp and the next Refresh
// sees it.
class ConfiguredQueues final : public printqueue::PrintQueueDirectory {
public:
    std::vector<printqueue::PrintQueue> list;
    std::vector<printqueue::PrintQueue> queues() override { return list; }
};

// Each test's job files go to a folder of its own.
class UsbPlottersTest : public ::testing::Test, public ChannelRig {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders, which matters because FilesLeft counts whatever is there.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("usb_plotters_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Has to precede the first job, since job files are created in the folder TEMP names.
        // TearDown restores the variable before it deletes the folder.
        environment.Set("TEMP", folder.string());
        usb.SetTables(ParseDeviceTables(kTables));
        usb.SetQueueDirectory(&queues);
    }
    void TearDown() override {
        environment.Restore();
        std::filesystem::remove_all(folder);
    }

    // The returned peer is the device's far end: tests script its answers and read back the files
    // and texts it received. A peer without answers still takes jobs.
    std::shared_ptr<RequestPeer> AddRequestPlotter(uint8_t port) {
        auto device = MakeRequestDevice(clock, 1, {port}, 0xFF, 0);
        bus.Add(device);
        return RequestPeer::Attach(*device);
    }
    std::shared_ptr<PrinterClassPeer> AddPrinter(uint16_t product, const std::string& serial,
                                                 uint8_t port) {
        auto device = MakePrinterClassDevice(clock, 0x1a2b, product, 1, {port}, serial);
        bus.Add(device);
        return PrinterClassPeer::Attach(*device);
    }
    // A default-constructed directory iterator is the end iterator, so the distance is the number
    // of entries directly in the folder.
    size_t FilesLeft() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    std::filesystem::path folder;
    ScopedEnvironment environment;
    ConfiguredQueues queues;
};

TEST(DeviceTablesTest, RowsAreReadAndMalformedLinesSkipped) {
    DeviceTables t = ParseDeviceTables(kTables);
    ASSERT_EQ(t.devices.size(), 2u);
    EXPECT_EQ(t.devices[0].vendorId, 0x1a2b);
    EXPECT_EQ(t.devices[1].productId, 2);
    EXPECT_EQ(t.devices[1].hardwareId, "Edition Two");
    EXPECT_EQ(t.devices[1].kind, -1);
    ASSERT_EQ(t.models.size(), 2u);
    EXPECT_TRUE(t.models[0].updateMode);
    ASSERT_EQ(t.words.size(), 1u);
    // The vendor field is hexadecimal, and zz is no hex number, so the whole row is dropped rather
    // than kept with a zero id.
    EXPECT_TRUE(ParseDeviceTables("device\tzz\t1\tx\t1\t1\t1\tx\n").devices.empty());
}

TEST(DeviceTablesTest, TheShippedTableIsReadable) {
    DeviceTables t = LoadDeviceTables(PENWORK_DEVICE_TABLE);
    EXPECT_FALSE(t.devices.empty());
}

// Only a regular file of a bounded size is read, and neither a FIFO nor a device holds it up.
TEST(DeviceTablesTest, OnlyABoundedRegularFileIsRead) {
    // Other tests here point TEMP at folders of their own, so the folder is named from TempDir.
    const std::filesystem::path temp = std::filesystem::path(::testing::TempDir()) /
                                       ("device_tables_" + std::to_string(::getpid()));
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp);
    const std::string fifo = temp / "fifo.txt", large = temp / "large.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The valid rows come first and 2 MiB of filler follow, so empty tables prove that the file
    // was refused as a whole and not read up to a limit.
    std::ofstream(large) << kTables << std::string(2 << 20, '#') << "\n";
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so a plain read of either would hang the test instead of failing it.
    for (const std::string& path : {fifo, large, temp.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        DeviceTables t = LoadDeviceTables(path);
        EXPECT_TRUE(t.devices.empty());
        EXPECT_TRUE(t.models.empty());
    }
    // The counterpart to the refusals: the same rows in a small regular file are read, so the
    // empty results above come from the file's kind or size and not from its text.
    const std::string good = temp / "good.txt";
    std::ofstream(good) << kTables;
    EXPECT_EQ(LoadDeviceTables(good).devices.size(), 2u);
    std::filesystem::remove_all(temp);
}

// The two mappings are not full inverses. Kinds 0 and 1 both give type 3, which leads back to kind
// 1, and kind 3 gives type 5, which leads back to 0. Kinds 1, 2, 4, 5 and 6 survive the round
// trip.
TEST(PlotterListTest, KindsAndTypesMapBothWays) {
    const int types[] = {3, 3, 6, 5, 7, 8, 9, 0};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(PlotterTypeOfKind(kind), types[kind]);
    EXPECT_EQ(PlotterTypeOfKind(99), -1);
    const int kinds[] = {0, 0, 0, 1, 0, 0, 2, 4, 5, 6, 0, 0};
    for (int type = 0; type < 12; ++type)
        EXPECT_EQ(PlotterKindOfType(type), kinds[type]);
}

// A4 and A3 are known without a table, while other formats need a word row: WIDE gives 4 only
// because words holds it. An unknown or missing format gives -1.
TEST(PlotterListTest, FirmwareAnswersNameTheirFormatAfterTheVersion) {
    std::vector<ModelWord> words{{"WIDE", 4}};
    EXPECT_EQ(KindOfFirmwareAnswer("1.12a A4", words), 2);
    EXPECT_EQ(KindOfFirmwareAnswer("2.07 A3", words), 1);
    EXPECT_EQ(KindOfFirmwareAnswer("2.07 WIDE", words), 4);
    EXPECT_EQ(KindOfFirmwareAnswer("2.07 other", words), -1);
    EXPECT_EQ(KindOfFirmwareAnswer("", words), -1);
}

// The cases agree with a check of the six characters after the first four, where zeros and blanks
// count as nothing. In the second case XYZ lies beyond them and does not help; in the fourth the 1
// is the tenth character and does.
TEST(PlotterListTest, SerialNumbersOfZerosAreNotKept) {
    EXPECT_FALSE(IsValidSerialNumber("ABCD000000"));
    EXPECT_FALSE(IsValidSerialNumber("ABCD  00 0XYZ"));
    EXPECT_TRUE(IsValidSerialNumber("ABCD00A000"));
    EXPECT_TRUE(IsValidSerialNumber("00000000010"));
    EXPECT_FALSE(IsValidSerialNumber(""));
}

// The entries differ in every field that ListPlotters can filter on. Maker bits 6 are 4 + 2, so a
// filter for bit 4 matches the second entry without being equal to its value.
std::vector<PlotterListEntry> SampleList() {
    PlotterListEntry a;
    a.name = "Plotter One";
    a.serialNumber = "SN1";
    a.kind = 2;
    a.toolKey = 1;
    a.makerBits = 1;
    PlotterListEntry b = a;
    b.name = "Plotter Two";
    b.serialNumber = "";
    b.kind = 1;
    b.toolKey = 2;
    b.makerBits = 6;
    return {a, b};
}

// A line holds index, name, serial number, type, tool key and maker bits. The fourth field is the
// type and not the kind: kind 2 prints as 6 and kind 1 as 3. A filter of -1 is off.
TEST(PlotterListTest, LinesAreFormattedAndFiltered) {
    char buffer[200];
    ASSERT_EQ(ListPlotters(SampleList(), -1, -1, -1, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "0;Plotter One;SN1;6;1;1\n1;Plotter Two;;3;2;6\n");
    struct Case {
        int type, tool, maker;
        const char* text;
        int count;
    };
    // The index printed is the place in the unfiltered list, so Plotter Two keeps its 1 when it is
    // the only line. Types 30 and 60 select the same entries as types 3 and 6 would. Without a
    // match the count is 0 and the buffer is emptied, not left with the previous case's text.
    const Case cases[] = {
        {30, -1, -1, "1;Plotter Two;;3;2;6\n", 1},
        {60, -1, -1, "0;Plotter One;SN1;6;1;1\n", 1},
        {6, -1, -1, "0;Plotter One;SN1;6;1;1\n", 1},
        {-1, 2, -1, "1;Plotter Two;;3;2;6\n", 1},
        {-1, -1, 4, "1;Plotter Two;;3;2;6\n", 1},
        {0, -1, -1, "", 0},
        {77, -1, -1, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListPlotters(SampleList(), c.type, c.tool, c.maker, buffer, sizeof buffer),
                  c.count)
            << c.type;
        EXPECT_STREQ(buffer, c.text) << c.type;
    }
}

TEST(PlotterListTest, ATooSmallBufferAsksForTheWholeLength) {
    std::vector<PlotterListEntry> list = SampleList();
    list[0].name = std::string(40 - 13, 'a'); // "0;" + name + ";SN1;6;1;1\n": 40 characters
    list[1].name = std::string(40 - 10, 'b'); // "1;" + name + ";;3;2;6\n": 40 characters
    char buffer[10];
    // The negative result is the text length without its terminator, here 2 x 40 = 80, so a caller
    // has to provide one byte more than the number it gets back.
    int need = ListPlotters(list, -1, -1, -1, buffer, sizeof buffer);
    EXPECT_EQ(need, -80);
    EXPECT_STREQ(buffer, "");
    char exact[80];
    EXPECT_EQ(ListPlotters(list, -1, -1, -1, exact, sizeof exact),
              -80); // no room for the terminator
    char room[81];
    EXPECT_EQ(ListPlotters(list, -1, -1, -1, room, sizeof room), 2);
}

// PLOTTER has no model row, so its kind comes from the firmware answer: A4 gives kind 2 and is
// also added to the name. UPDATER is recognised by its update-mode row without a firmware answer,
// and ODD matches nothing and is left out.
TEST_F(UsbPlottersTest, AFileTransferPlotterIsListedByItsAnswers) {
    auto peer = AddRequestPlotter(2);
    peer->answers["5"] = "PLOTTER";
    peer->answers["6"] = "1.12a A4\r";
    peer->answers["A"] = "G2";
    auto same = AddRequestPlotter(3); // the same edition again: dropped
    same->answers = peer->answers;
    auto updater = AddRequestPlotter(4);
    updater->answers["5"] = "UPDATER";
    auto unknown = AddRequestPlotter(5);
    unknown->answers["5"] = "ODD";
    unknown->answers["6"] = "3.00 none";
    ASSERT_EQ(usb.Refresh(), 2);
    const PlotterListEntry& e = usb.List()[0];
    EXPECT_EQ(e.name, "PLOTTER A4");
    EXPECT_EQ(e.kind, 2);
    EXPECT_EQ(e.toolKey, 2);
    EXPECT_EQ(e.makerBits, 1);
    EXPECT_EQ(e.portKind, 2);
    EXPECT_EQ(e.usbDeviceNumber, 0);
    EXPECT_EQ(usb.List()[1].name, "UPDATER update mode");
    EXPECT_EQ(usb.List()[1].kind, kUpdateModeKind);
    // Device numbers count the plotters on the bus, including dropped ones: the duplicate holds
    // number 1, so the updater, second in the list, has number 2.
    EXPECT_EQ(usb.List()[1].usbDeviceNumber, 2);
    EXPECT_FALSE(usb.SessionOpen());
}

// A queue is matched to a table row by its model text, regardless of case, and to a device by the
// serial in its address. Other fails the first match and Gone the second. Side is listed without
// any USB device, and its lp1 becomes LPT2: because the one counts from 0 and the other from 1.
TEST_F(UsbPlottersTest, ConfiguredPrintersAreListedWithTheirDevicesAnswers) {
    auto one = AddPrinter(1, "SER0001234", 2);
    one->answers["\x1b.A"] = "P";
    one->answers["\x1b.S:"] = "SER0001234\r";
    auto two = AddPrinter(2, "XYZ", 3);
    two->answers["\x1b.A"] = "G1";
    two->answers["\x1b.6"] = "2.07 A3";
    two->answers["\x1b.S:"] = "0000000000";
    queues.list = {
        {"Desk", "usb://Maker/One?serial=SER0001234", "Edition One"},
        {"Other", "ipp://host/printers/x", "Some Laser"},
        {"Wide", "usb://Maker/Two?serial=XYZ", "edition two"},
        {"Gone", "usb://Maker/Two?serial=NOPE", "Edition Two"},
        {"Side", "parallel:/dev/lp1", "Edition One"},
    };
    ASSERT_EQ(usb.Refresh(), 3);
    const auto& list = usb.List();
    EXPECT_EQ(list[0].name, "Desk");
    EXPECT_EQ(list[0].portKind, 3);
    EXPECT_EQ(list[0].port, "USB001");
    EXPECT_EQ(list[0].kind, 3);
    EXPECT_EQ(list[0].toolKey, 1);
    EXPECT_EQ(list[0].serialNumber, "SER0001234");
    EXPECT_EQ(list[1].name, "Wide");
    EXPECT_EQ(list[1].kind, 1);
    EXPECT_EQ(list[1].toolKey, 2);
    // The address serial XYZ only finds the device; the listed number is the device's own answer,
    // which is all zeros and therefore blanked.
    EXPECT_EQ(list[1].serialNumber, "");
    EXPECT_EQ(list[2].name, "Side");
    EXPECT_EQ(list[2].portKind, 1);
    EXPECT_EQ(list[2].port, "LPT2:");
}

// Both printers have the same product id, so only the serial BBB decides which one is asked. One
// trailing carriage return is cut and inner line ends stay: 5 + 2 + 4 = 11 characters. A small
// buffer shortens the answer and keeps room for the terminator, so 4 bytes hold 3 characters.
TEST_F(UsbPlottersTest, PrinterClassQueriesReachTheNamedInstanceAndAreCut) {
    auto first = AddPrinter(1, "AAA", 2);
    auto second = AddPrinter(1, "BBB", 3);
    first->answers["\x1b.A"] = "P";
    second->answers["\x1b.A"] = "P";
    first->answers["\x1b.6"] = "first";
    second->answers["\x1b.6"] = "1.12a\r\nrest\r";
    queues.list = {{"Second", "usb://Maker/One?serial=BBB", "Edition One"}};
    ASSERT_EQ(usb.Refresh(), 1);
    char answer[100];
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, '6', answer, sizeof answer), 11);
    EXPECT_STREQ(answer, "1.12a\r\nrest");
    // Request 9 yields "0" although the peer has no answer scripted for it, unlike request 7,
    // which fails.
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, '9', answer, sizeof answer), 1);
    EXPECT_STREQ(answer, "0");
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, 'Z', answer, sizeof answer), -1);
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, '7', answer, sizeof answer), -4); // no answer
    EXPECT_EQ(usb.QueryPrinterClassChannel(5, '6', answer, sizeof answer), -4);
    char small[4];
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, '6', small, sizeof small), 3);
    EXPECT_STREQ(small, "1.1");
    // Answers are bounded before they are read; an empty one is an answer.
    second->answers["\x1b.B"] = std::string(64, 's');
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, 'B', answer, sizeof answer), 64);
    second->answers["\x1b.B"] = std::string(65, 's');
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, 'B', answer, sizeof answer), -4);
    // Without this the 65 refused characters would still be waiting on the device, and the next
    // query would not test an empty answer on its own.
    bus.Devices()[1]->ClearPending(); // the unread text of the refused answer
    second->answers["\x1b.B"] = "";
    EXPECT_EQ(usb.QueryPrinterClassChannel(0, 'B', answer, sizeof answer), 0);
}

// The text reaches the folder only when the job ends; the file is then sent and removed within the
// same EndPlotJob call.
TEST_F(UsbPlottersTest, AJobFileIsSentAsOneFileTransferAndDeleted) {
    auto peer = AddRequestPlotter(2);
    ASSERT_EQ(table.SelectChannel(Request(kChannelFileTransfer, 0)), 0);
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("IN;PU;PD;");
    EXPECT_EQ(FilesLeft(), 0u); // still in the writer's block
    ASSERT_EQ(table.EndPlotJob(), 0);
    ASSERT_EQ(peer->files.size(), 1u);
    EXPECT_EQ(peer->files[0].kind, 2);
    EXPECT_EQ(std::string(peer->files[0].data.begin(), peer->files[0].data.end()), "IN;PU;PD;");
    EXPECT_EQ(peer->files[0].name.substr(0, 4), "~kqj");
    EXPECT_EQ(peer->chunkSize, 0x20000u);
    EXPECT_EQ(FilesLeft(), 0u);
    // One sleep of 100 on the simulated clock. The braces make a vector with one element, where
    // parentheses would make 100 zeros.
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{100});
}

// The status 0x4100 makes the transfer fail, and EndPlotJob reports it as -4. After the second job
// the folder is empty, so that job removed the kept file as well as its own.
TEST_F(UsbPlottersTest, AFailedTransferIsReportedAndItsFileKeptUntilTheNextJob) {
    auto peer = AddRequestPlotter(2);
    peer->status[2] = 0x4100;
    ASSERT_EQ(table.SelectChannel(Request(kChannelFileTransfer, 0)), 0);
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("PU;");
    EXPECT_EQ(table.EndPlotJob(), -4);
    EXPECT_EQ(FilesLeft(), 1u);
    peer->status.clear();
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("PD;");
    ASSERT_EQ(table.EndPlotJob(), 0);
    EXPECT_EQ(FilesLeft(), 0u);
}

// Here an answer ends at its first carriage return, so "more" is lost, whereas the printer class
// query keeps inner line ends. A failed query empties the buffer, so no earlier answer can be
// mistaken for a new one.
TEST_F(UsbPlottersTest, ControlAbortAndQueryRequestsOfAFileTransferChannel) {
    auto peer = AddRequestPlotter(2);
    peer->answers["6"] = "1.12a A4\rmore";
    ASSERT_EQ(table.SelectChannel(Request(kChannelFileTransfer, 0)), 0);
    EXPECT_EQ(table.SendControlCommand("84"), 0);
    char answer[100];
    EXPECT_EQ(table.QueryPlotter("6", answer, sizeof answer), 8);
    EXPECT_STREQ(answer, "1.12a A4");
    EXPECT_EQ(table.QueryPlotter("7", answer, sizeof answer), -4);
    EXPECT_STREQ(answer, "");
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("PU;");
    // Aborting sends a single blank as a text of kind 6 and no file at all, and it leaves nothing
    // behind in the folder.
    EXPECT_EQ(table.AbortPlotJob(), 0);
    EXPECT_EQ(FilesLeft(), 0u);
    ASSERT_GE(peer->texts.size(), 2u);
    EXPECT_EQ(peer->texts.front(), "84");
    EXPECT_EQ(peer->texts.back(), " ");
    EXPECT_EQ(peer->kinds.back(), 6);
    EXPECT_TRUE(peer->files.empty());
}

TEST_F(UsbPlottersTest, ChannelsOfVanishedPlottersAreDropped) {
    auto one = AddPrinter(1, "AAA", 2);
    one->answers["\x1b.A"] = "P";
    queues.list = {{"Desk", "usb://Maker/One?serial=AAA", "Edition One"}};
    ASSERT_EQ(usb.Refresh(), 1);
    PlotChannel request = Request(kChannelUsbPrinter, 1);
    request.queueName = "Desk";
    request.portName = "USB001";
    request.deviceIndex = 0;
    ASSERT_EQ(table.SelectChannel(request), 0);
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("PU;");
    ASSERT_EQ(table.EndPlotJob(), 0);
    auto raw = bus.Devices()[0]->WrittenTo(kSimBulkOut);
    // Only the tail is compared, because the queries made by Refresh go to the same device before
    // the job does.
    EXPECT_EQ(std::string(raw.begin(), raw.end()).substr(raw.size() - 3), "PU;");
    // Dropping compares channels with the list handed in, so it is as current as the last Refresh.
    // The first call keeps the channel; after the bus is emptied, Refresh has to run before the
    // second call can close it.
    table.DropVanishedChannels(usb.List());
    EXPECT_TRUE(table.Current()->open);
    bus.RemoveAll();
    ASSERT_EQ(usb.Refresh(), 0);
    table.DropVanishedChannels(usb.List());
    EXPECT_FALSE(table.Current()->open);
}

} // namespace
