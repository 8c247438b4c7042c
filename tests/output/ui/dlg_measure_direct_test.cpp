/*
 * Clicks through the direct measuring dialog and compares the HP-GL text that reaches a simulated
 * plotter. The fixture writes a printers.conf with two queues on the plotter's line, one on a
 * network address and one on a plain file, and the dialog finds its port through the queue name in
 * the job. Offsets and marks are changed in the test's own points, while the plotter model and the
 * queue are taken back with GetData. The last test works without the fixture and finds its queue
 * on a print server as an unprivileged user.
 */
#include "output/ui/dlg_measure_direct.h"

#include "foundation/program/language_table.h"
#include "foundation/ui/message_box.h"
#include "platform/input/system_beep.h"
#include "printqueue/print_queues.h"
#include "qt_app.h"
#include "serial_machine.h"
#include "temp_folder.h"
#include "unprivileged.h"
#include "user_print_server.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int beeps = 0;
void CountBeep(uint32_t) {
    ++beeps;
}

std::string Text(QLineEdit* field) {
    return field->text().toStdString();
}

// The dialog over the print queues of a configuration of the test's own, one of them a plotter
// simulated on a pseudo-terminal, with the English texts and a hook that answers and records
// every message.
class MeasureDirectDialog : public ::testing::Test {
protected:
    MeasureDirectDialog() { EnsureQApplication(); }
    void SetUp() override {
        ASSERT_FALSE(plotter.Path().empty());
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
        SetMessageBoxHook([this](const MessageBoxRequest& request) {
            messages.push_back(request);
            return IDOK;
        });
        beeps = 0;
        platform::SetBeepHook(&CountBeep);
        file = folder.path() + "/document.plt";
        // Both streams are temporaries that close at the end of their statements, so the files are
        // complete before the queue directory is given the configuration.
        std::ofstream(file) << "keep";
        std::ofstream(folder.path() + "/printers.conf")
            << "<Printer Plotter>\nDeviceURI serial:" << plotter.Path()
            << "?baud=9600\n</Printer>\n<Printer Serial>\nDeviceURI serial:" << plotter.Path()
            << "?baud=19200+stop=2+flow=soft\n</Printer>\n<Printer Network>\nDeviceURI "
               "socket://10.0.0.2:9100\n"
               "</Printer>\n<Printer File>\nDeviceURI parallel:"
            << file << "\n</Printer>\n";
        queues = std::make_unique<printqueue::CupsQueueDirectory>(folder.path() + "/printers.conf");
        job.MeasuringPoints = &points;
        job.Queue = "Plotter";
    }
    void TearDown() override {
        // The dialog goes first, since it holds a plain pointer to queues. The message hook
        // captures this fixture and must not outlast it.
        dialog.reset();
        SetMessageBoxHook(nullptr);
        platform::SetBeepHook(nullptr);
        FreeLanguageTable();
    }
    void AddPoint(int32_t x, int32_t y, int32_t offsetX = 0, int32_t offsetY = 0) {
        TDMeasure point;
        point.NominalX = x;
        point.NominalY = y;
        point.OffsetX = offsetX;
        point.OffsetY = offsetY;
        *points.AppendSlots(1) = point;
    }
    TdlgMeasureDirect& Open() {
        // Passing the directory keeps the dialog on the queues of the test's own configuration. A
        // second call deletes the dialog of the first, so older references must not be used after
        // it.
        dialog = std::make_unique<TdlgMeasureDirect>(nullptr, queues.get());
        dialog->SetUnitContext(UnitContext{kUnitMillimetre, 3});
        dialog->SetData(job);
        dialog->show();
        return *dialog;
    }
    // The bytes the plotter received since the last call, once they are all there.
    std::string Received(size_t size) {
        // Waits up to 2 s, 200 turns of 10 ms, for at least size new bytes. It then returns
        // whatever is there: a short text when the time ran out, a longer one when more arrived,
        // so both show up in the caller's comparison. Moving seen to the end makes the next call
        // start after these bytes.
        for (int i = 0; i < 200 && plotter.Wire().size() < seen + size; ++i)
            ::usleep(10000);
        const std::string wire = plotter.Wire();
        const std::string text = wire.substr(std::min(seen, wire.size()));
        seen = wire.size();
        return text;
    }
    std::u16string LastMessage() const {
        return messages.empty() ? u"<none>" : messages.back().text;
    }

    // The plotter never replies; the tests look only at what arrives on its wire.
    SerialMachine plotter{[](const std::string&) { return std::nullopt; }};
    size_t seen = 0;
    TempFolder folder;
    std::string file;
    std::unique_ptr<printqueue::CupsQueueDirectory> queues;
    TDArray<TDMeasure> points;
    MeasureDirectJob job;
    std::unique_ptr<TdlgMeasureDirect> dialog;
    std::vector<MessageBoxRequest> messages;
};

TEST_F(MeasureDirectDialog, GotoWritesTheMoveOfEachPlotterModel) {
    AddPoint(10000, 20000);
    // The point lies at 10 mm, 20 mm. Models 0 and 1 use 40 units a millimetre and count Y down
    // from 11040: 10 x 40 = 400 and 11040 - 20 x 40 = 10240. Model 2 gives 2000,1000, which fits
    // 100 units a millimetre with the axes exchanged. Model 3 keeps the axes at 100 units and
    // counts Y down from 20500, so 20 mm gives 18500. The origins follow from the same sums for 0,
    // 0.
    const struct {
        int model;
        const char* move;
        const char* origin;
        const char* reset;
    } cases[] = {
        {0, "PA 400,10240;", "PA 0,11040;", "IN;PA0,0;SP1;VS1;"},
        {1, "PA 400,10240;", "PA 0,11040;", "IN;PA0,0;SP1;VS1;"},
        {2, "PA 2000,1000;", "PA 0,0;", "IN;PA0,0;SP1;VS50;!VZ10;"},
        {3, "PA 1000,18500;", "PA 0,20500;", "IN;PA0,0;SP1;VS50;!VZ10;"},
    };
    for (const auto& c : cases) {
        job.PlotterModel = int8_t(c.model);
        // Goto in the previous turn has marked the point, and the check below needs to see it
        // marked anew.
        points.GetItem(0)->Measured = false;
        TdlgMeasureDirect& d = Open();
        EXPECT_EQ(d.cboType->currentIndex(), c.model);
        d.cmdGotoPoint->click();
        EXPECT_EQ(Received(std::strlen(c.move)), c.move) << c.model;
        EXPECT_EQ(d.edtHPGL->toPlainText().toStdString(), c.move);
        EXPECT_TRUE(points.GetItem(0)->Measured);
        d.cmdOrigin->click();
        EXPECT_EQ(Received(std::strlen(c.origin)), c.origin) << c.model;
        d.cmdReset->click();
        EXPECT_EQ(Received(std::strlen(c.reset)), c.reset) << c.model;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MeasureDirectDialog, NegativeAndOutOfRangePositions) {
    // X is -0.010 x 40 = -0.40. Y is 276.010 mm or 11040.4 units, so 11040 - 11040.4 = -0.40.
    // Positions just below 0 are sent as they are, without a message.
    AddPoint(-10, 276010);
    AddPoint(900000, 0);
    TdlgMeasureDirect& d = Open();
    d.cmdGotoPoint->click();
    EXPECT_EQ(Received(15), "PA -0.40,-0.40;");
    EXPECT_TRUE(messages.empty());
    d.cmdNext->click();
    d.cmdGotoPoint->click();
    // 900 mm is beyond the 32767 units HP-GL reaches: the pen goes to the edge, and is said so.
    EXPECT_EQ(Received(15), "PA 32767,11040;");
    EXPECT_EQ(LastMessage(), GetUiText("IDS_MEASURE_PositionClamped"));
}

TEST_F(MeasureDirectDialog, OffsetsAreRefusedBeyondHalfAMetreAndAcceptedAtIt) {
    AddPoint(0, 0);
    TdlgMeasureDirect& d = Open();
    // This is a thousandth of a millimetre past the limit. The -500 below lies on it and gives
    // -500 x 40 = -20000 units.
    d.edtXDiff->setText("500.001");
    d.cmdGotoPoint->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_DlgNumFeldWertFalsch"));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(points.GetItem(0)->Measured);
    d.edtXDiff->setText("-500");
    d.cmdGotoPoint->click();
    EXPECT_EQ(points.GetItem(0)->OffsetX, -500000);
    EXPECT_EQ(Received(15), "PA -20000,11040;");
}

TEST_F(MeasureDirectDialog, JoggingStepsTheOffsetsOfThePoint) {
    AddPoint(10000, 20000);
    TdlgMeasureDirect& d = Open();
    EXPECT_EQ(d.cboStep->currentText().toStdString(), "1.000  mm");
    // Y plus lowers the offset by 1 mm, so the pen goes to 19 mm: 11040 - 19 x 40 = 10280.
    d.cmdYPlus->click();
    EXPECT_EQ(points.GetItem(0)->OffsetY, -1000);
    EXPECT_EQ(Text(d.edtYDiff), "-1.000");
    EXPECT_EQ(Received(13), "PA 400,10280;");
    // Entry 0 steps by 0.010 mm, which is 0.4 units, so X becomes 400.40. A fraction is written
    // with two decimals and a whole number with none.
    d.cboStep->setCurrentIndex(0);
    d.cmdXPlus->click();
    EXPECT_EQ(points.GetItem(0)->OffsetX, 10);
    EXPECT_EQ(Received(16), "PA 400.40,10280;");
    // Unlike Goto, a jog leaves the point unmarked.
    EXPECT_FALSE(points.GetItem(0)->Measured);
    d.cmdPenDown->click();
    d.cmdPenUp->click();
    EXPECT_EQ(Received(6), "PD;PU;");
}

TEST_F(MeasureDirectDialog, WithoutMeasuringPointsTheListsAndThePrinterAreShownButNoPoint) {
    TdlgMeasureDirect& d = Open();
    EXPECT_EQ(d.cboType->count(), 4);
    EXPECT_EQ(d.cboStep->count(), 5);
    EXPECT_EQ(Text(d.edtPrinter), "Plotter");
    EXPECT_EQ(Text(d.edtPort), plotter.Path());
    EXPECT_TRUE(Text(d.edtXPos).empty());
    for (QPushButton* button : {d.cmdNext, d.cmdPrev, d.cmdSetForAll})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(d.cmdReset->isEnabled());
    // With an empty list there is no point to move to or change, so these clicks must send
    // nothing.
    d.cmdGotoPoint->click();
    d.cmdXPlus->click();
    d.cmdSetForAll->click();
    EXPECT_EQ(plotter.Wire(), "");
}

TEST_F(MeasureDirectDialog, AQueueThatIsNoPlotterDeviceLeavesTheMachineButtonsDisabled) {
    AddPoint(0, 0);
    // The first queue has a network address as its device; the second name is not in the
    // configuration at all.
    for (const char* queue : {"Network", "Missing"}) {
        job.Queue = queue;
        TdlgMeasureDirect& d = Open();
        EXPECT_TRUE(Text(d.edtPort).empty()) << queue;
        for (QPushButton* button :
             {d.cmdReset, d.cmdOrigin, d.cmdGotoPoint, d.cmdPenUp, d.cmdPenDown})
            EXPECT_FALSE(button->isEnabled()) << queue << button->objectName().toStdString();
        // The points can still be edited.
        d.edtXDiff->setText("2");
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(points.GetItem(0)->OffsetX, 2000);
    }
}

// The printer button runs the choice its owner binds: a chosen plotter queue enables the machine
// buttons, a cancelled choice changes nothing, and without a binding the button is disabled.
TEST_F(MeasureDirectDialog, ThePrinterChoiceTakesTheQueueChosen) {
    AddPoint(0, 0);
    job.Queue = "Network";
    TdlgMeasureDirect& d = Open();
    EXPECT_FALSE(d.cmdPrinter->isEnabled());
    std::vector<std::string> offered;
    bool choose = false;
    d.SetPrinterChoice([&](TdlgMeasureDirect* sender, std::string& queue) {
        EXPECT_EQ(sender, &d);
        offered.push_back(queue);
        if (choose)
            queue = "Plotter";
        return choose;
    });
    ASSERT_TRUE(d.cmdPrinter->isEnabled());
    // This choice is cancelled and the next one is taken. Both are offered Network, which shows
    // that the cancelled one left the queue as it was.
    d.cmdPrinter->click();
    EXPECT_FALSE(d.cmdReset->isEnabled());
    choose = true;
    d.cmdPrinter->click();
    EXPECT_EQ(offered, (std::vector<std::string>{"Network", "Network"}));
    EXPECT_EQ(Text(d.edtPrinter), "Plotter");
    EXPECT_EQ(Text(d.edtPort), plotter.Path());
    EXPECT_TRUE(d.cmdReset->isEnabled());
    MeasureDirectJob back;
    d.GetData(back);
    EXPECT_EQ(back.Queue, "Plotter");
}

TEST_F(MeasureDirectDialog, HelpAsksForTheFormsContext) {
    TdlgMeasureDirect& d = Open();
    EXPECT_FALSE(d.cmdHelp->isEnabled());
    std::vector<int> asked;
    d.SetHelp([&](int context) { asked.push_back(context); });
    d.cmdHelp->click();
    EXPECT_EQ(asked, std::vector<int>{8001});
    EXPECT_EQ(d.cmdHelp->text(), GetUiTextQ("IDS_Hilfe"));
}

// A queue whose device leads to a regular file cannot drive the machine: its port is shown, its
// machine buttons stay disabled and the file keeps what it held.
TEST_F(MeasureDirectDialog, AQueueWhoseDeviceIsARegularFileLeavesTheMachineButtonsDisabled) {
    AddPoint(0, 0);
    job.Queue = "file"; // queue names compare ignoring case
    TdlgMeasureDirect& d = Open();
    EXPECT_EQ(Text(d.edtPort), file);
    for (QPushButton* button : {d.cmdReset, d.cmdOrigin, d.cmdGotoPoint, d.cmdPenUp, d.cmdPenDown})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // A click on a disabled button does nothing in Qt, so no message and no mark on the point may
    // follow.
    d.cmdReset->click();
    d.cmdGotoPoint->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(points.GetItem(0)->Measured);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// A serial queue's line takes the queue's settings while the dialog writes to it, and has its own
// again afterwards. The line's output is held until its settings have been seen.
TEST_F(MeasureDirectDialog, ASerialQueueIsWrittenAtItsLineSettings) {
    // This queue leads to the same line as Plotter but asks for 19200 baud, two stop bits and
    // software flow control.
    job.Queue = "Serial";
    const int line = ::open(plotter.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(line, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(line, &before), 0);
    // The watcher below recognises the dialog's settings by their speed, so the line must not have
    // that speed beforehand.
    ASSERT_NE(::cfgetospeed(&before), speed_t(B19200));
    TdlgMeasureDirect& d = Open();
    ASSERT_TRUE(d.cmdReset->isEnabled());
    // With its output stopped the line cannot pass on the bytes of the reset, so the dialog's
    // settings stay in force until the watcher has seen them.
    ASSERT_EQ(::tcflow(line, TCOOFF), 0);
    std::optional<termios> during;
    // The click on Reset blocks this thread, hence a second one. It looks for up to 2 s and starts
    // the output again whether or not it saw the speed, since the click could otherwise stay
    // blocked. The result is read only after the join, so it needs no lock.
    std::thread watch([&] {
        for (int i = 0; i < 200 && !during; ++i) {
            termios t{};
            if (::tcgetattr(line, &t) == 0 && ::cfgetospeed(&t) == speed_t(B19200))
                during = t;
            else
                ::usleep(10000);
        }
        ::tcflow(line, TCOON);
    });
    d.cmdReset->click();
    watch.join();
    EXPECT_EQ(Received(17), "IN;PA0,0;SP1;VS1;");
    ASSERT_TRUE(during);
    // (A pseudo-terminal keeps 8 bits without parity whatever it is told.)
    EXPECT_TRUE(during->c_cflag & CSTOPB);
    EXPECT_EQ(during->c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    EXPECT_FALSE(during->c_oflag & OPOST);
    EXPECT_FALSE(during->c_lflag & (ICANON | ECHO));
    termios after{};
    ASSERT_EQ(::tcgetattr(line, &after), 0);
    ::close(line);
    EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_TRUE(messages.empty());
}

// The help button stands in the column of buttons at the right, below Cancel.
TEST_F(MeasureDirectDialog, HelpIsTheLastOfTheColumnOfButtons) {
    TdlgMeasureDirect& d = Open();
    // Qt gives a geometry in the coordinates of the parent widget, so these rectangles can be
    // compared only while the buttons and groups share one parent.
    const QRect help = d.cmdHelp->geometry(), cancel = d.cmdCancel->geometry();
    EXPECT_EQ(help.left(), cancel.left());
    EXPECT_GE(help.top(), cancel.bottom());
    EXPECT_FALSE(help.intersects(d.grpSettings->geometry()));
    EXPECT_FALSE(help.intersects(d.grpMPoints->geometry()));
}

TEST_F(MeasureDirectDialog, TheWalkSetForAllAndTheDataTakenBack) {
    AddPoint(1000, 1000, 300, 400);
    AddPoint(2000, 2000);
    AddPoint(3000, 3000);
    std::vector<int> shown;
    TdlgMeasureDirect& d = Open();
    // Bound after Open, so whatever is shown first is not counted, and the two clicks on Next make
    // 2.
    d.OnGotoMeasuringPoint = [&](TdlgMeasureDirect*, int, int, int) { shown.push_back(0); };
    EXPECT_EQ(Text(d.edtXDiff), "0.300");
    d.cmdNext->click();
    d.cmdNext->click();
    EXPECT_FALSE(d.cmdNext->isEnabled());
    EXPECT_TRUE(d.cmdPrev->isEnabled());
    EXPECT_EQ(Text(d.edtXPos), "3.000");
    // The third point is shown now. Its offset of 1 mm goes to all three, replacing the 0.300 of
    // the first, and marks them measured.
    d.edtXDiff->setText("1");
    d.cmdSetForAll->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points.GetItem(i)->OffsetX, 1000) << i;
        EXPECT_TRUE(points.GetItem(i)->Measured) << i;
    }
    d.cmdClrDiff->click();
    EXPECT_EQ(points.GetItem(2)->OffsetX, 0);
    d.cboType->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, so the choice of a user is completed here.
    Q_EMIT d.cboType->activated(3);
    MeasureDirectJob back;
    d.GetData(back);
    EXPECT_EQ(back.PlotterModel, 3);
    EXPECT_EQ(back.MeasuringPoints, &points);
    EXPECT_EQ(shown.size(), 2u);
}

// As an ordinary user, who may not read the print system's configuration, the dialog finds the
// plotter queue on the print server its clients are pointed at, and writes to the queue's port.
TEST(MeasureDirectDialogAsAUser, FindsThePlotterQueueOfThePrintServer) {
    if (!PrintServer::Installed())
        GTEST_SKIP() << "cupsd is not installed";
    EnsureQApplication();
    UserPrintServer server;
    ASSERT_TRUE(server->Ready()) << server->Error();
    SerialMachine plotter{[](const std::string&) { return std::nullopt; }};
    ASSERT_TRUE(server->AddQueue("Plotter", "serial:" + plotter.Path() + "?baud=9600"));
    // The dialog opens the line as the unprivileged user, who needs access to it.
    ASSERT_TRUE(test_support::GiveToUnprivileged(plotter.Path()));
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
    SetMessageBoxHook([](const MessageBoxRequest&) { return IDOK; });
    // The callback reports by number, checked after the clean-up: 1 for a wrong queue or port, 2
    // for a disabled Reset, 3 for a reset that shows no HP-GL text, and 0 when all went well.
    const int result = test_support::RunUnprivileged([&] {
        UsePrintServer(server->Socket());
        TDArray<TDMeasure> points;
        MeasureDirectJob job;
        job.MeasuringPoints = &points;
        job.Queue = "Plotter";
        // No queue directory is passed, unlike in the fixture's Open, so the dialog has to find
        // the queue through the print server set above.
        TdlgMeasureDirect d;
        d.SetUnitContext(UnitContext{kUnitMillimetre, 3});
        d.SetData(job);
        if (Text(d.edtPrinter) != "Plotter" || Text(d.edtPort) != plotter.Path())
            return 1;
        if (!d.cmdReset->isEnabled())
            return 2;
        d.cmdReset->click();
        return d.edtHPGL->toPlainText().isEmpty() ? 3 : 0;
    });
    SetMessageBoxHook(nullptr);
    FreeLanguageTable();
    EXPECT_EQ(result, 0);
    // The bytes may reach the simulated plotter after the callback has returned, so up to 2 s are
    // allowed for them.
    for (int i = 0; i < 200 && plotter.Wire().empty(); ++i)
        ::usleep(10000);
    EXPECT_EQ(plotter.Wire(), "IN;PA0,0;SP1;VS1;");
}

} // namespace
