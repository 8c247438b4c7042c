/*
 * Checks the text that HpglWriter produces, byte by byte, with a memory sink in place of a device.
 * Strokes, pen requests and raw texts go into the writer, from there into the buffering
 * OutputChannel, and reach the sink when a block is full or the channel is flushed. The writer
 * leaves a PR instruction open so that further moves can join it, and remembers which pen state it
 * has written; many expected strings depend on these two pieces of state. Separate tests cover the
 * channel's blocks and errors and the decimal conversion.
 */
#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_units.h"
#include "penwork/support/decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>

using namespace penwork;

namespace {

// IP and SC map 4000 plotter units of 0.025 mm, which is 100 mm, onto 10000 output units, so one
// output unit is 0.01 mm.
constexpr const char* kPlainStart = "IN;IP0,0,4000,4000;SC0,10000,0,10000;PU;";

// The members must stay in this order: the channel takes the sink's address and the writer refers
// to the channel, so each has to be built after the one it uses.
struct WriterRig {
    MemorySink sink;
    OutputChannel channel{&sink};
    HpglWriter writer{channel};

    WriterRig() { writer.StartHpgl(0); }
    // What was written after the start string.
    std::string Written() {
        // Bytes still in the channel's buffer are not in the sink, hence the flush. Nothing is
        // cleared, so a second call returns the earlier text too.
        channel.Flush();
        return sink.bytes.substr(std::string(kPlainStart).size());
    }
};

} // namespace

TEST(HpglWriter, StartStringByMachineKind) {
    for (int kind = 0; kind <= 9; ++kind) {
        MemorySink sink;
        OutputChannel channel(&sink);
        HpglWriter writer(channel);
        ASSERT_EQ(writer.StartHpgl(kind), 0);
        channel.Flush();
        // These four kinds get PU at the end of the start string; the remaining kinds up to 9 get
        // an escape sequence in its place.
        bool plain = kind == 0 || kind == 1 || kind == 2 || kind == 4;
        EXPECT_EQ(sink.bytes, plain ? std::string(kPlainStart)
                                    : std::string("IN;IP0,0,4000,4000;SC0,10000,0,10000;\033.0;"))
            << "kind " << kind;
        EXPECT_TRUE(writer.WritingEnabled());
    }
}

// The sink's own error code comes back unchanged, and the start string must not be left in the
// buffer, which the flush would reveal.
TEST(HpglWriter, FailedOpenWritesNothing) {
    MemorySink sink;
    sink.openResult = -7;
    OutputChannel channel(&sink);
    HpglWriter writer(channel);
    EXPECT_EQ(writer.StartHpgl(0), -7);
    channel.Flush();
    EXPECT_EQ(sink.bytes, "");
}

// Each case drives the stroke pipeline and the writer and checks the exact bytes.
TEST(HpglWriter, ByteSequences) {
    struct Case {
        const char* name;
        std::function<void(HpglWriter&)> run;
        const char* bytes;
    };
    // Pen down is written as "\n;PD" and pen up as "\nPU". A semicolon before either the pen text,
    // a raw text or PA closes an open PR, so "PR10,0;;PU;" holds the closing one followed by the
    // raw text's own. PA closes itself with ";\n", and the next move must start a new PR.
    const Case cases[] = {
        {"moves share one PR",
         [](HpglWriter& w) {
             w.StrokeAppend(120, 0);
             w.StrokeAppend(0, 85);
             w.StrokeAppend(-120, 0);
         },
         "PR120,0,0,85,-120,0"},
        {"pen down joins the next move",
         [](HpglWriter& w) {
             w.StrokeControl(2, 3);
             w.StrokeAppend(50, 0);
             w.StrokeAppend(0, 50);
         },
         "\n;PDPR50,0,0,50"},
        {"pen up after an open PR closes it",
         [](HpglWriter& w) {
             w.StrokeControl(2, 3);
             w.StrokeAppend(10, 0);
             w.StrokeControl(2, 0);
             w.StrokeAppend(300, 200);
         },
         "\n;PDPR10,0;\nPUPR300,200"},
        {"zero move with unchanged pen writes nothing",
         [](HpglWriter& w) {
             w.StrokeAppend(0, 0);
             w.StrokeFlush();
         },
         ""},
        {"a repeated pen request writes nothing more",
         [](HpglWriter& w) {
             w.StrokeControl(2, 3);
             w.StrokeControl(2, 3);
             w.StrokeAppend(1, 2);
         },
         "\n;PDPR1,2"},
        {"raw text after an open PR",
         [](HpglWriter& w) {
             w.StrokeAppend(10, 0);
             w.WriteRaw(";PU;");
         },
         "PR10,0;;PU;"},
        {"absolute after an open PR, then a new PR",
         [](HpglWriter& w) {
             w.StrokeAppend(10, 0);
             w.WriteAbsolute(-5, 70000);
             w.StrokeAppend(1, 1);
         },
         "PR10,0;PA-5,70000;\nPR1,1"},
        {"close only when open",
         [](HpglWriter& w) {
             w.CloseInstruction();
             w.StrokeAppend(3, 4);
             w.CloseInstruction();
             w.CloseInstruction();
         },
         "PR3,4;"},
        {"coordinates off keep pen changes",
         [](HpglWriter& w) {
             w.SetCoordinatesOff(true);
             w.StrokeControl(2, 3);
             w.StrokeAppend(5, 5);
             w.SetCoordinatesOff(false);
             w.StrokeAppend(6, 6);
         },
         "\n;PDPR6,6"},
        {"extreme values are written whole",
         [](HpglWriter& w) {
             w.StrokeAppend(INT32_MIN, INT32_MAX);
             w.WriteAbsolute(INT32_MAX, INT32_MIN);
         },
         "PR-2147483648,2147483647;PA2147483647,-2147483648;\n"},
    };
    for (const Case& c : cases) {
        WriterRig rig;
        c.run(rig.writer);
        EXPECT_EQ(rig.Written(), c.bytes) << c.name;
    }
}

// With writing disabled, EndHpgl still reports success but neither writes its closing text nor
// ends the job at the sink.
TEST(HpglWriter, DisabledWritingKeepsRawTextsOnly) {
    WriterRig rig;
    rig.writer.SetWritingEnabled(false);
    rig.writer.StrokeControl(2, 3);
    rig.writer.StrokeAppend(10, 10);
    rig.writer.WriteAbsolute(1, 1);
    rig.writer.WriteRaw(";ST8;");
    EXPECT_EQ(rig.writer.EndHpgl(), 0);
    EXPECT_EQ(rig.Written(), ";ST8;");
    EXPECT_EQ(rig.sink.jobEnds, 0);
}

TEST(HpglWriter, EndHpglClosesAndEndsTheJob) {
    WriterRig rig;
    rig.writer.StrokeAppend(10, 0);
    EXPECT_EQ(rig.writer.EndHpgl(), 0);
    // The first semicolon closes the open PR; ";SP0;" is the end text, which puts the pen away.
    EXPECT_EQ(rig.Written(), "PR10,0;;SP0;");
    EXPECT_TRUE(rig.writer.InstructionClosed());
    EXPECT_EQ(rig.sink.jobEnds, 1);
}

// With tracking off the written pen stays up, so the second stroke closes the open PR and writes
// PD once more.
TEST(HpglWriter, PenTrackingOffLeavesTheWrittenPen) {
    WriterRig rig;
    rig.writer.SetPenTrackingOff(true);
    rig.writer.WriteStroke(4, 0, true);
    EXPECT_FALSE(rig.writer.WrittenPen());
    rig.writer.WriteStroke(4, 0, true); // still differs from the written pen: written again
    EXPECT_EQ(rig.Written(), "\n;PDPR4,0;\n;PDPR4,0");
}

// The limit is 127 bytes. The length is checked before the open PR is closed, so a refused text
// leaves both the output and the instruction state as they were.
TEST(HpglWriter, RawTextLongerThanOnePieceIsRefused) {
    WriterRig rig;
    rig.writer.StrokeAppend(1, 0);
    EXPECT_EQ(rig.writer.WriteRaw(std::string(128, 'A')), kBadArgument);
    EXPECT_FALSE(rig.writer.InstructionClosed());
    EXPECT_EQ(rig.writer.WriteRaw(std::string(127, 'A')), 0);
    EXPECT_EQ(rig.Written(), "PR1,0;" + std::string(127, 'A'));
}

TEST(HpglWriter, SpeedSettings) {
    struct Case {
        double velocity;
        int16_t speed;
    };
    // The speed is twice the velocity within the limits 1 and 24: 4.0 gives 8, 0.2 is raised to 1
    // and 12.5 is held at 24.
    const Case cases[] = {{0.0, 1},   {0.2, 1},    {0.5, 1},   {4.0, 8},  {11.98, 24},
                          {12.5, 24}, {100.0, 24}, {-0.01, 1}, {-3.0, 24}};
    for (const Case& c : cases) {
        WriterRig rig;
        rig.writer.SetSpeedFromVelocity(c.velocity);
        EXPECT_EQ(rig.writer.Speed(), c.speed) << c.velocity;
    }
    WriterRig rig;
    rig.writer.SetSpeed(5);
    // Control 0 sets the speed and answers the former one, so 5 comes back and 7 is stored.
    // Control 3 leaves the speed alone. Control 2 likewise answers the former pen request, and
    // both pen changes are written although no move follows.
    EXPECT_EQ(rig.writer.StrokeControl(0, 7), 5);
    EXPECT_EQ(rig.writer.StrokeControl(3, 9), 0);
    EXPECT_EQ(rig.writer.Speed(), 7);
    EXPECT_EQ(rig.writer.StrokeControl(2, 3), 0);
    EXPECT_EQ(rig.writer.StrokeControl(2, 0), HpglWriter::kPenDownRequest);
    EXPECT_EQ(rig.Written(), "\n;PD\nPU");
}

TEST(OutputChannel, FullBlocksOnlyAndShortWrites) {
    MemorySink sink;
    OutputChannel channel(&sink);
    std::string piece(1000, 'x');
    for (int i = 0; i < 200; ++i)
        channel.Write(piece);
    // 200 pieces of 1000 bytes fill three blocks of 65536, or 196608 bytes. The other 3392 wait in
    // the buffer until the flush makes the fourth write.
    EXPECT_EQ(sink.writes, 200000 / 65536);
    channel.Flush();
    EXPECT_EQ(sink.writes, 200000 / 65536 + 1);
    EXPECT_EQ(sink.bytes.size(), 200000u);
    EXPECT_EQ(channel.Error(), 0);

    sink.acceptLimit = 10;
    // The 19 bytes are only buffered here; the sink takes 10 of them when EndJob writes them out.
    // The error stays readable afterwards.
    channel.Write("more than ten bytes");
    EXPECT_EQ(channel.EndJob(), kChannelShortWrite);
    EXPECT_EQ(channel.Error(), kChannelShortWrite);
}

TEST(HpglWriter, DecimalsMatchTheStandardConversion) {
    // The loop passes the changes of length at 10, 100, 1000 and 10000 with both signs. INT32_MIN
    // is listed because its positive counterpart does not fit an int32_t.
    std::vector<int32_t> values = {INT32_MIN, INT32_MIN + 1, -2147483647, -1000000, -10000,
                                   10000,     99999,         100000,      INT32_MAX};
    for (int32_t v = -10050; v <= 10050; ++v)
        values.push_back(v);
    for (int32_t v : values) {
        char mine[16], standard[16];
        // PutDecimal answers the end of the text, so the strings are built from pointer pairs and
        // need no terminator. The longest value takes 11 characters.
        char* end = PutDecimal(mine, v);
        char* expected = std::to_chars(standard, standard + sizeof standard, v).ptr;
        ASSERT_EQ(std::string(mine, end), std::string(standard, expected)) << v;
    }
}
