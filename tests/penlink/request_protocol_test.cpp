/*
 * Exercises the request protocol over a simulated device: a record goes out as a control transfer,
 * a status comes back on the interrupt pipe, and then data moves on the bulk pipes. The fixture
 * opens one connection, and a scripted peer records what arrives and answers it. Tests that need
 * odd behaviour replace or wrap the device's responder, or queue failures ahead of a request.
 * Beyond the results, they check that locks are balanced, that pipes are left empty and that the
 * last error is kept per thread. Two further tests cover which interface is opened and how an
 * unconfigured device is handled.
 */
#include "penlink/usblink/request_protocol.h"
#include "penlink/usblink/sim/peers.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <unistd.h>

using namespace usblink;
using namespace usblink::sim;

namespace {

// Members are destroyed in reverse order, so the connection goes before the handle it was opened
// on, and the handle before the bus. Keep the declarations in this order.
class RequestProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = MakeRequestDevice(clock, 1, {3});
        bus.Add(device);
        peer = RequestPeer::Attach(*device);
        UsbError error = UsbError::None;
        handle = bus.Open(device->info, error);
        // A failed open must stop here, since the next step dereferences the handle.
        ASSERT_NE(handle, nullptr);
        connection = RequestConnection::Open(*handle);
        ASSERT_NE(connection, nullptr);
    }

    // Each test writes into a folder of its own, removed with the fixture.
    std::string WriteFile(const std::string& name, std::size_t size) {
        const std::filesystem::path folder = files.path();
        const std::filesystem::path path = folder / name;
        std::ofstream out(path, std::ios::binary);
        // The bytes run 3, 10, 17 and so on. As 7 is odd, all 256 values appear before the pattern
        // repeats, so a lost or shifted byte shows in the comparison.
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i * 7 + 3));
        return path.string();
    }

    // Counts the entries of one kind in the device's log since it was last cleared.
    std::size_t CountTransfers(Transfer::Kind kind) const {
        std::size_t count = 0;
        for (const Transfer& transfer : device->Log())
            if (transfer.kind == kind)
                ++count;
        return count;
    }

    TempFolder files;
    ManualClock clock;
    SimulatedBus bus{clock};
    std::shared_ptr<SimulatedDevice> device;
    std::shared_ptr<RequestPeer> peer;
    std::unique_ptr<UsbDevice> handle;
    std::unique_ptr<RequestConnection> connection;
};

TEST_F(RequestProtocolTest, QuerySendsItsRecordAsVendorRequestAndReadsTheFramedReply) {
    peer->answers["5"] = "LP 770";
    std::string reply;
    ASSERT_TRUE(connection->Query("5", reply));
    EXPECT_EQ(reply, "LP 770");
    const Transfer& control = device->Log().front();
    EXPECT_EQ(control.kind, Transfer::Kind::Control);
    // 0x40 is a vendor request from host to device, addressed to the device itself.
    EXPECT_EQ(control.setup.requestType, 0x40);
    EXPECT_EQ(control.setup.request, 1);
    // The record is the request kind, the length of the text and the text: kind 3, one byte, "5".
    EXPECT_EQ(control.data, (std::vector<std::uint8_t>{3, 1, '5'}));
    // status on the interrupt pipe, then the length and the text on bulk IN
    EXPECT_EQ(CountTransfers(Transfer::Kind::InterruptIn), 1u);
    EXPECT_EQ(CountTransfers(Transfer::Kind::BulkIn), 2u);
    // One lock covers the whole exchange from record to reply, and it is given back at the end.
    EXPECT_EQ(device->lockCalls, 1);
    EXPECT_EQ(device->lockDepth, 0);
    EXPECT_EQ(connection->LastError(), 0u);
}

// Replies of up to 300 bytes are accepted. For 301 the query fails but still makes the second
// read, so that the refused bytes do not linger. With 10 announced and 6 sent, the short text is a
// failure and not a shorter reply.
TEST_F(RequestProtocolTest, ReplyLengthsAreCheckedBeforeTheReplyIsRead) {
    struct Case {
        std::uint32_t announced;
        std::size_t sent;
        bool ok;
        std::size_t bulkReads;
    } cases[] = {
        {0, 0, true, 1},                           // empty reply: no second read
        {1, 1, true, 2},      {300, 300, true, 2}, // the longest reply
        {301, 301, false, 2},                      // refused, and its bytes drained from the pipe
        {10, 6, false, 2},                         // shorter than announced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        device->ClearLog();
        device->ClearPending();
        peer->answers.clear();
        // Takes the peer's place, because the peer would send a matching length while these cases
        // need a false one.
        device->responder = [&](SimulatedDevice& self, const Transfer& transfer) {
            // The responder also sees the reads that follow. Without this check, each of them
            // would queue another reply.
            if (transfer.kind != Transfer::Kind::Control)
                return;
            self.QueueIn(kSimInterruptIn, Step::Packet(Le16(0)));
            self.QueueIn(kSimBulkIn, Step::Packet(Le32(c.announced)));
            if (c.sent > 0)
                self.QueueIn(kSimBulkIn, Step::Packet(std::vector<std::uint8_t>(c.sent, 'x')));
        };
        // Old content makes the empty reply meaningful: on success with length 0 the string must
        // have been cleared.
        std::string reply = "old";
        EXPECT_EQ(connection->Query("6", reply), c.ok);
        if (c.ok) {
            EXPECT_EQ(reply, std::string(c.sent, 'x'));
        }
        EXPECT_EQ(CountTransfers(Transfer::Kind::BulkIn), c.bulkReads);
        EXPECT_EQ(device->PendingIn(kSimBulkIn), 0u);
        EXPECT_EQ(device->lockDepth, 0);
    }
}

// A chunk is 131072 bytes, so 131073 splits into 131072 and 1. An exact multiple such as 262144
// gives two full pieces with no empty one after them. An empty file still sends both records but
// no data.
TEST_F(RequestProtocolTest, FilesGoOutInChunksAfterAChunkSizeRequest) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {0, {}}, {1, {1}}, {131072, {131072}}, {131073, {131072, 1}}, {262144, {131072, 131072}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        peer->records.clear();
        peer->files.clear();
        const std::string path = WriteFile("job.plt", c.size);
        ASSERT_TRUE(connection->SendFile(path, false));
        ASSERT_EQ(peer->records.size(), 2u);
        // Kind 5 announces the chunk size, low byte first: 00 00 02 00 is 0x20000, or 131072.
        EXPECT_EQ(peer->records[0], (std::vector<std::uint8_t>{5, 0x00, 0x00, 0x02, 0x00}));
        std::vector<std::uint8_t> record{2};
        // The file size follows the kind in four bytes, low byte first. For 131073 these are 01 00
        // 02 00.
        for (int i = 0; i < 4; ++i)
            record.push_back(static_cast<std::uint8_t>(c.size >> (8 * i)));
        // The length of "job.plt". The name travels without its folder.
        record.push_back(7);
        for (char ch : std::string("job.plt"))
            record.push_back(static_cast<std::uint8_t>(ch));
        EXPECT_EQ(peer->records[1], record);
        ASSERT_EQ(peer->files.size(), 1u);
        EXPECT_EQ(peer->files[0].pieces, c.pieces);
        std::ifstream in(path, std::ios::binary);
        // The empty braces build a default iterator, which marks the end of the stream.
        const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(peer->files[0].data, expected);
        EXPECT_EQ(device->lockDepth, 0);
    }
    EXPECT_EQ(peer->chunkSize, 0x20000u);
}

TEST_F(RequestProtocolTest, FirmwareFilesUseKindEightAndTheWholeSendHoldsOneLock) {
    const std::string path = WriteFile("fw.bin", 10);
    int deepest = 0;
    // The previous responder is kept in inner and called after the sample is taken, so the peer
    // goes on answering as usual.
    device->responder = [&, inner = device->responder](SimulatedDevice& self,
                                                       const Transfer& transfer) {
        deepest = std::max(deepest, self.lockDepth);
        inner(self, transfer);
    };
    ASSERT_TRUE(connection->SendFile(path, true));
    // The chunk size request comes first here too. Only the second kind differs, 8 in place of 2.
    ASSERT_EQ(peer->kinds, (std::vector<std::uint8_t>{5, 8}));
    // The lock must allow nesting, since every request takes it again while the send already holds
    // it. The outer lock keeps other requests from slipping in between the records and the data.
    EXPECT_EQ(deepest, 2); // the send's own lock around each request's lock
    EXPECT_EQ(device->lockDepth, 0);
    EXPECT_EQ(device->lockCalls, device->unlockCalls);
}

// The file is checked before the chunk size request, so a bad path leaves no trace on the device.
TEST_F(RequestProtocolTest, AMissingFileSendsNothing) {
    EXPECT_FALSE(connection->SendFile(::testing::TempDir() + "/no-such-file", false));
    EXPECT_TRUE(device->Log().empty());
}

TEST_F(RequestProtocolTest, ANonZeroStatusFailsWithTheTaggedStatusAndSkipsTheDataPhase) {
    // Only kind 2, the file record, is refused. The chunk size request before it still succeeds.
    peer->status[2] = 0x1100;
    const std::string path = WriteFile("job.plt", 100);
    EXPECT_FALSE(connection->SendFile(path, false));
    // The device's status 0x1100 fills the low bits and 0xEF the top byte, which tells it apart
    // from a bare status.
    EXPECT_EQ(connection->LastError(), 0xEF001100u);
    EXPECT_EQ(CountTransfers(Transfer::Kind::BulkOut), 0u);
    EXPECT_EQ(device->lockDepth, 0);
}

// Only a stall leads to a reset, and only one reset is made per command. A second stall ends the
// command, a failed reset reports its own error without a repeat, and an I/O error fails at once.
TEST_F(RequestProtocolTest, AStalledRequestIsRepeatedOnceAfterADeviceReset) {
    struct Case {
        std::vector<UsbError> controlFailures;
        UsbError resetError;
        bool ok;
        int resets;
        std::uint32_t lastError;
    } cases[] = {
        {{UsbError::Pipe}, UsbError::None, true, 1, 0},
        {{UsbError::Pipe, UsbError::Pipe}, UsbError::None, false, 1, kResetWorthyError},
        {{UsbError::Pipe}, UsbError::Io, false, 1, TransportErrorCode(UsbError::Io)},
        {{UsbError::Io}, UsbError::None, false, 0, TransportErrorCode(UsbError::Io)},
    };
    for (const Case& c : cases) {
        device->ClearPending();
        device->resets = 0;
        device->resetError = c.resetError;
        // Endpoint 0 is the control pipe. The failures are used up in order, one per attempt,
        // before the peer sees anything.
        for (UsbError failure : c.controlFailures)
            device->QueueOut(0, Step::Fail(failure));
        EXPECT_EQ(connection->Command(" "), c.ok);
        EXPECT_EQ(device->resets, c.resets);
        EXPECT_EQ(connection->LastError(), c.lastError);
        EXPECT_EQ(device->lockDepth, 0);
    }
    // One text for four cases: only the repeat in the first case reached the peer, as stalled
    // attempts are not recorded.
    EXPECT_EQ(peer->texts, std::vector<std::string>{" "});
}

TEST_F(RequestProtocolTest, ASilentDeviceFailsAfterItsTimeOut) {
    device->responder = nullptr; // accepts the record, never answers the status
    const std::uint64_t start = clock.NowMs();
    std::string reply;
    EXPECT_FALSE(connection->Query("5", reply));
    // The wait for the status takes the full 5000 ms on the manual clock.
    EXPECT_EQ(clock.NowMs() - start, 5000u);
    EXPECT_EQ(connection->LastError(), TransportErrorCode(UsbError::Timeout));
    EXPECT_TRUE(reply.empty());
}

TEST_F(RequestProtocolTest, ALockThatCannotBeTakenFailsBeforeAnythingIsSent) {
    // The lock comes before the first transfer, so failing to get it leaves the log empty.
    device->lockError = UsbError::Timeout;
    EXPECT_FALSE(connection->Command("X", RequestKind::Control));
    EXPECT_TRUE(device->Log().empty());
    EXPECT_EQ(connection->LastError(), TransportErrorCode(UsbError::Timeout));
}

TEST_F(RequestProtocolTest, ARequestIsListedWhileItRuns) {
    std::size_t during = 0;
    device->responder = [&, inner = device->responder](SimulatedDevice& self,
                                                       const Transfer& transfer) {
        // Sampled from within a transfer, the only moment at which the request can be seen in
        // progress.
        during = connection->RequestsInFlight();
        inner(self, transfer);
    };
    EXPECT_TRUE(connection->Command("abc", RequestKind::Control));
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(connection->RequestsInFlight(), 0u);
    EXPECT_EQ(peer->records.back(), (std::vector<std::uint8_t>{7, 3, 'a', 'b', 'c'}));
}

// The two promises fix the order: one thread's query fails, the other's succeeds and sets its
// error to 0, and then the first reads its own. With a shared error it would read 0 and not the
// timeout.
TEST_F(RequestProtocolTest, EachThreadReadsTheErrorOfItsOwnRequests) {
    peer->answers["5"] = "LP 770"; // "7" stays unanswered: that query times out
    std::promise<void> failed, answered;
    std::uint32_t seenByTheFailingThread = 1;
    std::thread failing([&] {
        std::string reply;
        EXPECT_FALSE(connection->Query("7", reply));
        failed.set_value();
        answered.get_future().wait();
        seenByTheFailingThread = connection->LastError();
    });
    failed.get_future().wait();
    std::string reply;
    EXPECT_TRUE(connection->Query("5", reply));
    EXPECT_EQ(connection->LastError(), 0u);
    answered.set_value();
    // The join must come before the result is read, and before the locals the thread refers to go
    // away.
    failing.join();
    EXPECT_EQ(seenByTheFailingThread, TransportErrorCode(UsbError::Timeout));
}

TEST_F(RequestProtocolTest, RequestsOfTwoThreadsOnOneConnectionDoNotInterleave) {
    peer->answers["5"] = "five";
    peer->answers["6"] = "six";
    // The lambda returns nothing, which the ASSERT macros require. A failure leaves the lambda,
    // not the whole test.
    const auto ask = [&](const char* text, const char* answer) {
        for (int i = 0; i < 200; ++i) {
            std::string reply;
            ASSERT_TRUE(connection->Query(text, reply));
            ASSERT_EQ(reply, answer);
        }
    };
    std::thread other(ask, "6", "six");
    ask("5", "five");
    other.join();
    EXPECT_EQ(device->lockDepth, 0);
    // Two threads with 200 queries each, one lock per query.
    EXPECT_EQ(device->lockCalls, 400);
}

// The first rule wants class 7 (printer) or 8 (mass storage) together with subclass 0xFF, while
// the other wants class 0xFF and opens with subclass 0. An interface that is turned down must not
// stay claimed.
TEST(RequestProtocolOpen, PicksTheInterfaceByTheCallersRule) {
    struct Case {
        std::uint8_t interfaceClass, subClass;
        InterfaceRule rule;
        bool extraEndpoint;
        bool opens;
    } cases[] = {
        {7, 0xFF, InterfaceRule::PrinterOrStorageVendorSubclass, false, true},
        {8, 0xFF, InterfaceRule::PrinterOrStorageVendorSubclass, false, true},
        {7, 0x01, InterfaceRule::PrinterOrStorageVendorSubclass, false, false},
        {0xFF, 0xFF, InterfaceRule::PrinterOrStorageVendorSubclass, false, false},
        {7, 0xFF, InterfaceRule::PrinterOrStorageVendorSubclass, true, false},
        {0xFF, 0x00, InterfaceRule::VendorClass, false, true},
        {7, 0xFF, InterfaceRule::VendorClass, false, false},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        SimulatedBus bus(clock);
        auto device = MakeRequestDevice(clock, 1, {1}, c.interfaceClass, c.subClass);
        // a second bulk IN endpoint disqualifies the interface
        if (c.extraEndpoint)
            device->config.interfaces[0].endpoints.push_back({0x84, 2, 64});
        bus.Add(device);
        UsbError error = UsbError::None;
        auto handle = bus.Open(device->info, error);
        RequestProtocolOptions options;
        options.interfaceRule = c.rule;
        auto connection = RequestConnection::Open(*handle, options);
        EXPECT_EQ(connection != nullptr, c.opens)
            << int(c.interfaceClass) << ' ' << int(c.subClass);
        EXPECT_EQ(device->claimed.size(), c.opens ? 1u : 0u);
    }
}

TEST(RequestProtocolOpen, AnUnconfiguredDeviceIsConfiguredFirst) {
    ManualClock clock;
    SimulatedBus bus(clock);
    auto device = MakeRequestDevice(clock, 1, {1});
    // Configuration 0 is the USB state of a device that is not yet configured.
    device->configuration = 0;
    bus.Add(device);
    UsbError error = UsbError::None;
    auto handle = bus.Open(device->info, error);
    // The connection is a temporary and is gone by the next line, but the configuration it set
    // stays.
    ASSERT_NE(RequestConnection::Open(*handle), nullptr);
    EXPECT_EQ(device->configuration, 1);
}

} // namespace
