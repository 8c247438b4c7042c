// The marking window's output on the machines and its calibrations by measuring points: the jobs
// it proposes, what it stores after OK, and what a cancelled dialog leaves.

#include "marking_window_fixture.h"
#include "two_printers.h"

#include "foundation/program/preferences.h"
#include "marking/contents/content.h"
#include "marking/screen/view_transform.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "output/labelprinter/qp770_port.h"
#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "platform/process/global_memory.h"
#include "platform/settings/registry.h"
#include "vector/geometry/output_device.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace {

using namespace windows_test;

// Printer-setup blocks naming the printer.
std::pair<platform::HGLOBAL, platform::HGLOBAL> PrinterBlocks(const std::string& name) {
    // Both blocks are built in byte vectors and then copied into global memory, so the caller owns
    // the two handles: OpenMeasured frees them, while the printer-measuring script hands them on
    // in its job. A block that cannot be built fails the test, but the function still returns a
    // pair.
    std::vector<uint8_t> mode, names;
    EXPECT_TRUE(devblocks::BuildDevMode({name, PrintSetup{}}, &mode));
    EXPECT_TRUE(devblocks::BuildDevNames({"image", name, "at " + name, false}, &names));
    return {platform::GlobalAllocCopy(mode.data(), mode.size()),
            platform::GlobalAllocCopy(names.data(), names.size())};
}

std::string PrinterOf(const TDDevice& device) {
    // A device whose block cannot be read gives an empty string, so a comparison with a printer
    // name fails then instead of matching leftover data.
    devblocks::DeviceMode mode;
    return devblocks::ReadDevMode(device.GetDevMode(), device.GetDevModeSize(), &mode)
               ? mode.DeviceName
               : std::string();
}

// The dialogs are scripted through the fixture's fonts object: a script changes the job it is
// given and returns true for OK or false for Cancel. Without a script the proposed job is still
// recorded and the dialog counts as cancelled, which is how the tests look at a proposal without
// storing anything.
class MarkingOutputTest : public MarkingWindowTest {
protected:
    MarkingOutputTest() {
        // Both registry folders lie in a temporary folder owned by the fixture. Googletest builds
        // a new fixture for each test, so nothing stored there carries over to the next one.
        platform::SetRegistryFolders(settings.path(), settings.path());
        services.port = &port;
    }

    // The planned marking with two measuring points in its stencil, on the document's printer
    // "Page".
    void OpenMeasured(int pages = 3, const std::u16string& text = {}) {
        OpenPlanned(pages, [&](TDMarking& marking) {
            if (!text.empty())
                marking.GetContent(0, 0, 0, 0)->SetText(text.c_str());
            TDMarkingStencil* stencil = marking.GetStencil(0, 0);
            // A failed ASSERT in this lambda leaves the lambda alone, not OpenMeasured. The count
            // of points checked after OpenPlanned then fails as well, since no groups were added.
            ASSERT_NE(stencil, nullptr);
            // The two groups become measuring points 0 and 1 in this order. They differ in the
            // first coordinate only, by 30000 - 5000 = 25000, which is the 25 mm the scrolling
            // test reckons with.
            stencil->AddGroup(new TDMarkingGroup(5000, 5000));
            stencil->AddGroup(new TDMarkingGroup(30000, 5000));
            const auto blocks = PrinterBlocks("Page");
            // The handles are freed right after this call, yet PrinterOf reads the name "Page"
            // much later: the tests rely on the device keeping blocks of its own.
            marking.GetDevice()->SetPrinterSetup(blocks.first, blocks.second);
            platform::GlobalFree(blocks.first);
            platform::GlobalFree(blocks.second);
        });
        ASSERT_EQ(Editor()->GetMeasuringPoints()->GetCount(), 2);
    }
    const TDDevice& Device() { return *Editor()->GetMarking()->GetDevice(); }
    int32_t OffsetX(int point) { return Editor()->GetMeasuringPoints()->GetItem(point)->OffsetX; }
    // A year of 0 means that no output has been recorded yet. The tests use it to tell an output
    // confirmed with OK from a cancelled one.
    const SYSTEMTIME& PrintTime() {
        return Editor()->GetMarking()->GetMetaInformation()->PrintTime;
    }

    TempFolder settings;
    TDQp770Port port; // unbound: the dialogs are scripted
};

TEST_F(MarkingOutputTest, TheMachineOutputsProposeTheCurrentPageAlone) {
    OpenMeasured(3);
    Show(window);
    // SetPage counts from 0 while the jobs count from 1, so page index 1 must appear as FirstPage
    // and LastPage 2 below.
    ASSERT_TRUE(window->SetPage(1));
    // Both preferences are switched on before the commands run. The engraving must take them over,
    // while the label job has to come up with its border off in spite of the preference.
    WritePrefPrintDrawBorder(true);
    WritePrefPrintMirrorX(true);
    window->Engrave();
    window->PrintQp770();
    ASSERT_EQ(fonts.engraveJobs.size(), 1u);
    // The reference is taken after both commands have run, so no later engraving can grow the
    // vector and leave it dangling.
    const EngraveJob& engrave = fonts.engraveJobs[0];
    EXPECT_EQ(engrave.Marking, Editor()->GetMarking());
    EXPECT_EQ(engrave.HiddenOptions, 0);
    EXPECT_EQ(engrave.FirstPage, 2);
    EXPECT_EQ(engrave.LastPage, 2);
    EXPECT_EQ(engrave.Border, 1);
    EXPECT_EQ(engrave.MirrorX, 1);
    EXPECT_EQ(engrave.SettingsValid, 0); // the document's device is a printer
    ASSERT_NE(engrave.MeasuringPoints, nullptr);
    ASSERT_EQ(fonts.labelJobs.size(), 1u);
    const Qp770Job& label = fonts.labelJobs[0];
    EXPECT_EQ(label.PageCount, 3);
    EXPECT_EQ(label.FirstPage, 2);
    EXPECT_EQ(label.LastPage, 2);
    EXPECT_EQ(label.Reserved, 1);
    EXPECT_EQ(label.Border, 0); // the label printer draws no borders unless asked
    EXPECT_EQ(label.Port, &port);
    // Both cancelled: nothing stored.
    EXPECT_FALSE(Editor()->IsModified());
    EXPECT_EQ(PrintTime().wYear, 0);
    EXPECT_EQ(Device().Type, TDDevice::kPrinter);
}

// A text too long for its element: Cancel runs no output, No outputs the fonts as they are, Yes
// fits them first.
TEST_F(MarkingOutputTest, TheFontQuestionComesBeforeTheOutput) {
    struct Case {
        int answer;
        size_t dialogs;
        bool fitted;
    };
    for (const Case& c : {Case{IDCANCEL, 0, false}, Case{IDNO, 1, false}, Case{IDYES, 1, true}}) {
        SCOPED_TRACE(c.answer);
        // Answering Yes changes the fonts in the marking, so every answer gets a new window with
        // the same overlong text. The recorded jobs are cleared too, because the fonts object
        // outlives the window and the count is checked per case.
        delete window;
        fonts.engraveJobs.clear();
        window = new TfrmBesEdit(nullptr, &main, &fonts, &services);
        OpenMeasured(1, u"far too long for its element, and longer still");
        Show(window);
        ASSERT_TRUE(Editor()->NeedsFontAdjustment());
        // The check below wants exactly one message, so whatever opening and showing the window
        // may have said is dropped first.
        messages.shown.clear();
        messages.answers = {c.answer};
        window->Engrave();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_DOCU_SchriftAnpassen"));
        EXPECT_EQ(fonts.engraveJobs.size(), c.dialogs);
        EXPECT_EQ(Editor()->NeedsFontAdjustment(), !c.fitted);
        // No engraver script is set, so the dialog that opens after No or Yes is cancelled. A
        // modified document can therefore come from the fitting alone.
        EXPECT_EQ(Editor()->IsModified(), c.fitted);
    }
}

TEST_F(MarkingOutputTest, WithoutMeasuringPointsNoDialogOpens) {
    // The plan by itself has no marking groups, and without them the editor finds no measuring
    // points. The four commands must then refuse in the same way, each with its own message.
    OpenPlanned(1);
    Show(window);
    ASSERT_EQ(Editor()->GetMeasuringPoints()->GetCount(), 0);
    for (void (TfrmBesEdit::*command)() :
         {&TfrmBesEdit::Engrave, &TfrmBesEdit::PrintQp770, &TfrmBesEdit::MeasureOnPrinter,
          &TfrmBesEdit::MeasureDirect}) {
        messages.shown.clear();
        (window->*command)();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_DOCU_KeineMesspunkte"));
    }
    EXPECT_EQ(fonts.OutputDialogsRun(), 0);
    EXPECT_FALSE(Editor()->IsModified());
}

// Windows made with services of their own: each window's label printer output goes to the port
// its own services give.
TEST_F(MarkingOutputTest, EachWindowReachesTheLabelPrinterOfItsOwnServices) {
    OpenMeasured(1);
    Show(window);
    // OpenMeasured works on the fixture's window member, so the first window is kept here before
    // the member is pointed at the second one.
    const QPointer<TfrmBesEdit> first = window;
    TDQp770Port otherPort;
    GivenWindowServices otherServices;
    otherServices.port = &otherPort;
    window = new TfrmBesEdit(nullptr, &main, &fonts, &otherServices);
    OpenMeasured(1);
    Show(window);
    first->PrintQp770();
    window->PrintQp770();
    // The first window prints once more after the second. A port shared by the windows and set by
    // whichever was made or used last would show up in this third job.
    first->PrintQp770();
    ASSERT_EQ(fonts.labelJobs.size(), 3u);
    EXPECT_EQ(fonts.labelJobs[0].Port, &port);
    EXPECT_EQ(fonts.labelJobs[1].Port, &otherPort);
    EXPECT_EQ(fonts.labelJobs[2].Port, &port);
    // The second window was given otherServices, which points to otherPort. Both are locals of
    // this test, so the window has to go before they do.
    delete window;
}

TEST_F(MarkingOutputTest, WithoutTheLabelPrintersPortItsOutputDoesNothing) {
    OpenMeasured(1);
    Show(window);
    // The port is taken away after the window is shown, so the command must look it up when it
    // runs and not keep the one it started with.
    services.port = nullptr;
    window->PrintQp770();
    EXPECT_TRUE(fonts.labelJobs.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MarkingOutputTest, AnEngravingStoresTheMachinePointsAndOptionsOnOK) {
    OpenMeasured(1);
    Show(window);
    fonts.engraver = [](EngraveJob& job, const TDMeasuringPointCallbacks&) {
        std::strcpy(job.Settings.Port, "COM2:");
        job.Settings.SpeedXY = 1234;
        job.MachineKind = 3;
        job.Border = 0;
        job.Content = 1;
        job.MirrorX = 1;
        job.MarkedOnly = 1;
        job.MeasuringPoints->GetItem(1)->OffsetX = 700;
        return true;
    };
    window->Engrave();
    ASSERT_EQ(fonts.engraveJobs.size(), 1u);
    EXPECT_EQ(Device().Type, TDDevice::kEngraver);
    // Starting from zeroed settings makes sure that the values compared below were written by
    // GetEngraverSettings.
    TDEngraverSettings stored{};
    ASSERT_TRUE(Device().GetEngraverSettings(&stored));
    EXPECT_STREQ(stored.Port, "COM2:");
    EXPECT_EQ(stored.SpeedXY, 1234);
    // The dialog's MachineKind is kept as the DeviceID of the device, and the next engraving reads
    // it back from there.
    EXPECT_EQ(Device().DeviceID, 3);
    EXPECT_FALSE(ReadPrefPrintDrawBorder());
    EXPECT_TRUE(ReadPrefPrintDrawContent());
    EXPECT_TRUE(ReadPrefPrintMirrorX());
    EXPECT_TRUE(ReadPrefPrintSelectedOnly());
    EXPECT_EQ(OffsetX(1), 700);
    EXPECT_NE(PrintTime().wYear, 0);
    EXPECT_TRUE(Editor()->IsModified());

    // The next engraving starts from the machine stored.
    fonts.engraver = nullptr;
    // With the script removed this dialog is cancelled, but its job still shows the proposal.
    // SettingsValid is 1 now because the device has become an engraver; for a printer device it is
    // 0.
    window->Engrave();
    ASSERT_EQ(fonts.engraveJobs.size(), 2u);
    EXPECT_EQ(fonts.engraveJobs[1].SettingsValid, 1);
    EXPECT_STREQ(fonts.engraveJobs[1].Settings.Port, "COM2:");
    EXPECT_EQ(fonts.engraveJobs[1].MachineKind, 3);
}

// Points a running dialog applies are the document's, even when it is then cancelled.
TEST_F(MarkingOutputTest, PointsAppliedWhileTheDialogRunsAreStored) {
    OpenMeasured(1);
    Show(window);
    fonts.labelPrinter = [](Qp770Job& job, const TDMeasuringPointCallbacks& points) {
        job.MeasuringPoints->GetItem(0)->OffsetX = -400;
        EXPECT_TRUE(points.Apply);
        // EXPECT_TRUE records a failure and goes on, so this condition keeps an empty Apply from
        // being called.
        if (points.Apply)
            points.Apply(job.MeasuringPoints);
        return false;
    };
    window->PrintQp770();
    EXPECT_EQ(OffsetX(0), -400);
    EXPECT_EQ(PrintTime().wYear, 0);
}

TEST_F(MarkingOutputTest, TheLabelPrinterLeavesTheBorderOffUnlessItsDialogSetIt) {
    OpenMeasured(1);
    Show(window);
    struct Case {
        bool dialogBorder, stored;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        // The preference is set to true before each run. A stored false in the first case thus
        // proves that the command wrote the dialog's value and did not just leave the preference
        // alone.
        WritePrefPrintDrawBorder(true);
        fonts.labelPrinter = [&](Qp770Job& job, const TDMeasuringPointCallbacks&) {
            job.Border = c.dialogBorder;
            job.DeviceKind = kQp770DeviceKind;
            return true;
        };
        window->PrintQp770();
        EXPECT_EQ(ReadPrefPrintDrawBorder(), c.stored);
    }
    EXPECT_EQ(Device().DeviceID, kQp770DeviceKind);
    // The printer the document was laid out for stays.
    EXPECT_EQ(Device().Type, TDDevice::kPrinter);
    EXPECT_EQ(PrinterOf(Device()), "Page");
}

// The dialog hands back the blocks it ends with, those of another printer here: only OK makes
// them the document's.
TEST_F(MarkingOutputTest, MeasuringOnAPrinterStoresPrinterAndPointsOnlyOnOK) {
    OpenMeasured(1);
    Show(window);
    // Cancel has to come first: the script expects the job to name "Page" in both runs, and after
    // OK the document's printer is "Other".
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        fonts.measureOnPrinter = [&](MeasureJobData& job, const TDMeasuringPointCallbacks& points) {
            EXPECT_EQ(job.points->GetCount(), 2);
            devblocks::DeviceMode mode;
            EXPECT_TRUE(devblocks::ReadDevMode(platform::GlobalLock(job.devMode),
                                               platform::GlobalSize(job.devMode), &mode));
            platform::GlobalUnlock(job.devMode);
            EXPECT_EQ(mode.DeviceName, "Page");
            // Unlike the label printer's dialog, this one gets no Apply callback, so the changed
            // offset can reach the document through OK alone.
            EXPECT_FALSE(points.Apply);
            // The handles in the job are the dialog's to replace: it frees the pair it was given
            // and leaves a new pair in the same fields, for the window to take over or drop.
            platform::GlobalFree(job.devMode);
            platform::GlobalFree(job.devNames);
            std::tie(job.devMode, job.devNames) = PrinterBlocks("Other");
            job.points->GetItem(0)->OffsetX = 250;
            return ok;
        };
        window->MeasureOnPrinter();
        EXPECT_EQ(PrinterOf(Device()), ok ? "Other" : "Page");
        EXPECT_EQ(OffsetX(0), ok ? 250 : 0);
        EXPECT_EQ(Editor()->IsModified(), ok);
    }
    EXPECT_EQ(fonts.measuresOnPrinter, 2);
}

TEST_F(MarkingOutputTest, MeasuringDirectlyStoresThePlotterModelOnOK) {
    OpenMeasured(1);
    Show(window);
    fonts.measureDirect = [](MeasureDirectJob& job, const TDMeasuringPointCallbacks&) {
        job.PlotterModel = 2;
        job.MeasuringPoints->GetItem(1)->OffsetX = 90;
        return false;
    };
    window->MeasureDirect();
    ASSERT_EQ(fonts.directJobs.size(), 1u);
    EXPECT_EQ(fonts.directJobs[0].Queue, "Page");
    // The script set model 2 and offset 90 before cancelling, but the device keeps its -1 and the
    // point its 0. The same changes confirmed with OK are stored in the second half.
    EXPECT_EQ(Device().DeviceID, -1);
    EXPECT_EQ(OffsetX(1), 0);
    EXPECT_FALSE(Editor()->IsModified());

    fonts.measureDirect = [](MeasureDirectJob& job, const TDMeasuringPointCallbacks&) {
        job.PlotterModel = 2;
        job.MeasuringPoints->GetItem(1)->OffsetX = 90;
        return true;
    };
    window->MeasureDirect();
    EXPECT_EQ(Device().DeviceID, 2);
    EXPECT_EQ(OffsetX(1), 90);
    EXPECT_EQ(PrinterOf(Device()), "Page");
    EXPECT_TRUE(Editor()->IsModified());
}

// The standard direct-measuring dialog offers the program's printer choice and help; a queue
// chosen there becomes the document's printer after OK.
TEST_F(MarkingOutputTest, DirectMeasuringChoosesItsPrinterThroughTheProgramsChoice) {
    OpenMeasured(1);
    Show(window);
    TwoPrinters printers(folder.path() + "/unused.pdf");
    services.printers = &printers;
    window->SetDialogs(nullptr); // the standard ones
    // MeasureDirect does not return while its modal dialog is open. The clicks are therefore
    // queued beforehand and run from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TdlgMeasureDirect*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->cmdHelp->isEnabled());
        dialog->cmdHelp->click();
        ASSERT_TRUE(dialog->cmdPrinter->isEnabled());
        // The answer to the printer choice must be arranged before the click, because the click
        // itself opens the choice.
        ChoosePrinterWhenAsked("Plotter");
        dialog->cmdPrinter->click();
        dialog->cmdOK->click();
    });
    window->MeasureDirect();
    EXPECT_EQ(services.helpContexts, std::vector<int>{TdlgMeasureDirect::kHelpContext});
    EXPECT_EQ(PrinterOf(Device()), "Plotter");
    EXPECT_TRUE(Editor()->IsModified());
    // The printers are a local of this test, so the services must not keep pointing to them.
    services.printers = nullptr;
}

// The standard dialog hands the window the point it stands on, which the view then shows: the
// second point is the stencil's second group, not a second stencil.
TEST_F(MarkingOutputTest, TheDirectMeasuringDialogShowsThePointItStandsOn) {
    OpenMeasured(1);
    Show(window);
    // At 96 pixels an inch, 25 mm are about 94 pixels, and eight times that is some 750. The zoom
    // makes the step between the points far larger than the 300 pixels asked for below.
    window->SetZoom(8000);
    window->SetDialogs(nullptr); // the standard ones
    // If the dialog is not found, both values stay 0 and the comparison at the end fails too.
    int32_t first = 0, second = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TdlgMeasureDirect*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        first = Editor()->GetView().GetScrollX();
        dialog->cmdNext->click();
        second = Editor()->GetView().GetScrollX();
        dialog->cmdCancel->click();
    });
    window->MeasureDirect();
    // The points lie 25 mm apart, some 750 pixels at 800 %; a point the editor does not find
    // leaves the view where it is.
    EXPECT_GT(second - first, 300);
    EXPECT_FALSE(Editor()->IsModified());
}

} // namespace
