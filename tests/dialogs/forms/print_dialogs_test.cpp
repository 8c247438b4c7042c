/*
 * Runs the print dialog and the printer selection dialog against invented printers, so no real
 * device is needed. Both dialogs block until closed, so a test first queues its clicks and checks
 * with Answer, then calls the function that shows the dialog, and afterwards looks at the options
 * or the selection. The chosen printer travels in two global memory blocks, devMode and devNames,
 * which belong together and must be freed by whoever holds them. File dialogs and beeps are caught
 * by hooks, which have to be taken out again after use.
 */
#include "dialogs/conventions/file_dialogs.h"
#include "dialogs/forms/dlg_print.h"
#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "platform/input/system_beep.h"

#include "dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <optional>

namespace {

// Printers by name, each with A4 portrait; no document is ever opened.
class FakeDevices : public PrintDevices {
public:
    // Only borrows the list, so that a test which changes the printer names changes what this
    // class finds as well. The list must live as long as this object.
    explicit FakeDevices(std::vector<std::string>* names) : names_(names) {}
    // Fails on purpose: the dialogs under test need a printer's name and setup, never an open
    // device.
    std::unique_ptr<PrintDevice> Open(const std::string&, const PrintSetup&, int* error) override {
        *error = ENODEV;
        return nullptr;
    }
    // An unknown name gives ENODEV and leaves the setup untouched. A listed one gets A4 in
    // micrometres, upright, with one copy, so other copy counts in a test must come from
    // elsewhere.
    bool GetSetup(const std::string& name, PrintSetup* setup, int* error) override {
        if (std::find(names_->begin(), names_->end(), name) == names_->end()) {
            *error = ENODEV;
            return false;
        }
        *setup = PrintSetup{210000, 297000, false, 1};
        return true;
    }

private:
    std::vector<std::string>* names_;
};

// The names and the default are public so that a test can change them before a dialog is shown.
class FakePrinters : public PrinterBackEnd {
public:
    PrintDevices& Devices() override { return devices_; }
    std::vector<std::string> Names() override { return names; }
    std::string DefaultName() override { return defaultName; }
    std::string DriverName() override { return "fake"; }
    std::string PortName(const std::string& name) override { return "port of " + name; }

    std::vector<std::string> names{"Laser", "Office"};
    std::string defaultName = "Office";

private:
    // Points at the names of this very object. A copied FakePrinters would still look into the
    // list of its source.
    FakeDevices devices_{&names};
};

// A global, because the beep hook is a plain function and cannot carry a fixture with it.
int g_beeps = 0;
void CountBeep(uint32_t) {
    ++g_beeps;
}

// Copies the bytes into a new global block, which the caller has to free.
platform::HGLOBAL Block(const std::vector<uint8_t>& bytes) {
    return platform::GlobalAllocCopy(bytes.data(), bytes.size());
}

// The port stays empty and the printer is not marked as default, so a port or a default mark found
// later was filled in by the dialog.
platform::HGLOBAL DevNamesOf(const std::string& device) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(devblocks::BuildDevNames({"fake", device, "", false}, &bytes));
    return Block(bytes);
}

// The paper size is left at 0. A real size in the block after OK therefore comes from the
// printer's setup and not from this input.
platform::HGLOBAL DevModeOf(const std::string& device, int copies) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(devblocks::BuildDevMode({device, PrintSetup{0, 0, false, copies}}, &bytes));
    return Block(bytes);
}

// Reads while the block is locked and unlocks it afterwards. The block still belongs to the
// caller, so the same handle can be read repeatedly.
devblocks::DeviceNames ReadNames(platform::HGLOBAL block) {
    devblocks::DeviceNames names;
    EXPECT_TRUE(devblocks::ReadDevNames(platform::GlobalLock(block), platform::GlobalSize(block),
                                        false, &names));
    platform::GlobalUnlock(block);
    return names;
}

devblocks::DeviceMode ReadMode(platform::HGLOBAL block) {
    devblocks::DeviceMode mode;
    EXPECT_TRUE(
        devblocks::ReadDevMode(platform::GlobalLock(block), platform::GlobalSize(block), &mode));
    platform::GlobalUnlock(block);
    return mode;
}

// Gives each test two printers, a set of print options and the means to act inside a blocking
// dialog.
class PrintDialogs : public DialogTest {
protected:
    // Starts from pages 2 to 4 of 9, two copies, a line width of 0.25 mm and a distance of 1.50
    // mm. The tests below expect these numbers on the form.
    PrintDialogs() {
        previousBeep_ = platform::SetBeepHook(&CountBeep);
        g_beeps = 0;
        options.maxPage = 9;
        options.fromPage = 2;
        options.toPage = 4;
        options.copies = 2;
        options.lineWidth = 250;
        options.distance = 1500;
        options.units = UnitContext{kUnitMillimetre, 2};
    }
    // The options own their two blocks to the end of the test. A test that frees them itself has
    // to set the handles to null, or they would be freed twice here. The former beep hook is put
    // back for the tests that follow.
    ~PrintDialogs() override {
        platform::GlobalFree(options.devMode);
        platform::GlobalFree(options.devNames);
        platform::SetBeepHook(previousBeep_);
    }

    // Answers the next dialog shown with the action, which must close it.
    void Answer(std::function<void(TdlgPrint&)> action) {
        shown = 0;
        // A timer of zero length waits for the next event loop, which is the one the modal dialog
        // runs. So Answer has to be called before the dialog function, once for each dialog.
        QTimer::singleShot(0, [this, action] {
            auto* dialog = dynamic_cast<TdlgPrint*>(QApplication::activeModalWidget());
            // Inside the lambda a failed assertion leaves only the lambda. The count shown then
            // stays at 0, which tells the test that its action never ran.
            ASSERT_NE(dialog, nullptr);
            ++shown;
            action(*dialog);
            // An action that leaves the dialog open would block the test for good, so the dialog
            // is rejected here. Several tests rely on this and then expect false from the dialog
            // function.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    FakePrinters printers;
    PrintDialogOptions options;
    int shown = 0;
    QTemporaryDir dir;

private:
    platform::BeepHook previousBeep_;
};

// "Gone" is not in the list, so the default printer takes its place and OK builds both blocks anew
// for it.
TEST_F(PrintDialogs, AStalePrinterGivesWayToTheDefaultPrinter) {
    options.devMode = DevModeOf("Gone", 1);
    options.devNames = DevNamesOf("Gone");
    Answer([](TdlgPrint& dialog) {
        EXPECT_EQ(dialog.cboPrinter->currentText(), "Office");
        EXPECT_EQ(dialog.lblWhereValue->text(), "port of Office");
        dialog.cmdOK->click();
    });
    ASSERT_TRUE(ShowPrintDialog(nullptr, &printers, &options));
    EXPECT_EQ(shown, 1);
    // Read from the options after the call, since the handles in them may have been replaced.
    const devblocks::DeviceNames names = ReadNames(options.devNames);
    EXPECT_EQ(names.Driver, "fake");
    EXPECT_EQ(names.Device, "Office");
    EXPECT_EQ(names.Output, "port of Office");
    EXPECT_TRUE(names.IsDefault);
    const devblocks::DeviceMode mode = ReadMode(options.devMode);
    EXPECT_EQ(mode.DeviceName, "Office");
    // Two copies come from the options, not from the old block, which said 1. The paper width of
    // 210000 comes from the new printer's setup.
    EXPECT_EQ(mode.Setup.Copies, 2);
    EXPECT_EQ(mode.Setup.PaperWidth, 210000);
}

// Counterpart to the stale printer: a name still in the list wins over the default, and the new
// names block is not marked as default.
TEST_F(PrintDialogs, AListedPrinterIsKept) {
    options.devMode = DevModeOf("Laser", 1);
    options.devNames = DevNamesOf("Laser");
    Answer([](TdlgPrint& dialog) {
        EXPECT_EQ(dialog.cboPrinter->currentText(), "Laser");
        dialog.cmdOK->click();
    });
    ASSERT_TRUE(ShowPrintDialog(nullptr, &printers, &options));
    EXPECT_EQ(ReadNames(options.devNames).Device, "Laser");
    EXPECT_FALSE(ReadNames(options.devNames).IsDefault);
}

// One block without the other does not identify a printer, even though "Laser" is listed. Both
// halves of the pair are tried alone.
TEST_F(PrintDialogs, ALoneBlockIsFreedAndTheDefaultPrinterTaken) {
    for (const bool modeOnly : {true, false}) {
        SCOPED_TRACE(modeOnly);
        (modeOnly ? options.devMode : options.devNames) =
            modeOnly ? DevModeOf("Laser", 1) : DevNamesOf("Laser");
        Answer([](TdlgPrint& dialog) {
            EXPECT_EQ(dialog.cboPrinter->currentText(), "Office");
            dialog.cmdOK->click();
        });
        ASSERT_TRUE(ShowPrintDialog(nullptr, &printers, &options));
        EXPECT_EQ(ReadNames(options.devNames).Device, "Office");
        // Freed and cleared in each pass, so the next one again starts with a single block and the
        // fixture finds nothing left to free.
        platform::GlobalFree(options.devMode);
        platform::GlobalFree(options.devNames);
        options.devMode = options.devNames = nullptr;
    }
}

// Without any printer the print dialog still prints, to a PDF file chosen with the file dialog;
// the blocks of the document's printer stay as they were. The printer choice has nothing to offer.
TEST_F(PrintDialogs, WithoutAnyPrinterThePrintDialogPrintsToAFile) {
    // The fake devices look into the same list, so clearing it here removes the printers for them
    // too.
    printers.names.clear();
    printers.defaultName.clear();
    options.devMode = DevModeOf("Gone", 1);
    options.devNames = DevNamesOf("Gone");
    // Kept to compare the handles themselves: the blocks must be the very same ones afterwards,
    // not new ones with equal content.
    const platform::HGLOBAL mode = options.devMode;
    const platform::HGLOBAL names = options.devNames;
    std::vector<FileDialogRequest> asked;
    // The first request is cancelled, the second gets a name without an ending, to which the
    // dialog adds ".pdf". A third request would throw in at(), so an extra file dialog cannot pass
    // unnoticed.
    std::vector<std::optional<QString>> answers = {std::nullopt, dir.filePath("labels")};
    SetFileDialogHook([&](const FileDialogRequest& request) {
        asked.push_back(request);
        return answers.at(asked.size() - 1);
    });
    bool stayedOpen = false;
    Answer([&](TdlgPrint& dialog) {
        EXPECT_TRUE(dialog.chkPrintToFile->isChecked());
        EXPECT_FALSE(dialog.chkPrintToFile->isEnabled());
        EXPECT_FALSE(dialog.cboPrinter->isEnabled());
        dialog.chkContent->setChecked(true);
        dialog.cmdOK->click(); // the file dialog cancelled: the print dialog stays
        stayedOpen = dialog.isVisible();
        dialog.cmdOK->click();
    });
    EXPECT_TRUE(ShowPrintDialog(nullptr, &printers, &options));
    // The hook refers to local variables of this test and must be gone before they are.
    SetFileDialogHook(nullptr);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, FileDialogKind::Save);
    EXPECT_EQ(options.outputFile, dir.filePath("labels.pdf").toStdString());
    EXPECT_TRUE(options.printContent);
    EXPECT_EQ(options.devMode, mode);
    EXPECT_EQ(options.devNames, names);

    // No Answer is queued for these calls, so they have to return without opening a dialog. They
    // cover an empty printer list as well as a missing back end.
    PrinterSelection selection;
    EXPECT_FALSE(ShowPrinterSelectDialog(nullptr, &printers, &selection));
    EXPECT_FALSE(HasDefaultPrinter(&printers));
    EXPECT_FALSE(ShowPrintDialog(nullptr, nullptr, &options));
    EXPECT_EQ(GetPrinterDevMode(nullptr, "Laser"), nullptr);
}

// With printers "print to file" is a choice: off, the printer prints; on, a file is asked for and
// the chosen printer still gives its blocks (its paper).
TEST_F(PrintDialogs, PrintToFileIsAChoiceBesideThePrinters) {
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile);
        int asked = 0;
        SetFileDialogHook([&](const FileDialogRequest&) -> std::optional<QString> {
            ++asked;
            // The ending is already there in capitals and has to be recognised, so the name stays
            // as it is and no second ".pdf" is added.
            return dir.filePath("out.PDF");
        });
        Answer([&](TdlgPrint& dialog) {
            EXPECT_FALSE(dialog.chkPrintToFile->isChecked());
            EXPECT_TRUE(dialog.chkPrintToFile->isEnabled());
            dialog.chkPrintToFile->setChecked(toFile);
            dialog.cboPrinter->setCurrentIndex(dialog.cboPrinter->findText("Laser"));
            dialog.cmdOK->click();
        });
        EXPECT_TRUE(ShowPrintDialog(nullptr, &printers, &options));
        SetFileDialogHook(nullptr);
        EXPECT_EQ(asked, toFile ? 1 : 0);
        EXPECT_EQ(options.outputFile, toFile ? dir.filePath("out.PDF").toStdString() : "");
        EXPECT_EQ(ReadNames(options.devNames).Device, "Laser");
    }
}

// A names block that cannot be read makes the call fail before any dialog appears, although the
// mode block beside it is good. The handle stays in the options, where the fixture frees it.
TEST_F(PrintDialogs, DamagedBlocksAreRefusedAndKept) {
    const uint8_t bad[] = {200, 0, 0, 0, 0, 0, 0, 0};
    options.devMode = DevModeOf("Laser", 1);
    options.devNames = platform::GlobalAllocCopy(bad, sizeof bad);
    const platform::HGLOBAL names = options.devNames;
    EXPECT_FALSE(ShowPrintDialog(nullptr, &printers, &options));
    EXPECT_EQ(options.devNames, names);
}

// In the first case 3 and 5 are typed but all pages are chosen, so the result is 1 to 9, the whole
// document. The last case is a range of a single page on the upper limit.
TEST_F(PrintDialogs, PageRangesAndCopies) {
    struct Case {
        bool all;
        QString from, to, copies;
        uint16_t wantFrom, wantTo, wantCopies;
    } cases[] = {
        {true, "3", "5", "1", 1, 9, 1},
        {false, "3", "5", "4", 3, 5, 4},
        {false, "9", "9", "1", 9, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        Answer([&c](TdlgPrint& dialog) {
            EXPECT_TRUE(dialog.rdoPages->isChecked());
            EXPECT_EQ(dialog.edtFrom->text(), "2");
            EXPECT_EQ(dialog.edtTo->text(), "4");
            (c.all ? dialog.rdoAll : dialog.rdoPages)->setChecked(true);
            dialog.edtFrom->setText(c.from);
            dialog.edtTo->setText(c.to);
            dialog.edtCopies->setText(c.copies);
            dialog.cmdOK->click();
        });
        // A confirmed dialog writes its range back, so the start values are set again for each
        // case. This may follow Answer because the action runs only once the dialog is shown.
        options.fromPage = 2;
        options.toPage = 4;
        ASSERT_TRUE(ShowPrintDialog(nullptr, &printers, &options));
        EXPECT_EQ(options.fromPage, c.wantFrom);
        EXPECT_EQ(options.toPage, c.wantTo);
        EXPECT_EQ(options.copies, c.wantCopies);
        // The number of copies has to agree in both places, the options and the printer's mode
        // block.
        EXPECT_EQ(ReadMode(options.devMode).Setup.Copies, c.wantCopies);
    }
}

// With 9 pages and a start at 2, "10" lies past the end, "0" before the first page, "1" before the
// start, and "x" is no number. In each case OK must leave the dialog open.
TEST_F(PrintDialogs, PagesOutsideTheDocumentKeepTheDialogOpen) {
    for (const char* to : {"10", "0", "1", "x"}) {
        SCOPED_TRACE(to);
        bool stayed = false;
        Answer([&](TdlgPrint& dialog) {
            dialog.edtFrom->setText("2");
            dialog.edtTo->setText(to);
            dialog.cmdOK->click();
            // Noted inside the action, since Answer closes the dialog right after it.
            stayed = dialog.isVisible();
        });
        EXPECT_FALSE(ShowPrintDialog(nullptr, &printers, &options));
        EXPECT_TRUE(stayed);
    }
}

// Hidden items vanish from the form, disabled ones stay but cannot be used. Disabling the page
// range reaches its edit and the choice of all pages, and leaves the copies alone.
TEST_F(PrintDialogs, HiddenAndDisabledItems) {
    options.hiddenItems = 0x0340;
    options.disabledItems = kPrintItemPageRange;
    Answer([](TdlgPrint& dialog) {
        EXPECT_TRUE(dialog.cmdProperties->isHidden());
        EXPECT_TRUE(dialog.edtDistance->isHidden());
        EXPECT_TRUE(dialog.edtCorrection->isHidden());
        EXPECT_FALSE(dialog.edtLineWidth->isHidden());
        EXPECT_FALSE(dialog.chkBorder->isHidden());
        EXPECT_FALSE(dialog.edtFrom->isEnabled());
        EXPECT_FALSE(dialog.rdoAll->isEnabled());
        EXPECT_TRUE(dialog.edtCopies->isEnabled());
    });
    EXPECT_FALSE(ShowPrintDialog(nullptr, &printers, &options));
}

// The correction factor is kept in thousandths: 1000 shows as 1.000, and 0.95 is stored as 950.
// Lengths use the unit of the options, so 250 micrometres show as 0.25 mm.
TEST_F(PrintDialogs, CorrectionsAreShownAndStored) {
    options.printContent = true;
    options.markedOnly = true;
    // Shown numbers use the separator of the system, so the expected texts are built with it.
    // Typed numbers may have a point or a comma whatever it is, as the inputs below show.
    const std::string separator = GetDecimalSeparator();
    Answer([&](TdlgPrint& dialog) {
        EXPECT_EQ(dialog.edtCorrection->text().toStdString(), "1" + separator + "000");
        EXPECT_EQ(dialog.edtLineWidth->text().toStdString(), "0" + separator + "25");
        EXPECT_EQ(dialog.edtDistance->text().toStdString(), "1" + separator + "50");
        EXPECT_EQ(dialog.lblLineWidthUnit->text(), "mm");
        EXPECT_FALSE(dialog.chkBorder->isChecked());
        EXPECT_TRUE(dialog.chkContent->isChecked());
        dialog.chkBorder->setChecked(true);
        dialog.chkMarked->setChecked(false);
        dialog.chkTrueType->setChecked(true);
        dialog.edtCorrection->setText("0.95");
        dialog.edtLineWidth->setText("0,3");
        dialog.edtDistance->setText("2");
        dialog.cmdOK->click();
    });
    ASSERT_TRUE(ShowPrintDialog(nullptr, &printers, &options));
    EXPECT_EQ(options.correctionFactor, 950);
    EXPECT_EQ(options.lineWidth, 300);
    EXPECT_EQ(options.distance, 2000);
    EXPECT_TRUE(options.printFrame);
    EXPECT_TRUE(options.printContent);
    EXPECT_FALSE(options.markedOnly);
    EXPECT_TRUE(options.trueTypeEmulation);
}

// OK stores while it reads, so cancelling after a refusal does not bring the old values back. The
// check box for the border is stored even when the very first length is refused.
TEST_F(PrintDialogs, ABadLengthIsRefusedWithABeepAndTheDialogStaysOpen) {
    // The fields are read in order; those before the refused one keep their new values.
    struct Case {
        const char* lineWidth;
        const char* distance;
        const char* factor;
        // "abc" stops at the first length and changes neither. With "1..2" the line width is
        // already 500 when the distance fails. With "x" both lengths are stored and only the
        // factor keeps its 1000.
        int32_t wantLineWidth, wantDistance;
    } cases[] = {
        {"abc", "2", "1", 250, 1500},
        {"0.5", "1..2", "1", 500, 1500},
        {"0.5", "3", "x", 500, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineWidth);
        // Values stored by a refused OK last into the next case, so the lengths and the beep count
        // are reset each time.
        options.lineWidth = 250;
        options.distance = 1500;
        g_beeps = 0;
        bool stayed = false;
        Answer([&](TdlgPrint& dialog) {
            dialog.chkBorder->setChecked(true);
            dialog.edtLineWidth->setText(c.lineWidth);
            dialog.edtDistance->setText(c.distance);
            dialog.edtCorrection->setText(c.factor);
            dialog.cmdOK->click();
            stayed = dialog.isVisible();
        });
        EXPECT_FALSE(ShowPrintDialog(nullptr, &printers, &options));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(g_beeps, 1);
        EXPECT_EQ(options.lineWidth, c.wantLineWidth);
        EXPECT_EQ(options.distance, c.wantDistance);
        EXPECT_EQ(options.correctionFactor, 1000);
        EXPECT_TRUE(options.printFrame);
    }
}

// Both functions show the same form class under different titles. The "&" in a text marks the key
// that reaches the control.
TEST_F(PrintDialogs, TheTextsComeFromTheLanguageTable) {
    Answer([](TdlgPrint& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Print");
        EXPECT_EQ(dialog.rdoAll->text(), "&All");
        EXPECT_EQ(dialog.chkTrueType->text(), "&Emulate outline fonts");
    });
    ShowPrintDialog(nullptr, &printers, &options);
    PrinterSelection selection;
    Answer([](TdlgPrint& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Printer");
        // The selection form has no page choice at all: the pointer is null, so code shared by
        // both forms must test it before use.
        EXPECT_EQ(dialog.rdoAll, nullptr);
    });
    ShowPrinterSelectDialog(nullptr, &printers, &selection);
}

// A change of printer gives new blocks but keeps what was set before: the 3 copies come from the
// old "Laser" block, while the setup of "Office" itself says 1.
TEST_F(PrintDialogs, AChangedPrinterGivesItsNewBlocks) {
    PrinterSelection selection{DevModeOf("Laser", 3), DevNamesOf("Laser")};
    Answer([](TdlgPrint& dialog) {
        EXPECT_EQ(dialog.cboPrinter->currentText(), "Laser");
        dialog.cboPrinter->setCurrentIndex(dialog.cboPrinter->findText("Office"));
        EXPECT_EQ(dialog.lblWhereValue->text(), "port of Office");
        dialog.cmdOK->click();
    });
    ASSERT_TRUE(ShowPrinterSelectDialog(nullptr, &printers, &selection));
    EXPECT_EQ(ReadNames(selection.devNames).Device, "Office");
    const devblocks::DeviceMode mode = ReadMode(selection.devMode);
    EXPECT_EQ(mode.DeviceName, "Office");
    EXPECT_EQ(mode.Setup.Copies, 3);

    // Cancel leaves the blocks as they were.
    const platform::HGLOBAL names = selection.devNames;
    Answer([](TdlgPrint& dialog) { dialog.cmdCancel->click(); });
    EXPECT_FALSE(ShowPrinterSelectDialog(nullptr, &printers, &selection));
    EXPECT_EQ(selection.devNames, names);
    // The fixture frees only the blocks of its options, so those of a local selection are freed by
    // hand.
    platform::GlobalFree(selection.devMode);
    platform::GlobalFree(selection.devNames);
}

// The block returned belongs to the caller and has exactly the size kDevModeSize. Its paper length
// comes from the printer's setup; an unknown printer gives null and nothing to free.
TEST_F(PrintDialogs, ThePrintersOwnDevModeAndTheDefault) {
    EXPECT_TRUE(HasDefaultPrinter(&printers));
    const platform::HGLOBAL block = GetPrinterDevMode(&printers, "Laser");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(platform::GlobalSize(block), devblocks::kDevModeSize);
    EXPECT_EQ(ReadMode(block).Setup.PaperLength, 297000);
    platform::GlobalFree(block);
    EXPECT_EQ(GetPrinterDevMode(&printers, "Gone"), nullptr);
}

// Both dialogs are owned by the window given, and by none when given none.
TEST_F(PrintDialogs, TheDialogsAreOwnedByTheWindowGiven) {
    QWidget window;
    std::vector<QWidget*> owners;
    // Only notes the parent and closes nothing, so each dialog is ended by the reject in Answer.
    // The pointers are collected for comparison alone and are never followed.
    const auto noteOwner = [&](TdlgPrint& dialog) { owners.push_back(dialog.parentWidget()); };
    Answer(noteOwner);
    ShowPrintDialog(&window, &printers, &options);
    Answer(noteOwner);
    ShowPrintDialog(nullptr, &printers, &options);
    PrinterSelection selection;
    Answer(noteOwner);
    ShowPrinterSelectDialog(&window, &printers, &selection);
    platform::GlobalFree(selection.devMode);
    platform::GlobalFree(selection.devNames);
    EXPECT_EQ(owners, (std::vector<QWidget*>{&window, nullptr, &window}));
}

} // namespace
