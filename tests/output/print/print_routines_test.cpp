#include "image_printer.h"
#include "print_test_support.h"
#include "sample_marking.h"

#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "output/print/print_job.h"
#include "platform/files/last_error.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

using namespace test_support;

namespace {

using Steps = std::vector<std::string>;

struct Report {
    int item, total, done;
    bool operator==(const Report&) const = default;
};
using Reports = std::vector<Report>;

struct ProgressLog {
    Reports calls;
    int cancelAt = -1; // the call (1-based) that answers false
};

bool Record(int item, int total, int done, void* user) {
    auto* log = static_cast<ProgressLog*>(user);
    log->calls.push_back({item, total, done});
    return int(log->calls.size()) != log->cancelAt;
}

// Readable failures of the reports.
[[maybe_unused]] void PrintTo(const Report& r, std::ostream* out) {
    *out << "(" << r.item << ", " << r.total << ", " << r.done << ")";
}

// Space at (1 mm, 5 mm), stencil at (100, 200) um in it, element i at (i mm, 0) of 1 x 1 mm:
// element i spans pixels (11 + 10 i, 52)-(21 + 10 i, 62).
TEST(PrintMarking, BordersOfEveryElementOnEveryPage) {
    const auto marking = MarkingOf({{3}}, 2);
    ImagePrinters printers;
    const PrintJob job = PageJob(printers, true, false, 0, 1);
    platform::SetLastError(EBADF);
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    EXPECT_EQ(platform::GetLastError(), 0);
    EXPECT_EQ(printers.log.steps, (Steps{"open", "start-doc", "start-page", "end-page",
                                         "start-page", "end-page", "end-doc"}));
    ASSERT_EQ(printers.log.pages.size(), 2u);
    const QImage& page = printers.log.pages[1];
    EXPECT_EQ(InkBox(page), QRect(QPoint(11, 52), QPoint(40, 61)));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsInk(page, 11 + 10 * i, 57));  // left edge
        EXPECT_TRUE(IsInk(page, 20 + 10 * i, 57));  // right edge, one column in
        EXPECT_TRUE(IsInk(page, 15 + 10 * i, 52));  // top
        EXPECT_TRUE(IsInk(page, 15 + 10 * i, 61));  // bottom, one row in
        EXPECT_FALSE(IsInk(page, 15 + 10 * i, 57)); // inside
    }
}

bool PdfRendererInstalled() {
    return !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// The top left 300 x 300 pixels of a PDF file's first page in grey at the resolution given;
// nothing when they cannot be drawn.
std::optional<QImage> RenderedPdfPage(const QString& pdf, int dpi) {
    QProcess render;
    render.start(QStandardPaths::findExecutable("pdftoppm"),
                 {"-r", QString::number(dpi), "-gray", "-singlefile", "-W", "300", "-H", "300", pdf,
                  pdf + ".page"});
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return std::nullopt;
    QImage page(pdf + ".page.pgm");
    if (page.isNull())
        return std::nullopt;
    return page;
}

// A marking with a vector-font text in its middle element, printed into a PDF file at 600 dpi.
std::optional<QImage> PrintedWithVectorText(const QString& path) {
    TDFontManager::DeleteInstance();
    if (!LoadBuiltInVectorFont())
        return std::nullopt;
    const auto marking = MarkingOf({{3}}, 1);
    TDContent* content = marking->GetContent(0, 0, 0, 1);
    content->SetText(u"I");
    TDVirtualFont* font =
        marking->GetTextRef()->GetFont(content->GetTextContent()->GetCharAt(0).FontIndex);
    font->SetFaceName("MARKAFONT");
    font->Height = 800;
    font->Plotter = 1;
    PdfPrintDevices pdf(path.toStdString(), 600);
    const PrintJob job = PageJob(pdf, true, true);
    const bool printed = PrintMarkingPages(&job, marking.get());
    TDFontManager::DeleteInstance();
    if (!printed)
        return std::nullopt;
    return RenderedPdfPage(path, 600);
}

// Every element's border prints with the same line, whatever its element holds: the first one
// (drawn before any content) as dark as the last (drawn after the vector text).
TEST(PrintMarking, EveryBorderPrintsWithOnePenWhateverItsElementHolds) {
    EnsureQGuiApplication();
    if (!PdfRendererInstalled())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::optional<QImage> page = PrintedWithVectorText(dir.filePath("marking.pdf"));
    ASSERT_TRUE(page);
    // Elements 0 and 2 hold nothing; their top edges lie on row 123 (5.2 mm), at columns
    // 26-49 and 73-96 (1.1 mm and 3.1 mm on, 1 mm wide).
    auto darkest = [&](int left, int right) {
        int gray = 255;
        for (int y = 119; y <= 127; ++y)
            for (int x = left; x <= right; ++x)
                gray = std::min(gray, qGray(page->pixel(x, y)));
        return gray;
    };
    const int first = darkest(30, 45), last = darkest(77, 92);
    EXPECT_LT(last, 160);
    EXPECT_NEAR(first, last, 24);
}

TEST(PrintMarking, ResizableStencilsAndMeasuredGroupsAndSelection) {
    const auto marking = MarkingOf({{3}}, 1);
    TDMarkingStencil* stencil = marking->GetStencil(0, 0);
    stencil->SetFlags(TDMarkingStencil::kCanResizeElements);
    stencil->GetElement(1)->SetType(kElementTypeBorder);
    ImagePrinters printers;
    const PrintJob job = PageJob(printers, true, false);
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    // Only the normal elements 0 and 2 get their right edge.
    const QImage& page = printers.log.pages.at(0);
    EXPECT_TRUE(IsInk(page, 20, 57));
    EXPECT_FALSE(IsInk(page, 30, 57));
    EXPECT_TRUE(IsInk(page, 40, 57));
    EXPECT_FALSE(IsInk(page, 15, 52));

    // A measured group moves its element; one not measured adds nothing.
    stencil->SetFlags(0);
    auto* measured = new TDMarkingGroup;
    measured->SetOffsets(5000, 10000, true);
    auto* unmeasured = new TDMarkingGroup;
    unmeasured->SetOffsets(5000, 10000, false);
    stencil->GetElement(0)->SetGroupIndex(stencil->AddGroup(measured));
    stencil->GetElement(1)->SetGroupIndex(stencil->AddGroup(unmeasured));
    stencil->GetElement(2)->SetOutOfBounds(true);
    ImagePrinters moved;
    const PrintJob job2 = PageJob(moved, true, false);
    EXPECT_TRUE(PrintMarkingPages(&job2, marking.get()));
    const QImage& page2 = moved.log.pages.at(0);
    EXPECT_TRUE(IsInk(page2, 61, 157)); // element 0, 5 mm right and 10 mm down
    EXPECT_TRUE(IsInk(page2, 21, 57));  // element 1 in place
    EXPECT_FALSE(IsInk(page2, 35, 57)); // element 2 is flagged past its stencil
    EXPECT_FALSE(IsInk(page2, 11, 57));

    // Only marked elements when the job says so.
    stencil->GetElement(1)->SetMarked(true);
    ImagePrinters marked;
    PrintJob job3 = PageJob(marked, true, false);
    job3.SelectedOnly = true;
    EXPECT_TRUE(PrintMarkingPages(&job3, marking.get()));
    EXPECT_EQ(InkBox(marked.log.pages.at(0)), QRect(QPoint(21, 52), QPoint(30, 61)));
}

TEST(PrintMarking, NothingToPrintAnswersTrueWithoutADocument) {
    ImagePrinters printers;
    // No elements at all.
    const auto empty = MarkingOf({{0}}, 1);
    PrintJob job = PageJob(printers, true, true);
    EXPECT_TRUE(PrintMarkingPages(&job, empty.get()));
    EXPECT_EQ(printers.log.steps, Steps{"open"});
    // Elements, none of them marked.
    const auto marking = MarkingOf({{3}}, 1);
    job.SelectedOnly = true;
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    EXPECT_EQ(printers.log.steps, (Steps{"open", "open"}));
    // Neither borders nor contents: the printer is not even opened.
    ImagePrinters untouched;
    const PrintJob none = PageJob(untouched, false, false);
    EXPECT_TRUE(PrintMarkingPages(&none, marking.get()));
    EXPECT_TRUE(untouched.log.steps.empty());
    EXPECT_FALSE(PrintMarkingPages(nullptr, marking.get()));
    EXPECT_FALSE(PrintMarkingPages(&job, nullptr));
}

TEST(PrintMarking, OnlyRasterPrintersAndLineDrawingPlottersAreTaken) {
    const auto marking = MarkingOf({{1}}, 1);
    struct Case {
        int technology;
        bool lineCaps;
        bool printed;
    } cases[] = {
        {kTechRasterPrinter, false, true}, {kTechPlotter, true, true},
        {kTechPlotter, false, false},      {kTechRasterDisplay, false, false},
        {kTechMetafile, false, false},     {kTechCharStream, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technology);
        ImagePrinters printers;
        printers.technology = c.technology;
        printers.lineCaps = c.lineCaps;
        const PrintJob job = PageJob(printers, true, false);
        EXPECT_EQ(PrintMarkingPages(&job, marking.get()), c.printed);
        // A device refused starts no document.
        EXPECT_EQ(printers.log.steps.size() > 1, c.printed);
    }
}

TEST(PrintMarking, AnUnknownPrinterIsReportedNotPrinted) {
    const auto marking = MarkingOf({{1}}, 1);
    ImagePrinters printers;
    PrintJob job = PageJob(printers, true, false);
    job.DeviceName = "nowhere";
    EXPECT_FALSE(PrintMarkingPages(&job, marking.get()));
    EXPECT_EQ(platform::GetLastError(), ENODEV);
    EXPECT_EQ(printers.log.steps, Steps{"open"});
}

// Progress is of the job's pages, once a page: 0 % before the first, 100 % on the last, never
// more; the elements of a page report nothing.
TEST(PrintMarking, ProgressIsOfTheWholeJobOnceAPageAndCancelAbortsTheDocument) {
    const auto marking = MarkingOf({{2, 3}}, 400);
    struct Case {
        int first, last;
        Reports expected;
    };
    for (const Case& c :
         {Case{1, 2, {{2, 2, 0}, {2, 2, 1}, {3, 2, 2}}}, Case{0, 0, {{1, 1, 0}, {1, 1, 1}}}}) {
        SCOPED_TRACE(c.first);
        ImagePrinters printers;
        PrintJob job = PageJob(printers, true, false, c.first, c.last);
        ProgressLog progress;
        job.Progress = Record;
        job.ProgressData = &progress;
        EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
        EXPECT_EQ(progress.calls, c.expected);
    }
    // A long job: one report a page and one before the first, none past 100 %.
    ImagePrinters printers;
    PrintJob job = PageJob(printers, true, false, 0, 399);
    ProgressLog progress;
    job.Progress = Record;
    job.ProgressData = &progress;
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    ASSERT_EQ(progress.calls.size(), 401u);
    for (const Report& r : progress.calls)
        ASSERT_LE(r.done, r.total);
    EXPECT_EQ(progress.calls.back(), (Report{400, 400, 400}));

    ImagePrinters cancelled;
    PrintJob cancelJob = PageJob(cancelled, true, false, 0, 2);
    ProgressLog stop;
    stop.cancelAt = 2; // after the first page
    cancelJob.Progress = Record;
    cancelJob.ProgressData = &stop;
    EXPECT_TRUE(PrintMarkingPages(&cancelJob, marking.get()));
    EXPECT_EQ(cancelled.log.steps, (Steps{"open", "start-doc", "start-page", "abort-doc"}));
    EXPECT_EQ(stop.calls.size(), 2u);
}

TEST(PrintMarking, AFailedStepIsReportedAndTheJobGoesOn) {
    const auto marking = MarkingOf({{1}}, 2);
    ImagePrinters printers;
    printers.failing = "start-page";
    const PrintJob job = PageJob(printers, true, false, 0, 1);
    EXPECT_FALSE(PrintMarkingPages(&job, marking.get()));
    EXPECT_EQ(platform::GetLastError(), EIO);
    EXPECT_EQ(printers.log.steps.back(), "end-doc");
    EXPECT_EQ(printers.log.pages.size(), 2u);
}

// The MediaBox of every page of a PDF file, in points.
std::vector<QRectF> MediaBoxes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    std::vector<QRectF> boxes;
    const QRegularExpression box(
        R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        boxes.emplace_back(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return boxes;
}

TEST(PrintMarking, ThePrintDialogsPaperAndOrientationReachThePdf) {
    EnsureQGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("marking.pdf");
    const auto marking = MarkingOf({{2}}, 2);
    PdfPrintDevices pdf(path.toStdString(), 600);
    PrintJob job = PageJob(pdf, true, false, 0, 1);
    job.Setup.PaperWidth = 148000; // A5 across
    job.Setup.PaperLength = 210000;
    job.Setup.Landscape = true;
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    const std::vector<QRectF> boxes = MediaBoxes(path);
    ASSERT_EQ(boxes.size(), 2u);
    for (const QRectF& b : boxes) {
        EXPECT_NEAR(b.width(), 210 / 25.4 * 72, 0.5);
        EXPECT_NEAR(b.height(), 148 / 25.4 * 72, 0.5);
    }
}

TEST(PrintMarking, ACancelledPdfLeavesNoFile) {
    EnsureQGuiApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("cancelled.pdf");
    const auto marking = MarkingOf({{2}}, 1);
    PdfPrintDevices pdf(path.toStdString(), 300);
    PrintJob job = PageJob(pdf, true, false);
    ProgressLog stop;
    stop.cancelAt = 2; // after the page
    job.Progress = Record;
    job.ProgressData = &stop;
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    EXPECT_FALSE(QFile::exists(path));
    // Not cancelled, the same job leaves its file.
    stop = ProgressLog{};
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    EXPECT_TRUE(QFile::exists(path));
    // A file that was there stays as it was when a print over it is cancelled.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("kept");
    old.close();
    stop = ProgressLog{};
    stop.cancelAt = 2;
    EXPECT_TRUE(PrintMarkingPages(&job, marking.get()));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(PrintDrawing, ObjectsDrawAtTheMeasuringOffsetAndSelectionCounts) {
    TDVecDocument drawing(TDMatPoint(0, 0), TDMatPoint(100000, 100000));
    drawing.SetMeasureOffsetX(10000);
    drawing.SetMeasureOffsetY(20000);
    auto* kept = new TDVecLine;
    kept->SetPoints(TDMatPoint(0, 0), TDMatPoint(30000, 0));
    kept->SetSelected(true);
    drawing.GetModel()->AddObject(kept);
    auto* other = new TDVecLine;
    other->SetPoints(TDMatPoint(0, 50000), TDMatPoint(30000, 50000));
    drawing.GetModel()->AddObject(other);

    ImagePrinters printers;
    PrintJob job = PageJob(printers, true, true);
    ProgressLog progress;
    job.Progress = Record;
    job.ProgressData = &progress;
    EXPECT_TRUE(PrintDrawing(&job, &drawing));
    const QImage& page = printers.log.pages.at(0);
    EXPECT_TRUE(IsInk(page, 250, 200)); // the first line, 10 mm right and 20 mm down
    EXPECT_TRUE(IsInk(page, 250, 700));
    EXPECT_EQ(progress.calls, (Reports{{1, 2, 0}, {1, 2, 1}, {1, 2, 2}}));

    ImagePrinters selected;
    PrintJob onlySelected = PageJob(selected, true, true);
    onlySelected.SelectedOnly = true;
    EXPECT_TRUE(PrintDrawing(&onlySelected, &drawing));
    EXPECT_TRUE(IsInk(selected.log.pages.at(0), 250, 200));
    EXPECT_FALSE(IsInk(selected.log.pages.at(0), 250, 700));

    ImagePrinters cancelled;
    PrintJob cancelJob = PageJob(cancelled, true, true);
    ProgressLog stop;
    stop.cancelAt = 2;
    cancelJob.Progress = Record;
    cancelJob.ProgressData = &stop;
    EXPECT_TRUE(PrintDrawing(&cancelJob, &drawing));
    EXPECT_EQ(cancelled.log.steps, (Steps{"open", "start-doc", "start-page", "abort-doc"}));
}

} // namespace
