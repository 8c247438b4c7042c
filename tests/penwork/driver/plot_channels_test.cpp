/*
 * Runs the channel table against a fake spool, ports, clock and nibble lines, and checks the bytes
 * and pauses that come out. The usual path is to select a channel, begin a job, write through the
 * rig's output, then finish the command or end the job; only jobs that have ended show up at the
 * port. Queries send their request as such a job and then read the reply from the parallel lines
 * directly. The last tests leave the rig and exercise the port layer on a pseudo-terminal and a
 * temporary port map.
 */
#include "channel_rig.h"

#include "penwork/ports/plotter_ports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace penwork;

namespace {

// Googletest builds a new fixture for each test, so channels, spool and recorded sleeps start
// afresh. Tests that loop over plotter types build a separate ChannelRig per case for the same
// reason.
class PlotChannelsTest : public ::testing::Test, public ChannelRig {};

TEST_F(PlotChannelsTest, ASecondPortUnderTheSameQueueNameIsToldApartByItsPort) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 2)), 0);
    // The plain name already belongs to the channel on LPT1, so the second gets its port appended,
    // without the colon. The first channel keeps both its name and its index.
    EXPECT_EQ(table.Current()->queueName, "Plotter A3 LPT2");
    EXPECT_EQ(table.At(0).queueName, "Plotter A3");
    ASSERT_NE(spool.Find("Plotter A3 LPT2"), nullptr);
    EXPECT_EQ(spool.Find("Plotter A3 LPT2")->port, "LPT2:");
    // Selecting the first again reuses its channel.
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    EXPECT_EQ(table.CurrentIndex(), 0);
}

TEST_F(PlotChannelsTest, TheFiftyFirstChannelIsRefused) {
    for (int16_t port = 1; port <= 50; ++port)
        ASSERT_EQ(table.SelectChannel(Request(kChannelSerial, port)), 0) << port;
    EXPECT_EQ(table.SelectChannel(Request(kChannelSerial, 51)), -1);
    // A refused selection must leave the current channel alone, so output still goes to the
    // fiftieth.
    EXPECT_EQ(table.Current()->port, 50);
}

TEST_F(PlotChannelsTest, BigJobsOnAParallelPortAreSplitWithPausesAfterTheFirstFour) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    const std::string command(1000, 'x');
    for (int i = 0; i < 60; ++i) {
        // Called before every command: while a job is open it carries on with that job, and after
        // a split it opens the next one.
        ASSERT_EQ(table.BeginPlotJob(true), 0);
        out.Write(command);
        ASSERT_EQ(table.FinishCommand(), 0);
    }
    // A job ends after the command that passes 10240 bytes: eleven commands a job.
    ASSERT_EQ(Jobs("LPT1:").size(), 5u);
    for (const std::string& job : Jobs("LPT1:"))
        EXPECT_EQ(job.size(), 11000u);
    // Five jobs went out but only four pauses were taken, so the pausing stops while the splitting
    // goes on.
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{5000, 5000, 5000, 5000}));
    EXPECT_EQ(spool.PendingJobs("Plotter A3"), 1); // the sixth, still open
}

TEST_F(PlotChannelsTest, SerialChannelsSplitWithoutPausing) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelSerial, 1)), 0);
    // The second command brings the job to 12000 bytes and ends it. The third opens a new job of
    // 6000 bytes, which is not at the port yet, hence one job and not two.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(table.BeginPlotJob(true), 0);
        out.Write(std::string(6000, 'y'));
        ASSERT_EQ(table.FinishCommand(), 0);
    }
    EXPECT_EQ(Jobs("COM1:").size(), 1u);
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(PlotChannelsTest, InOutputModeEveryCommandIsAJobOfItsOwn) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("before;");
    // Switching the mode must close off what was already written: "before;" arrives as its own job
    // and is not joined to the first command after it.
    ASSERT_EQ(table.SetOutputMode(true), 0);
    for (const char* command : {"PU;", "PD;", "PG;"}) {
        ASSERT_EQ(table.BeginPlotJob(true), 0);
        out.Write(command);
        // No EndPlotJob follows. In output mode finishing the command is enough to send it,
        // although three bytes are far below the split limit.
        ASSERT_EQ(table.FinishCommand(), 0);
    }
    EXPECT_EQ(Jobs("LPT1:"), (std::vector<std::string>{"before;", "PU;", "PD;", "PG;"}));
}

TEST_F(PlotChannelsTest, APausedJobReachesThePortOnlyWhole) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("PA1,1;");
    // Flushing hands the bytes to the spool job but does not release it. The job stays paused
    // until EndPlotJob, so the port never sees half a plot.
    out.Flush();
    EXPECT_TRUE(spool.Job("Plotter A3", table.Current()->job)->paused);
    EXPECT_TRUE(Jobs("LPT1:").empty());
    ASSERT_EQ(table.EndPlotJob(), 0);
    EXPECT_EQ(Jobs("LPT1:"), std::vector<std::string>{"PA1,1;"});
}

TEST_F(PlotChannelsTest, AbortDropsTheJobAndResetsPlottersThatTakeTheReset) {
    struct Case {
        int type;
        const char* fresh;
    };
    // Types 3 and 5 get the reset string in the job that replaces the dropped one. For types 1, 2
    // and 4 that job is empty, but it still arrives as one job with no bytes.
    for (Case c : {Case{3, "\x1b.K:"}, Case{5, "\x1b.K:"}, Case{1, ""}, Case{2, ""}, Case{4, ""}}) {
        ChannelRig rig;
        ASSERT_EQ(rig.table.SelectChannel(Request(kChannelParallel, 1, c.type)), 0);
        ASSERT_EQ(rig.table.BeginPlotJob(true), 0);
        rig.out.Write("PD;PR100,100;");
        ASSERT_EQ(rig.table.AbortPlotJob(), 0) << c.type;
        PlotChannel* ch = rig.table.Current();
        // After an abort the channel already holds a new paused job. Ending it shows that nothing
        // of the dropped "PD;PR100,100;" is left in it.
        ASSERT_NE(ch->job, 0);
        SpoolJob* fresh = rig.spool.Job("Plotter A3", ch->job);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->paused) << c.type;
        ASSERT_EQ(rig.table.EndPlotJob(), 0);
        EXPECT_EQ(rig.Jobs("LPT1:"), std::vector<std::string>{c.fresh}) << c.type;
    }
}

TEST_F(PlotChannelsTest, AnAbortWhoseQueueIsGoneIsNoSuccess) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelSerial, 1)), 0);
    table.PurgeChannelQueue();
    spool.Remove("Plotter A3");
    // A successful abort leaves a fresh job in the queue. With the queue removed that cannot
    // happen, so the result has to be -4 and not 0.
    EXPECT_EQ(table.AbortPlotJob(), -4);
}

TEST_F(PlotChannelsTest, CancellingAJobThatIsNotThereFails) {
    ASSERT_NE(spool.Add("Queue", "LPT1:", "RAW"), nullptr);
    const int job = spool.StartJob("Queue", "a job");
    ASSERT_NE(job, 0);
    // Queue and job number must both match. A wrong number or a wrong queue leaves the real job
    // pending, and a second cancel of the same job fails because the first removed it.
    EXPECT_FALSE(spool.Cancel("Queue", job + 1));
    EXPECT_FALSE(spool.Cancel("No queue", job));
    EXPECT_EQ(spool.PendingJobs("Queue"), 1);
    EXPECT_TRUE(spool.Cancel("Queue", job));
    EXPECT_EQ(spool.PendingJobs("Queue"), 0);
    EXPECT_FALSE(spool.Cancel("Queue", job));
}

TEST_F(PlotChannelsTest, AFailedTransferIsReportedAndKeptUntilTheNextJob) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelSerial, 1)), 0);
    ports.failing = true;
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    out.Write("PU;");
    EXPECT_EQ(table.EndPlotJob(), -4);
    // The failed job stays in the queue, marked as failed, so its state can still be inspected
    // after the error was returned.
    EXPECT_EQ(spool.Find("Plotter A3")->jobs.size(), 1u);
    EXPECT_TRUE(spool.Find("Plotter A3")->jobs.front().failed);
    ports.failing = false;
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    // The count is still one, but it is a different job: beginning a new job clears away the
    // failed one.
    EXPECT_EQ(spool.Find("Plotter A3")->jobs.size(), 1u);
    EXPECT_FALSE(spool.Find("Plotter A3")->jobs.front().failed);
}

TEST_F(PlotChannelsTest, AWriteOutsideAJobFailsTheWriteAndTheJobEnd) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelSerial, 1)), 0);
    EXPECT_FALSE(table.WriteChannelBuffer("PU;", 3));
    // The write itself returns only false; the reason is kept as the channel's error code.
    EXPECT_EQ(table.Current()->error, -4);
}

TEST_F(PlotChannelsTest, JobEndMovesFollowThePlotterType) {
    struct Case {
        int type;
        const char* moves;
    };
    // All cases run with a rotation of 20. Only types 3, 6 and 9 answer it with _G1,0.0;, and type
    // 3 puts it after the final move while 6 and 9 put it before. Type 0 writes nothing at all.
    const Case cases[] = {
        {0, ""},
        {1, ";SP0;PU;PA43180,29700;SP0;"},
        {2, ";SP0;PU;PA43395,30900;"},
        {3, ";SP0;SP0;PU;PA42600,29600;_G1,0.0;"},
        {4, ";SP0;"},
        {5, ";SP0;SP0;PU;PG;"},
        {6, ";SP0;;PU;_G1,0.0;PA20600,29600;"},
        {9, ";SP0;;PU;_G1,0.0;PA47200,29600;"},
    };
    for (const Case& c : cases) {
        ChannelRig rig;
        ASSERT_EQ(rig.table.SelectChannel(Request(kChannelSerial, 1, c.type)), 0);
        ASSERT_EQ(rig.table.BeginPlotJob(true), 0);
        int rotation = 20;
        rig.table.WriteJobEndMoves(rotation);
        ASSERT_EQ(rig.table.EndPlotJob(), 0);
        // Type 0 may leave no job at the port, and front() on an empty vector is undefined, so the
        // empty case is turned into an empty string first.
        std::string sent = rig.Jobs("COM1:").empty() ? "" : rig.Jobs("COM1:").front();
        EXPECT_EQ(sent, c.moves) << c.type;
    }
    // The rotation is switched off once; the setting is forgotten.
    ASSERT_EQ(table.SelectChannel(Request(kChannelSerial, 1, 7)), 0);
    ASSERT_EQ(table.BeginPlotJob(true), 0);
    // With a rotation of 0 there is nothing to switch off, so PU; is followed directly by the PA
    // move.
    int rotation = 0;
    table.WriteJobEndMoves(rotation);
    ASSERT_EQ(table.EndPlotJob(), 0);
    EXPECT_EQ(Jobs("COM1:").front(), ";SP0;;PU;PA25700,29600;");
}

TEST_F(PlotChannelsTest, TheParallelPortAnswersInNibbles) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 2)), 0);
    lines.answer = "1.12\r";
    char answer[100] = "garbage";
    // The result counts the characters before the carriage return, which ends the answer and is
    // not stored. The buffer starts with other text to show that it is overwritten and terminated.
    EXPECT_EQ(table.QueryPlotter("6", answer, sizeof answer), 4);
    EXPECT_STREQ(answer, "1.12");
    EXPECT_EQ(lines.openedPort, 2);
    EXPECT_EQ(lines.closes, 1);
    EXPECT_EQ(Jobs("LPT2:"), std::vector<std::string>{"\x1b.6;"});
    EXPECT_TRUE(table.Current()->open); // the queue is open again
}

TEST_F(PlotChannelsTest, NibbleAnswersStopAtTheBufferAndWaitsRunOut) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    lines.answer = "ABCDEFGH\r";
    char small[5];
    // Five bytes hold four characters and the terminator, so the rest of the answer is cut off and
    // the result is 4.
    EXPECT_EQ(table.QueryPlotter("5", small, sizeof small), 4);
    EXPECT_STREQ(small, "ABCD");

    ChannelRig silent;
    ASSERT_EQ(silent.table.SelectChannel(Request(kChannelParallel, 1)), 0);
    // A separate rig keeps the sleep count free of the query above. A thousand polls of 10 ms give
    // the plotter about ten seconds before -7 is returned.
    silent.lines.silent = true;
    char answer[100];
    EXPECT_EQ(silent.table.QueryPlotter("5", answer, sizeof answer), -7);
    EXPECT_EQ(silent.clock.Sleeps().size(),
              1u + 1000u); // the 50 ms settle, then 1000 polls of 10 ms

    ChannelRig closed;
    ASSERT_EQ(closed.table.SelectChannel(Request(kChannelParallel, 1)), 0);
    closed.lines.openable = false;
    EXPECT_EQ(closed.table.QueryPlotter("5", answer, sizeof answer), -2);
}

TEST_F(PlotChannelsTest, AQueryFailsWhenItsJobIsNotSentOrTheQueueStaysBusy) {
    ASSERT_EQ(table.SelectChannel(Request(kChannelParallel, 1)), 0);
    ports.failing = true;
    char answer[100];
    EXPECT_EQ(table.QueryPlotter("5", answer, sizeof answer), -4);
    ports.failing = false;
    // This job is started behind the table's back and never ended, so the queue cannot run empty.
    // The query gives up with -6 before it touches the parallel lines, as it did with -4 for the
    // failed transfer.
    ASSERT_NE(spool.StartJob("Plotter A3", "a job still being written"), 0);
    EXPECT_EQ(table.QueryPlotter("5", answer, sizeof answer), -6);
    EXPECT_EQ(lines.opens, 0);
}

TEST_F(PlotChannelsTest, ASerialChannelIsNeverAskedAsAParallelPort) {
    char answer[100];
    ASSERT_EQ(table.SelectChannel(Request(kChannelSerial, 1)), 0);
    EXPECT_EQ(table.QueryPlotter("5", answer, sizeof answer), kNibbleNoAnswer);
    EXPECT_EQ(lines.opens, 0);
    EXPECT_TRUE(Jobs("COM1:").empty());
}

TEST(PlotterPortTest, ASerialPortIsSetTo9600EightNoneOneWithClearToSendFlow) {
    // The master side plays the plotter. The slave can be opened only after grantpt and unlockpt,
    // and O_NOCTTY keeps the terminal from becoming the test's controlling terminal.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string slave = ::ptsname(master);
    PlotterPort port;
    ASSERT_TRUE(port.OpenDevice(slave, false));
    SerialSettings s{};
    ASSERT_TRUE(ReadSerialSettings(port.Descriptor(), s));
    EXPECT_EQ(s.baud, 9600u);
    EXPECT_TRUE(s.eightBits);
    EXPECT_FALSE(s.parity);
    EXPECT_FALSE(s.twoStopBits);
    EXPECT_TRUE(s.ctsFlow);
    // Write returns 0 for success, not the number of bytes; the count is checked on the reading
    // side.
    ASSERT_EQ(port.Write("PU;", 3), 0);
    char got[8] = {};
    ASSERT_EQ(::read(master, got, sizeof got), 3);
    EXPECT_STREQ(got, "PU;");
    port.Close();
    ::close(master);
    EXPECT_FALSE(port.OpenDevice("/nonexistent/tty", false));
}

TEST(PlotterPortTest, PortNamesMapToDevicesThroughTheUsersPortMap) {
    // The process number keeps test runs going on at the same time out of each other's folders.
    std::string folder = ::testing::TempDir() + "plotter_ports_" + std::to_string(::getpid());
    std::string config = folder + "/ptl";
    std::filesystem::create_directories(config);
    {
        FILE* map = std::fopen((config + "/plotter_ports.txt").c_str(), "w");
        ASSERT_NE(map, nullptr);
        std::fputs("# serial adapters\ncom3: /dev/ttyUSB0\n", map);
        std::fclose(map);
    }
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell an unset variable from a set one, so that the right state is
    // restored.
    std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // The map entry is in lower case and still matches. Ports without an entry fall back to the
    // device numbered one lower: COM1 gives ttyS0 and LPT2 gives parport1. COM0 has no such device
    // and gives an empty path.
    EXPECT_EQ(PortDevicePath("COM3:"), "/dev/ttyUSB0");
    EXPECT_EQ(PortDevicePath("COM1:"), "/dev/ttyS0");
    EXPECT_EQ(PortDevicePath("lpt2:"), "/dev/parport1");
    EXPECT_EQ(PortDevicePath("COM0:"), "");
    EXPECT_EQ(PortDevicePath("USB001"), "");
    EXPECT_EQ(PortDevicePath("COMx:"), "");
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(folder);
}

} // namespace
