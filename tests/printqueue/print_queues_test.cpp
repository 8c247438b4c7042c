/*
 * Parses a printers.conf text held in a string and looks up the serial numbers in the device URIs
 * it yields.
 */
#include "printqueue/print_queues.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintQueues, PrintersConfNamesQueuesWithTheirUrisAndModels) {
    // The second entry ends its lines with CR LF, and the last DeviceURI stands outside any entry,
    // so it must not add a queue.
    const auto list =
        printqueue::parsePrintersConf("# comment\n<DefaultPrinter Labels>\nDeviceURI "
                                      "usb://Maker/LP%20770?serial=AB%2012&interface=0\n"
                                      "MakeModel PENLINK_LP_A4\n</DefaultPrinter>\n<Printer "
                                      "Old>\r\nDeviceURI parallel:/dev/lp0\r\n</Printer>\n"
                                      "DeviceURI stray\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Labels");
    EXPECT_EQ(list[0].makeModel, "PENLINK_LP_A4");
    EXPECT_EQ(printqueue::usbUriSerial(list[0].deviceUri), "AB 12");
    EXPECT_EQ(list[1].name, "Old");
    EXPECT_EQ(list[1].deviceUri, "parallel:/dev/lp0");
    EXPECT_EQ(printqueue::usbUriSerial(list[1].deviceUri), "");
    // An escape with a single hex digit is left as it stands.
    EXPECT_EQ(printqueue::usbUriSerial("usb://x?serial=%4"), "%4");
    EXPECT_TRUE(printqueue::CupsQueueDirectory("/nonexistent/printers.conf").queues().empty());
}

} // namespace
