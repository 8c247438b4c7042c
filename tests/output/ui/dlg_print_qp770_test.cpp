/*
 * Drives the print dialog as a user would, by filling its fields and clicking its buttons, and
 * checks what reaches the port, the job, the preferences and the messages. The fixture owns the
 * drawing, the points, a recording port and the job that refers to them. A test adds its points,
 * sets the job's options and then calls Open(), which hands the job to a new dialog. The job holds
 * lengths in micrometres, the fields show millimetres. With the common offset added, a position of
 * x and y millimetres reaches the plotter as X = 40 * x and Y = 11840 - 40 * y.
 */
#include "output/ui/dlg_print_qp770.h"

#include "empty_machine_runs.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "platform/input/system_beep.h"
#include "platform/settings/registry.h"
#include "qp770_port_recorder.h"
#include "qt_app.h"
#include "temp_folder.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests share this counter because the beep hook is a free function without access to the
// fixture; SetUp() sets it back to zero.
int beeps = 0;
void CountBeep(uint32_t) {
    ++beeps;
}

std::string Text(QLineEdit* field) {
    return field->text().toStdString();
}

// The dialog over a drawing with one line and its measuring points, a port that records what
// reaches the printer, the English texts, a store of preferences of the test's own and a hook
// that answers and records every message.
class PrintQp770Dialog : public ::testing::Test {
protected:
    PrintQp770Dialog() { EnsureQApplication(); }
    // Both registry folders are fresh temporary ones, so a test starts without stored preferences
    // and leaves the user's own settings alone.
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
        platform::SetRegistryFolders(user.path(), system.path());
        SetMessageBoxHook([this](const MessageBoxRequest& request) {
            messages.push_back(request);
            return IDOK;
        });
        beeps = 0;
        platform::SetBeepHook(&CountBeep);
        // The plot texts expected further down are worked out from these two end points, so moving
        // the line changes them.
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(20000, 10000));
        drawing.GetModel()->AddObject(line);
        job.Drawing = &drawing;
        job.MeasuringPoints = &points;
        job.FirstPage = job.LastPage = 0;
        job.Port = &printer.port;
    }
    // The dialog goes first, while the hooks, the registry folders and the language table it may
    // use are still in place. The hook for messages captures this fixture and must not outlive it.
    void TearDown() override {
        dialog.reset();
        SetMessageBoxHook(nullptr);
        platform::SetBeepHook(nullptr);
        platform::SetRegistryFolders("", "");
        FreeLanguageTable();
    }
    // Takes micrometres: 20000 shows as 20.000 in the position field. The tests add their points
    // before Open(), so the dialog finds them when it gets the job.
    void AddPoint(int32_t x, int32_t y) {
        TDMeasure point;
        point.NominalX = x;
        point.NominalY = y;
        *points.AppendSlots(1) = point;
    }
    // Replaces the dialog of an earlier call, so a reference returned before is dangling
    // afterwards. The new dialog is built before the old one is destroyed, and both work on the
    // same job.
    TdlgPrintQp770& Open() {
        dialog = std::make_unique<TdlgPrintQp770>();
        dialog->SetUnitContext(UnitContext{kUnitMillimetre, 3});
        dialog->SetJob(&job);
        dialog->show();
        return *dialog;
    }
    // The placeholder makes a comparison fail with a readable text when no message came, where
    // back() on an empty vector would be undefined.
    std::u16string LastMessage() const {
        return messages.empty() ? u"<none>" : messages.back().text;
    }
    // An empty log gives one empty string and not an empty vector, because split() keeps empty
    // parts. Blank lines therefore count in the indexes used below.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (const QString& line : dialog->edtMsg->toPlainText().split('\n'))
            lines.push_back(line.toStdString());
        return lines;
    }

    Qp770PortRecorder printer;
    TempFolder user, system;
    TDVecDocument drawing{TDMatPoint(0, 0), TDMatPoint(100000, 80000)};
    TDArray<TDMeasure> points;
    Qp770Job job;
    // Declared after the port, the drawing, the points and the job, so that it would be destroyed
    // before them even without the reset in TearDown().
    std::unique_ptr<TdlgPrintQp770> dialog;
    std::vector<MessageBoxRequest> messages;
};

TEST_F(PrintQp770Dialog, WithoutPreferencesTheDefaultsAndZeroOffsetsAreShown) {
    AddPoint(20000, 30000);
    AddPoint(40000, 30000);
    // This offset has to disappear: the dialog takes the common offset from the preferences, and
    // without any it writes zero back into the job.
    job.OffsetX = 7000;
    TdlgPrintQp770& d = Open();
    EXPECT_EQ(job.DeviceKind, kQp770DeviceKind);
    EXPECT_EQ(d.cboPitch->count(), 20);
    // Entry 0 sends no spindle speed: the printer keeps its own.
    EXPECT_EQ(d.cboPitch->currentText().toStdString(), "Printer's setting");
    EXPECT_EQ(d.cboPitch->itemText(1).toStdString(), "5000");
    EXPECT_EQ(d.cboZSpeed->currentText().toStdString(), "5 = 9.8 mm/s");
    EXPECT_EQ(d.cboXYSpeed->currentText().toStdString(), "1.00 cm/s");
    EXPECT_EQ(d.cboStep->currentText().toStdString(), "1.000  mm");
    EXPECT_EQ(job.OffsetX, 0);
    EXPECT_EQ(Text(d.edtXDiff), "0.000");
    EXPECT_EQ(Text(d.edtXPos), "20.000");
    EXPECT_EQ(d.lblYDiffU->text().toStdString(), "mm");
    // The dialog starts at the first of the two points, so there is a next one but no previous
    // one.
    EXPECT_TRUE(d.cmdNext->isEnabled());
    EXPECT_FALSE(d.cmdPrev->isEnabled());
    EXPECT_TRUE(d.cmdClose->isEnabled());
    EXPECT_FALSE(d.cmdStop->isEnabled());
}

TEST_F(PrintQp770Dialog, CloseStoresTheSettingsAndTheNextDialogShowsThem) {
    AddPoint(0, 0);
    TdlgPrintQp770& d = Open();
    d.cboPitch->setCurrentIndex(1);
    d.cboZSpeed->setCurrentIndex(7);
    d.cboXYSpeed->setCurrentIndex(6);
    d.edtXDiff->setText("1.5");
    // 600 mm lies beyond the limit of 500 mm, so the first click on Close must fail although the
    // other settings are valid.
    d.edtYDiff->setText("600");
    d.cmdClose->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_DlgNumFeldWertFalsch"));
    EXPECT_TRUE(d.isVisible());
    // The refused Close has stored nothing at all, not even the valid settings.
    TDPrefQp770 none{};
    EXPECT_FALSE(ReadPrefQp770(none));
    d.edtYDiff->setText("-2");
    d.cmdClose->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    TDPrefQp770 stored{};
    ASSERT_TRUE(ReadPrefQp770(stored));
    // Pitch and speeds are stored as text, the offsets as whole micrometres: 1.5 mm becomes 1500
    // and -2 mm becomes -2000.
    EXPECT_STREQ(stored.Pitch, "5000");
    EXPECT_STREQ(stored.ZSpeed, "7");
    EXPECT_STREQ(stored.XYSpeed, "1.75");
    EXPECT_EQ(stored.xOffset, 1500);
    EXPECT_EQ(stored.yOffset, -2000);

    // This destroys the first dialog, so the values checked from here on come from the store and d
    // must not be used any more.
    TdlgPrintQp770& again = Open();
    EXPECT_EQ(again.cboPitch->currentIndex(), 1);
    EXPECT_EQ(again.cboZSpeed->currentIndex(), 7);
    EXPECT_EQ(again.cboXYSpeed->currentIndex(), 6);
    EXPECT_EQ(Text(again.edtXDiff), "1.500");
    EXPECT_EQ(job.OffsetY, -2000);
}

TEST_F(PrintQp770Dialog, ThePlotOfADrawingReachesThePrinterAsOneJob) {
    AddPoint(0, 0);
    job.Border = job.Content = 1;
    TdlgPrintQp770& d = Open();
    int applied = 0;
    // Start has to report the measuring points exactly once, and with the job's own list, not a
    // copy of it.
    d.OnApplyMeasuringPoints = [&](TdlgPrintQp770*, TDArray<TDMeasure>* list) {
        EXPECT_EQ(list, &points);
        ++applied;
    };
    d.cmdStart->click();
    EXPECT_EQ(applied, 1);
    // The line from (10 mm, 10 mm) to (20 mm, 10 mm): 40 units a millimetre, y upward.
    ASSERT_EQ(printer.sent.size(), 1u);
    // The start point gives X = 40 * 10 = 400 and Y = 11840 - 40 * 10 = 11440. The end point
    // differs only in X, 40 * 20 = 800.
    EXPECT_EQ(printer.sent[0],
              "IN;PA0,0;SP1;VS1.00;PP0;PU400,11440;PD800,11440;SP0;PU17600,11840;");
    // The log shows the opening and closing commands but leaves out the pen moves of the drawing
    // between them.
    EXPECT_EQ(Log(), (std::vector<std::string>{"IN;PA0,0;SP1;VS1.00;PP0;", "SP0;PU17600,11840;"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(d.cmdStart->isEnabled());

    // With a pitch and a common offset of 1 mm in x and y.
    d.cboPitch->setCurrentIndex(1);
    d.edtXDiff->setText("1");
    d.edtYDiff->setText("1");
    d.cmdStart->click();
    ASSERT_EQ(printer.sent.size(), 2u);
    // The offset moves the drawing by 40 units: 400 becomes 440, and 11440 becomes 11400 because Y
    // falls as y grows. The closing move to 17600,11840 does not take part in the offset. With a
    // spindle speed chosen, the job opens with RVS and VSZ instead of IN and SP1 and has no SP0 at
    // its end.
    EXPECT_EQ(printer.sent[1], "RVS5000;VSZ5;VS1.00;PU440,11400;PD840,11400;PU17600,11840;");
    d.edtYDiff->setText("-600");
    d.cmdStart->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_DlgNumFeldWertFalsch"));
    // The count is still two, so the refused offset stopped the plot before anything was sent.
    EXPECT_EQ(printer.sent.size(), 2u);
}

// A plot with nothing to plot sends nothing and says why.
TEST_F(PrintQp770Dialog, APlotWithNothingToPlotSaysWhy) {
    const TDVecDocument empty{TDMatPoint(0, 0), TDMatPoint(100000, 80000)};
    // The first run has both options off and an empty drawing as well, which fixes the order of
    // the checks: the options are reported before the missing contents.
    for (const EmptyMachineRun& c : kEmptyMachineRuns) {
        SCOPED_TRACE(c.why);
        TakeEmptyMachineRun(job, c, &drawing, &empty);
        TdlgPrintQp770& d = Open();
        // Drops the message of the previous run, so that the count of one covers this click on
        // Start alone.
        messages.clear();
        d.cmdStart->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, GetUiText(c.why));
        EXPECT_TRUE(printer.sent.empty());
        EXPECT_TRUE(d.cmdStart->isEnabled());
    }
}

// A plot whose job could not be started (its first text refused) or stored whole says so and is
// dropped: the next pen command goes to the printer alone.
TEST_F(PrintQp770Dialog, AFailedWriteDuringThePlotIsShownAndNothingOfItIsSentLater) {
    AddPoint(0, 0);
    job.Border = job.Content = 1;
    for (const int failing : {0, 2}) {
        SCOPED_TRACE(failing);
        TdlgPrintQp770& d = Open();
        printer.sent.clear();
        // The recorder keeps its calls over both rounds, so the writes made so far are counted and
        // the failing one is set relative to them. With no earlier writes, 0 fails the first write
        // of the plot and 2 the third.
        const auto writes =
            std::count_if(printer.calls.begin(), printer.calls.end(), [](const std::string& call) {
                return call.rfind("WriteBuffer", 0) == 0;
            });
        printer.failWrite = int(writes) + failing;
        d.cmdStart->click();
        EXPECT_EQ(d.pnlProgressMsg->text(), GetUiTextQ("IDS_QP770_WriteBufferError"));
        EXPECT_EQ(LastMessage(), GetUiText("IDS_QP770_SendFailed"));
        EXPECT_TRUE(printer.sent.empty());
        // If a part of the failed plot were still buffered, it would show up in front of this
        // command.
        d.cmdPenUp->click();
        EXPECT_EQ(printer.sent, (std::vector<std::string>{"IN;SP1;VS4.0;PP0;PU;"}));
    }
}

TEST_F(PrintQp770Dialog, AFailedDirectCommandIsShownAndThePointStaysUnmeasured) {
    AddPoint(0, 0);
    TdlgPrintQp770& d = Open();
    printer.sendResult = -4;
    d.cmdGotoPoint->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_QP770_SendFailed"));
    EXPECT_FALSE(points.GetItem(0)->Measured);
    messages.clear();
    // The move fails again, yet the step of 1 mm stays in the common offset. That is why the later
    // move goes to X = 40 * 1 = 40 for a point at 0.
    d.cmdXPlus->click();
    EXPECT_EQ(messages.size(), 1u);
    printer.sendResult = 0;
    d.cmdGotoPoint->click();
    EXPECT_TRUE(points.GetItem(0)->Measured);
    EXPECT_EQ(printer.sent.back(), "IN;SP1;VS4.0;PP0;PU40,11840;");
}

TEST_F(PrintQp770Dialog, OffsetsAreRefusedBeyondHalfAMetreAndAcceptedAtIt) {
    AddPoint(0, 0);
    TdlgPrintQp770& d = Open();
    d.edtXDiff->setText("600");
    d.cmdGotoPoint->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_DlgNumFeldWertFalsch"));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(printer.sent.empty());
    // One micrometre over the limit is already refused, and each refusal beeps once.
    d.edtXDiff->setText("500.001");
    d.cmdGotoPoint->click();
    EXPECT_EQ(beeps, 2);
    d.edtXDiff->setText("-500");
    d.edtYDiff->setText("500");
    d.cmdGotoPoint->click();
    EXPECT_EQ(job.OffsetX, -500000);
    // Both limits themselves are accepted: X = 40 * -500 = -20000 and Y = 11840 - 40 * 500 =
    // -8160.
    EXPECT_EQ(printer.sent.back(), "IN;SP1;VS4.0;PP0;PU-20000,-8160;");
}

TEST_F(PrintQp770Dialog, JoggingStepsTheCommonOffsetAndMovesTheHead) {
    AddPoint(10000, 20000);
    TdlgPrintQp770& d = Open();
    d.cmdYPlus->click();
    // Y plus lowers the offset, because the plotter's Y runs against the drawing's y. The head
    // goes from 11840 - 40 * 20 = 11040 up to 11840 - 40 * 19 = 11080.
    EXPECT_EQ(job.OffsetY, -1000);
    EXPECT_EQ(Text(d.edtYDiff), "-1.000");
    EXPECT_EQ(printer.sent.back(), "IN;SP1;VS4.0;PP0;PU400,11080;");
    // Entry 3 is a step of 10 mm, which takes X from 40 * 10 = 400 to 0. The offset in y stays as
    // it was.
    d.cboStep->setCurrentIndex(3);
    d.cmdXMinus->click();
    EXPECT_EQ(job.OffsetX, -10000);
    EXPECT_EQ(printer.sent.back(), "IN;SP1;VS4.0;PP0;PU0,11080;");
    // Jogging moves the head but does not mark the point as measured; a successful Goto does.
    EXPECT_FALSE(points.GetItem(0)->Measured);
    d.cmdOrigin->click();
    // The origin is approached with the offset alone, without the point: X = 40 * -10 = -400 and Y
    // = 11840 + 40 = 11880.
    EXPECT_EQ(printer.sent.back(), "IN;SP1;VS4.0;PP0;PU-400,11880;");
    d.edtXDiff->setText("x");
    d.cmdOrigin->click();
    EXPECT_EQ(LastMessage(), GetUiText("IDS_DlgNumFeldWertFalsch"));
    // The same text as before shows that the unreadable offset kept the head from moving.
    EXPECT_EQ(printer.sent.back(), "IN;SP1;VS4.0;PP0;PU-400,11880;");
    d.edtXDiff->setText("-10");
    d.edtCommand->setText("PA100,100;");
    d.cmdSend->click();
    EXPECT_EQ(printer.sent.back(), "IN;SP1;VS4.0;PP0;PA100,100;");
}

TEST_F(PrintQp770Dialog, ResetOnASilentDeviceShowsTheVersionAndFiveErrorLines) {
    TdlgPrintQp770& d = Open();
    d.cmdReset->click();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "Dll-Version: Penlink 1.9", "", "Info(4) Stencil: Error",
                         "Info(5) Type: Error", "Info(6): Firmware Version: Error",
                         "Info(7): Boot Firmware: Error", "Info(8): Hardware Version: Error"}));
    // Abort is the very first recorded call, so opening the dialog has not called the port before
    // Reset does.
    EXPECT_EQ(printer.calls.front(), "Abort");
    EXPECT_EQ(printer.calls.back(), "Close");
    printer.info[5] = "LP770";
    d.cmdReset->click();
    // The same index as in the first answer works only because Reset starts the log afresh. If it
    // appended, the old Error line would still stand here.
    EXPECT_EQ(Log()[3], "Info(5) Type: LP770");
    EXPECT_TRUE(d.cmdReset->isEnabled());
}

// Reset is pressed where the settings are: the printer's answers show there, and on the output
// page as well.
TEST_F(PrintQp770Dialog, ResetOnTheSettingsPageShowsTheAnswersThere) {
    TdlgPrintQp770& d = Open();
    d.tab->setCurrentWidget(d.tabTest);
    printer.info[5] = "LP770";
    d.cmdReset->click();
    EXPECT_EQ(d.tab->currentWidget(), d.tabTest);
    // A widget on a hidden tab page reports itself as not visible, so the log has to be shown on
    // the settings page and, further down, on the output page too.
    EXPECT_TRUE(d.edtMsg->isVisible());
    EXPECT_EQ(Log()[3], "Info(5) Type: LP770");
    d.edtCommand->setText("PA100,100;");
    d.cmdSend->click();
    EXPECT_EQ(Log().back(), "PA100,100;");
    d.tab->setCurrentWidget(d.tabStart);
    EXPECT_TRUE(d.edtMsg->isVisible());
}

// The settings page names the label printer and its spindle speed, in either language; the
// entry that sends no speed is stored as the printer's command value "0".
class PrintQp770Captions : public PrintQp770Dialog, public ::testing::WithParamInterface<int> {};

TEST_P(PrintQp770Captions, TheSettingsNameTheLabelPrintersOwnValues) {
    // Replaces the English table loaded by SetUp(). It has to happen before Open(), so that the
    // dialog is built with the texts of this language.
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(GetParam())));
    AddPoint(0, 0);
    TdlgPrintQp770& d = Open();
    EXPECT_EQ(d.grpEngraver->title(), GetUiTextQ("IDS_QP770_grpPrinter"));
    EXPECT_NE(d.grpEngraver->title(), GetUiTextQ("IDS_ENGRAVE_Engraver"));
    EXPECT_EQ(d.lblPitchSpeed->text(), GetUiTextQ("IDS_QP770_lblSpindle"));
    EXPECT_NE(d.lblPitchSpeed->text(), GetUiTextQ("IDS_ENGRAVE_Pitch"));
    EXPECT_EQ(d.lblXYSpeedU->text(), GetUiTextQ("IDS_QP770_SpindleUnit"));
    EXPECT_EQ(d.cboPitch->currentText(), GetUiTextQ("IDS_QP770_SpindleOwn"));
    // Choosing another entry and going back makes sure that entry 0 can be chosen again and is
    // then stored as "0", not as its translated caption.
    d.cboPitch->setCurrentIndex(2);
    d.cboPitch->setCurrentIndex(0);
    d.cmdClose->click();
    TDPrefQp770 stored{};
    ASSERT_TRUE(ReadPrefQp770(stored));
    EXPECT_STREQ(stored.Pitch, "0");
    TdlgPrintQp770& again = Open();
    EXPECT_EQ(again.cboPitch->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PrintQp770Captions,
                         ::testing::Values(LANGUAGE_ENGLISH, LANGUAGE_GERMAN));

TEST_F(PrintQp770Dialog, NextAndPreviousWalkThePointsAndStayWithinThem) {
    AddPoint(1000, 2000);
    AddPoint(3000, 4000);
    std::vector<int> shown;
    TdlgPrintQp770& d = Open();
    // Set after Open(), so it counts just the two clicks that change the point.
    d.OnGotoMeasuringPoint = [&](TdlgPrintQp770*, int, int, int) { shown.push_back(0); };
    d.cmdNext->click();
    EXPECT_EQ(Text(d.edtXPos), "3.000");
    EXPECT_FALSE(d.cmdNext->isEnabled());
    EXPECT_TRUE(d.cmdPrev->isEnabled());
    // After a device action the walk buttons still answer where the point is.
    d.cmdReset->click();
    EXPECT_FALSE(d.cmdNext->isEnabled());
    d.cmdPrev->click();
    EXPECT_EQ(Text(d.edtXPos), "1.000");
    EXPECT_FALSE(d.cmdPrev->isEnabled());
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PrintQp770Dialog, WithoutMeasuringPointsGotoAndTheWalkDoNothing) {
    TdlgPrintQp770& d = Open();
    EXPECT_FALSE(d.cmdNext->isEnabled());
    EXPECT_FALSE(d.cmdPrev->isEnabled());
    d.cmdGotoPoint->click();
    // A jog needs a point to move to, so without one it is passed over silently, while the pen
    // command below needs none and is still sent.
    d.cmdXPlus->click();
    EXPECT_TRUE(printer.sent.empty());
    EXPECT_TRUE(messages.empty());
    d.cmdPenDown->click();
    EXPECT_EQ(printer.sent, (std::vector<std::string>{"IN;SP1;VS4.0;PP0;PD;"}));
}

TEST_F(PrintQp770Dialog, StopDuringThePathBuildSendsNothing) {
    AddPoint(0, 0);
    job.Border = job.Content = 1;
    TdlgPrintQp770& d = Open();
    // The timer can fire only when events are processed, and click() on Start returns after the
    // plot. Stop is therefore pressed only if the path build lets events through, and click() has
    // an effect only if Start has enabled the button.
    QTimer::singleShot(0, d.cmdStop, [&] { d.cmdStop->click(); });
    d.cmdStart->click();
    EXPECT_TRUE(printer.sent.empty());
    // A stop by the user is not reported as an error.
    EXPECT_EQ(d.edtError->text(), GetUiTextQ("IDS_OK"));
    EXPECT_TRUE(d.cmdStart->isEnabled());
    EXPECT_FALSE(d.cmdStop->isEnabled());
}

} // namespace
