/*
 * Drives the printer-class query code against a simulated USB device and checks both the result
 * and the transfers it caused. The fixture puts one device with a scripted peer on a bus that runs
 * on a manual clock. A test then sets the peer's answers or queues raw packets, sends a query, and
 * reads the reply, the transfer log and the clock. Timeouts appear as steps of that clock. The
 * remaining tests cover the command table, the text-level query entry point, the conversion of the
 * Fixtures reply and the bounded copy into a caller's buffer.
 */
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

// The length is passed explicitly, so the comparison covers the bytes that count as the command
// and does not depend on a terminating zero.
std::string BytesOf(const PrinterClassCommand& command) {
    return std::string(reinterpret_cast<const char*>(command.bytes), command.length);
}

// Each key equals its position in the table, so the rows must stay in this order. Names are
// compared exactly, including the two spaces in "Plat  Type".
TEST(PrinterClassCommands, TheTableHoldsTheTwelveCommandsInKeyOrder) {
    struct Row {
        const char* name;
        const char* bytes;
        bool reply, argument;
    } rows[] = {
        {"PlotterType", "\x1b.5", true, false},
        {"Firmware", "\x1b.6", true, false},
        {"Boot version", "\x1b.7", true, false},
        {"Plat  Type", "\x1b.8", true, false},
        {"Reset", "\x1b.K", false, false},
        {"Firmware Update", "\x1b.DL", false, false},
        {"ToolInfo", "\x1b.A", true, false},
        {"Status", "\x1b.B", true, false},
        {"Fixtures", "\x1b.4", true, false},
        {"Get Serial Number", "\x1b.S:", true, false},
        {"Set Serial Number", "\x1b.S", false, true},
        {"Manufacturer Code", "\x1b.U", true, false},
    };
    const auto commands = PrinterClassCommands();
    // Stops the test on a wrong size, because the loop below indexes the table up to key 11.
    ASSERT_EQ(commands.size(), 12u);
    for (std::uint32_t key = 0; key < 12; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(commands[key].key, key);
        EXPECT_STREQ(commands[key].name, rows[key].name);
        EXPECT_EQ(BytesOf(commands[key]), rows[key].bytes);
        EXPECT_EQ(commands[key].expectsReply, rows[key].reply);
        EXPECT_EQ(commands[key].takesArgument, rows[key].argument);
    }
    // 12 is the first key past the table, and the lookup must answer null for it.
    EXPECT_EQ(FindPrinterClassCommand(12), nullptr);
}

class PrinterClassQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = MakePrinterClassDevice(clock, kVendor, kProduct, 1, {4}, "AB12cd");
        bus.Add(device);
        peer = PrinterClassPeer::Attach(*device);
    }

    // The default instance differs from the serial "AB12cd" only in letter case, so tests that
    // rely on it also check that the match ignores case.
    bool Query(std::uint32_t key, std::string& reply, std::string instance = "ab12CD",
               std::string_view argument = {}) {
        return SendPrinterClassQuery(bus, {kVendor, kProduct, instance}, key, argument, reply);
    }

    // Counts attempts, not successes: a read that times out or fails is in the log too.
    std::size_t BulkReads() const {
        std::size_t count = 0;
        for (const Transfer& transfer : device->Log())
            if (transfer.kind == Transfer::Kind::BulkIn)
                ++count;
        return count;
    }

    // Must stay above the bus, which is constructed from it.
    ManualClock clock;
    SimulatedBus bus{clock};
    std::shared_ptr<SimulatedDevice> device;
    std::shared_ptr<PrinterClassPeer> peer;
};

TEST_F(PrinterClassQueryTest, ACommandIsWrittenAndItsLengthPrefixedAnswerRead) {
    peer->answers["\x1b.6"] = "1.12a A4";
    std::string reply;
    ASSERT_TRUE(Query(1, reply));
    EXPECT_EQ(reply, "1.12a A4");
    EXPECT_EQ(peer->commands, std::vector<std::string>{"\x1b.6"});
    // Bit 7 of an endpoint address marks the IN direction: the command leaves on 0x02 and the
    // answer arrives on 0x81.
    EXPECT_EQ(device->Log()[0].endpoint, 0x02);
    EXPECT_EQ(device->Log()[1].endpoint, 0x81);
    EXPECT_TRUE(device->claimed.empty()); // released after the query
}

TEST_F(PrinterClassQueryTest, ResetSucceedsOnceWrittenWithoutReading) {
    std::string reply = "x";
    ASSERT_TRUE(Query(kPrinterClassReset, reply));
    EXPECT_EQ(BulkReads(), 0u);
    // The clock still shows its starting value, so the query waited for nothing.
    EXPECT_EQ(clock.NowMs(), 1'000'000u);
}

// The first packet holds a 32-bit length and the second the text. Lengths from 1 to 236 are
// accepted, while 0 and 237 fail. One read is enough when the first packet already settles the
// outcome. Each read that finds nothing costs 1000 ms, whereas a read error returns at once.
TEST_F(PrinterClassQueryTest, AnswersAreJudgedByTheirAnnouncedLength) {
    struct Case {
        const char* what;
        std::vector<Step> packets;
        bool ok;
        std::string reply;
        std::size_t reads;
        std::uint64_t waited;
    } cases[] = {
        {"length then text", {Step::Packet(Le32(5)), Step::Text("1.12a")}, true, "1.12a", 2, 0},
        {"longest",
         {Step::Packet(Le32(236)), Step::Text(std::string(236, 'z'))},
         true,
         std::string(236, 'z'),
         2,
         0},
        {"second packet short", {Step::Packet(Le32(10)), Step::Text("123456")}, false, "", 2, 0},
        {"empty answer", {Step::Packet(Le32(0))}, false, "", 1, 0},
        {"too long: refused, its text drained",
         {Step::Packet(Le32(237)), Step::Text(std::string(237, 'z'))},
         false,
         "",
         2,
         0},
        {"too long, nothing behind: the drain waits once",
         {Step::Packet(Le32(5000))},
         false,
         "",
         2,
         1000},
        {"first packet under 4 bytes", {Step::Packet({5, 0, 0})}, false, "", 1, 0},
        {"silence", {}, false, "", 1, 1000},
        {"silence after the length", {Step::Packet(Le32(3))}, false, "", 2, 1000},
        {"read error", {Step::Fail(UsbError::Io)}, false, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers of the previous case would distort the read count or be taken as this case's
        // length packet. No peer answer is set for key 0, so the queued steps are all there is to
        // read.
        device->ClearLog();
        device->ClearPending();
        for (const Step& step : c.packets)
            device->QueueIn(0x81, step);
        const std::uint64_t start = clock.NowMs();
        std::string reply;
        EXPECT_EQ(Query(0, reply), c.ok);
        if (c.ok) {
            EXPECT_EQ(reply, c.reply);
        }
        EXPECT_EQ(BulkReads(), c.reads);
        EXPECT_EQ(clock.NowMs() - start, c.waited);
        // Nothing may stay queued, even after a refusal, or the next query would read old text as
        // its length.
        EXPECT_EQ(device->PendingIn(0x81), 0u);
    }
}

TEST_F(PrinterClassQueryTest, AnArgumentIsCutSoTheCommandStaysWithinItsLimit) {
    std::string reply;
    ASSERT_TRUE(Query(10, reply, "AB12CD", std::string(60, '7')));
    const std::vector<std::uint8_t> written = device->WrittenTo(0x02);
    // The 3 command bytes plus 46 of the 60 argument bytes make 49. Checking the size first keeps
    // the slicing below within the vector.
    ASSERT_EQ(written.size(), 49u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 3), "\x1b.S");
    EXPECT_EQ(std::string(written.begin() + 3, written.end()), std::string(46, '7'));
}

// Both devices share vendor and product, so only the instance tells them apart. The second has no
// serial and is addressed as "1-5", its bus and port. A matching serial does not help when the
// product differs.
TEST_F(PrinterClassQueryTest, TheInstanceNameSelectsTheDevice) {
    auto other =
        MakePrinterClassDevice(clock, kVendor, kProduct, 1, {5}); // no serial: named by its place
    bus.Add(other);
    auto otherPeer = PrinterClassPeer::Attach(*other);
    otherPeer->answers["\x1b.5"] = "second";
    peer->answers["\x1b.5"] = "first";
    std::string reply;
    ASSERT_TRUE(Query(0, reply, "AB12CD"));
    EXPECT_EQ(reply, "first");
    ASSERT_TRUE(Query(0, reply, "1-5"));
    EXPECT_EQ(reply, "second");
    EXPECT_FALSE(Query(0, reply, "nobody"));
    EXPECT_FALSE(SendPrinterClassQuery(bus, {kVendor, 0x9999, "AB12CD"}, 0, {}, reply));
}

TEST_F(PrinterClassQueryTest, AnUnknownKeyFailsWithoutTraffic) {
    std::string reply;
    EXPECT_FALSE(Query(12, reply));
    // The key is checked before the bus is even enumerated.
    EXPECT_EQ(bus.Enumerations(), 0);
}

// Key 4 is Reset, which expects no reply, so a failure here cannot come from a missing answer. The
// claim error is cleared before the class is changed, so that each cause is tested alone.
TEST_F(PrinterClassQueryTest, ADeviceWithoutAPrinterInterfaceOrThatCannotBeClaimedIsPassedOver) {
    std::string reply;
    device->claimError = UsbError::Busy;
    EXPECT_FALSE(Query(4, reply));
    device->claimError = UsbError::None;
    device->config.interfaces[0].interfaceClass = 0xFF;
    EXPECT_FALSE(Query(4, reply));
    EXPECT_TRUE(device->Log().empty());
}

// A non-negative result is the reply's length, such as 4 for "TYPE". Texts 9, 90 and 91 yield "0"
// with length 1 without touching the device, and an unknown or empty text yields -1.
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
        if (c.command != nullptr)
            peer->answers[c.command] = "TYPE";
        char buffer[penlink::kReplyBufferSize] = "untouched";
        EXPECT_EQ(
            penlink::QueryPrinterClassDevice(bus, {kVendor, kProduct, "ab12cd"}, c.text, buffer),
            c.result);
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
    // The result counts the 7 characters of "1 2 256", although the converted text in the buffer
    // has 9. It must not be used as the length of the buffer's text.
    EXPECT_EQ(penlink::QueryPrinterClassDevice(bus, {kVendor, kProduct, "AB12CD"}, "4", buffer), 7)
        << "the length of the reply as received";
    EXPECT_STREQ(buffer, "256 128 1");
    peer->answers.clear();
    // Without an answer from the device the result is -4, distinct from the -1 for an unknown
    // text.
    EXPECT_EQ(penlink::QueryPrinterClassDevice(bus, {kVendor, kProduct, "AB12CD"}, "4", buffer),
              -4);
}

// Bit 0 trades places with bit 8, bit 1 with bit 7 and so on: 3 is 000000011 and becomes
// 110000000, which is 384. In "7x 8" the conversion stops at the x, so 8 is not reached. The huge
// number ends in the same nine bits as 3, because the power of ten in it is divisible by 512.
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
    for (const Case& c : cases)
        EXPECT_EQ(usblink::ConvertFixturesReply(c.in), c.out) << c.in;
}

TEST(ReplyCopy, NeverWritesPastTheBufferAndAnswersTheLengthWritten) {
    char buffer[8];
    // The fill pattern makes a write past the given size visible.
    std::memset(buffer, '#', sizeof buffer);
    // A size of 6 leaves room for 5 characters and the terminating zero, so buffer[6] must keep
    // its fill.
    EXPECT_EQ(penlink::CopyReply("abcdefghijkl", buffer, 6, false), 5);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(buffer[6], '#');
    // With the last argument true, the copy ends at the carriage return.
    EXPECT_EQ(penlink::CopyReply("ab\rcd", buffer, 8, true), 2);
    EXPECT_STREQ(buffer, "ab");
    // The explicit length 5 keeps the zero inside the view. The copy ends there and answers 2.
    EXPECT_EQ(penlink::CopyReply(std::string_view("ab\0cd", 5), buffer, 8, false), 2);
}

} // namespace
