// The vector-drawing window's output commands through scripted dialogs: what each dialog is
// given, and what the drawing and the preferences keep after OK or Cancel.

#include "windows/drawings/frm_edit_vector.h"

#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "foundation/program/preferences.h"
#include "output/labelprinter/qp770_port.h"
#include "output/print/device_blocks.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_measure_direct.h"
#include "output/ui/dlg_print_qp770.h"
#include "platform/process/global_memory.h"
#include "platform/settings/registry.h"
#include "vector/geometry/output_device.h"
#include "vector/model/vec_document.h"
#include "windows/drawings/vector_output_dialogs.h"
#include "windows/output/window_print_routines.h"

#include "given_window_services.h"
#include "temp_folder.h"
#include "two_printers.h"
#include "window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <functional>
#include <optional>

namespace windows_test {
namespace {

// Adds ModifiedChanged to the calls the fake main window records; the fixture's Calls counts
// entries of that list by name.
class OutputMain : public FakeMain {
public:
    void ModifiedChanged() override { calls.push_back("ModifiedChanged"); }
};

// The print dialog answers OK with the border option and distance given, or Cancel; printing
// leaves the error code given.
class PrintDialogs : public ScriptedDialogs {
public:
    // The options are recorded before they are changed, so shown holds what the window passed in
    // and not the answer.
    bool EditPrintOptions(QWidget*, PrinterBackEnd*, PrintDialogOptions& options) override {
        shown.push_back(options);
        if (!border)
            return false;
        options.printFrame = *border;
        // Differs from the main window's distance in the tests, so a distance wrongly taken over
        // from the dialog would show there.
        options.distance = 4000;
        return true;
    }
    void PrintDocument(QWidget*, PrintRequest& request) override {
        printed.push_back(request.drawing);
        // Find returns null when the job is not a window's print job; then printed grows but jobs
        // does not, which is why a test checks the size of jobs before reading it.
        if (const TDWindowPrintJob* job = TDWindowPrintJob::Find(*request.printJob))
            jobs.push_back(job->Output());
        // Zero stands for success; another value makes the window report a system error.
        request.errorCode = error;
    }
    // Three states: empty is Cancel, while true and false both answer OK, with or without the
    // border.
    std::optional<bool> border;
    int32_t error = 0;
    std::vector<PrintDialogOptions> shown;
    // Kept to compare identity with the window's drawing.
    std::vector<const TDVecDocument*> printed;
    std::vector<PrintJob> jobs;
};

// Each dialog records its job, then (when its answer is set) stores the measured offset given
// through the measured callback, changes the job as a user would and answers OK.
class OutputDialogs : public TDVectorOutputDialogs {
public:
    bool Engrave(QWidget*, const UnitContext&, EngraveJob& job,
                 const TDMeasuredPoints& measured) override {
        engraves.push_back(job);
        // The job holds just a pointer to the points, so its recorded copy would show later
        // changes. The first point is copied by value to keep what it was before measuring.
        engravePoints.push_back(*job.MeasuringPoints->GetItem(0));
        if (!answer)
            return false;
        Measure(job.MeasuringPoints, measured);
        // These values differ from those the test starts with (speed 40, kind 11, no mirroring),
        // so each one kept by the window can be told from one left as it was.
        job.Settings.SpeedXY = 77;
        job.MachineKind = 12;
        job.MirrorX = 1;
        return true;
    }
    bool PrintLabels(QWidget*, const UnitContext&, Qp770Job& job,
                     const TDMeasuredPoints& measured) override {
        // Recorded before the answer is looked at, so a cancelled dialog leaves an entry too.
        labels.push_back(job);
        if (!answer)
            return false;
        Measure(job.MeasuringPoints, measured);
        job.DeviceKind = kQp770DeviceKind;
        job.Border = 1;
        return true;
    }
    bool MeasureOnPrinter(QWidget*, PrinterBackEnd*, const UnitContext&,
                          MeasureJobData& data) override {
        // Notes whether a device mode came with the data, one entry per opening, cancelled or not.
        printerMeasures.push_back(data.devMode != nullptr);
        if (!answer)
            return false;
        // No callback here: the offsets go back to the window through the points array alone.
        Measure(data.points, nullptr);
        return true;
    }
    bool MeasureDirect(QWidget*, PrinterBackEnd*, const UnitContext&,
                       MeasureDirectJob& job) override {
        directs.push_back(job);
        if (!answer)
            return false;
        Measure(job.MeasuringPoints, nullptr);
        // Unlike the 1 the test stores in the drawing, so the change can be seen after OK.
        job.PlotterModel = 2;
        return true;
    }

    std::optional<int32_t> answer; // the offset measured, or Cancel
    std::vector<EngraveJob> engraves;
    std::vector<TDMeasure> engravePoints;
    std::vector<Qp770Job> labels;
    std::vector<bool> printerMeasures;
    std::vector<MeasureDirectJob> directs;

private:
    // Needs a set answer and at least one point. The callers return before this on Cancel, so
    // dereferencing the answer is valid.
    void Measure(TDArray<TDMeasure>* points, const TDMeasuredPoints& measured) {
        TDMeasure* first = points->GetItem(0);
        first->OffsetX = *answer;
        // The opposite sign keeps the axes apart: an answer of 1500 gives 1500 and -1500, so
        // swapped offsets would fail the test.
        first->OffsetY = -*answer;
        first->Measured = true;
        // The callback runs while the dialog is still open, after the point is complete.
        if (measured)
            measured(points);
    }
};

class VectorOutputTest : public ::testing::Test, private WithApplication {
protected:
    // The registry folders and the language table must be ready before the window is created. The
    // calls are cleared last, so that what NewDocument reported does not count in a test.
    VectorOutputTest() {
        platform::SetRegistryFolders(settings.path(), settings.path());
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
        window = new TfrmVecEdit(nullptr, &main, &prints, &outputs, &services);
        window->NewDocument(100000, 80000);
        main.calls.clear();
    }
    // The window goes first, while the main window, dialogs and services it was given still exist
    // and the language table is loaded. The registry leaves the settings folder before the member
    // holding it is destroyed.
    ~VectorOutputTest() override {
        delete window;
        FreeLanguageTable();
        platform::SetRegistryFolders("", "");
    }
    const TDVecDocument* Drawing() { return window->GetDocument(); }
    // Read through the const drawing; a test that wants to change the device goes through
    // SetDevice.
    const TDDevice* Device() { return Drawing()->GetDevice(); }
    // The drawing as saved with its device so.
    void SetDevice(const std::function<void(TDVecDocument&)>& set) {
        window->GetEditor()->Edit([&set](TDVecDocument& drawing) {
            set(drawing);
            return true;
        });
        // Marks the edited state as the saved one. Without it IsModified would already be true
        // before the command under test runs.
        window->GetEditor()->GetEditJournal().Saved();
    }
    int Calls(const std::string& name) const {
        return int(std::count(main.calls.begin(), main.calls.end(), name));
    }
    // The drawing keeps the offsets measured and records the output.
    void ExpectMeasuredAndRecorded(int32_t offset, bool stamped) {
        // Matches Measure in the scripted dialogs, which stores the vertical offset with the
        // opposite sign.
        EXPECT_EQ(Drawing()->GetMeasureOffsetX(), offset);
        EXPECT_EQ(Drawing()->GetMeasureOffsetY(), -offset);
        EXPECT_TRUE(Drawing()->IsMeasured());
        EXPECT_TRUE(window->GetEditor()->IsModified());
        // A year of 0 means that no print time was recorded. Comparing with stamped checks both
        // directions: a print must set the time, measuring alone must not.
        EXPECT_EQ(Drawing()->GetMetaInformation()->PrintTime.wYear != 0, stamped);
    }

    // Declared first, so the folder outlives the other members.
    TempFolder settings;
    OutputMain main;
    PrintDialogs prints;
    OutputDialogs outputs;
    GivenWindowServices services;
    ScriptedMessages messages;
    // Owned by the fixture and deleted in its destructor.
    TfrmVecEdit* window;
};

TEST_F(VectorOutputTest, ThePrintDialogLeavesOnlyThePrinterBorderAndMarkedOnly) {
    // Both values are set away from their usual state, so that seeing them in the dialog proves
    // where they came from: marked only from the preferences, the distance from the main window.
    WritePrefPrintSelectedOnly(true);
    main.distance = 2500;
    window->Print(); // cancelled
    ASSERT_EQ(prints.shown.size(), 1u);
    const PrintDialogOptions& shown = prints.shown[0];
    EXPECT_EQ(shown.disabledItems, 0x3F5);
    EXPECT_EQ(shown.hiddenItems, 0x14);
    EXPECT_EQ(shown.copies, 1);
    EXPECT_TRUE(shown.markedOnly);
    EXPECT_EQ(shown.distance, 2500);
    // Cancel must end the command before printing and leave the drawing unmodified.
    EXPECT_TRUE(prints.printed.empty());
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(VectorOutputTest, APrintStoresTheChoiceButNoCorrectionsAndIsRecordedOnlyWhenItSucceeded) {
    prints.border = true;
    // The first round answers OK but lets printing fail, separating what is kept on OK from what
    // is kept on success.
    prints.error = 5;
    window->Print();
    ASSERT_EQ(prints.printed, std::vector<const TDVecDocument*>{Drawing()});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(5));
    // The border choice is stored in the device and the preferences even though printing failed,
    // yet the drawing does not count as modified.
    EXPECT_TRUE(Device()->DrawBorder);
    EXPECT_TRUE(ReadPrefPrintDrawBorder());
    // The scripted dialog left 4000 in the options, which must not reach the main window.
    EXPECT_EQ(main.distance, 0); // a drawing prints without corrections
    EXPECT_EQ(Calls("SetDistance"), 0);
    EXPECT_FALSE(window->GetEditor()->IsModified());
    EXPECT_EQ(Drawing()->GetMetaInformation()->PrintTime.wYear, 0);

    // The second round repeats the same choice with success, so the modification seen now comes
    // from recording the print.
    prints.error = 0;
    messages.shown.clear();
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(window->GetEditor()->IsModified());
    EXPECT_NE(Drawing()->GetMetaInformation()->PrintTime.wYear, 0);
}

// A drawing prints with the border left off: its contents, which the dialog does not offer, are
// printed whatever the choice last made for a marking says.
TEST_F(VectorOutputTest, ADrawingPrintsItsContentsWhicheverChoiceTheDialogHides) {
    WritePrefPrintDrawContent(false);
    // False is an OK without the border; an empty value would have cancelled.
    prints.border = false;
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(prints.printed, std::vector<const TDVecDocument*>{Drawing()});
    ASSERT_EQ(prints.jobs.size(), 1u);
    // The stored preference says false, but the job still has the contents switched on.
    EXPECT_TRUE(prints.jobs[0].DrawContent);
    EXPECT_FALSE(prints.jobs[0].DrawBorder);
    EXPECT_FALSE(ReadPrefPrintDrawContent()); // the markings' choice stays as it was
    EXPECT_TRUE(window->GetEditor()->IsModified());
}

TEST_F(VectorOutputTest, EngravingStartsFromThePreferencesAndTheDeviceAndKeepsWhatWasChosen) {
    // The dialog is expected to show these two as Content 1 and MirrorX 0.
    WritePrefPrintDrawContent(true);
    WritePrefPrintMirrorX(false);
    TDEngraverSettings settings{};
    std::strcpy(settings.Port, "COM2:");
    settings.SpeedXY = 40;
    // Stored as a saved state, so the unmodified check after Cancel below is meaningful.
    SetDevice([&settings](TDVecDocument& drawing) {
        drawing.GetDevice()->SetEngraverSettings(&settings);
        drawing.GetDevice()->DeviceID = 11;
        drawing.SetMeasureOffsetX(300);
    });

    EXPECT_FALSE(window->Engrave()); // cancelled
    ASSERT_EQ(outputs.engraves.size(), 1u);
    const EngraveJob& shown = outputs.engraves[0];
    EXPECT_EQ(shown.Drawing, Drawing());
    EXPECT_EQ(shown.Marking, nullptr);
    EXPECT_EQ(shown.HiddenOptions, 0);
    EXPECT_EQ(shown.FirstPage, 0);
    EXPECT_EQ(shown.LastPage, 0);
    EXPECT_EQ(shown.Content, 1);
    EXPECT_EQ(shown.MirrorX, 0);
    EXPECT_EQ(shown.SettingsValid, 1);
    EXPECT_EQ(shown.Settings.SpeedXY, 40);
    EXPECT_EQ(shown.MachineKind, 11);
    // The drawing's own offset is handed to the dialog in the first measuring point, as the
    // starting value.
    EXPECT_EQ(outputs.engravePoints[0].OffsetX, 300);
    EXPECT_FALSE(window->GetEditor()->IsModified());

    // From here the dialog answers OK: the offset goes from 300 to 1500, the speed from 40 to 77
    // and the kind from 11 to 12.
    outputs.answer = 1500;
    EXPECT_TRUE(window->Engrave());
    ExpectMeasuredAndRecorded(1500, true);
    TDEngraverSettings kept{};
    ASSERT_TRUE(Device()->GetEngraverSettings(&kept));
    EXPECT_EQ(kept.SpeedXY, 77);
    // The dialog did not touch the port, so it must survive along with the changed speed.
    EXPECT_STREQ(kept.Port, "COM2:");
    EXPECT_EQ(Device()->DeviceID, 12);
    // Started as false and was switched on in the dialog, so the choice was written back.
    EXPECT_TRUE(ReadPrefPrintMirrorX());
    EXPECT_TRUE(ReadPrefPrintDrawContent());
}

TEST_F(VectorOutputTest, TheLabelPrinterNeedsThePortAndKeepsTheBorderAsTheDialogLeftIt) {
    // Set before the attempts without a port: their false result then cannot come from a cancelled
    // dialog.
    outputs.answer = 900;
    EXPECT_FALSE(window->PrintQp770()); // no port from the main window
    // The second case without a port: a null pointer given explicitly.
    services.port = nullptr;
    EXPECT_FALSE(window->PrintQp770());
    EXPECT_TRUE(outputs.labels.empty());

    TDQp770Port port;
    services.port = &port;
    // The dialog must start with the border off; it switches it on, and the last check of the test
    // finds the preference changed to true.
    WritePrefPrintDrawBorder(false);
    WritePrefPrintSelectedOnly(true);
    EXPECT_TRUE(window->PrintQp770());
    ASSERT_EQ(outputs.labels.size(), 1u);
    const Qp770Job& shown = outputs.labels[0];
    EXPECT_EQ(shown.Port, &port);
    EXPECT_EQ(shown.Drawing, Drawing());
    EXPECT_EQ(shown.PageCount, 1);
    EXPECT_EQ(shown.FirstPage, 0);
    EXPECT_EQ(shown.Border, 0);
    EXPECT_EQ(shown.MarkedOnly, 1);
    // The job holds the kind as a byte, where -1 becomes 255.
    EXPECT_EQ(shown.DeviceKind, 255); // the device's kind, still unknown (-1)
    ExpectMeasuredAndRecorded(900, true);
    // The unknown kind is replaced by the one the dialog set.
    EXPECT_EQ(Device()->DeviceID, kQp770DeviceKind);
    EXPECT_TRUE(ReadPrefPrintDrawBorder());
}

TEST_F(VectorOutputTest, MeasuringOnThePrinterKeepsTheOffsetsWithoutAPrintTime) {
    EXPECT_FALSE(window->MeasureOnPrinter());
    EXPECT_FALSE(window->GetEditor()->IsModified());
    outputs.answer = 250;
    EXPECT_TRUE(window->MeasureOnPrinter());
    // The cancelled opening counts as well, hence two entries.
    EXPECT_EQ(outputs.printerMeasures.size(), 2u);
    ExpectMeasuredAndRecorded(250, false); // measuring prints nothing of the drawing
}

TEST_F(VectorOutputTest, DirectMeasuringGoesToTheQueueOfTheDrawingsPrinterAndKeepsThePlotter) {
    devblocks::DeviceMode mode;
    mode.DeviceName = "Plotter A3";
    std::vector<uint8_t> block;
    // Packs the printer name into a device mode block, the form in which a drawing keeps its
    // printer. The direct-measuring job is expected to get its queue name from there.
    ASSERT_TRUE(devblocks::BuildDevMode(mode, &block));
    platform::HGLOBAL devMode = platform::GlobalAllocCopy(block.data(), block.size());
    SetDevice([devMode](TDVecDocument& drawing) {
        drawing.GetDevice()->SetPrinterSetup(devMode, nullptr);
        drawing.GetDevice()->DeviceID = 1;
    });
    // The test owns this handle and frees it once the device is set up; the drawing is still
    // expected to name the printer afterwards.
    platform::GlobalFree(devMode);

    // A negative offset: the horizontal value becomes -700 and the vertical one 700.
    outputs.answer = -700;
    EXPECT_TRUE(window->MeasureDirect());
    ASSERT_EQ(outputs.directs.size(), 1u);
    EXPECT_EQ(outputs.directs[0].Queue, "Plotter A3");
    // The plotter model starts from the device's number 1; the dialog changes it to 2, which the
    // device then keeps.
    EXPECT_EQ(outputs.directs[0].PlotterModel, 1);
    EXPECT_EQ(Device()->DeviceID, 2);
    ExpectMeasuredAndRecorded(-700, false);
}

// The standard direct-measuring dialog of a drawing is the marking window's: it offers the
// printer choice over the window's printers and the program's help and is bound to step from
// point to point; a queue chosen there becomes the drawing's printer after OK.
TEST_F(VectorOutputTest, TheStandardDirectMeasuringDialogHasThePrinterChoiceAndHelp) {
    // Declared before the services and the window that use it, so it is destroyed after them.
    TwoPrinters printers(settings.path() + "/unused.pdf");
    GivenWindowServices withPrinters;
    withPrinters.printers = &printers;
    // Null in place of the scripted output dialogs makes the window use its standard ones.
    TfrmVecEdit standard(nullptr, &main, &prints, nullptr, &withPrinters);
    standard.NewDocument(100000, 80000);
    bool bound = false, choice = false;
    // MeasureDirect blocks in the dialog's own event loop, and the timer fires inside that loop.
    // The locals captured by reference are still alive then, because the call has not returned.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TdlgMeasureDirect*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // True when a function is bound to the member; it is not called here.
        bound = bool(dialog->OnGotoMeasuringPoint);
        dialog->cmdHelp->click();
        choice = dialog->cmdPrinter->isEnabled();
        if (choice) {
            // Must be queued before the click: the click does not return until the printer choice
            // closes, so nothing after it could answer that dialog.
            ChoosePrinterWhenAsked("Plotter");
            dialog->cmdPrinter->click();
        }
        // Closes the measuring dialog with OK, which lets MeasureDirect return and the chosen
        // queue be kept.
        dialog->cmdOK->click();
    });
    EXPECT_TRUE(standard.MeasureDirect());
    EXPECT_TRUE(bound);
    EXPECT_TRUE(choice);
    // Exactly one help request, with the dialog's own context.
    EXPECT_EQ(withPrinters.helpContexts, std::vector<int>{TdlgMeasureDirect::kHelpContext});
    devblocks::DeviceMode mode;
    const TDDevice* device = standard.GetDocument()->GetDevice();
    // Unpacks the drawing's device mode to read the printer name chosen in the dialog.
    ASSERT_TRUE(devblocks::ReadDevMode(device->GetDevMode(), device->GetDevModeSize(), &mode));
    EXPECT_EQ(mode.DeviceName, "Plotter");
    EXPECT_TRUE(standard.GetEditor()->IsModified());
}

} // namespace
} // namespace windows_test
