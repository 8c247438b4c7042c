#include "penlink/device_queries.h"
#include "penlink/usblink/printer_class_link.h"
#include "penlink/usblink/sim/peers.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace usblink;
using namespace usblink::sim;

namespace {

constexpr std::uint16_t kVendor = 0x1234;
constexpr std::uint16_t kProduct = 0x0770;

std::string bytesOf(const PrinterClassCommand& command) {
    return std::string(reinterpret_cast<const char*>(command.bytes), command.length);
}

TEST(PrinterClassCommands, TheTableHoldsTheTwelveCommandsInKeyOrder) {
    struct Row {
        const char* name;
        const char* bytes;
        bool reply, argument;
    } rows[] = {
        {"PlotterType", "\x1b.5", true, false},        {"Firmware", "\x1b.6", true, false},
        {"Boot version", "\x1b.7", true, false},       {"Plat  Type", "\x1b.8", true, false},
        {"Reset", "\x1b.K", false, false},             {"Firmware Update", "\x1b.DL", false, false},
        {"ToolInfo", "\x1b.A", true, false},           {"Status", "\x1b.B", true, false},
        {"Fixtures", "\x1b.4", true, false},           {"Get Serial Number", "\x1b.S:", true, false},
        {"Set Serial Number", "\x1b.S", false, true},  {"Manufacturer Code", "\x1b.U", true, false},
    };
    const auto commands = printerClassCommands();
    ASSERT_EQ(commands.size(), 12u);
    for (std::uint32_t key = 0; key < 12; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(commands[key].key, key);
        EXPECT_STREQ(commands[key].name, rows[key].name);
        EXPECT_EQ(bytesOf(commands[key]), rows[key].bytes);
        EXPECT_EQ(commands[key].expectsReply, rows[key].reply);
        EXPECT_EQ(commands[key].takesArgument, rows[key].argument);
    }
    EXPECT_EQ(findPrinterClassCommand(12), nullptr);
}

class PrinterClassQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = makePrinterClassDevice(clock, kVendor, kProduct, 1, {4}, "AB12cd");
        bus.add(device);
        peer = PrinterClassPeer::attach(*device);
    }

    bool query(std::uint32_t key, std::string& reply, std::string instance = "ab12CD", std::string_view argument = {}) {
        return sendPrinterClassQuery(bus, {kVendor, kProduct, instance}, key, argument, reply);
    }

    std::size_t bulkReads() const {
        std::size_t count = 0;
        for (const Transfer& transfer : device->log())
            if (transfer.kind == Transfer::Kind::BulkIn) ++count;
        return count;
    }

    ManualClock clock;
    SimulatedBus bus{clock};
    std::shared_ptr<SimulatedDevice> device;
    std::shared_ptr<PrinterClassPeer> peer;
};

TEST_F(PrinterClassQueryTest, ACommandIsWrittenAndItsLengthPrefixedAnswerRead) {
    peer->answers["\x1b.6"] = "1.12a A4";
    std::string reply;
    ASSERT_TRUE(query(1, reply));
    EXPECT_EQ(reply, "1.12a A4");
    EXPECT_EQ(peer->commands, std::vector<std::string>{"\x1b.6"});
    EXPECT_EQ(device->log()[0].endpoint, 0x02);
    EXPECT_EQ(device->log()[1].endpoint, 0x81);
    EXPECT_TRUE(device->claimed.empty()); // released after the query
}

TEST_F(PrinterClassQueryTest, ResetSucceedsOnceWrittenWithoutReading) {
    std::string reply = "x";
    ASSERT_TRUE(query(kPrinterClassReset, reply));
    EXPECT_EQ(bulkReads(), 0u);
    EXPECT_EQ(clock.nowMs(), 1'000'000u);
}

TEST_F(PrinterClassQueryTest, AnswersAreJudgedByTheirAnnouncedLength) {
    struct Case {
        const char* what;
        std::vector<Step> packets;
        bool ok;
        std::string reply;
        std::size_t reads;
        std::uint64_t waited;
    } cases[] = {
        {"length then text", {Step::packet(le32(5)), Step::text("1.12a")}, true, "1.12a", 2, 0},
        {"longest", {Step::packet(le32(236)), Step::text(std::string(236, 'z'))}, true, std::string(236, 'z'), 2, 0},
        {"second packet short", {Step::packet(le32(10)), Step::text("123456")}, false, "", 2, 0},
        {"empty answer", {Step::packet(le32(0))}, false, "", 1, 0},
        {"too long: refused, its text drained", {Step::packet(le32(237)), Step::text(std::string(237, 'z'))},
         false, "", 2, 0},
        {"too long, nothing behind: the drain waits once", {Step::packet(le32(5000))}, false, "", 2, 1000},
        {"first packet under 4 bytes", {Step::packet({5, 0, 0})}, false, "", 1, 0},
        {"silence", {}, false, "", 1, 1000},
        {"silence after the length", {Step::packet(le32(3))}, false, "", 2, 1000},
        {"read error", {Step::fail(UsbError::Io)}, false, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->clearLog();
        device->clearPending();
        for (const Step& step : c.packets) device->queueIn(0x81, step);
        const std::uint64_t start = clock.nowMs();
        std::string reply;
        EXPECT_EQ(query(0, reply), c.ok);
        if (c.ok) {
            EXPECT_EQ(reply, c.reply);
        }
        EXPECT_EQ(bulkReads(), c.reads);
        EXPECT_EQ(clock.nowMs() - start, c.waited);
        EXPECT_EQ(device->pendingIn(0x81), 0u);
    }
}

TEST_F(PrinterClassQueryTest, AnArgumentIsCutSoTheCommandStaysWithinItsLimit) {
    std::string reply;
    ASSERT_TRUE(query(10, reply, "AB12CD", std::string(60, '7')));
    const std::vector<std::uint8_t> written = device->writtenTo(0x02);
    ASSERT_EQ(written.size(), 49u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 3), "\x1b.S");
    EXPECT_EQ(std::string(written.begin() + 3, written.end()), std::string(46, '7'));
}

TEST_F(PrinterClassQueryTest, TheInstanceNameSelectsTheDevice) {
    auto other = makePrinterClassDevice(clock, kVendor, kProduct, 1, {5}); // no serial: named by its place
    bus.add(other);
    auto otherPeer = PrinterClassPeer::attach(*other);
    otherPeer->answers["\x1b.5"] = "second";
    peer->answers["\x1b.5"] = "first";
    std::string reply;
    ASSERT_TRUE(query(0, reply, "AB12CD"));
    EXPECT_EQ(reply, "first");
    ASSERT_TRUE(query(0, reply, "1-5"));
    EXPECT_EQ(reply, "second");
    EXPECT_FALSE(query(0, reply, "nobody"));
    EXPECT_FALSE(sendPrinterClassQuery(bus, {kVendor, 0x9999, "AB12CD"}, 0, {}, reply));
}

TEST_F(PrinterClassQueryTest, AnUnknownKeyFailsWithoutTraffic) {
    std::string reply;
    EXPECT_FALSE(query(12, reply));
    EXPECT_EQ(bus.enumerations(), 0);
}

TEST_F(PrinterClassQueryTest, ADeviceWithoutAPrinterInterfaceOrThatCannotBeClaimedIsPassedOver) {
    std::string reply;
    device->claimError = UsbError::Busy;
    EXPECT_FALSE(query(4, reply));
    device->claimError = UsbError::None;
    device->config.interfaces[0].interfaceClass = 0xFF;
    EXPECT_FALSE(query(4, reply));
    EXPECT_TRUE(device->log().empty());
}

TEST_F(PrinterClassQueryTest, QueryTextsMapToKeysAndNineIsAnsweredLocally) {
    struct Case {
        const char* text;
        const char* command; // null: no device traffic
        int result;
        const char* reply;
    } cases[] = {
        {"5", "\x1b.5", 4, "TYPE"}, {"6", "\x1b.6", 4, "TYPE"}, {"7", "\x1b.7", 4, "TYPE"},
        {"8", "\x1b.8", 4, "TYPE"}, {"A", "\x1b.A", 4, "TYPE"}, {"B", "\x1b.B", 4, "TYPE"},
        {"9", nullptr, 1, "0"},     {"90", nullptr, 1, "0"},    {"91", nullptr, 1, "0"},
        {"C", nullptr, -1, ""},     {"", nullptr, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        peer->commands.clear();
        if (c.command != nullptr) peer->answers[c.command] = "TYPE";
        char buffer[penlink::kReplyBufferSize] = "untouched";
        EXPECT_EQ(penlink::queryPrinterClassDevice(bus, {kVendor, kProduct, "ab12cd"}, c.text, buffer), c.result);
        if (c.result >= 0) {
            EXPECT_STREQ(buffer, c.reply);
        }
        if (c.command != nullptr)
            EXPECT_EQ(peer->commands, std::vector<std::string>{c.command});
        else
            EXPECT_TRUE(peer->commands.empty());
    }
}

TEST_F(PrinterClassQueryTest, TheFixturesReplyComesBackBitReversed) {
    peer->answers["\x1b.4"] = "1 2 256";
    char buffer[penlink::kReplyBufferSize];
    EXPECT_EQ(penlink::queryPrinterClassDevice(bus, {kVendor, kProduct, "AB12CD"}, "4", buffer), 7) << "the length of the reply as received";
    EXPECT_STREQ(buffer, "256 128 1");
    peer->answers.clear();
    EXPECT_EQ(penlink::queryPrinterClassDevice(bus, {kVendor, kProduct, "AB12CD"}, "4", buffer), -4);
}

TEST(FixturesReply, EachNumberIsReversedOverNineBits) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1 2 256", "256 128 1"},
        {"0", "0"},
        {"511", "511"},
        {"512 513", "0 256"}, // bits above the ninth are dropped
        {"  3   5 ", "384 320"},
        {"1 2 3 4 5 6 7 8 9 10 11", "256 128 384 64 320 192 448 32 288 160"}, // ten at most
        {"7x 8", "448"},
        {"", ""},
        {"100000000000000000000003 1", "384 256"}, // low bits of a huge number
    };
    for (const Case& c : cases) EXPECT_EQ(penlink::convertFixturesReply(c.in), c.out) << c.in;
}

TEST(ReplyCopy, NeverWritesPastTheBufferAndAnswersTheLengthWritten) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(penlink::copyReply("abcdefghijkl", buffer, 6, false), 5);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(buffer[6], '#');
    EXPECT_EQ(penlink::copyReply("ab\rcd", buffer, 8, true), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(penlink::copyReply(std::string_view("ab\0cd", 5), buffer, 8, false), 2);
}

} // namespace
