/*
 * Checks how print queues are gathered, first from an IPP answer built by hand, then through
 * PrintSystemQueues with and without a running server. The fixture writes a configuration file
 * with one queue that the server never has, so the names returned tell which source was used.
 */
#include "printqueue/print_system_queues.h"

#include "print_server_address.h"
#include "temp_folder.h"
#include "user_print_server.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using printqueue::PrintQueue;

std::vector<std::string> Names(const std::vector<PrintQueue>& queues) {
    std::vector<std::string> names;
    for (const PrintQueue& queue : queues)
        names.push_back(queue.name);
    return names;
}

// A printer listing as a server answers it: one group of printer attributes a queue, groups
// apart by a separator.
TEST(PrintServerAnswer, EachPrinterGroupThatNamesAQueueIsOneQueue) {
    // The operation attribute comes first and belongs to no printer group, so it must not give
    // rise to a queue.
    ipp_t* answer = ippNew();
    ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr,
                 "utf-8");
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "Plotter");
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                 "serial:/dev/ttyS0?baud=9600");
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr,
                 "Plotter Edition 1");
    ippAddSeparator(answer);
    // A group without a name names no queue; values of another type are not taken.
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, "usb://x?serial=1");
    ippAddSeparator(answer);
    // The URI is an integer and the model a keyword here, so both stay empty while the queue
    // itself is kept.
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "Labels");
    ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "device-uri", 7);
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-make-and-model", nullptr,
                 "keyword");
    const std::vector<PrintQueue> queues = printqueue::queuesOfAnswer(answer);
    // The answer is deleted before the checks, so the queues must hold their own copies of its
    // text.
    ippDelete(answer);
    ASSERT_EQ(Names(queues), (std::vector<std::string>{"Plotter", "Labels"}));
    EXPECT_EQ(queues[0].deviceUri, "serial:/dev/ttyS0?baud=9600");
    EXPECT_EQ(queues[0].makeModel, "Plotter Edition 1");
    EXPECT_EQ(queues[1].deviceUri, "");
    EXPECT_EQ(queues[1].makeModel, "");
    EXPECT_TRUE(printqueue::queuesOfAnswer(nullptr).empty());
}

// The configuration file lies in a temporary folder, and each test points serverAddress at the
// socket it wants asked.
class PrintSystemQueues : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test reads it.
        std::ofstream(fallback) << "<Printer FromTheFile>\nDeviceURI parallel:/dev/lp0\n"
                                   "</Printer>\n";
    }
    TempFolder folder;
    PrintServerAddress serverAddress;
    // Built from folder, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    const std::string fallback = folder.path() + "/printers.conf";
};

// Where no server answers, the configuration file is all there is.
TEST_F(PrintSystemQueues, WithoutAServerTheConfigurationFileIsRead) {
    // Nothing listens at this path, so asking fails and the file is used.
    serverAddress.Use(folder.path() + "/no-server.sock");
    EXPECT_FALSE(printqueue::askPrintServer());
    EXPECT_EQ(Names(printqueue::PrintSystemQueues(fallback).queues()),
              std::vector<std::string>{"FromTheFile"});
}

// A server that answers is believed, also when it has no queue at all.
TEST_F(PrintSystemQueues, TheServersAnswerIsTakenOverTheFile) {
    if (!PrintServer::Installed())
        GTEST_SKIP() << "cupsd is not installed";
    UserPrintServer server;
    ASSERT_TRUE(server->Ready()) << server->Error();
    ASSERT_TRUE(server->AddQueue("Plotter", "serial:/dev/ttyS3?baud=19200", "Plotter Edition 1"));
    serverAddress.Use(server->Socket());
    const std::vector<PrintQueue> queues = printqueue::PrintSystemQueues(fallback).queues();
    // The server's own printer is listed along with the added queue, and the checks below rely on
    // Plotter being second.
    ASSERT_EQ(Names(queues), (std::vector<std::string>{PrintServer::PrinterName(), "Plotter"}));
    EXPECT_EQ(queues[1].deviceUri, "serial:/dev/ttyS3?baud=19200");
    EXPECT_EQ(queues[1].makeModel, "Plotter Edition 1");
    // Both queues have to go, so that the server answers with an empty list.
    for (const char* name : {"Plotter", PrintServer::PrinterName()})
        ASSERT_TRUE(server->RemoveQueue(name)) << name;
    // A fallback to the file would show FromTheFile here, so an empty list proves that an answer
    // without queues still counts.
    EXPECT_TRUE(printqueue::PrintSystemQueues(fallback).queues().empty());
}

} // namespace
