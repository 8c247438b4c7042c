/*
 * Drives the engraving dialog by clicking its buttons and typing into its fields, against a
 * machine simulated on a serial line. The job and the points are handed over by address, so tests
 * see the dialog's changes in them directly, while the simulated machine records the commands and
 * a hook records the messages. A test that moves or starts the machine first calls Open and clicks
 * Reset, since those controls stay disabled until the machine has answered a reset on the chosen
 * port. A click returns only when its action has ended, so Stop is pressed from a timer.
 */
#include "output/ui/dlg_engrave.h"

#include "empty_machine_runs.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "output/engravers/engraver_driver.h"
#include "output/engravers/engraver_kinds.h"
#include "platform/input/system_beep.h"
#include "platform/settings/registry.h"
#include "qt_app.h"
#include "serial_machine.h"
#include "temp_folder.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The beep hook is a free function with no link to the fixture, so its count is global and SetUp
// puts it back to 0.
int beeps = 0;
void CountBeep(uint32_t) {
    ++beeps;
}

std::string Text(QLineEdit* field) {
    return field->text().toStdString();
}

// The controls that need a machine made ready by Reset.
void ExpectMachineControls(const TdlgEngraver& d, bool enabled) {
    for (const QWidget* control :
         std::initializer_list<QWidget*>{d.cmdXPlus, d.cmdXMinus, d.cmdYPlus, d.cmdYMinus,
                                         d.cmdZPlus, d.cmdZMinus, d.cmdGotoPoint, d.cmdStart})
        EXPECT_EQ(control->isEnabled(), enabled) << control->objectName().toStdString();
}

// The dialog over a drawing with one line, its measuring points, an EP-1090 on a simulated
// machine whose port the job names, the English texts, a store of preferences of the test's own
// and a hook that answers and records every message.
class EngraveDialog : public ::testing::Test {
protected:
    EngraveDialog() { EnsureQApplication(); }
    void SetUp() override {
        ASSERT_FALSE(machine.Path().empty());
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
        platform::SetRegistryFolders(user.path(), system.path());
        // The hook answers at once, so no box waits for a user, and messages keeps the requests in
        // the order they came.
        SetMessageBoxHook([this](const MessageBoxRequest& request) {
            messages.push_back(request);
            return answer;
        });
        beeps = 0;
        platform::SetBeepHook(&CountBeep);
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(20000, 10000));
        drawing.GetModel()->AddObject(line);
        job.Drawing = &drawing;
        job.MeasuringPoints = &points;
        job.MachineKind = uint8_t(kEngraverEp1090);
        job.SettingsValid = 1;
        TDEngraverSettings& s = job.Settings;
        std::strncpy(s.Port, machine.Path().c_str(), sizeof s.Port - 1);
        // Speeds, heights and the pitch are stored as thousandths of what the fields show: a speed
        // typed as 25 becomes 25000, so these are 30, 3, 1, 1, 1 and 4.
        s.SpeedXY = 30000;
        s.SpeedZ = 3000;
        s.UpZ = 1000;
        s.DownZ = 1000;
        s.ZeroZ = 1000;
        s.Pitch = 4000;
        s.MirrorY = 0;
    }
    void TearDown() override {
        // The dialog goes first, while the hooks and the job it was given still exist. The message
        // hook captures this fixture and must be taken out before the fixture is destroyed.
        dialog.reset();
        SetMessageBoxHook(nullptr);
        platform::SetBeepHook(nullptr);
        platform::SetRegistryFolders("", "");
        FreeLanguageTable();
    }
    // Coordinates and offsets are in thousandths of a millimetre. Pass measured as true where
    // offsets of 0 must stay 0, because an unmeasured first point without offsets is started 5 mm
    // off by the dialog.
    void AddPoint(int32_t x, int32_t y, int32_t offsetX = 0, int32_t offsetY = 0,
                  bool measured = false) {
        TDMeasure point;
        point.NominalX = x;
        point.NominalY = y;
        point.OffsetX = offsetX;
        point.OffsetY = offsetY;
        point.Measured = measured;
        *points.AppendSlots(1) = point;
    }
    // Shows a new dialog over the same job and points, with millimetres and three decimals, so
    // that 5000 reads as "5.000". A second call deletes the dialog of the first, and references
    // from the earlier call must not be used after it. Changes to the job have to be made before
    // the call if the dialog is to start with them.
    TdlgEngraver& Open() {
        dialog = std::make_unique<TdlgEngraver>();
        dialog->SetUnitContext(UnitContext{kUnitMillimetre, 3});
        dialog->SetJob(&job);
        dialog->show();
        return *dialog;
    }
    std::u16string LastMessage() const {
        return messages.empty() ? u"<none>" : messages.back().text;
    }

    SerialMachine machine;
    TempFolder user, system;
    TDVecDocument drawing{TDMatPoint(0, 0), TDMatPoint(100000, 80000)};
    TDArray<TDMeasure> points;
    EngraveJob job;
    std::unique_ptr<TdlgEngraver> dialog;
    std::vector<MessageBoxRequest> messages;
    int answer = IDOK;
};

TEST_F(EngraveDialog, OnlyTheResetAndTheListsWorkUntilTheFirstMachineAction) {
    AddPoint(0, 0);
    AddPoint(20000, 0);
    TdlgEngraver& d = Open();
    // An unmeasured first point without offsets starts 5 mm off.
    EXPECT_EQ(Text(d.edtXDiff), "5.000");
    EXPECT_EQ(Text(d.edtYDiff), "5.000");
    for (QWidget* enabled : std::initializer_list<QWidget*>{d.cmdReset, d.cmdCancel, d.cmdClose,
                                                            d.cmdClrDiff, d.cmbDevice, d.cmbPort,
                                                            d.cmbPitch, d.cmdNext, d.cmdSetForAll})
        EXPECT_TRUE(enabled->isEnabled()) << enabled->objectName().toStdString();
    for (QWidget* disabled : std::initializer_list<QWidget*>{
             d.cmdXPlus, d.cmdXMinus, d.cmdYPlus, d.cmdYMinus, d.cmdZPlus, d.cmdZMinus,
             d.cmdGotoPoint, d.cmdStart, d.cmdPrev, d.cmdStop})
        EXPECT_FALSE(disabled->isEnabled()) << disabled->objectName().toStdString();

    // A reset the machine refuses ends the busy state, but what needs a ready machine stays off.
    machine.SetScript([](const std::string&) -> std::optional<char> { return 'E'; });
    d.cmdReset->click();
    // The second command goes out although the first was refused: an error reply does not cut the
    // reset short, while a missing answer does, as the tests of a silent machine show.
    EXPECT_EQ(machine.Commands(), (std::vector<std::string>{"@07", "@0R7"}));
    EXPECT_EQ(LastMessage(), u"The machine reports error E.");
    ExpectMachineControls(d, false);
    for (QWidget* enabled :
         std::initializer_list<QWidget*>{d.cmdReset, d.cmdClose, d.cmdNext, d.cmbPort})
        EXPECT_TRUE(enabled->isEnabled()) << enabled->objectName().toStdString();
    EXPECT_FALSE(d.cmdStop->isEnabled());
    EXPECT_FALSE(d.cmdPrev->isEnabled());

    // A reset the machine answers makes it ready; another port's machine is not.
    machine.SetScript([](const std::string&) -> std::optional<char> { return '0'; });
    d.cmdReset->click();
    ExpectMachineControls(d, true);
    // Readiness belongs to the port that was reset, so typing another name takes it away. The test
    // resets again once the path is back.
    d.cmbPort->setEditText("COM1:");
    ExpectMachineControls(d, false);
    d.cmbPort->setEditText(QString::fromStdString(machine.Path()));
    d.cmdReset->click();
    ExpectMachineControls(d, true);
    // A reset that fails takes the readiness away again.
    machine.SetScript([](const std::string&) -> std::optional<char> { return 'E'; });
    d.cmdReset->click();
    ExpectMachineControls(d, false);
}

// A machine that never answers. Stop is pressed whenever it can be, as a user would press it
// again and again; each press is counted.
class StopPresser {
public:
    // The timer can fire only while events are handled, which the dialog does inside a click that
    // waits for the machine. Stop is clicked only while it is enabled, so presses counts the stops
    // the dialog offered to take. The lambda holds the dialog by reference, so the presser must be
    // destroyed first; as a local of the test it is, because TearDown deletes the dialog later.
    StopPresser(TdlgEngraver& dialog, int intervalMs) {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this, &dialog] {
            if (dialog.cmdStop->isEnabled()) {
                ++presses;
                dialog.cmdStop->click();
            }
        });
        timer_.start();
    }
    int presses = 0;

private:
    QTimer timer_;
};

TEST_F(EngraveDialog, OneStopEndsTheWholeResetOfAMachineThatDoesNotAnswer) {
    AddPoint(0, 0);
    job.MachineKind = uint8_t(kEngraverCpm3020);
    machine.SetScript([](const std::string&) -> std::optional<char> { return std::nullopt; });
    TdlgEngraver& d = Open();
    // With a try every 300 ms, a dialog that went on to the next command after the first Stop
    // would soon be pressed again, and the count would pass 1.
    StopPresser stop(d, 300);
    d.cmdReset->click();
    EXPECT_EQ(stop.presses, 1);
    // A reset of this machine has three commands when each gets a reply, so a single one here
    // means that Stop dropped the rest too.
    EXPECT_EQ(machine.Commands(), std::vector<std::string>{"@07"});
    // The user ended it: nothing to report.
    EXPECT_TRUE(messages.empty());
    ExpectMachineControls(d, false);
    EXPECT_TRUE(d.cmdReset->isEnabled());
    EXPECT_FALSE(d.cmdStop->isEnabled());
}

// Without a Stop the reset of a silent machine ends by itself, naming the port in the user's
// language. (Stop is pressed only long after the set-up command's wait, should it go on.)
class EngraveSilentMachine : public EngraveDialog, public ::testing::WithParamInterface<int> {};

TEST_P(EngraveSilentMachine, AResetThatGetsNoAnswerEndsAfterAWaitNamingThePort) {
    // Replaces the English table loaded by SetUp, so the dialog and the expected text below use
    // the same language.
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(GetParam())));
    AddPoint(0, 0);
    machine.SetScript([](const std::string&) -> std::optional<char> { return std::nullopt; });
    TdlgEngraver& d = Open();
    // The first press would come after 20 s, so a count of 0 shows that the wait ended earlier by
    // itself.
    StopPresser stop(d, 20000);
    d.cmdReset->click();
    EXPECT_EQ(stop.presses, 0);
    EXPECT_EQ(machine.Commands(), std::vector<std::string>{"@07"});
    const std::u16string silent =
        GetUiTextFormat("IDS_ENGRAVE_NoAnswer", QString::fromStdString(machine.Path()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(LastMessage(), silent);
    // The mask 0xF0 keeps the icon bits of the type and drops those for the buttons.
    EXPECT_EQ(messages.back().type & 0xF0, MB_ICONERROR);
    EXPECT_EQ(d.edtError->text().toStdU16String(), silent);
    ExpectMachineControls(d, false);
    EXPECT_TRUE(d.cmdReset->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EngraveSilentMachine,
                         ::testing::Values(LANGUAGE_ENGLISH, LANGUAGE_GERMAN));

TEST_F(EngraveDialog, GotoMovesToTheOffsetAtTheZeroHeightAndMarksThePointMeasured) {
    AddPoint(0, 0, 2000, 3000, true);
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    d.cmdGotoPoint->click();
    // 100 steps a millimetre; no mirroring in this job.
    EXPECT_EQ(machine.Commands().back(), "@0M 200, 3000, 300, 3000, 100, 300, 0, 21");
    EXPECT_TRUE(points.GetItem(0)->Measured);
    EXPECT_EQ(d.edtError->text(), GetUiTextQ("IDS_OK"));
}

TEST_F(EngraveDialog, OffsetsAreCheckedAgainstTheMachinesTravel) {
    AddPoint(0, 0, 0, 0, true);
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    const size_t sent = machine.Commands().size();
    // 196 mm is past the limit, so the click must beep, report and send nothing. -195 mm is still
    // accepted and gives -195 x 100 = -19500 steps.
    d.edtXDiff->setText("196");
    d.cmdGotoPoint->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_DlgNumFeldWertFalsch"));
    EXPECT_EQ(machine.Commands().size(), sent);
    EXPECT_EQ(beeps, 1);
    d.edtXDiff->setText("-195");
    d.cmdGotoPoint->click();
    EXPECT_EQ(points.GetItem(0)->OffsetX, -195000);
    EXPECT_EQ(machine.Commands().back(), "@0M -19500, 3000, 0, 3000, 100, 300, 0, 21");
}

TEST_F(EngraveDialog, JoggingStepsTheOffsetsAndTheZeroHeight) {
    AddPoint(0, 0, 0, 0, true);
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    ASSERT_EQ(d.cmbStep->count(), 5);
    EXPECT_EQ(d.cmbStep->itemText(2).toStdString(), "1.000 mm");
    d.cmbStep->setCurrentIndex(2);
    // Y plus lowers its offset while X plus raises its own, so one step of 1 mm each leads to 1000
    // and -1000, sent as 100 and -100 steps. Z minus takes ZeroZ from 1000 to 0. The last command
    // holds all three results.
    d.cmdYPlus->click();
    EXPECT_EQ(points.GetItem(0)->OffsetY, -1000);
    EXPECT_EQ(Text(d.edtYDiff), "-1.000");
    d.cmdXPlus->click();
    d.cmdZMinus->click();
    EXPECT_EQ(points.GetItem(0)->OffsetX, 1000);
    EXPECT_EQ(job.Settings.ZeroZ, 0);
    EXPECT_EQ(machine.Commands().back(), "@0M 100, 3000, -100, 3000, 0, 300, 0, 21");
}

TEST_F(EngraveDialog, AMachineChangeStoresThePreviousMachineAndShowsTheNewDefaults) {
    AddPoint(0, 0);
    TdlgEngraver& d = Open();
    d.edtZPos->setText("2");
    ASSERT_TRUE(d.cmbDevice->currentIndex() == 3);
    d.cmbDevice->setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to make the dialog act.
    Q_EMIT d.cmbDevice->activated(0);
    EXPECT_EQ(job.MachineKind, kEngraverCpm3020);
    EXPECT_EQ(Text(d.edtZPos), "60.000");
    EXPECT_EQ(d.cmbPitch->currentText().toStdString(), "10.000 mm");
    EXPECT_EQ(d.cmbPort->currentText().toStdString(), "COM2:");
    // The machine that was left is stored under its own name with the port and speed it had. The
    // new one only shows its defaults, and nothing is stored for it yet.
    TDPrefDeviceSettings stored{};
    ASSERT_TRUE(ReadPrefDeviceSettings("ISEL_EP_1090", stored));
    EXPECT_EQ(std::string(stored.Port), machine.Path());
    EXPECT_EQ(stored.SpeedXY, 30000);
    EXPECT_FALSE(ReadPrefDeviceSettings("ISEL_CPM_3020", stored));
}

TEST_F(EngraveDialog, APortNameInSmallLettersSelectsItsEntryAndATypedPathIsKept) {
    AddPoint(0, 0);
    std::strcpy(job.Settings.Port, "com3:");
    TdlgEngraver& d = Open();
    EXPECT_EQ(d.cmbPort->currentIndex(), 2);
    // Blanks around a typed path are dropped, and the job and the driver both take the name at
    // once, without a button being pressed.
    d.cmbPort->setEditText("  /dev/ttyUSB7 ");
    EXPECT_STREQ(job.Settings.Port, "/dev/ttyUSB7");
    EXPECT_STREQ(d.Driver()->GetPortName(), "/dev/ttyUSB7");
}

TEST_F(EngraveDialog, StopDuringThePathBuildSendsNothing) {
    AddPoint(0, 0, 0, 0, true);
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    const size_t sent = machine.Commands().size();
    int applied = 0;
    d.OnApplyMeasuringPoints = [&](TdlgEngraver*, TDArray<TDMeasure>* list) {
        EXPECT_EQ(list, &points);
        ++applied;
    };
    d.tab->setCurrentWidget(d.tabStart);
    // The click on Start does not return before the run is over, so Stop is queued with a delay of
    // 0 and comes as soon as the run handles events. That is before the first command is sent, so
    // the count stays where the reset left it.
    QTimer::singleShot(0, d.cmdStop, [&] { d.cmdStop->click(); });
    d.cmdStart->click();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(machine.Commands().size(), sent);
    EXPECT_TRUE(d.tab->isTabEnabled(d.tab->indexOf(d.tabMeasure)));
    EXPECT_TRUE(d.cmdStart->isEnabled());
    EXPECT_FALSE(d.cmdStop->isEnabled());
}

TEST_F(EngraveDialog, ARunEngravesThePathAndShowsEachCommand) {
    AddPoint(0, 0, 0, 0, true);
    job.Content = 1;
    job.Border = 1;
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    d.cmdStart->click();
    const std::vector<std::string> commands = machine.Commands();
    ASSERT_GT(commands.size(), 8u);
    // Commands 0 and 1 came from the reset, so number 2 is the first of the run. The run opens and
    // closes with the command that also ends a reset.
    EXPECT_EQ(commands[2], "@0R7");
    EXPECT_EQ(commands.back(), "@0R7");
    EXPECT_EQ(d.pnlProgressMsg->text().toStdString(), "@0R7");
    EXPECT_TRUE(messages.empty());
}

// A run with nothing to engrave sends nothing and says why.
TEST_F(EngraveDialog, ARunWithNothingToEngraveSaysWhy) {
    const TDVecDocument empty{TDMatPoint(0, 0), TDMatPoint(100000, 80000)};
    for (const EmptyMachineRun& c : kEmptyMachineRuns) {
        SCOPED_TRACE(c.why);
        TakeEmptyMachineRun(job, c, &drawing, &empty);
        // Each case changes the shared job and then gets a new dialog, for which no reset has been
        // made yet, so Reset comes before Start. The messages are cleared after it so that the one
        // counted below comes from Start.
        TdlgEngraver& d = Open();
        d.cmdReset->click();
        const size_t before = machine.Commands().size();
        messages.clear();
        d.cmdStart->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, GetUiText(c.why));
        EXPECT_EQ(machine.Commands().size(), before);
        EXPECT_TRUE(d.cmdStart->isEnabled());
    }
}

TEST_F(EngraveDialog, AnErrorReplyShowsTheMachineMessageAndAnUnknownOneOnlyBeeps) {
    AddPoint(0, 0, 0, 0, true);
    job.MachineKind = uint8_t(kEngraverCpm3020);
    TdlgEngraver& d = Open();
    machine.SetScript([](const std::string&) -> std::optional<char> { return '9'; });
    d.cmdReset->click();
    ASSERT_EQ(messages.size(), 3u); // each of the three commands of the reset
    EXPECT_EQ(LastMessage(), u"The machine reports error 9.");
    EXPECT_EQ(messages.back().type & 0xF0, MB_ICONERROR);
    EXPECT_TRUE(d.edtError->text().isEmpty());

    // The same character means nothing to an EP-1090: a beep, no message.
    messages.clear();
    beeps = 0;
    d.cmbDevice->setCurrentIndex(3);
    Q_EMIT d.cmbDevice->activated(3);
    // Choosing another machine puts that machine's default port in the field, so the simulated
    // path has to be set again before the reset.
    std::strncpy(job.Settings.Port, machine.Path().c_str(), sizeof job.Settings.Port - 1);
    d.cmbPort->setEditText(QString::fromStdString(machine.Path()));
    d.cmdReset->click();
    EXPECT_TRUE(messages.empty());
    // One beep for each of the two commands in the reset of an EP-1090.
    EXPECT_EQ(beeps, 2);
}

TEST_F(EngraveDialog, CloseStoresTheSettingsAndCancelStoresNothing) {
    AddPoint(0, 0, 0, 0, true);
    TdlgEngraver& d = Open();
    d.edtXYSpeed->setText("25");
    d.cmdCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    TDPrefDeviceSettings stored{};
    EXPECT_FALSE(ReadPrefDeviceSettings("ISEL_EP_1090", stored));

    // This deletes the first dialog, so d must not be used from here on.
    TdlgEngraver& again = Open();
    again.edtXYSpeed->setText("25");
    // A speed of 0 is refused: Close reports it and leaves the dialog open. The next click, with 2
    // in the field, stores 2000.
    again.edtZSpeed->setText("0");
    again.cmdClose->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_DlgNumFeldWertFalsch"));
    EXPECT_TRUE(again.isVisible());
    again.edtZSpeed->setText("2");
    again.cmdClose->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    ASSERT_TRUE(ReadPrefDeviceSettings("ISEL_EP_1090", stored));
    EXPECT_EQ(stored.SpeedXY, 25000);
    EXPECT_EQ(stored.SpeedZ, 2000);
    EXPECT_EQ(job.Settings.SpeedXY, 25000);
}

// A port that is a file, or missing, is refused with its reason and never written.
TEST_F(EngraveDialog, APortThatIsNoSerialDeviceIsRefusedWithAMessage) {
    AddPoint(0, 0, 0, 0, true);
    const std::string file = user.path() + "/notes.txt";
    { std::ofstream(file) << "keep"; }
    std::strcpy(job.Settings.Port, file.c_str());
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    EXPECT_EQ(LastMessage(),
              GetUiTextFormat("IDS_ENGRAVE_PortNotSerial", QString::fromStdString(file)));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    EXPECT_FALSE(d.cmdGotoPoint->isEnabled());
    d.cmbPort->setEditText("COM0:");
    d.cmdReset->click();
    EXPECT_EQ(LastMessage(), GetUiTextFormat("IDS_ENGRAVE_PortMissing", QString("COM0:")));
}

// The machine's cable is pulled while the dialog waits for its answer in a run: the run ends
// with a message naming the port instead of waiting on a line that cannot answer, and the status
// line says so in the user's language. (Stop is pressed after a few seconds should it go on
// waiting.)
class EngraveHangUp : public EngraveDialog, public ::testing::WithParamInterface<int> {};

TEST_P(EngraveHangUp, ALineThatHangsUpDuringARunEndsItNamingThePort) {
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(GetParam())));
    AddPoint(0, 0, 0, 0, true);
    job.Border = 1;
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    size_t heard = 0;
    // The script is set after the reset, so heard counts commands of the run alone: three get the
    // answer 0, and the fourth drops the line without one.
    machine.SetScript([&](const std::string&) -> std::optional<char> {
        if (++heard < 4)
            return '0';
        machine.HangUp();
        return std::nullopt;
    });
    d.tab->setCurrentWidget(d.tabStart);
    // cmdStop is also the timer's context object. When the run ends sooner, the dialog is deleted
    // with the timer still pending, and the click is dropped with it.
    QTimer::singleShot(3000, d.cmdStop, [&] { d.cmdStop->click(); });
    d.cmdStart->click();
    EXPECT_EQ(heard, 4u);
    const std::u16string hungUp =
        GetUiTextFormat("IDS_ENGRAVE_PortHungUp", QString::fromStdString(machine.Path()));
    EXPECT_EQ(LastMessage(), hungUp);
    EXPECT_EQ(d.edtError->text().toStdU16String(), hungUp);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(d.cmdStart->isEnabled());
    EXPECT_FALSE(d.cmdStop->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EngraveHangUp,
                         ::testing::Values(LANGUAGE_ENGLISH, LANGUAGE_GERMAN));

// The machine's line is used raw while the dialog talks to it and has its own settings again
// once the port is closed.
TEST_F(EngraveDialog, ClosingThePortGivesTheLineBackItsSettings) {
    AddPoint(0, 0, 0, 0, true);
    // Terminal settings belong to the line and not to a descriptor, so this second one shows what
    // the dialog does to them. O_NOCTTY keeps the line from becoming the controlling terminal of
    // the test.
    const int line = ::open(machine.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(line, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(line, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON); // a fresh terminal is cooked
    TdlgEngraver& d = Open();
    d.cmdReset->click();
    d.cmdGotoPoint->click();
    // Two commands of the reset and one move show that the port was in use. The dialog still
    // exists when the settings are read below, so the line must be given back after an action and
    // not just when the dialog is deleted.
    ASSERT_EQ(machine.Commands().size(), 3u);
    termios after{};
    ASSERT_EQ(::tcgetattr(line, &after), 0);
    ::close(line);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
}

} // namespace
