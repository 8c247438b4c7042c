#include "penlink_fixture.h"

#include <cstring>

using namespace penlink_test;

namespace {

class LibraryTest : public PenlinkTest {
protected:
    int info(unsigned code, char* buffer) { return library->getInfo(&code, buffer); }
};

TEST_F(LibraryTest, TheVersionTextIsFixed) {
    char buffer[256];
    EXPECT_EQ(penlink::PenlinkLibrary::dllVersion(buffer), 22);
    EXPECT_STREQ(buffer, "Penlink 1.9 16.07.2010");
    EXPECT_EQ(library->scans(), 0);
}

TEST_F(LibraryTest, QueryCodesSelectTheirQueries) {
    PrinterDevice printer = addPrinterDevice("PENLINK_LP_A4", "S1");
    printer.peer->answers["\x1b.5"] = "LP770";
    printer.peer->answers["\x1b.6"] = "1.12a A4";
    struct Case {
        unsigned code;
        int result;
        const char* reply;
    } cases[] = {
        {5, 5, "LP770"}, {6, 8, "1.12a A4"}, {90, 1, "0"}, {91, 1, "0"}, {9, -1, nullptr}, {12, -1, nullptr},
        {7, -4, ""}, // no answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        char buffer[256] = "untouched";
        EXPECT_EQ(info(c.code, buffer), c.result);
        EXPECT_STREQ(buffer, c.reply != nullptr ? c.reply : "untouched");
    }
    EXPECT_EQ(library->getInfo(nullptr, nullptr), -1);
}

TEST_F(LibraryTest, RequestDeviceRepliesAreCutAtTheCarriageReturnAndFitTheCallersBuffer) {
    RequestDevice added = addRequestDevice("LABELPRINTER", "1.0 A4");
    added.peer->answers["4"] = "1 2 256\r\n";
    added.peer->answers["7"] = std::string(300, 'v');
    added.peer->answers["8"] = "HW 3\rrest";
    char buffer[300];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(info(4, buffer), 7) << "the length of the reply as received, before its carriage return";
    EXPECT_STREQ(buffer, "256 128 1");
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(info(7, buffer), 255);
    EXPECT_EQ(std::string(buffer), std::string(255, 'v'));
    EXPECT_EQ(buffer[256], '#') << "nothing past a 256-byte buffer";
    EXPECT_EQ(info(8, buffer), 4);
    EXPECT_STREQ(buffer, "HW 3");
    EXPECT_EQ(info(10, buffer), 1); // "A": the tool answer "T"
    EXPECT_EQ(info(11, buffer), -4);
    EXPECT_STREQ(buffer, "");
}

TEST_F(LibraryTest, WithoutADeviceQueriesAnswerNothingAndLeaveTheBufferAlone) {
    char buffer[16] = "untouched";
    EXPECT_EQ(info(5, buffer), 0);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(library->getNumberOfDevices(), 0);
    EXPECT_EQ(library->activeDevice(), -1);
}

TEST_F(LibraryTest, AnyOfTheDevicesCanBeMadeActive) {
    addPrinterDevice("PENLINK_LP_A4", "S1");
    addPrinterDevice("PENLINK_LP_A3", "S2");
    queues.list = {{"Old labels", "parallel:/dev/lp0", "PENLINK_LP_A4"}};
    EXPECT_EQ(library->getNumberOfDevices(), 3);
    EXPECT_EQ(library->activeDevice(), 0);
    int index = 2;
    EXPECT_EQ(library->setActiveDevice(&index), 0);
    EXPECT_EQ(library->activeDevice(), 2);
    EXPECT_EQ(library->activeTransport(), penlink::kTransportParallel);
    for (int bad : {3, -1}) {
        EXPECT_EQ(library->setActiveDevice(&bad), -1);
        EXPECT_EQ(library->activeDevice(), 2);
    }
    EXPECT_EQ(library->setActiveDevice(nullptr), -1);

    // All devices gone: none is active any more; the transport stays that of the printer, whose
    // queries now fail instead of reaching for a device that is not in the list.
    index = 0;
    EXPECT_EQ(library->setActiveDevice(&index), 0);
    bus.removeAll();
    queues.list.clear();
    EXPECT_EQ(library->getNumberOfDevices(), 0);
    EXPECT_EQ(library->activeDevice(), -1);
    EXPECT_EQ(library->activeTransport(), penlink::kTransportPrinterClass);
    char buffer[8] = "x";
    EXPECT_EQ(info(5, buffer), -4);
}

TEST_F(LibraryTest, ScansHappenOnlyWhenNoDeviceIsActive) {
    PrinterDevice printer = addPrinterDevice("PENLINK_LP_A4", "S1");
    printer.peer->answers["\x1b.4"] = "1";
    // a job: writes, send, close
    ASSERT_EQ(write("IN;"), 0);
    EXPECT_EQ(library->scans(), 0);
    ASSERT_EQ(library->sendBuffer(), 0);
    ASSERT_EQ(library->close(), 0);
    EXPECT_EQ(library->scans(), 1);
    // device information: abort, version, five queries, close
    char buffer[256];
    library->abort();
    penlink::PenlinkLibrary::dllVersion(buffer);
    for (unsigned code : {4u, 5u, 6u, 7u, 8u}) info(code, buffer);
    library->close();
    EXPECT_EQ(library->scans(), 2);
    EXPECT_EQ(library->activeDevice(), -1);
    // nothing to send: no scan
    EXPECT_EQ(library->sendBuffer(), 0);
    EXPECT_EQ(library->scans(), 2);
}

TEST_F(LibraryTest, OpenAndAbortOnARequestDevice) {
    RequestDevice added = addRequestDevice("LABELPRINTER", "1.0 A4");
    EXPECT_EQ(library->open(), 0);
    EXPECT_EQ(added.device->openHandles, 1);
    ASSERT_EQ(write("IN;"), 0);
    EXPECT_EQ(library->abort(), 0);
    EXPECT_EQ(added.peer->texts, std::vector<std::string>{" "});
    EXPECT_EQ(added.device->openHandles, 0);
    EXPECT_TRUE(added.peer->files.empty()) << "the aborted job is not sent";
    EXPECT_TRUE(folderFiles().empty());

    added.device->openError = UsbError::Access;
    EXPECT_EQ(library->abort(), -4);
    EXPECT_EQ(library->open(), -4);
}

TEST_F(LibraryTest, CloseSendsAPendingJobToARequestDevice) {
    RequestDevice added = addRequestDevice("LABELPRINTER", "1.0 A4");
    ASSERT_EQ(library->open(), 0);
    ASSERT_EQ(write("PU;"), 0);
    EXPECT_EQ(library->close(), 0);
    ASSERT_EQ(added.peer->files.size(), 1u);
    EXPECT_EQ(std::string(added.peer->files[0].data.begin(), added.peer->files[0].data.end()), "PU;");
    EXPECT_EQ(added.device->openHandles, 0);
    EXPECT_EQ(library->activeDevice(), -1);
}

TEST_F(LibraryTest, AbortOnAPrinterClassDeviceSendsTheReset) {
    PrinterDevice printer = addPrinterDevice("PENLINK_LP_A4", "S1");
    EXPECT_EQ(library->abort(), 0);
    EXPECT_EQ(printer.peer->commands.back(), "\x1b.K");
    printer.device->queueOut(0x02, Step::fail(UsbError::Io));
    EXPECT_EQ(library->abort(), -4);
}

} // namespace
