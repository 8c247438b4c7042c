/*
 * Calls the plot driver the way its clients do, with pointer arguments and integer results, and
 * checks the HP-GL text that arrives at simulated ports or at a simulated USB printer. Initialise
 * has to succeed first, since it picks the channel that later calls write to. Drawing calls
 * collect in a job, so most tests call EndJob before they look at the text. Zero or a positive
 * length means success, and negative results are errors.
 */
#include "channel_rig.h"

#include "penwork/driver/plot_driver.h"

#include "penlink/usblink/sim/peers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace penwork;
using namespace usblink::sim;

namespace {

// Hands out whatever the test has put in the list at the moment of the call, so a test can set up
// printers after the driver was built. The list starts empty.
class ConfiguredQueues final : public printqueue::PrintQueueDirectory {
public:
    std::vector<printqueue::PrintQueue> list;
    std::vector<printqueue::PrintQueue> queues() override { return list; }
};

class PlotDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must be loaded before a USB printer is looked for. Vendor 1a2b and product 1
        // are the numbers that the USB test gives its simulated device.
        driver.Usb().SetTables(
            ParseDeviceTables("device\t1a2b\t0001\tEdition One\t3\t1\t1\tOne\n"));
    }
    // Takes its arguments by value, so anything Initialise writes back is lost here. Tests that
    // check the values written back call Initialise themselves.
    int Init(int plotter, int portKind, int port) {
        return driver.Initialise(&plotter, &portKind, &port);
    }
    // Joins all jobs of a port in order, so a search does not depend on where the output was split
    // into jobs.
    std::string Sent(const std::string& port) {
        std::string all;
        for (const std::string& job : ports.jobs[port])
            all += job;
        return all;
    }

    // Declaration order matters: the bus needs the clock, and the driver is given all the others.
    // Being last, it is built after them and destroyed before them.
    ManualClock clock;
    SimulatedBus bus{clock};
    MemoryPorts ports;
    NibblePeripheral lines;
    ConfiguredQueues queues;
    PlotDriver driver{{clock, &bus, &queues, ports, lines}};
};

TEST_F(PlotDriverTest, DrawingBeforeInitialisationIsRefusedAndWritesNothing) {
    int x = 1000, y = 2000, z = 3000, w = 4000, r = 0;
    EXPECT_EQ(driver.Position(&x, &y), -5);
    EXPECT_EQ(driver.Line(&x, &y, &z, &w), -5);
    EXPECT_EQ(driver.Frame(&x, &y, &z, &w, &r), -5);
    EXPECT_EQ(driver.Ellipse(&x, &y, &z, &w), -5);
    EXPECT_EQ(driver.PenUp(), -5);
    EXPECT_EQ(driver.NewPage(), -5);
    EXPECT_EQ(driver.SelectPen(&x), -5);
    EXPECT_EQ(driver.EndJob(), -5);
    EXPECT_EQ(driver.Abort(), -5);
    char buffer[100];
    EXPECT_EQ(driver.Query("5", buffer), -5);
    // The calls must not merely return an error; no port may have received a job either.
    EXPECT_TRUE(ports.jobs.empty());
}

TEST_F(PlotDriverTest, ALineRunsThroughTheInterpreterIntoTheJob) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    // Coordinates are in thousandths of a millimetre and the plot uses hundredths. So x 10000
    // becomes 1000, plus the origin's 500, giving 1500, and x 30000 becomes 3500. Here y is only
    // scaled, from 20000 to 2000.
    int x1 = 10000, y1 = 20000, x2 = 30000, y2 = 20000;
    ASSERT_EQ(driver.Line(&x1, &y1, &x2, &y2), 0);
    ASSERT_EQ(driver.EndJob(), 0);
    std::string sent = Sent("COM1:");
    // rfind from position 0 can match only at the start, so this checks that the setup comes
    // before anything else in the job.
    EXPECT_EQ(sent.rfind("IN;IP0,0,4000,4000;SC0,10000,0,10000;\x1b.0;", 0), 0u) << sent;
    EXPECT_NE(sent.find(";ST8;"), std::string::npos);
    // 20 mm along x between the two points, at the plotter kind's origin.
    EXPECT_NE(sent.find("PA1500,2000;\n\n;PDPA3500,2000;"), std::string::npos)
        << testing::PrintToString(sent);
    EXPECT_NE(sent.find("PA42600,29600;"), std::string::npos);
    EXPECT_EQ(sent.substr(sent.size() - 5), ";SP0;");
}

TEST_F(PlotDriverTest, PenSpeedAndToolSettingsAreWrittenOnlyWhenTheyChange) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    int pen = 0, speed = -5, rotation = 12, negative = -1, option = 7;
    ASSERT_EQ(driver.SelectPen(&pen), 0); // the first selection always writes
    ASSERT_EQ(driver.SelectPen(&pen), 0);
    // A negative speed is accepted with 0 but writes nothing, whereas negative rotation and
    // immersion speeds return -1.
    ASSERT_EQ(driver.Speed(&speed), 0);
    speed = 125;
    ASSERT_EQ(driver.Speed(&speed), 0);
    ASSERT_EQ(driver.Speed(&speed), 0);
    ASSERT_EQ(driver.RotationSpeed(&rotation), 0);
    EXPECT_EQ(driver.RotationSpeed(&negative), -1);
    EXPECT_EQ(driver.ImmersionSpeed(&negative), -1);
    ASSERT_EQ(driver.PreparePenOption(&option), 0);
    ASSERT_EQ(driver.EndJob(), 0);
    std::string sent = Sent("COM1:");
    // One unbroken string proves both the order and that the repeated pen and speed calls added
    // nothing in between. Speed is given in tenths, so 125 is written as 12.5.
    EXPECT_NE(sent.find(";\nSP0;;\nVS12.5;\n;\n_G1,12.0;\n;\nPP1;\n"), std::string::npos)
        << testing::PrintToString(sent);
    // After the job end pen 0 counts as selected; the rotation was switched off at the end.
    EXPECT_NE(sent.find("PA42600,29600;_G1,0.0;"), std::string::npos);
    EXPECT_EQ(driver.CurrentPen(), 0);
    ports.jobs.clear();
    ASSERT_EQ(driver.SelectPen(&pen), 0);
    ASSERT_EQ(driver.EndJob(), 0);
    // The search is for "SP0;;" because the job end writes SP0; by itself; only an explicit pen
    // selection is followed by the second semicolon.
    EXPECT_EQ(Sent("COM1:").find("SP0;;"), std::string::npos);
}

TEST_F(PlotDriverTest, AnEllipseBoxIsNormalisedAndAnEmptyOneRefused) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    int x1 = 50000, y1 = 10000, x2 = 10000, y2 = 30000;
    ASSERT_EQ(driver.Ellipse(&x1, &y1, &x2, &y2), 0);
    // The sorted corners are written back through the caller's pointers: x ascending, y
    // descending, so the first corner becomes the upper left.
    EXPECT_EQ(x1, 10000);
    EXPECT_EQ(x2, 50000);
    EXPECT_EQ(y1, 30000);
    EXPECT_EQ(y2, 10000);
    int flat = 10000;
    EXPECT_EQ(driver.Ellipse(&x1, &flat, &x2, &flat), -1);
    int a = 0, b = 0, c = 20000;
    // This box is already in order, from (0, 20000) to (20000, 0), so sharing one variable for two
    // arguments does no harm: the values written back are the same.
    EXPECT_EQ(driver.Ellipse(&a, &c, &c, &b), 0); // a circle
    ASSERT_EQ(driver.EndJob(), 0);
    EXPECT_NE(Sent("COM1:").find("PD"), std::string::npos);
}

TEST_F(PlotDriverTest, ANewPageMakesTheNextOutputWaitOnce) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    ASSERT_EQ(driver.NewPage(), 0);
    // The page command reaches the port without EndJob, so NewPage ends the job itself.
    EXPECT_EQ(Sent("COM1:").substr(Sent("COM1:").size() - 4), ";PG;");
    int x1 = 0, y1 = 0, x2 = 1000, y2 = 1000;
    ASSERT_EQ(driver.Line(&x1, &y1, &x2, &y2), 0);
    ASSERT_EQ(driver.Line(&x1, &y1, &x2, &y2), 0);
    // Two lines but one wait of 500 ms: the first output after the page uses up the wait and the
    // second runs straight on.
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{500});
}

TEST_F(PlotDriverTest, FramesRunClockwiseFromTheUpperLeftCorner) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    // The frame takes its upper left corner, width, height and corner radius. Divided by ten,
    // 40000 by 20000 gives the relative steps right 4000, down 2000, left 4000 and up 2000.
    int x = 10000, y = 50000, w = 40000, h = 20000, r = 0;
    ASSERT_EQ(driver.Frame(&x, &y, &w, &h, &r), 0);
    r = 5000;
    ASSERT_EQ(driver.Frame(&x, &y, &w, &h, &r), 0);
    int x2 = 50000, y2 = 30000;
    ASSERT_EQ(driver.Rectangle(&x, &y, &x2, &y2), 0);
    ASSERT_EQ(driver.EndJob(), 0);
    std::string sent = Sent("COM1:");
    EXPECT_NE(sent.find(";PDPR4000,0,0,-2000,-4000,0,0,2000"), std::string::npos)
        << testing::PrintToString(sent);
}

TEST_F(PlotDriverTest, AJobThatCannotBeSentIsNotReportedAsEnded) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    // Set only after Initialise, so the failure hits the sending of the job and not the setup.
    ports.failing = true;
    EXPECT_EQ(driver.EndJob(), -4);
}

TEST_F(PlotDriverTest, ParallelPortQueriesAndTheirConversions) {
    ASSERT_EQ(Init(5, 1, 1), 0);
    char buffer[100] = {};
    lines.answer = "1 2\r";
    // The result is the length of the converted text, not of the plotter's answer: "256 128" has
    // seven characters.
    EXPECT_EQ(driver.Fixtures(buffer), 7);
    EXPECT_STREQ(buffer, "256 128");
    struct Case {
        const char* version;
        int result;
        const char* text;
    };
    // The peripheral holds two answers in a row, the version and then "G2". Version 2.07 passes
    // the second one on, while the versions starting with 0 or 1 give the fixed text "P0". An
    // answer without a dot, such as 107, is no version and gives -2 with an empty text.
    const Case cases[] = {{"2.07\r", 0, "G2"},
                          {"1.04\r", 0, "P0"},
                          {"0.9\r", 0, "P0"},
                          {"1.2.3.4\r", 0, "P0"},
                          {"107\r", -2, ""}};
    for (const Case& c : cases) {
        // Each case has its own peripheral and driver, so an answer left unread in one case cannot
        // be taken for the version in the next.
        NibblePeripheral peripheral;
        peripheral.answer = c.version + std::string("G2\r");
        PlotDriver d{{clock, &bus, &queues, ports, peripheral}};
        int plotter = 5, kind = 1, port = 1;
        ASSERT_EQ(d.Initialise(&plotter, &kind, &port), 0);
        char info[100] = {};
        EXPECT_EQ(d.ToolInfo(info), c.result) << c.version;
        EXPECT_STREQ(info, c.text) << c.version;
    }
    // Plotters without device queries answer nothing and leave the buffer alone.
    ASSERT_EQ(Init(2, 1, 1), 0);
    std::strcpy(buffer, "kept");
    EXPECT_EQ(driver.Query("5", buffer), 0);
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(PlotDriverTest, AUsbPrinterIsChosenFromTheListQueriedAndGivenItsSerialNumber) {
    auto device = MakePrinterClassDevice(clock, 0x1a2b, 1, 1, {2}, "AAA");
    bus.Add(device);
    auto peer = PrinterClassPeer::Attach(*device);
    peer->answers["\x1b.A"] = "P";
    peer->answers["\x1b.5"] = "MODEL 5\r";
    queues.list = {{"Desk", "usb://Maker/One?serial=AAA", "Edition One"}};
    int plotter = 3, kind = 3, port = 0;
    // The request names type 3, which the list does not have, so the driver falls back to the
    // first entry and reports its choice through the same three variables.
    ASSERT_EQ(driver.Initialise(&plotter, &kind, &port), 0);
    EXPECT_EQ(plotter, 5); // no plotter of type 3: the first entry, of kind 3 (type 5)
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(driver.Channels().Current()->queueName, "Desk");
    char buffer[100];
    EXPECT_EQ(driver.Query("5", buffer), 7);
    EXPECT_STREQ(buffer, "MODEL 5");
    char* serial = const_cast<char*>("SN123");
    EXPECT_EQ(driver.SetSerialNumber(&serial), 0);
    // The serial number is sent to the device at once, wrapped between the escape sequence and a
    // closing colon, without waiting for a job.
    EXPECT_EQ(peer->commands.back(), "\x1b.SSN123:");
    int x1 = 0, y1 = 0, x2 = 1000, y2 = 0;
    ASSERT_EQ(driver.Line(&x1, &y1, &x2, &y2), 0);
    ASSERT_EQ(driver.EndJob(), 0);
    // For a USB printer the plot is read from the device's bulk output, since it does not pass
    // through the fake COM and LPT ports.
    auto raw = device->WrittenTo(kSimBulkOut);
    std::string sent(raw.begin(), raw.end());
    EXPECT_NE(sent.find("IN;IP0,0,4000,4000;"), std::string::npos);

    // From the list by index; an index outside it is refused.
    plotter = -1, kind = 0, port = 0;
    ASSERT_EQ(driver.Initialise(&plotter, &kind, &port), 0);
    EXPECT_EQ(kind, 3);
    plotter = -1, port = 1;
    EXPECT_EQ(driver.Initialise(&plotter, &kind, &port), -1);
    EXPECT_FALSE(driver.Initialised());
}

TEST_F(PlotDriverTest, UsbRequestsNeedAPlotterOfTheirKind) {
    int plotter = 3, kind = 3, port = 0;
    EXPECT_EQ(driver.Initialise(&plotter, &kind, &port), -4); // the list is empty
    EXPECT_EQ(Init(2, 2, 0), -4);
    EXPECT_EQ(Init(10, 0, 1), -1);
    // The failed attempts before this leave nothing behind that would stop a valid one.
    EXPECT_EQ(Init(3, 0, 1), 0);
    char* serial = const_cast<char*>("SN1");
    EXPECT_EQ(driver.SetSerialNumber(&serial), -1); // not a printer-class channel
}

TEST_F(PlotDriverTest, TheVersionText) {
    char buffer[100];
    // Version is static and needs no initialised driver. It returns the length of the text without
    // the terminator.
    EXPECT_EQ(PlotDriver::Version(buffer), 14);
    EXPECT_STREQ(buffer, "5.2 27.04.2010");
}

} // namespace
