// The strip window's printing: the question before a strip too long for most printers, the
// print dialog's masks and starting values, and what a print stores.

#include "given_window_services.h"
#include "window_test_support.h"

#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "foundation/persistence/font_selection.h"
#include "foundation/program/preferences.h"
#include "marking/strips/strip.h"
#include "marking/text/text_attributes.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"
#include "vector/geometry/output_device.h"
#include "windows/output/window_print_routines.h"
#include "windows/strips/frm_edit_strip.h"

#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "platform/process/global_memory.h"

#include <QFile>

#include <functional>
#include <optional>

using namespace windows_test;

namespace {

// The print dialog answers OK with the distance and border option typed, or Cancel; printing
// leaves the error code given.
class PrintDialogs : public ScriptedDialogs {
public:
    // Options and printers are noted before the answer, so cancelled dialogs are counted too. The
    // extra choice runs last and can therefore replace what was set before it.
    bool EditPrintOptions(QWidget*, PrinterBackEnd* printers,
                          PrintDialogOptions& options) override {
        shown.push_back(options);
        offered.push_back(printers);
        if (!distance)
            return false;
        options.distance = *distance;
        options.printFrame = border;
        if (choice)
            choice(options);
        return true;
    }
    // The strip is noted for both ways of printing. Without realPrint nothing is output, and the
    // scripted error code in the request is all the window learns of the job; 0 stands for
    // success.
    void PrintDocument(QWidget* owner, PrintRequest& request) override {
        printed.push_back(request.strip);
        if (realPrint)
            TDWindowDialogs::PrintDocument(owner, request);
        else
            request.errorCode = error;
    }

    bool realPrint = false; // through the print-progress dialog and the routines registered
    std::function<void(PrintDialogOptions&)> choice; // the printer and pages chosen
    std::optional<int32_t> distance;
    bool border = true;
    int32_t error = 0;
    std::vector<PrintDialogOptions> shown;
    std::vector<PrinterBackEnd*> offered; // the printers each print dialog was given
    std::vector<const TDStrip*> printed;
};

// The window starts without a strip, unlike the other strip fixtures, so each test that prints
// must call NewStrip first. The preferences are kept in a temporary folder until the destructor
// resets it.
class StripPrintTest : public WindowTest {
protected:
    StripPrintTest() {
        platform::SetRegistryFolders(settings.path(), settings.path());
        // The services are passed by address and are members of the fixture, so a test can still
        // fill in printers and routines after the window is built.
        window = new TfrmStripEdit(nullptr, &main, &prints, nullptr, &services);
    }
    ~StripPrintTest() override { platform::SetRegistryFolders("", ""); }

    // A block of terminals 5 mm wide with the trailing length given.
    static TDStripBlockRecord Block(int32_t terminals, int32_t trailing) {
        TDStripBlockRecord record;
        record.Height = 12000;
        record.Terminals = terminals;
        // Lengths are in thousandths of a millimetre: 5000 is 5 mm, so a strip of four terminals
        // is 20000 long.
        record.TerminalWidth = 5000;
        record.Trailing = trailing;
        record.RowCells[0] = 1;
        return record;
    }
    // A continuous strip of one such block.
    void NewStrip(int32_t terminals, int32_t trailing) {
        window->NewContinuousStrip(Block(terminals, trailing));
        // Creating a strip is not to count as a change, so the tests can check IsModified for the
        // print alone.
        window->GetEditor()->GetEditJournal().Saved();
    }
    const TDStrip* Strip() { return window->GetEditor()->GetStrip(); }

    TempFolder settings;
    PrintDialogs prints;
    GivenWindowServices services;
    QPointer<TfrmStripEdit> window;
};

TEST_F(StripPrintTest, OnlyAStripLongerThanThePrintableLengthAsksFirst) {
    // 198 terminals of 5000 give 990000, the greatest length that is printed without a question.
    // The trailing length of 1 further down makes 990001, the smallest that asks.
    NewStrip(198, 0);
    ASSERT_EQ(Strip()->GetLength(), 990000);
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(prints.shown.size(), 1u);

    NewStrip(198, 1);
    ASSERT_EQ(Strip()->GetLength(), 990001);
    struct Case {
        int answer;
        size_t dialogs; // print dialogs shown after the answer
    };
    // The print dialogs are counted over the whole test: one is left from the shorter strip, No
    // and Cancel add none, and Yes brings the second. The order of the cases therefore matters.
    for (const Case& c : {Case{IDNO, 1}, Case{IDCANCEL, 1}, Case{IDYES, 2}}) {
        messages.shown.clear();
        messages.answers = {c.answer};
        window->Print();
        ASSERT_EQ(messages.shown.size(), 1u) << c.answer;
        EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_PRINT_Limitation"));
        EXPECT_EQ(messages.shown[0].type, UINT(MB_YESNOCANCEL | MB_ICONWARNING));
        EXPECT_EQ(prints.shown.size(), c.dialogs) << c.answer;
    }
}

TEST_F(StripPrintTest, TheDialogOffersOneStripWithThePreferencesAndTheMainWindowsValues) {
    NewStrip(4, 0);
    // These preferences and the distance of the main window are set before the command, so that
    // the expected values can be told from mere defaults. The preference for the contents is not
    // written and shows its starting value.
    WritePrefPrintDrawBorder(true);
    WritePrefPrintSelectedOnly(true);
    main.distance = 2500;
    window->Print(); // cancelled
    ASSERT_EQ(prints.shown.size(), 1u);
    const PrintDialogOptions& shown = prints.shown[0];
    EXPECT_EQ(shown.maxPage, 1);
    EXPECT_EQ(shown.fromPage, 1);
    EXPECT_EQ(shown.toPage, 1);
    EXPECT_EQ(shown.copies, 1);
    EXPECT_TRUE(shown.printFrame);
    EXPECT_TRUE(shown.printContent); // as a new installation starts
    EXPECT_TRUE(shown.markedOnly);
    EXPECT_EQ(shown.distance, 2500);
    EXPECT_EQ(shown.lineWidth, 200);
    EXPECT_EQ(shown.correctionFactor, 1000);
    // A strip is a single page, so the page range is disabled, while the properties are hidden
    // altogether.
    EXPECT_EQ(shown.disabledItems, kPrintItemPageRange);
    EXPECT_EQ(shown.hiddenItems, kPrintItemProperties);
    EXPECT_TRUE(prints.printed.empty());
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(StripPrintTest, TheChoiceIsStoredAndOnlyASuccessfulPrintIsRecorded) {
    NewStrip(4, 0);
    prints.distance = 3000;
    prints.border = true;
    // The dialog is answered with OK but the job fails, which separates what the choice stores
    // from what a successful print records.
    prints.error = 5;
    main.calls.clear();
    window->Print();
    ASSERT_EQ(prints.printed, std::vector<const TDStrip*>{Strip()});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(5));
    // A year of 0 means that no print has been recorded.
    EXPECT_EQ(Strip()->GetMetaInformation()->PrintTime.wYear, 0);
    EXPECT_FALSE(window->GetEditor()->IsModified());
    // The options chosen are kept whatever the job did.
    EXPECT_TRUE(Strip()->GetDevice()->DrawBorder);
    EXPECT_TRUE(ReadPrefPrintDrawBorder());
    EXPECT_EQ(main.distance, 3000);
    // The distance is passed to the main window once, even though the job failed. The script
    // leaves the correction factor alone, and the main window is not called for it.
    EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "SetDistance"), 1);
    EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "SetCorrection"), 0);

    // The same choice is printed again with success. The print time is now set, and this makes the
    // strip modified.
    prints.error = 0;
    messages.shown.clear();
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_NE(Strip()->GetMetaInformation()->PrintTime.wYear, 0);
    EXPECT_TRUE(window->GetEditor()->IsModified());
}

TEST_F(StripPrintTest, OverflowingTextsAskWhetherToFitTheirFontsFirst) {
    struct Case {
        int answer;
        size_t dialogs;   // print dialogs shown
        bool stillTooBig; // the text still overflows its cell
    };
    Show(window); // texts are measured on the surface
    TDFontSelection font;
    font.LogFont.lfHeight = 20;
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(font));
    // Cancel ends the command before the print dialog. No goes on with the text as it is, and Yes
    // fits the font first. No distance is scripted, so the dialog itself is then cancelled, and
    // the fitted font stays all the same.
    for (const Case& c : {Case{IDCANCEL, 0, true}, Case{IDNO, 1, true}, Case{IDYES, 1, false}}) {
        // Every case needs a strip of its own, because the answer Yes changes the font for good.
        NewStrip(4, 0);
        window->GetEditor()->InsertTextWithAttributes(std::u16string(200, u'W').c_str(),
                                                      attributes.get());
        // The 200 wide letters must really overflow the cell, otherwise the question would not
        // come and the case would prove nothing.
        ASSERT_TRUE(window->GetEditor()->NeedsFontAdjustment());
        prints.shown.clear();
        messages.shown.clear();
        messages.answers = {c.answer};
        window->Print();
        ASSERT_EQ(messages.shown.size(), 1u) << c.answer;
        EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_DOCU_SchriftAnpassen"));
        EXPECT_EQ(prints.shown.size(), c.dialogs) << c.answer;
        EXPECT_EQ(window->GetEditor()->NeedsFontAdjustment(), c.stillTooBig) << c.answer;
    }
}

TEST_F(StripPrintTest, WithoutAStripNothingIsAsked) {
    // The fixture has not created a strip, so the command must end before the questions about
    // length and fonts and before the dialog.
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(prints.shown.empty());
}

} // namespace

namespace {

// The strip printed for real: through the print-progress dialog and the program's print routines
// onto a PDF printer, as the program prints it; the print dialog offers the window's printers.
TEST_F(StripPrintTest, AStripPrintsThroughTheProgramsRoutines) {
    const std::string pdfPath = settings.path() + "/printed.pdf";
    // The routines work on the devices of this printer, so it is declared first and is destroyed
    // after them. Its output file lies in the temporary folder.
    PdfPrinterBackEnd pdf("PDF", pdfPath, 100);
    TDWindowPrintRoutines routines(pdf.Devices());
    services.printers = &pdf;
    services.routines = &routines;
    NewStrip(4, 0);
    prints.distance = 0;
    // PrintDocument now passes the request to the base class instead of setting an error code.
    prints.realPrint = true;
    prints.choice = [](PrintDialogOptions& options) {
        std::vector<uint8_t> mode, names;
        // The device blocks name the PDF printer as the user's choice in the dialog would. A
        // failed ASSERT leaves just this lambda, and the test goes on.
        ASSERT_TRUE(devblocks::BuildDevMode({"PDF", PrintSetup{}}, &mode));
        ASSERT_TRUE(devblocks::BuildDevNames({"pdf", "PDF", "file", true}, &names));
        // The blocks already in the options are freed before their handles are overwritten, as
        // nothing would refer to them afterwards. The new ones are global copies, so the local
        // vectors may go.
        platform::GlobalFree(options.devMode);
        platform::GlobalFree(options.devNames);
        options.devMode = platform::GlobalAllocCopy(mode.data(), mode.size());
        options.devNames = platform::GlobalAllocCopy(names.data(), names.size());
    };
    window->Print();
    // The dialog must be given the very printer object set in the services, and be shown once.
    EXPECT_EQ(prints.offered, std::vector<PrinterBackEnd*>{&pdf});
    EXPECT_TRUE(messages.shown.empty());
    QFile printed(QString::fromStdString(pdfPath));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature, so the routines have written a document and not
    // merely created the file.
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
    EXPECT_NE(Strip()->GetMetaInformation()->PrintTime.wYear, 0);
}

// The time of a print, and the choices it was made with, are the program's record: undo and
// redo of an earlier edit keep them.
TEST_F(StripPrintTest, ThePrintTimeAndChoicesSurviveUndoAndRedo) {
    NewStrip(4, 0);
    // The added block is the earlier edit. It comes before the print, so the undo and redo below
    // pass over the moment at which the time was recorded.
    window->GetEditor()->AddBlock(Block(2, 0));
    ASSERT_EQ(Strip()->GetBlockCount(), 2);
    prints.distance = 0;
    prints.border = true;
    window->Print();
    // The time is copied, not referred to, so that it can be compared after the undo and redo have
    // changed the strip.
    const SYSTEMTIME printed = Strip()->GetMetaInformation()->PrintTime;
    ASSERT_NE(printed.wYear, 0);
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(Strip()->GetBlockCount(), 1);
    // The undo takes the block away, but the time must be the recorded one to the millisecond,
    // neither emptied nor stamped anew.
    EXPECT_EQ(Strip()->GetMetaInformation()->PrintTime.wSecond, printed.wSecond);
    EXPECT_EQ(Strip()->GetMetaInformation()->PrintTime.wMilliseconds, printed.wMilliseconds);
    EXPECT_TRUE(Strip()->GetDevice()->DrawBorder);
    // The redo brings the second block back, and the time and the border option must again be
    // those of the print, not those from when the block was added.
    ASSERT_TRUE(window->GetEditor()->Redo());
    EXPECT_EQ(Strip()->GetBlockCount(), 2);
    EXPECT_EQ(Strip()->GetMetaInformation()->PrintTime.wMilliseconds, printed.wMilliseconds);
    EXPECT_TRUE(Strip()->GetDevice()->DrawBorder);
}

} // namespace
