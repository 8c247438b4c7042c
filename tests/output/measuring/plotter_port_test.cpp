/*
 * Checks how a print queue or its device URI leads to a plotter's device file and line settings,
 * and how text is written to that device. A URI that names no local device file yields an empty
 * path, which is also the answer for an unknown queue. Writing is tried on a simulated serial
 * machine and on paths that must be refused, where existing content has to survive.
 */
#include "output/measuring/plotter_port.h"

#include "printqueue/print_queues.h"
#include "serial_machine.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the file in binary mode so that the comparison sees its exact bytes; a file that cannot be
// opened gives an empty string.
std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(PlotterPort, TheDeviceFilesOfDeviceUris) {
    const struct {
        const char* uri;
        const char* device;
    } cases[] = {
        {"serial:/dev/ttyS0?baud=9600+bits=8", "/dev/ttyS0"},
        {"parallel:/dev/lp0", "/dev/lp0"},
        {"usb:/dev/usb/lp0", "/dev/usb/lp0"},
        {"SERIAL:/dev/ttyUSB1", "/dev/ttyUSB1"},
        {"usb://Maker/Model?serial=123", ""},
        {"socket://10.0.0.2:9100", ""},
        {"ipp://host/printers/a", ""},
        {"file:/tmp/out", ""},
        {"serial:ttyS0", ""},
        {"parallel:", ""},
        {"/dev/lp0", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlotterDeviceOfUri(c.uri), c.device) << c.uri;
}

// A serial URI's options set the line; the other schemes have none, and what is no line option
// or no number is left out.
TEST(PlotterPort, TheLineSettingsOfASerialUri) {
    using platform::SerialFlow;
    using platform::SerialParity;
    // Without options the line is 8 data bits, no parity and 1 stop bit, with a baud rate of 0 for
    // none given. Options may be separated by + or &, and letter case does not matter. A bad value
    // leaves its own default alone: bits=7x keeps 8, while flow=hard in the same URI still counts.
    const struct {
        const char* uri;
        bool serial;
        int baud, bits;
        SerialParity parity;
        int stop;
        SerialFlow flow;
    } cases[] = {
        {"serial:/dev/ttyS0", true, 0, 8, SerialParity::None, 1, SerialFlow::None},
        {"serial:/dev/ttyS0?baud=19200+bits=7+parity=even+stop=2+flow=soft", true, 19200, 7,
         SerialParity::Even, 2, SerialFlow::Software},
        {"SERIAL:/dev/ttyS0?BAUD=4800&parity=ODD&flow=rtscts", true, 4800, 8, SerialParity::Odd, 1,
         SerialFlow::Hardware},
        {"serial:/dev/ttyS0?baud=fast+bits=7x+flow=hard+colour=red+parity", true, 0, 8,
         SerialParity::None, 1, SerialFlow::Hardware},
        {"parallel:/dev/lp0?baud=9600", false, 0, 8, SerialParity::None, 1, SerialFlow::None},
    };
    for (const auto& c : cases) {
        const PlotterPort port = PlotterPortOfUri(c.uri);
        EXPECT_EQ(port.Device, c.uri[0] == 'p' ? "/dev/lp0" : "/dev/ttyS0") << c.uri;
        EXPECT_EQ(port.Serial, c.serial) << c.uri;
        EXPECT_EQ(port.Line.Baud, c.baud) << c.uri;
        EXPECT_EQ(port.Line.DataBits, c.bits) << c.uri;
        EXPECT_EQ(port.Line.Parity, c.parity) << c.uri;
        EXPECT_EQ(port.Line.StopBits, c.stop) << c.uri;
        EXPECT_EQ(port.Line.Flow, c.flow) << c.uri;
        EXPECT_FALSE(port.Line.DtrOff) << c.uri;
    }
}

TEST(PlotterPort, AQueueIsFoundByNameInAnyLetterCase) {
    TempFolder folder;
    const std::string conf = folder.path() + "/printers.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the directory reads it.
    std::ofstream(conf) << "<Printer Plotter>\nDeviceURI serial:/dev/ttyS1?baud=9600\n</Printer>\n"
                           "<Printer Net>\nDeviceURI socket://10.0.0.2:9100\n</Printer>\n";
    printqueue::CupsQueueDirectory queues(conf);
    EXPECT_EQ(PlotterPortOfQueue(queues, "plotter").Device, "/dev/ttyS1");
    EXPECT_EQ(PlotterPortOfQueue(queues, "Net").Device, "");
    EXPECT_EQ(PlotterPortOfQueue(queues, "Other").Device, "");
}

TEST(PlotterPort, TheTextGoesToTheDeviceWhole) {
    // The machine never replies, so the write has to succeed without an answer from the plotter.
    SerialMachine machine([](const std::string&) { return std::nullopt; });
    ASSERT_FALSE(machine.Path().empty());
    const PlotterWrite write = WritePlotterDevice({machine.Path()}, "IN;PA0,0;SP1;VS1;");
    EXPECT_EQ(write.Result, PlotterWriteResult::Written);
    // The bytes may arrive after the write has returned, so this waits for all 17 characters of
    // the text, for about 2 seconds at most (200 × 10 ms).
    for (int i = 0; i < 200 && machine.Wire().size() < 17; ++i)
        ::usleep(10000);
    EXPECT_EQ(machine.Wire(), "IN;PA0,0;SP1;VS1;");
}

// A name that leads to a regular file, directly or through a link, is refused without a byte
// written; a missing one is not created.
TEST(PlotterPort, OnlyCharacterDevicesAreWritten) {
    TempFolder folder;
    const std::string file = folder.path() + "/document.txt";
    std::ofstream(file) << "keep";
    const std::string link = folder.path() + "/lp0";
    std::filesystem::create_symlink(file, link);
    // The link is tried as well because its name looks like a device; what counts is the file it
    // leads to. The serial flag must not open a way round the refusal.
    for (const std::string& path : {file, link})
        for (const bool serial : {false, true}) {
            const PlotterWrite write = WritePlotterDevice({path, serial}, "PU;");
            EXPECT_EQ(write.Result, PlotterWriteResult::NotCharacterDevice) << path << serial;
        }
    // Unchanged content also shows that the file was not truncated on opening.
    EXPECT_EQ(Content(file), "keep");
    const std::string missing = folder.path() + "/missing";
    const PlotterWrite write = WritePlotterDevice({missing}, "PU;");
    EXPECT_EQ(write.Result, PlotterWriteResult::NoDevice);
    EXPECT_EQ(write.Error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // For a directory only the failure is fixed, not which of the results reports it.
    EXPECT_NE(WritePlotterDevice({folder.path()}, "PU;").Result, PlotterWriteResult::Written);
}

} // namespace
