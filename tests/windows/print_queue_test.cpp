// The windows' print on the print queues of a real, private print server, through the print
// dialog's choice and the print-progress window.

#include "marking_window_fixture.h"
#include "window_print_support.h"

#include "foundation/program/language_table.h"
#include "foundation/ui/message_box.h"
#include "output/printers/system_printer_back_end.h"
#include "platform/loading/code_file_check.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"
#include "print_server.h"
#include "print_server_address.h"
#include "program_process.h"
#include "scoped_environment.h"
#include "strip_test_cells.h"
#include "temp_folder.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/output/window_print_routines.h"
#include "windows/strips/frm_edit_strip.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace windows_test;

// The print dialog's choice: the queue given with its own paper, the pages given, the borders.
void ChooseQueue(PrintDialogOptions& options, const std::string& queue, int from, int to) {
    ChoosePrinter(options, queue, "system", from, to);
}

class PrintQueueTest : public MarkingWindowTest {
protected:
    void SetUp() override {
        MarkingWindowTest::SetUp();
        server = std::make_unique<PrintServer>(sandbox);
        if (!server->Ready())
            GTEST_SKIP() << server->Error();
        // The print system's clients of this process ask the private server.
        serverAddress.Use(server->Socket());
        platform::SetRegistryFolders(settings.path(), settings.path());
        services.printers = &printers;
        services.routines = &routines;
        fonts.realPrint = true;
    }

    ProgramSandbox sandbox;
    std::unique_ptr<PrintServer> server;
    PrintServerAddress serverAddress;
    TempFolder settings;
    SystemPrinterBackEnd printers;
    TDWindowPrintRoutines routines{printers.Devices()};
};

// A print that goes through arrives in the queue's file; Cancel in the progress window of a long
// one leaves nothing in the queue, nor in its history, and the marking is not recorded as
// printed.
TEST_F(PrintQueueTest, CancelInTheProgressWindowLeavesNothingInTheQueue) {
    OpenPlanned(400);
    Show(window);
    const std::string queue = PrintServer::PrinterName();
    fonts.printChoice = [&](PrintDialogOptions& options) { ChooseQueue(options, queue, 1, 2); };
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Editor()->IsModified());
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] {
        return std::filesystem::exists(server->OutputPath()) && server->Jobs("all") == 1 &&
               server->Jobs("not-completed") == 0;
    })) << "the print did not arrive";
    std::filesystem::remove(server->OutputPath());
    Editor()->GetEditJournal().Saved();

    fonts.printChoice = [&](PrintDialogOptions& options) { ChooseQueue(options, queue, 1, 400); };
    int shown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TdlgAbortPrint*>(QApplication::activeModalWidget());
        if (dialog && ++shown == 20)
            dialog->cmdCancel->click();
    });
    watch.start(0);
    window->Print();
    watch.stop();
    EXPECT_GE(shown, 20);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(Editor()->IsModified());
    // Whatever the server would still do with a job, it has done in this time.
    QThread::msleep(1500);
    EXPECT_EQ(server->Jobs("not-completed"), 0);
    EXPECT_EQ(server->Jobs("all"), 1);
    EXPECT_FALSE(std::filesystem::exists(server->OutputPath()));
}

// A driver description of a printer that prints the PDF it is given on paper of any size up to
// 300 x 3000 mm, with no margins.
constexpr const char* kAnySizePpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ANYSIZE.PPD"
*Manufacturer: "Test"
*Product: "(Any size)"
*ModelName: "Any size"
*ShortNickName: "Any size"
*NickName: "Any size"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 -"
*HWMargins: 0 0 0 0
*VariablePaperSize: True
*MaxMediaWidth: "850"
*MaxMediaHeight: "8500"
*CustomPageSize True: "pop pop pop pop pop"
*ParamCustomPageSize Width: 1 points 36 850
*ParamCustomPageSize Height: 2 points 36 8500
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 3
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

// A page printed, at 254 dpi (ten pixels a millimetre): its size and where it has ink.
struct RenderedPageInk {
    QSize size;
    QRect ink;
};

std::optional<RenderedPageInk> RenderedPage(const std::string& pdf) {
    const std::string stem = pdf + ".page";
    if (!ProgramSandbox::RunTool(QStandardPaths::findExecutable("pdftoppm"),
                                 {"-r", "254", "-gray", "-singlefile", QString::fromStdString(pdf),
                                  QString::fromStdString(stem)},
                                 QProcessEnvironment::systemEnvironment(), 30000))
        return std::nullopt;
    const QImage page(QString::fromStdString(stem + ".pgm"));
    if (page.isNull())
        return std::nullopt;
    RenderedPageInk rendered{page.size(), {}};
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 224) // hairlines render grey
                rendered.ink |= QRect(x, y, 1, 1);
    return rendered;
}

// The print dialog of the strip window chooses the queue given, with the borders.
class QueueChoice : public ScriptedDialogs {
public:
    bool EditPrintOptions(QWidget*, PrinterBackEnd*, PrintDialogOptions& options) override {
        ChoosePrinter(options, queue, "system", 1, 1);
        options.units = UnitContext{kUnitMillimetre, 2};
        return true;
    }
    std::string queue;
};

// A continuous strip on a queue that takes its paper fills the page made for it from the paper's
// corner: its first cell line at the bottom of the page and its last at the top, none cut off by
// the margins of the queue's driver. A queue that cannot take the paper is refused with a message
// rather than given a strip cut to its own paper. A label strip starts at the corner too.
TEST_F(PrintQueueTest, StripsFillTheirPaperFromItsCornerOrAreRefused) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const std::string anySize = server->AddPrinter("AnySize", kAnySizePpd);
    ASSERT_FALSE(anySize.empty());
    QueueChoice choice;
    auto* strip = new TfrmStripEdit(nullptr, &main, &choice, nullptr, &services);
    NewThreeCellStrip(*strip); // 15 x 12 mm
    Show(strip);

    choice.queue = "AnySize";
    strip->Print();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] { return std::filesystem::exists(anySize); }))
        << "the strip did not arrive";
    const auto page = RenderedPage(anySize);
    ASSERT_TRUE(page);
    // The paper: the strip's 15 mm and half a millimetre long, the queue's A4 width across.
    EXPECT_NEAR(page->size.height(), 155, 2);
    EXPECT_NEAR(page->size.width(), 2100, 2);
    // The band: 15 mm up the page from its bottom, 12 mm across from its left edge.
    const QRect& ink = page->ink;
    EXPECT_LE(ink.top(), 3);
    EXPECT_GE(ink.bottom(), 148);
    EXPECT_LE(ink.bottom(), page->size.height() - 1);
    EXPECT_LE(ink.left(), 3);
    EXPECT_NEAR(ink.right(), 120, 4);
    EXPECT_TRUE(strip->GetEditor()->IsModified());

    strip->GetEditor()->GetEditJournal().Saved();
    choice.queue = PrintServer::PrinterName(); // no custom sizes
    strip->Print();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_PRINT_PaperRefused"));
    EXPECT_FALSE(strip->GetEditor()->IsModified());
    QThread::msleep(500);
    EXPECT_FALSE(std::filesystem::exists(server->OutputPath()));
    EXPECT_EQ(server->Jobs("all"), 1);

    // A label strip too starts at the paper's corner: its cells at 0, 0 of the queue's A4.
    std::filesystem::remove(anySize);
    NewLabelStripOf(*strip, 3, 1, 20000, 10000);
    choice.queue = "AnySize";
    messages.shown.clear();
    strip->Print();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] { return std::filesystem::exists(anySize); }))
        << "the label strip did not arrive";
    const auto labels = RenderedPage(anySize);
    ASSERT_TRUE(labels);
    EXPECT_NEAR(labels->size.height(), 2970, 2);
    EXPECT_LE(labels->ink.left(), 3);
    EXPECT_LE(labels->ink.top(), 3);
    EXPECT_NEAR(labels->ink.right(), 600, 4);
    EXPECT_NEAR(labels->ink.bottom(), 100, 4);
}

// The names the server lists for the jobs of the queue, ended ones too: the job's name and the
// name of its document, one after the other.
std::vector<std::string> JobNames(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.emplace_back(jobs[i].title ? jobs[i].title : "");
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobs[i].id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "document-name-supplied");
        ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_attribute_t* document =
            answer ? ippFindAttribute(answer, "document-name-supplied", IPP_TAG_ZERO) : nullptr;
        const char* name = document ? ippGetString(document, 0, nullptr) : nullptr;
        names.emplace_back(name ? name : "");
        ippDelete(answer);
    }
    cupsFreeJobs(count, jobs);
    return names;
}

// A marking on a queue whose driver keeps no margins starts at the paper's corner, as its page
// lays it out (a sheet of labels is printed on its labels); its pages are spooled in the user's
// own folder, and the server names the job by the document.
TEST_F(PrintQueueTest, AMarkingStartsAtThePapersCornerInAJobNamedByTheDocument) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const std::string anySize = server->AddPrinter("AnySize", kAnySizePpd);
    ASSERT_FALSE(anySize.empty());
    OpenPlanned(1);
    Show(window);
    fonts.printChoice = [&](PrintDialogOptions& options) {
        ChooseQueue(options, "AnySize", 1, 1);
        options.printContent = false;
    };
    // While the job is under way its pages lie in a private file of the user's spool folder,
    // which is gone once the queue has them.
    TempFolder cache;
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.path()));
    const std::string spool = cache.path() + "/ptl/spool";
    std::vector<std::filesystem::perms> spooled;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!spooled.empty() || !dynamic_cast<TdlgAbortPrint*>(QApplication::activeModalWidget()))
            return;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(spool, ignored))
            spooled.push_back(entry.status().permissions());
    });
    watch.start(0);
    window->Print();
    watch.stop();
    qputenv("XDG_CACHE_HOME", oldCache);
    EXPECT_EQ(spooled, std::vector<std::filesystem::perms>{std::filesystem::perms(0600)});
    EXPECT_TRUE(std::filesystem::is_empty(spool));
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] { return std::filesystem::exists(anySize); }))
        << "the marking did not arrive";
    const auto page = RenderedPage(anySize);
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->size.width(), 2100, 2);
    // The first element's border at 0, 0; the carrier's 50 x 20 mm from there.
    EXPECT_LE(page->ink.left(), 3);
    EXPECT_LE(page->ink.top(), 3);
    EXPECT_NEAR(page->ink.right(), 500, 4);
    EXPECT_NEAR(page->ink.bottom(), 200, 4);
    const std::string name = PrintDocumentName(window->windowTitle());
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(JobNames("AnySize"), (std::vector<std::string>{name, name}));
}

// Cancel in the progress window of a strip or a drawing leaves nothing in the queue either, and
// neither is recorded as printed.
TEST_F(PrintQueueTest, CancelLeavesNothingInTheQueueForStripsAndDrawings) {
    ASSERT_FALSE(server->AddPrinter("AnySize", kAnySizePpd).empty());
    QueueChoice choice;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<TdlgAbortPrint*>(QApplication::activeModalWidget()))
            dialog->cmdCancel->click();
    });
    watch.start(0);

    auto* strip = new TfrmStripEdit(nullptr, &main, &choice, nullptr, &services);
    NewThreeCellStrip(*strip);
    Show(strip);
    choice.queue = "AnySize";
    strip->Print();
    EXPECT_FALSE(strip->GetEditor()->IsModified());

    const auto drawing = std::make_unique<TfrmVecEdit>(nullptr, &main, &choice, nullptr, &services);
    drawing->NewDocument(100000, 80000);
    auto* line = new TDVecLine;
    line->SetPoints(TDMatPoint(0, 0), TDMatPoint(30000, 0));
    drawing->GetEditor()->Edit(
        [&](TDVecDocument& d) { return d.GetModel()->AddObject(line) != nullptr; });
    UnitContext units{kUnitMillimetre, 2};
    drawing->SetUnitContext(&units);
    drawing->GetEditor()->GetEditJournal().Saved();
    choice.queue = PrintServer::PrinterName();
    drawing->Print();
    EXPECT_FALSE(drawing->GetEditor()->IsModified());
    EXPECT_EQ(drawing->GetDocument()->GetMetaInformation()->PrintTime.wYear, 0);
    watch.stop();

    EXPECT_TRUE(messages.shown.empty());
    QThread::msleep(1000);
    EXPECT_EQ(server->Jobs("all"), 0);
}

// A print on a queue whose spool folder cannot be had (a file at its name, or a link there)
// starts no document, from the marking, strip and drawing windows alike: the message names the
// queue and the folder and says why, nothing reaches the queue, nothing is made through the link,
// and each document stays as it was (the drawing's flat ellipse drawn nowhere).
TEST_F(PrintQueueTest, APrintWhoseSpoolFolderCannotBeHadIsRefusedWithAMessage) {
    TempFolder cache;
    ScopedEnvironment environment;
    environment.Set("XDG_CACHE_HOME", cache.path());
    const std::string spool = cache.path() + "/ptl/spool";
    ASSERT_TRUE(std::filesystem::create_directories(cache.path() + "/ptl"));
    TempFolder elsewhere;
    // A queue that takes the strip's paper too.
    const std::string queue = "AnySize";
    ASSERT_FALSE(server->AddPrinter(queue, kAnySizePpd).empty());
    QueueChoice choice;
    choice.queue = queue;
    fonts.printChoice = [&](PrintDialogOptions& options) { ChooseQueue(options, queue, 1, 1); };
    OpenPlanned(1);
    Show(window);
    auto* strip = new TfrmStripEdit(nullptr, &main, &choice, nullptr, &services);
    NewThreeCellStrip(*strip);
    Show(strip);
    strip->GetEditor()->GetEditJournal().Saved();
    const auto drawing = std::make_unique<TfrmVecEdit>(nullptr, &main, &choice, nullptr, &services);
    drawing->NewDocument(100000, 80000);
    auto* ellipse = new TDVecEllipse;
    ellipse->SetCenter(50000, 40000);
    ellipse->SetRadiusX(30000);
    ellipse->SetRadiusY(10);
    drawing->GetEditor()->Edit(
        [&](TDVecDocument& d) { return d.GetModel()->AddObject(ellipse) != nullptr; });
    UnitContext units{kUnitMillimetre, 2};
    drawing->SetUnitContext(&units);
    drawing->GetEditor()->GetEditJournal().Saved();
    const auto windows = PrintingWindows(window, strip, drawing.get());
    const std::u16string head = GetUiTextFormat(
        "IDS_PRINT_SpoolNotStarted", platform::Utf8ToWide(queue), platform::Utf8ToWide(spool));
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::u16string cause;
    };
    std::vector<Case> cases = {
        {"a file", [&] { std::ofstream(spool) << "a file"; }, FormatSystemError(ENOTDIR)},
        {"a link", [&] { std::filesystem::create_directory_symlink(elsewhere.path(), spool); },
         GetUiTextFormat("IDS_PRINT_SpoolFolderLink", platform::Utf8ToWide(spool))},
    };
    // A cache folder that a group of other users may write: the message names it, not the spool.
    if (geteuid() == 0)
        cases.push_back(
            {"a cache folder another group may write",
             [&] {
                 ASSERT_EQ(chown(cache.path().c_str(), 0, kUnprivilegedGroup), 0);
                 ASSERT_EQ(chmod(cache.path().c_str(), 0775), 0);
             },
             GetUiTextFormat("IDS_PRINT_SpoolFolderWritable", platform::Utf8ToWide(cache.path()))});
    for (const Case& c : cases) {
        std::filesystem::remove(spool);
        c.plant();
        for (const PrintingWindow& w : windows) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.what);
            messages.shown.clear();
            const bool modified = w.modified();
            w.print();
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, head + u"\n\n" + c.cause);
            EXPECT_EQ(w.modified(), modified);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    QThread::msleep(500);
    EXPECT_EQ(server->Jobs("all"), 0);
}

// A cache folder made group-writable under umask 002, its group the user's own private group
// (no other user in it), is the user's own: the print goes through.
TEST_F(PrintQueueTest, ACacheFolderOnlyTheUsersPrivateGroupMayWriteTakesThePrint) {
    if (!platform::IsUsersPrivateGroup(getegid()))
        GTEST_SKIP() << "the user's group has other members";
    TempFolder cache;
    ScopedEnvironment environment;
    environment.Set("XDG_CACHE_HOME", cache.path());
    ASSERT_EQ(chown(cache.path().c_str(), geteuid(), getegid()), 0);
    ASSERT_EQ(chmod(cache.path().c_str(), 0775), 0);
    OpenPlanned(1);
    Show(window);
    const std::string queue = PrintServer::PrinterName();
    fonts.printChoice = [&](PrintDialogOptions& options) { ChooseQueue(options, queue, 1, 1); };
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(ProgramSandbox::WaitFor([&] {
        return std::filesystem::exists(server->OutputPath()) && server->Jobs("all") == 1;
    })) << "the print did not arrive";
    EXPECT_TRUE(std::filesystem::is_directory(cache.path() + "/ptl/spool"));
}

} // namespace
