// The marking window's print through the print-progress dialog and the program's print routines,
// on a PDF printer.

#include "marking_window_fixture.h"
#include "window_print_support.h"

#include "../marking/strip_test_support.h"

#include "foundation/documents/document_file.h"
#include "foundation/program/language_table.h"
#include "marking/contents/content.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/template/marking_stencil.h"
#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "platform/files/last_error.h"
#include "platform/files/program_folder.h"
#include "platform/process/global_memory.h"
#include "platform/settings/registry.h"
#include "vector/geometry/output_device.h"
#include "vector/model/vec_document.h"
#include "windows/output/print_choices.h"
#include "windows/output/window_print_routines.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

namespace {

using namespace windows_test;

// The print dialog's choice: the PDF printer, the pages given, the border printed.
void ChoosePdfPrinter(PrintDialogOptions& options, int from, int to) {
    // The name "PDF" must match the printer that the fixture's back end offers. The options then
    // hold device blocks in global memory; tests that call a routine directly, without the window,
    // free them themselves.
    ChoosePrinter(options, "PDF", "pdf", from, to);
}

// Here the print is real: the window or a test describes a job, the routines draw it on the
// devices of the PDF back end, and the tests count the pages of the resulting file. As the file
// stays until it is removed, a test that prints more than once deletes it in between, or a print
// that did nothing would pass with the old pages.
class MarkingPrintRoutinesTest : public MarkingWindowTest {
protected:
    MarkingPrintRoutinesTest() : pdfPath(folder.path() + "/printed.pdf"), pdf("PDF", pdfPath, 100) {
        platform::SetRegistryFolders(settings.path(), settings.path());
        services.printers = &pdf;
        services.routines = &routines;
        fonts.realPrint = true;
    }
    // The pages of the PDF file printed; -1 when there is none.
    int PrintedPages() const { return PdfPageCount(pdfPath); }

    TempFolder settings;
    // Members are built in the order they are declared: the back end needs the path, and the
    // routines need the back end's devices. The folder holding the file belongs to the base class
    // and exists before them.
    std::string pdfPath;
    PdfPrinterBackEnd pdf;
    TDWindowPrintRoutines routines{pdf.Devices()};
};

// Watches the print-progress window while it prints: each new text of its message is kept, and
// the action given sees the window at every turn of the event queue.
class ProgressWatch {
public:
    explicit ProgressWatch(std::function<void(TdlgAbortPrint&)> act = {}) : act_(std::move(act)) {
        // The lambda uses this object without further protection, which works because the timer is
        // a member: it dies with the watch, and a QTimer member also keeps the watch from being
        // copied.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<TdlgAbortPrint*>(QApplication::activeModalWidget());
            // The timer also fires before the progress window opens, after it closes and while
            // some other modal window is active. The cast gives null in these cases and the turn
            // is skipped.
            if (!dialog)
                return;
            const QString text = dialog->lblMsg->text();
            // The same message is seen on many turns but kept once as long as it does not change:
            // readings of A, A, B give the two texts A and B. A label still empty is left out.
            if (!text.isEmpty() && (texts.empty() || texts.back() != text))
                texts.push_back(text);
            // The action runs after the text has been kept, so a text that makes it cancel the
            // print is already in the list.
            if (act_)
                act_(*dialog);
        });
        // An interval of 0 fires whenever the event queue is worked off, including inside the
        // modal window's loop. The watch must exist before Print is called, since Print returns
        // only when the job is over.
        timer_.start(0);
    }
    // The percentages shown, in order.
    std::vector<int> Percents() const {
        std::vector<int> percents;
        // The digits directly before " %" are captured, so a message for page 3 at 5 % gives 5 and
        // not 3. Texts without a percentage add nothing, and the result may therefore be shorter
        // than the list of texts.
        static const QRegularExpression number("(\\d+) %");
        for (const QString& text : texts)
            if (const auto match = number.match(text); match.hasMatch())
                percents.push_back(match.captured(1).toInt());
        return percents;
    }

    std::vector<QString> texts;

private:
    std::function<void(TdlgAbortPrint&)> act_;
    // Declared last, the timer is destroyed first, so it cannot fire into an action or a list of
    // texts that is already gone.
    QTimer timer_;
};

// The progress window shows the whole job's percentage: it starts at 0, reaches 100 on the last
// page and never goes past it, and a page is reported once, not once an element.
TEST_F(MarkingPrintRoutinesTest, TheProgressWindowShowsTheWholeJobOnceAPage) {
    // With 120 pages there are more pages than whole percentages, so neighbouring pages can share
    // a value. That is why the values are checked for being sorted and not for being strictly
    // rising.
    OpenPlanned(120);
    Show(window);
    fonts.printChoice = [](PrintDialogOptions& options) { ChoosePdfPrinter(options, 1, 120); };
    ProgressWatch watch;
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(PrintedPages(), 120);
    const std::vector<int> percents = watch.Percents();
    // The checks below read the first and last element, which an empty vector does not have.
    ASSERT_FALSE(percents.empty());
    // This allows one text for each of the 120 pages and one more. It is an upper bound because
    // the watch samples the label and may miss a text that is replaced quickly.
    EXPECT_LE(watch.texts.size(), 121u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LE(*std::max_element(percents.begin(), percents.end()), 100);
    EXPECT_EQ(watch.texts.back(), GetUiTextCheckedQ("IDS_ABORTPRINT_ProgressMsg", 120, 100));
}

// Cancel in the progress window: nothing is printed, nothing is said, and the marking is not
// recorded as printed.
TEST_F(MarkingPrintRoutinesTest, ACancelledPrintPrintsNothingAndIsNotRecorded) {
    OpenPlanned(60);
    Show(window);
    fonts.printChoice = [](PrintDialogOptions& options) { ChoosePdfPrinter(options, 1, 60); };
    ProgressWatch watch([](TdlgAbortPrint& dialog) {
        // The third of 60 pages is 3 * 100 / 60 = 5 %, so Cancel is clicked early in the job, with
        // most of the pages still to come.
        if (dialog.lblMsg->text() == GetUiTextCheckedQ("IDS_ABORTPRINT_ProgressMsg", 3, 5))
            dialog.cmdCancel->click();
    });
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    // -1 means that there is no file at all: the pages drawn before the click must not be left
    // behind as a shorter document.
    EXPECT_EQ(PrintedPages(), -1);
    EXPECT_FALSE(Editor()->IsModified());
    EXPECT_FALSE(watch.texts.empty());
}

// Options that leave nothing to draw print nothing, and the user is told why; the marking is not
// recorded as printed.
TEST_F(MarkingPrintRoutinesTest, OptionsThatLeaveNothingToDrawSayNothingWasPrinted) {
    struct Case {
        bool border, content, markedOnly;
        const char* why;
    };
    OpenPlanned(2);
    Show(window);
    // With neither border nor content chosen there is nothing to draw, whether or not the print is
    // limited to marked elements. With the border on, the limit itself becomes the reason, since
    // this test marks no element.
    for (const Case& c : {Case{false, false, false, "IDS_PRINT_NothingToDraw"},
                          Case{false, false, true, "IDS_PRINT_NothingToDraw"},
                          Case{true, false, true, "IDS_PRINT_NothingMarked"}}) {
        SCOPED_TRACE(c.why);
        messages.shown.clear();
        fonts.printChoice = [&](PrintDialogOptions& options) {
            // The helper chooses the border itself, so it has to run before the case's own options
            // are set.
            ChoosePdfPrinter(options, 1, 2);
            options.printFrame = c.border;
            options.printContent = c.content;
            options.markedOnly = c.markedOnly;
        };
        window->Print();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, GetUiTextCheckedQ(c.why).toStdU16String());
        EXPECT_EQ(PrintedPages(), -1);
        EXPECT_FALSE(Editor()->IsModified());
    }
}

TEST_F(MarkingPrintRoutinesTest, TheChosenPagesArePrintedOnTheChosenPrinter) {
    struct Case {
        int from, to, pages;
    };
    OpenPlanned(3);
    Show(window);
    // The window stands on the second page throughout, so the cases 1 to 3 and 3 to 3 show that
    // the range chosen in the dialog counts and not the current page.
    ASSERT_TRUE(window->SetPage(1));
    for (const Case& c : {Case{2, 2, 1}, Case{1, 3, 3}, Case{3, 3, 1}}) {
        SCOPED_TRACE(c.from);
        // Without this a print that made no file would be judged by the pages of the case before.
        QFile::remove(QString::fromStdString(pdfPath));
        fonts.printChoice = [&](PrintDialogOptions& options) {
            ChoosePdfPrinter(options, c.from, c.to);
        };
        window->Print();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(PrintedPages(), c.pages);
        EXPECT_TRUE(Editor()->IsModified());
    }
    // The printer chosen is the document's from now on.
    EXPECT_EQ(Editor()->GetMarking()->GetDevice()->Type, TDDevice::kPrinter);
}

TEST_F(MarkingPrintRoutinesTest, WithoutPrintersThePrintFailsWithItsError) {
    OpenPlanned(1);
    Show(window);
    // Routines made without devices have no printer to open. The scripted dialog still returns a
    // choice, so the window gets as far as the print itself and must report the routines' error,
    // ENODEV.
    TDWindowPrintRoutines noPrinters;
    services.printers = nullptr;
    services.routines = &noPrinters;
    fonts.printChoice = [](PrintDialogOptions& options) { ChoosePdfPrinter(options, 1, 1); };
    window->Print();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(ENODEV));
    EXPECT_EQ(PrintedPages(), -1);
    EXPECT_FALSE(Editor()->IsModified());
}

// The routines print only a job a window described; any other record prints nothing.
TEST_F(MarkingPrintRoutinesTest, ARecordOfNoLiveJobPrintsNothing) {
    OpenPlanned(1);
    // This record is filled in by hand and no TDWindowPrintJob stands behind it, although its
    // values look like those of a job of one page.
    PrintJobProgress stray{1, 1, {}};
    // Cleared first, so that the EINVAL below can only come from the call that follows.
    platform::SetLastError(0);
    routines.PrintMarkingPages(stray, *Editor()->GetMarking());
    EXPECT_EQ(platform::GetLastError(), EINVAL);
    EXPECT_EQ(PrintedPages(), -1);

    PrintDialogOptions options;
    ChoosePdfPrinter(options, 1, 1);
    {
        TDWindowPrintJob job(PrintJobFromOptions(options, "Doc1"));
        routines.PrintMarkingPages(job.Progress(), *Editor()->GetMarking());
        // The last error was EINVAL before this print, so 0 shows that a successful print resets
        // it too.
        EXPECT_EQ(platform::GetLastError(), 0);
        EXPECT_EQ(PrintedPages(), 1);
        QFile::remove(QString::fromStdString(pdfPath));
        // A job is alive at this point, and the stray record must still be refused: what counts is
        // the record passed, not whether some job exists.
        routines.PrintMarkingPages(stray, *Editor()->GetMarking());
        EXPECT_EQ(platform::GetLastError(), EINVAL);
    }
    // The device blocks belong to the test here. They are freed after the block above has ended
    // the job made from them.
    platform::GlobalFree(options.devMode);
    platform::GlobalFree(options.devNames);
    EXPECT_EQ(PrintedPages(), -1);
}

// A strip goes to the routine of its kind; the other refuses it.
TEST_F(MarkingPrintRoutinesTest, AStripPrintsOnlyThroughTheRoutineOfItsKind) {
    TDLabelStrip labels;
    for (int b = 0; b < 2; ++b)
        labels.InsertBlock(test_support::MakeBlock(labels, {{10000, {20000, 20000}}}), -1);
    PrintDialogOptions options;
    ChoosePdfPrinter(options, 1, 1);
    {
        TDWindowPrintJob job(PrintJobFromOptions(options, "Strip"));
        // The wrong routine is tried first on the same job. Its refusal must leave no file and
        // must not spoil the job for the right routine, which prints next and sets the error back
        // to 0.
        routines.PrintContinuousStrip(job.Progress(), labels);
        EXPECT_EQ(platform::GetLastError(), EINVAL);
        EXPECT_EQ(PrintedPages(), -1);
        routines.PrintLabelStrip(job.Progress(), labels);
        EXPECT_EQ(platform::GetLastError(), 0);
        // The two blocks make two pages although the options name pages 1 to 1.
        EXPECT_EQ(PrintedPages(), 2); // a page a block
    }
    platform::GlobalFree(options.devMode);
    platform::GlobalFree(options.devNames);
}

// A print with nothing to print makes no file and says why, the marking is not recorded as
// printed: through the window, a marking whose labels hold no element; through the routines of
// every document kind the windows print, and the windows' report of a job's outcome, the cases
// the window's own check before the job leaves to the print.
TEST_F(MarkingPrintRoutinesTest, APrintWithNothingToPrintMakesNoFileAndSaysWhy) {
    // The plan has a place and a stencil, but the stencil's list of elements is empty. The print
    // must notice this itself and report that nothing is there, as border and content are left as
    // the dialog's helper set them.
    OpenMarking(*PlannedMarking(
        200000, 100000,
        {SpacePlan{TDRect(0, 0, 100000, 100000), {StencilPlan{TDRect(0, 0, 50000, 20000), {}}}}}));
    Show(window);
    fonts.printChoice = [](PrintDialogOptions& options) { ChoosePdfPrinter(options, 1, 1); };
    window->Print();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetUiTextCheckedQ("IDS_PRINT_NothingThere").toStdU16String());
    EXPECT_EQ(PrintedPages(), -1);
    EXPECT_FALSE(Editor()->IsModified());

    const TDMarking& empty = *Editor()->GetMarking();
    // The same layout with a single element, which nobody marks. Comparing it with the empty
    // marking separates "nothing is there" from "nothing is marked".
    auto planned = PlannedMarking(
        200000, 100000,
        {SpacePlan{TDRect(0, 0, 100000, 100000),
                   {StencilPlan{TDRect(0, 0, 50000, 20000), {TDRect(0, 0, 25000, 20000)}}}}});
    TDContinuousStrip band;
    TDLabelStrip noLabels, labels;
    // One block with one cell is enough for the strip to have something to print, so the cases
    // using it fail because of their options and not because it is empty.
    labels.InsertBlock(test_support::MakeBlock(labels, {{10000, {20000, 20000}}}), -1);
    TDVecDocument drawing(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    struct Case {
        const char* what;
        bool border, content, markedOnly;
        std::function<void(PrintJobProgress&)> print;
        const char* why;
    };
    // The order of the reasons shows in the rows: an empty marking limited to marked elements
    // reports that nothing is there, not that nothing is marked. The lambdas hold references to
    // the documents above, so the table must not outlive this test.
    const Case cases[] = {
        {"a marking without elements", true, true, false,
         [&](PrintJobProgress& job) { routines.PrintMarkingPages(job, empty); },
         "IDS_PRINT_NothingThere"},
        {"a marking, none of its elements marked", true, false, true,
         [&](PrintJobProgress& job) { routines.PrintMarkingPages(job, *planned); },
         "IDS_PRINT_NothingMarked"},
        {"a marking without elements, marked ones only", true, false, true,
         [&](PrintJobProgress& job) { routines.PrintMarkingPages(job, empty); },
         "IDS_PRINT_NothingThere"},
        {"a continuous strip without cells", true, true, false,
         [&](PrintJobProgress& job) { routines.PrintContinuousStrip(job, band); },
         "IDS_PRINT_NothingThere"},
        {"a label strip without cells", true, false, false,
         [&](PrintJobProgress& job) { routines.PrintLabelStrip(job, noLabels); },
         "IDS_PRINT_NothingThere"},
        {"a label strip, none of its cells marked", false, true, true,
         [&](PrintJobProgress& job) { routines.PrintLabelStrip(job, labels); },
         "IDS_PRINT_NothingMarked"},
        {"a label strip, neither borders nor contents", false, false, false,
         [&](PrintJobProgress& job) { routines.PrintLabelStrip(job, labels); },
         "IDS_PRINT_NothingToDraw"},
        {"a drawing, neither borders nor contents", false, false, false,
         [&](PrintJobProgress& job) { routines.PrintDrawing(job, drawing); },
         "IDS_PRINT_NothingToDraw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        PrintDialogOptions options;
        ChoosePdfPrinter(options, 1, 1);
        options.printFrame = c.border;
        options.printContent = c.content;
        options.markedOnly = c.markedOnly;
        {
            TDWindowPrintJob job(PrintJobFromOptions(options, "Nothing"));
            c.print(job.Progress());
            // The last error is read right after the print and travels in the request, before a
            // later call can replace it. PrintSucceeded judges by the request and the job.
            PrintRequest request{nullptr,         nullptr,   nullptr,
                                 &job.Progress(), &routines, platform::GetLastError()};
            EXPECT_FALSE(PrintSucceeded(request, job));
        }
        platform::GlobalFree(options.devMode);
        platform::GlobalFree(options.devNames);
        // The routines are called without the window here, so this one message comes from
        // PrintSucceeded, which reports the reason as well as returning false.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, GetUiTextCheckedQ(c.why).toStdU16String());
        EXPECT_EQ(PrintedPages(), -1);
    }
}

TEST(PrintDocumentName, TheCaptionIsCutToWholeCharacters) {
    // Being outside the 16-bit range, this character takes a surrogate pair in UTF-16 and four
    // bytes in UTF-8. It can thus tell a limit in units from one in bytes.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two UTF-16 units
    struct Case {
        QString caption;
        size_t bytes;
    };
    // The limit is 255 UTF-16 units, not bytes. 254 letters and the clef make 256 units, and a cut
    // at 255 would split the pair, so 254 letters remain. 253 letters and the clef make exactly
    // 255 units and stay whole, with 253 + 4 = 257 bytes. The 255 umlauts also fit, at two bytes
    // each.
    const Case cases[] = {
        {"Doc1", 4},
        {QString(300, 'a'), 255},
        {QString(254, 'a') + clef, 254}, // the pair would be cut in two
        {QString(253, 'a') + clef, 257},
        {QString(255, QChar(0xE4)), 510},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.size());
        const std::string name = PrintDocumentName(c.caption);
        EXPECT_EQ(name.size(), c.bytes);
        // Turned back into UTF-16, the name must equal the start of the caption of the same
        // length. This catches a broken character that the byte count alone would not show.
        EXPECT_EQ(QString::fromStdString(name),
                  c.caption.left(int(QString::fromStdString(name).size())));
    }
}

} // namespace

// Every template of the system library the program ships starts a marking that numbers and
// prints: each element of each place gets its number, and the page reaches the printer.
TEST_F(MarkingPrintRoutinesTest, TheShippedTemplatesNumberAndPrint) {
    const std::string templates = platform::ProgramFolder() + "/SysLib/Templates";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(templates))
        paths.push_back(entry.path().string());
    // An empty or wrong folder would otherwise let the loop below pass without testing a template.
    ASSERT_GE(paths.size(), 2u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        delete window.data();
        window = new TfrmBesEdit(nullptr, &main, &fonts, &services);
        int code = -1;
        ASSERT_TRUE(window->NewFromTemplate(path, DetectDocumentKind(path.c_str()), &code));
        Show(window);
        const TDMarking& marking = *Editor()->GetMarking();
        const int places = marking.GetSpaceCount();
        // More than one place is required so that the first and the last one checked below are
        // different.
        ASSERT_GT(places, 1);
        ASSERT_NE(marking.GetStencil(0, 0), nullptr);
        const int elements = marking.GetStencil(0, 0)->GetElementCount();
        // The range holds exactly one number for each element of each place: 10 places with 2
        // elements give 1 to 20. It fills the page without asking for a second one, which the page
        // count confirms after the numbering.
        const std::u16string last = QString::number(places * elements).toStdU16String();
        fonts.numbering = [&](AutoNumRequest& request) {
            std::u16string(u"1").copy(request.Settings.From, 1);
            last.copy(request.Settings.To, last.size());
            request.Settings.Type = kAutoNumDecimal;
            // The classes are worked out from the texts, so both texts must be in the request
            // first.
            request.Settings.FromClass = ClassifyCharacters(request.Settings.From);
            request.Settings.ToClass = ClassifyCharacters(request.Settings.To);
            return true;
        };
        window->SelectAll();
        window->AutoNumber();
        ASSERT_EQ(Editor()->GetPageCount(), 1);
        // The corners are enough to check the order, which runs through the elements of a place
        // before going on to the next place. With 10 places of 2 elements, the last element of the
        // last place gets 9 * 2 + 1 + 1 = 20, the end of the range.
        for (int space : {0, places - 1})
            for (int element : {0, elements - 1}) {
                const TDContent* content = marking.GetContent(0, space, 0, element);
                ASSERT_NE(content, nullptr);
                EXPECT_EQ(std::u16string(content->GetText()),
                          QString::number(space * elements + element + 1).toStdU16String());
            }
        // The file of the template before must go, or its single page would stand in for a print
        // that failed.
        QFile::remove(QString::fromStdString(pdfPath));
        fonts.printChoice = [](PrintDialogOptions& options) { ChoosePdfPrinter(options, 1, 1); };
        window->Print();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(PrintedPages(), 1);
        // Numbering and printing have changed the document; the journal is told that it is saved
        // before the next round deletes this window.
        Editor()->GetEditJournal().Saved();
    }
}
