/*
 * Runs the engraver drivers against a scripted serial machine and checks the unit conversions, the
 * settings of each engraver kind and the exact command text that goes out. The wire tests put a
 * driver on a SerialMachine's port through Driver, call Engrave, MoveTo or Initialize, and compare
 * what the machine received with a literal list. A Watcher installed as the driver's callbacks
 * records the notices and can refuse a chosen command or end a wait, which is how the tests reach
 * the stop sequences. Expected numbers are in steps, so they depend on the pitch, travel and
 * speeds that the kinds test pins down.
 */
#include "output/engravers/engraver_driver.h"

#include "output/engravers/engraver_kinds.h"
#include "output/engravers/isel_machines.h"
#include "serial_machine.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Commands = std::vector<std::string>;

// Coordinates are in steps before any mirroring of y. Draw 1 means the tool is down on the way to
// the point, 0 that it travels raised.
TDEngravePath MakePath(std::initializer_list<TDEngravePathSeg> points) {
    TDEngravePath path;
    for (const TDEngravePathSeg& point : points)
        AppendPathPoint(&path, point.X, point.Y, point.Draw);
    return path;
}

// A single carriage return ends each command, without a line feed: "@0R7" and "@03" become
// "@0R7\r@03\r".
std::string WireOf(const Commands& commands) {
    std::string wire;
    for (const std::string& command : commands)
        wire += command + "\r";
    return wire;
}

// The kind must be one the factory knows: for others it returns null, which is dereferenced here.
// Callers declare the machine first, so the driver is destroyed before it.
std::unique_ptr<TDEngraverDriver> Driver(int8_t kind, const SerialMachine& machine) {
    std::unique_ptr<TDEngraverDriver> driver(CreateEngraverDriver(kind));
    driver->SetPortName(machine.Path().c_str());
    return driver;
}

// What the dialog's callbacks saw, and when they stop the run.
struct Watcher {
    Commands commands;
    std::vector<EngraverReply> replies;
    size_t stopAtCommand = SIZE_MAX; // the command index whose notice answers false
    size_t stopAfterWaits = SIZE_MAX;
    size_t waits = 0;

    static bool OnCommand(const char* command, void* data) {
        auto* self = static_cast<Watcher*>(data);
        // The refused command is not recorded, so the count stays at stopAtCommand and later
        // notices are refused as well.
        if (self->commands.size() == self->stopAtCommand)
            return false;
        self->commands.push_back(command);
        return true;
    }
    static bool OnReply(const EngraverReply& reply, void* data) {
        auto* self = static_cast<Watcher*>(data);
        self->replies.push_back(reply);
        // A poll without an answer arrives as '0' with code 0, and a good answer maps to the same
        // pair. The count means waits only on a silent machine, so stopAfterWaits is set only in
        // tests with one.
        if (reply.Character == '0' && reply.Code == 0)
            ++self->waits;
        return self->waits < self->stopAfterWaits;
    }
    // The callbacks cast the data pointer back to this Watcher, so it has to live for as long as
    // the driver may call them.
    void Install(TDEngraverDriver& driver) { driver.SetCallbacks(&OnCommand, &OnReply, this); }
};

TEST(EngraverSteps, PitchStepsAndTravel) {
    TDIselEP1090 driver;
    EXPECT_EQ(driver.GetStepsPerMm(), 100);
    EXPECT_EQ(driver.MicrometresToSteps(1500), 150);
    EXPECT_EQ(driver.MicrometresToSteps(-1500), -150);
    // 1505 micrometres at 100 steps a millimetre are 150.5 steps; cutting off the fraction would
    // give 150.
    EXPECT_EQ(driver.MicrometresToSteps(1505), 151); // to the nearest step
    EXPECT_EQ(driver.GetTravelYSteps(), 19300);
    // Pitch times steps per millimetre stays at 400000: 4000 x 100 for the default, 20000 x 20 for
    // the last entry. A coarser pitch therefore gives fewer steps.
    const int32_t perMm[] = {160, 100, 80, 40, 20};
    for (int i = 0; i < 5; ++i) {
        driver.SetPitch(GetPitchByIndex(&driver, i));
        EXPECT_EQ(driver.GetStepsPerMm(), perMm[i]) << i;
    }
    // A pitch of zero or less is ignored, so the 20000 set by the loop's last round remains.
    driver.SetPitch(0);
    driver.SetPitch(-5);
    EXPECT_EQ(driver.GetPitch(), 20000);
    // An index outside the list gives 0, while a missing driver gives -1, so the two cases can be
    // told apart.
    EXPECT_EQ(GetPitchByIndex(&driver, 5), 0);
    EXPECT_EQ(GetPitchByIndex(&driver, -1), 0);
    EXPECT_EQ(GetPitchByIndex(nullptr, 0), -1);
}

TEST(EngraverKinds, ListNamesDriversAndDefaults) {
    struct Case {
        int8_t kind;
        const char* name;
        const char* model;
        // Pitch and heights are in micrometres, speeds in micrometres a second, travel in whole
        // millimetres.
        int32_t baud, pitch, travelX, travelY, maxSpeed, speedXY, speedZ, zeroZ;
        std::vector<int32_t> steps;
    };
    const Case cases[] = {
        {10,
         "ISEL CPM-3020",
         "ISEL_CPM_3020",
         19200,
         10000,
         295,
         200,
         130000,
         20000,
         2000,
         60000,
         {100, 1000, 10000, 100000}},
        {12,
         "ISEL CPM-2018",
         "ISEL_CPM_2018",
         19200,
         10000,
         200,
         175,
         90000,
         20000,
         2000,
         60000,
         {100, 1000, 10000, 100000}},
        {13,
         "ISEL CPM-4030",
         "ISEL_CPM_4030",
         19200,
         10000,
         400,
         300,
         140000,
         20000,
         2000,
         60000,
         {100, 1000, 10000, 100000}},
        {11,
         "ISEL EP-1090",
         "ISEL_EP_1090",
         9600,
         4000,
         195,
         193,
         30000,
         30000,
         3000,
         1000,
         {10, 100, 1000, 10000, 100000}},
    };
    // The list order is not the numeric order of the kinds: index 1 is kind 12 and index 3 is kind
    // 11.
    for (int index = 0; index < 4; ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(GetEngraverByIndex(index), c.kind);
        EXPECT_STREQ(GetEngraverName(c.kind), c.name);
        TDEngraverDriver* driver = CreateEngraverDriver(c.kind);
        ASSERT_NE(driver, nullptr);
        EXPECT_STREQ(driver->GetModelName(), c.model);
        EXPECT_STREQ(driver->GetPortName(), "COM2:");
        EXPECT_EQ(driver->GetPort().GetBaudRate(), c.baud);
        EXPECT_EQ(driver->GetPitch(), c.pitch);
        EXPECT_EQ(driver->GetTravelX(), c.travelX);
        EXPECT_EQ(driver->GetTravelY(), c.travelY);
        EXPECT_EQ(driver->GetMaxSpeed(), c.maxSpeed);
        EXPECT_EQ(driver->GetSpeedXY(), c.speedXY);
        EXPECT_EQ(driver->GetSpeedZ(), c.speedZ);
        EXPECT_EQ(driver->GetUpZ(), 1000);
        EXPECT_EQ(driver->GetDownZ(), 1000);
        EXPECT_EQ(driver->GetZeroZ(), c.zeroZ);
        EXPECT_TRUE(driver->GetMirrorY());
        // The loop goes one past the last step size on purpose: that index must answer 0, which
        // marks the end of the list.
        for (size_t i = 0; i <= c.steps.size(); ++i)
            EXPECT_EQ(driver->GetStepSize(int(i)), i < c.steps.size() ? c.steps[i] : 0);
        // The pointer is taken by reference and cleared, so the caller is not left with a dangling
        // one.
        DeleteEngraverDriver(driver);
        EXPECT_EQ(driver, nullptr);
    }
    EXPECT_EQ(GetEngraverByIndex(4), -1);
    EXPECT_EQ(GetEngraverByIndex(-1), -1);
    for (int8_t kind : {int8_t(-1), int8_t(0), int8_t(9), int8_t(14)}) {
        EXPECT_FALSE(HasEngraverName(kind));
        EXPECT_EQ(GetEngraverName(kind), nullptr);
        EXPECT_EQ(CreateEngraverDriver(kind), nullptr);
    }
}

TEST(EngraverReplies, EachFamilyMapsItsCharacters) {
    TDIselEP1090 ep;
    TDIselCPM3020 cpm;
    struct Case {
        char reply;
        uint8_t ep, cpm;
    };
    // Letters count in either case. 18 is the code for a character the family does not know: '9'
    // is known only to the CPM, 'A' only to the EP. The last entry is negative where char is
    // signed, so it also covers a lookup by character value.
    for (const Case& c :
         {Case{'0', 0, 0}, Case{'5', 5, 5}, Case{'8', 8, 8}, Case{'9', 18, 9}, Case{'A', 10, 18},
          Case{'b', 11, 18}, Case{'C', 12, 18}, Case{'D', 13, 13}, Case{'E', 14, 18},
          Case{'f', 15, 15}, Case{'G', 18, 16}, Case{'h', 18, 17}, Case{'Z', 18, 18},
          Case{'\r', 18, 18}, Case{char(0xC0), 18, 18}}) {
        EXPECT_EQ(ep.MapReply(c.reply), c.ep) << c.reply;
        EXPECT_EQ(cpm.MapReply(c.reply), c.cpm) << c.reply;
    }
}

// One raised point: the Part's sequence for each family, byte for byte.
TEST(EngraverWire, OnePointWithoutThePenOnBothFamilies) {
    SerialMachine machine;
    ASSERT_FALSE(machine.Path().empty());
    const TDEngravePath path = MakePath({{500, 0, 0}});
    {
        auto ep = Driver(kEngraverEp1090, machine);
        Watcher watcher;
        watcher.Install(*ep);
        EXPECT_TRUE(ep->Engrave(path));
        // Y is mirrored: 193 mm x 100 - 0 = 19300. The height is zero height less lift, 1000 -
        // 1000 = 0, and 30 mm/s gives 3000 steps a second.
        const std::string lift = "@0M 500, 3000, 19300, 3000, 0, 300, 0, 40";
        const Commands expected = {"@0R7", "@03", "@0M 500, 800, 19300, 800", "@07", lift, lift,
                                   lift,   "@0R7"};
        EXPECT_EQ(watcher.commands, expected);
        EXPECT_EQ(machine.Wire(), WireOf(expected));
        EXPECT_FALSE(ep->GetPort().IsOpen());
    }
    SerialMachine cpmMachine;
    auto cpm = Driver(kEngraverCpm3020, cpmMachine);
    EXPECT_TRUE(cpm->Engrave(path));
    // At 40 steps a millimetre the mirrored y is 200 x 40 = 8000. The lift is 60 - 1 = 59 mm, sent
    // as -2360 because this family takes heights below zero as negative. Unlike the EP, it also
    // gets its tool output switched on and off.
    const std::string lift = "@0M 500, 800, 8000, 800, -2360, 80, 0, 40";
    const Commands expected = {
        "@0R7", "@03",   "@0M 500, 800, 8000, 800", "@0B2,1", "@07", lift, lift, lift,
        "@0R7", "@0B2,0"};
    EXPECT_EQ(cpmMachine.Wire(), WireOf(expected));
}

TEST(EngraverWire, ThePenLowersWhereTheToolStandsAndTravelRaisesIt) {
    SerialMachine machine;
    auto cpm = Driver(kEngraverCpm3020, machine);
    cpm->SetMirrorY(false);
    EXPECT_TRUE(cpm->Engrave(MakePath({{0, 0, 0}, {100, 0, 1}, {100, 50, 1}, {300, 50, 0}})));
    auto move = [](int x, int y, const char* z) {
        return "@0M " + std::to_string(x) + ", 800, " + std::to_string(y) + ", 800, " + z +
               ", 80, 0, 40";
    };
    const char* up = "-2360";   // 59 mm
    const char* down = "-2440"; // 61 mm
    // After one first lift, each point costs two moves: one at the place already reached with the
    // new height, then one to the point. So (100, 0) appears twice while the tool stays down, and
    // the tool rises at (100, 50) before it travels to (300, 50).
    const Commands expected = {"@0R7",
                               "@03",
                               "@0M 0, 800, 0, 800",
                               "@0B2,1",
                               "@07",
                               move(0, 0, up),
                               move(0, 0, up),
                               move(0, 0, up),
                               move(0, 0, down),
                               move(100, 0, down),
                               move(100, 0, down),
                               move(100, 50, down),
                               move(100, 50, up),
                               move(300, 50, up),
                               "@0R7",
                               "@0B2,0"};
    EXPECT_EQ(machine.Commands(), expected);
}

// A stop mid-run sends nothing more of the run, but raises the tool where it stands and
// switches the tool output off.
TEST(EngraverSafety, AStopRaisesTheToolAndSwitchesItsOutputOff) {
    SerialMachine machine;
    auto cpm = Driver(kEngraverCpm3020, machine);
    cpm->SetMirrorY(false);
    Watcher watcher;
    watcher.stopAtCommand = 9; // the engraving move to (100, 0)
    watcher.Install(*cpm);
    EXPECT_FALSE(cpm->Engrave(MakePath({{0, 0, 0}, {100, 0, 1}, {200, 0, 1}})));
    const Commands commands = machine.Commands();
    // Nine commands went out before the refusal, then the lift and the output switch. Those two
    // are sent although the callback would still answer false.
    ASSERT_EQ(commands.size(), 11u);
    EXPECT_EQ(commands[8], "@0M 0, 800, 0, 800, -2440, 80, 0, 40"); // lowered at (0, 0)
    EXPECT_EQ(commands[9], "@0M 0, 800, 0, 800, -2360, 80, 0, 40"); // raised there
    EXPECT_EQ(commands[10], "@0B2,0");
    EXPECT_FALSE(cpm->GetPort().IsOpen());

    // A stop before the first point is reached leaves nothing to make safe.
    SerialMachine early;
    auto ep = Driver(kEngraverEp1090, early);
    Watcher first;
    // Only the first command passes. No position has been reached and this family has no tool
    // output, so nothing follows it.
    first.stopAtCommand = 1;
    first.Install(*ep);
    EXPECT_FALSE(ep->Engrave(MakePath({{0, 0, 1}})));
    EXPECT_EQ(early.Commands(), Commands{"@0R7"});
}

TEST(EngraverSafety, AnErrorReplyEndsTheRunAndTheToolIsRaised) {
    // Only the lowered move to x 100 is answered with an error; the lowering at x 0 succeeds.
    SerialMachine machine([](const std::string& command) -> std::optional<char> {
        return command.find("-2440") != std::string::npos && command.rfind("@0M 100", 0) == 0 ? '3'
                                                                                              : '0';
    });
    auto cpm = Driver(kEngraverCpm2018, machine);
    cpm->SetMirrorY(false);
    Watcher watcher;
    watcher.Install(*cpm);
    EXPECT_FALSE(cpm->Engrave(MakePath({{0, 0, 0}, {100, 0, 1}, {200, 0, 1}})));
    ASSERT_FALSE(watcher.replies.empty());
    // The replies to the closing lift and switch do not reach the callback, so the error is the
    // last one it saw.
    EXPECT_EQ(watcher.replies.back().Code, 3);
    EXPECT_EQ(watcher.replies.back().Character, '3');
    const Commands commands = machine.Commands();
    ASSERT_EQ(commands.size(), 12u);
    EXPECT_EQ(commands[9], "@0M 100, 800, 0, 800, -2440, 80, 0, 40");
    // The failed move had already been sent, so the tool is raised at its target (100, 0), not at
    // the point before as after a refused command.
    EXPECT_EQ(commands[10], "@0M 100, 800, 0, 800, -2360, 80, 0, 40");
    EXPECT_EQ(commands[11], "@0B2,0");
    EXPECT_FALSE(cpm->GetPort().IsOpen());
}

TEST(EngraverInitialise, EveryCommandGoesOutEvenAfterAFailure) {
    SerialMachine machine([](const std::string& command) -> std::optional<char> {
        return command == "@07" ? '1' : '0';
    });
    auto cpm = Driver(kEngraverCpm4030, machine);
    // The error reply to "@07" neither holds back the other two commands nor makes the result
    // false.
    EXPECT_TRUE(cpm->Initialize());
    EXPECT_EQ(machine.Commands(), (Commands{"@07", "@0R7", "@0B2,0"}));
    EXPECT_FALSE(cpm->GetPort().IsOpen());
    machine.SetScript([](const std::string&) -> std::optional<char> { return 'E'; });
    auto ep = Driver(kEngraverEp1090, machine);
    EXPECT_FALSE(ep->Initialize());
    // The machine keeps its record across both drivers: three commands from the CPM and two from
    // the EP, which has no output to switch.
    EXPECT_EQ(machine.Commands().size(), 5u);
}

// A stop while waiting ends the whole reset: nothing more goes to the machine.
TEST(EngraverInitialise, AStopEndsTheReset) {
    SerialMachine machine([](const std::string&) { return std::nullopt; });
    auto cpm = Driver(kEngraverCpm3020, machine);
    Watcher watcher;
    watcher.stopAfterWaits = 2;
    watcher.Install(*cpm);
    EXPECT_FALSE(cpm->Initialize());
    EXPECT_EQ(cpm->LastSendResult(), EngraverSendResult::Stopped);
    EXPECT_EQ(machine.Commands(), Commands{"@07"});
    EXPECT_FALSE(cpm->GetPort().IsOpen());
}

TEST(EngraverMoveTo, BothFamiliesAndAZAboveTheZeroHeight) {
    SerialMachine machine;
    auto ep = Driver(kEngraverEp1090, machine);
    // Arguments are micrometres and micrometres a second. Y 2000 is mirrored to (193000 - 2000) /
    // 10 = 19100 steps, and z 500 goes out as a positive 50.
    EXPECT_TRUE(ep->MoveTo(1000, 20000, 2000, 20000, 500, 3000));
    auto cpm = Driver(kEngraverCpm3020, machine);
    // The same call at 40 steps a millimetre: y is 8000 - 80 = 7920 and z 500 becomes -20.
    EXPECT_TRUE(cpm->MoveTo(1000, 20000, 2000, 20000, 500, 3000));
    // A lift above the zero height: z is negative, its negation goes out as one number.
    EXPECT_TRUE(cpm->MoveTo(0, 20000, 0, 20000, -1000, 3000));
    // The lift exceeds the zero height of 60000 by 1000, so Engrave reaches the same z of 40 as
    // the move before. Path y 8000 is mirrored to 0.
    cpm->SetUpZ(61000);
    EXPECT_TRUE(cpm->Engrave(MakePath({{0, 8000, 0}})));
    const Commands commands = machine.Commands();
    ASSERT_GE(commands.size(), 9u);
    EXPECT_EQ(commands[0], "@0M 100, 2000, 19100, 2000, 50, 300, 0, 21");
    EXPECT_EQ(commands[1], "@0M 40, 800, 7920, 800, -20, 120, 0, 40");
    EXPECT_EQ(commands[2], "@0M 0, 800, 8000, 800, 40, 120, 0, 40");
    // Three moves and the five opening commands of Engrave come first, so index 8 is its first
    // lift.
    EXPECT_EQ(commands[8], "@0M 0, 800, 0, 800, 40, 80, 0, 40");
    EXPECT_EQ(machine.Wire().find("--"), std::string::npos);
}

// No reply: the wait polls about every 100 ms, each time through the reply callback with "0",
// until the callback stops it.
TEST(EngraverSilence, TheReplyCallbackEndsTheWait) {
    SerialMachine machine([](const std::string&) { return std::nullopt; });
    auto ep = Driver(kEngraverEp1090, machine);
    Watcher watcher;
    watcher.stopAfterWaits = 3;
    watcher.Install(*ep);
    EXPECT_FALSE(ep->SendCommand("@07"));
    EXPECT_EQ(watcher.waits, 3u);
    EXPECT_FALSE(ep->GetPort().IsOpen());
}

// Without callbacks nobody could stop the wait: the driver gives up on its own.
TEST(EngraverSilence, WithoutCallbacksASilentMachineIsGivenUp) {
    SerialMachine machine([](const std::string&) { return std::nullopt; });
    auto ep = Driver(kEngraverEp1090, machine);
    EXPECT_FALSE(ep->SendCommand("@07"));
    EXPECT_EQ(ep->LastSendResult(), EngraverSendResult::NoAnswer);
    EXPECT_FALSE(ep->GetPort().IsOpen());
}

TEST(EngraverPort, APortNameThatIsNoCharacterDeviceIsNeverWritten) {
    TempFolder folder;
    const std::string file = folder.path() + "/COM2";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // driver tries the port.
    std::ofstream(file) << "keep";
    TDIselEP1090 ep;
    ep.SetPortName(file.c_str());
    EXPECT_FALSE(ep.Initialize());
    EXPECT_FALSE(ep.Engrave(MakePath({{0, 0, 1}})));
    EXPECT_EQ(ep.GetPort().LastOpenResult(), platform::SerialOpenResult::NotCharacterDevice);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    TDIselComPort unnamed;
    // Without a name the port is not configured and does not open. A name alone is not enough
    // either: "COM0:" matches no device.
    EXPECT_FALSE(unnamed.IsConfigured());
    EXPECT_FALSE(unnamed.Open());
    EXPECT_FALSE(unnamed.SetBaudRate(0));
    unnamed.SetPortName("COM0:");
    EXPECT_TRUE(unnamed.SetBaudRate(9600));
    EXPECT_FALSE(unnamed.Open());
    EXPECT_EQ(unnamed.LastOpenResult(), platform::SerialOpenResult::NoDevice);
}

} // namespace
