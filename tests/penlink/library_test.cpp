/*
 * Tests the library's device handling: queries, choice of the active device, scans, and opening,
 * aborting and closing. Simulated devices are put on the fixture's bus with canned answers, and
 * the tests then check return codes, caller buffers and what the peers recorded. A call that needs
 * a device scans when none is active, and Close ends that state, so the order of calls decides how
 * often the bus is searched. Query results are the length of the reply or a negative code, with 0
 * when there is no device.
 */
#include "penlink_fixture.h"

#include <cstring>

using namespace penlink_test;

namespace {

class LibraryTest : public PenlinkTest {
protected:
    // GetInfo takes the code by address; passing the parameter's own address lets tests write
    // plain numbers.
    int Info(unsigned code, char* buffer) { return library->GetInfo(&code, buffer); }
};

TEST_F(LibraryTest, TheVersionTextIsFixed) {
    char buffer[256];
    // The result is the length of the text: 7 + 1 + 3 + 1 + 10 = 22. The call is static and causes
    // no scan.
    EXPECT_EQ(penlink::PenlinkLibrary::DllVersion(buffer), 22);
    EXPECT_STREQ(buffer, "Penlink 1.9 16.07.2010");
    EXPECT_EQ(library->Scans(), 0);
}

TEST_F(LibraryTest, QueryCodesSelectTheirQueries) {
    PrinterDevice printer = AddPrinterDevice("PENLINK_LP_A4", "S1");
    printer.peer->answers["\x1b.5"] = "LP770";
    printer.peer->answers["\x1b.6"] = "1.12a A4";
    // A positive result is the length of the reply, such as 8 for "1.12a A4". Unsupported codes
    // give -1 and leave the buffer as it was, while a supported query without an answer gives -4
    // and empties it. The null reply marks the untouched case.
    struct Case {
        unsigned code;
        int result;
        const char* reply;
    } cases[] = {
        {5, 5, "LP770"},  {6, 8, "1.12a A4"}, {90, 1, "0"}, {91, 1, "0"},
        {9, -1, nullptr}, {12, -1, nullptr},  {7, -4, ""}, // no answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        char buffer[256] = "untouched";
        EXPECT_EQ(Info(c.code, buffer), c.result);
        EXPECT_STREQ(buffer, c.reply != nullptr ? c.reply : "untouched");
    }
    EXPECT_EQ(library->GetInfo(nullptr, nullptr), -1);
}

TEST_F(LibraryTest, RequestDeviceRepliesAreCutAtTheCarriageReturnAndFitTheCallersBuffer) {
    RequestDevice added = AddRequestDevice("LABELPRINTER", "1.0 A4");
    added.peer->answers["4"] = "1 2 256\r\n";
    added.peer->answers["7"] = std::string(300, 'v');
    added.peer->answers["8"] = "HW 3\rrest";
    char buffer[300];
    // Filling the buffer with a visible character removes stray terminators, so a missing
    // terminator or a write too far shows up.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Info(4, buffer), 7)
        << "the length of the reply as received, before its carriage return";
    // For code 4 the library rewrites the reply: the result 7 counts "1 2 256", while the buffer
    // holds nine characters. The result is therefore not the length of the text in the buffer.
    EXPECT_STREQ(buffer, "256 128 1");
    std::memset(buffer, '#', sizeof buffer);
    // Of 300 characters 255 are kept, and the terminator takes index 255, so index 256 must still
    // hold the filler.
    EXPECT_EQ(Info(7, buffer), 255);
    EXPECT_EQ(std::string(buffer), std::string(255, 'v'));
    EXPECT_EQ(buffer[256], '#') << "nothing past a 256-byte buffer";
    EXPECT_EQ(Info(8, buffer), 4);
    EXPECT_STREQ(buffer, "HW 3");
    EXPECT_EQ(Info(10, buffer), 1); // "A": the tool answer "T"
    EXPECT_EQ(Info(11, buffer), -4);
    EXPECT_STREQ(buffer, "");
}

TEST_F(LibraryTest, WithoutADeviceQueriesAnswerNothingAndLeaveTheBufferAlone) {
    char buffer[16] = "untouched";
    // Having no device gives 0 and leaves the buffer alone, unlike a device that fails to answer,
    // which gives -4.
    EXPECT_EQ(Info(5, buffer), 0);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(library->GetNumberOfDevices(), 0);
    EXPECT_EQ(library->ActiveDevice(), -1);
}

TEST_F(LibraryTest, AnyOfTheDevicesCanBeMadeActive) {
    AddPrinterDevice("PENLINK_LP_A4", "S1");
    AddPrinterDevice("PENLINK_LP_A3", "S2");
    queues.list = {{"Old labels", "parallel:/dev/lp0", "PENLINK_LP_A4"}};
    EXPECT_EQ(library->GetNumberOfDevices(), 3);
    EXPECT_EQ(library->ActiveDevice(), 0);
    // Index 2 is the print queue entry, which follows the two USB printers in the list; its port
    // makes the transport parallel.
    int index = 2;
    EXPECT_EQ(library->SetActiveDevice(&index), 0);
    EXPECT_EQ(library->ActiveDevice(), 2);
    EXPECT_EQ(library->ActiveTransport(), penlink::kTransportParallel);
    // 3 is one past the last index. A refused index must leave the earlier choice in force.
    for (int bad : {3, -1}) {
        EXPECT_EQ(library->SetActiveDevice(&bad), -1);
        EXPECT_EQ(library->ActiveDevice(), 2);
    }
    EXPECT_EQ(library->SetActiveDevice(nullptr), -1);

    // All devices gone: none is active any more; the transport stays that of the printer, whose
    // queries now fail instead of reaching for a device that is not in the list.
    index = 0;
    EXPECT_EQ(library->SetActiveDevice(&index), 0);
    bus.RemoveAll();
    queues.list.clear();
    EXPECT_EQ(library->GetNumberOfDevices(), 0);
    EXPECT_EQ(library->ActiveDevice(), -1);
    EXPECT_EQ(library->ActiveTransport(), penlink::kTransportPrinterClass);
    char buffer[8] = "x";
    EXPECT_EQ(Info(5, buffer), -4);
}

TEST_F(LibraryTest, ScansHappenOnlyWhenNoDeviceIsActive) {
    PrinterDevice printer = AddPrinterDevice("PENLINK_LP_A4", "S1");
    printer.peer->answers["\x1b.4"] = "1";
    // a job: writes, send, close
    ASSERT_EQ(Write("IN;"), 0);
    // Writing only gathers the job; the device is looked for when the buffer is sent.
    EXPECT_EQ(library->Scans(), 0);
    ASSERT_EQ(library->SendBuffer(), 0);
    ASSERT_EQ(library->Close(), 0);
    EXPECT_EQ(library->Scans(), 1);
    // device information: abort, version, five queries, close
    char buffer[256];
    // Abort needs a device and causes the one scan of this sequence. The device stays active
    // afterwards, so the five queries use it without scanning again.
    library->Abort();
    penlink::PenlinkLibrary::DllVersion(buffer);
    for (unsigned code : {4u, 5u, 6u, 7u, 8u})
        Info(code, buffer);
    library->Close();
    EXPECT_EQ(library->Scans(), 2);
    EXPECT_EQ(library->ActiveDevice(), -1);
    // nothing to send: no scan
    EXPECT_EQ(library->SendBuffer(), 0);
    EXPECT_EQ(library->Scans(), 2);
}

TEST_F(LibraryTest, OpenAndAbortOnARequestDevice) {
    RequestDevice added = AddRequestDevice("LABELPRINTER", "1.0 A4");
    EXPECT_EQ(library->Open(), 0);
    EXPECT_EQ(added.device->openHandles, 1);
    ASSERT_EQ(Write("IN;"), 0);
    EXPECT_EQ(library->Abort(), 0);
    // On a request device the abort is a single blank sent as text, after which the handle is
    // closed.
    EXPECT_EQ(added.peer->texts, std::vector<std::string>{" "});
    EXPECT_EQ(added.device->openHandles, 0);
    EXPECT_TRUE(added.peer->files.empty()) << "the aborted job is not sent";
    EXPECT_TRUE(FolderFiles().empty());

    // With the device refusing to open, both calls must report the failure instead of success.
    added.device->openError = UsbError::Access;
    EXPECT_EQ(library->Abort(), -4);
    EXPECT_EQ(library->Open(), -4);
}

TEST_F(LibraryTest, CloseSendsAPendingJobToARequestDevice) {
    RequestDevice added = AddRequestDevice("LABELPRINTER", "1.0 A4");
    ASSERT_EQ(library->Open(), 0);
    ASSERT_EQ(Write("PU;"), 0);
    // Close delivers what was written without a SendBuffer before it, then releases the handle and
    // the active device. A caller that wants to discard the job has to abort first.
    EXPECT_EQ(library->Close(), 0);
    ASSERT_EQ(added.peer->files.size(), 1u);
    EXPECT_EQ(std::string(added.peer->files[0].data.begin(), added.peer->files[0].data.end()),
              "PU;");
    EXPECT_EQ(added.device->openHandles, 0);
    EXPECT_EQ(library->ActiveDevice(), -1);
}

TEST_F(LibraryTest, AbortOnAPrinterClassDeviceSendsTheReset) {
    PrinterDevice printer = AddPrinterDevice("PENLINK_LP_A4", "S1");
    EXPECT_EQ(library->Abort(), 0);
    EXPECT_EQ(printer.peer->commands.back(), "\x1b.K");
    // Queues one failing write, so the reset itself cannot be delivered.
    printer.device->QueueOut(0x02, Step::Fail(UsbError::Io));
    EXPECT_EQ(library->Abort(), -4);
}

} // namespace
