#include "image_printer.h"
#include "print_test_support.h"
#include "strip_test_support.h"

#include "marking/strips/strip_cell.h"
#include "output/print/print_job.h"
#include "platform/last_error.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <vector>

using namespace test_support;

namespace {

using Steps = std::vector<std::string>;

PrintJob StripJob(PrintDevices& devices) {
    PrintJob job;
    job.Devices = &devices;
    job.DeviceName = "page";
    job.DrawBorder = true;
    return job;
}

// The ink runs down column x (or along row y): their middles.
std::vector<int> RunsDown(const QImage& image, int x) {
    std::vector<int> runs;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        const bool ink = y < image.height() && IsInk(image, x, y);
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            runs.push_back((start + y - 1) / 2);
            start = -1;
        }
    }
    return runs;
}

std::vector<int> RunsAlong(const QImage& image, int y) {
    return RunsDown(image.transformed(QTransform(0, 1, 1, 0, 0, 0)), y);
}

TEST(ContinuousStrip, PaperLengthFollowsTheCorrectedStripLength) {
    TDContinuousStrip strip(10000);
    strip.InsertBlock(MakeBlock(strip, {{10000, {100000, 100000}}}), -1);
    ImagePrinters printers;
    PrintJob job = StripJob(printers);
    struct Case {
        const char* name;
        int32_t correction, device, tenths;
    } cases[] = {
        {"page", 1000, 1000, 2005},       {"RHINO 6000", 1000, 1000, 2205},
        {"rhino 6000", 1000, 1000, 2205}, {"RHINO 60000", 1000, 1000, 2005},
        {"page", 1010, 1000, 2025},       {"page", 1010, 990, 2005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job.DeviceName = c.name;
        job.Correction = c.correction;
        job.DeviceCorrection = c.device;
        EXPECT_EQ(ContinuousStripPaperLength(job, strip), c.tenths * 100);
    }
}

// A strip 10 mm high of one block: a row of three 10 mm cells over a row of one 30 mm cell, each
// row 5 mm; printed 5 mm from the paper's edge.
std::unique_ptr<TDContinuousStrip> BandStrip() {
    auto strip = std::make_unique<TDContinuousStrip>(10000);
    strip->InsertBlock(MakeBlock(*strip, {{5000, {10000, 10000, 10000}}, {5000, {30000}}}), -1);
    return strip;
}

TEST(ContinuousStrip, TheBandRunsUpThePageWithCellLinesOnlyInside) {
    const auto strip = BandStrip();
    ImagePrinters printers;
    PrintJob job = StripJob(printers);
    job.Distance = 5000;
    job.VectorFontLineWidth = 100; // 1 pixel
    EXPECT_TRUE(PrintContinuousStrip(&job, strip.get()));
    EXPECT_EQ(platform::GetLastError(), 0);
    ASSERT_EQ(printers.log.pages.size(), 1u);
    // The paper: the printer's own width, 30.5 mm long.
    EXPECT_EQ(printers.log.setup.PaperLength, 30500);
    EXPECT_EQ(printers.log.setup.PaperWidth, 100000);
    const QImage& page = printers.log.pages[0];
    ASSERT_EQ(page.height(), 305);
    // The band's length runs up the page from row 299 (band column x on row 299 - x); its
    // height across from column 50. An edge stops short of its end point, and the band's last
    // row (column 149) has no edge along it.
    EXPECT_EQ(InkBox(page), QRect(QPoint(50, 0), QPoint(148, 299)));
    // Down the first row's side: the left edge of the first cell and the right edges of the
    // three cells (band x 0, 99, 199, 299).
    EXPECT_EQ(RunsDown(page, 70), (std::vector<int>{0, 100, 200, 299}));
    // Down the second row's side: its one cell's edges only.
    EXPECT_EQ(RunsDown(page, 120), (std::vector<int>{0, 299}));
    // Across the page in the middle of a cell: the line between the rows only, no outer top or
    // bottom of the band.
    EXPECT_EQ(RunsAlong(page, 150), (std::vector<int>{99}));
}

TEST(ContinuousStrip, PdfMediaBoxMatchesTheStrip) {
    EnsureQGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("strip.pdf");
    const auto strip = BandStrip();
    PdfPrintDevices pdf(path.toStdString(), 600);
    PrintJob job = StripJob(pdf);
    EXPECT_TRUE(PrintContinuousStrip(&job, strip.get()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch m =
        QRegularExpression(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])")
            .match(QString::fromLatin1(file.readAll()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 210 / 25.4 * 72, 0.5); // the printer's width
    EXPECT_NEAR(m.captured(2).toDouble(), 30.5 / 25.4 * 72, 0.5);
}

TEST(ContinuousStrip, RefusedDevicesAndNothingToPrint) {
    const auto strip = BandStrip();
    {
        ImagePrinters plotter;
        plotter.technology = kTechPlotter;
        plotter.lineCaps = true;
        const PrintJob job = StripJob(plotter);
        EXPECT_FALSE(PrintContinuousStrip(&job, strip.get()));
        EXPECT_EQ(plotter.log.steps, Steps{"open"});
    }
    {
        ImagePrinters printers;
        PrintJob job = StripJob(printers);
        job.SelectedOnly = true; // nothing marked
        EXPECT_TRUE(PrintContinuousStrip(&job, strip.get()));
        EXPECT_EQ(printers.log.steps, Steps{"open"});
    }
    {
        ImagePrinters printers;
        PrintJob job = StripJob(printers);
        job.DeviceName = "elsewhere";
        EXPECT_FALSE(PrintContinuousStrip(&job, strip.get()));
        EXPECT_EQ(platform::GetLastError(), ENODEV);
    }
}

TEST(ContinuousStrip, APageThatCannotBeDrawnOnIsReportedAndTheDocumentClosed) {
    const auto strip = BandStrip();
    ImagePrinters printers;
    printers.failing = "start-page";
    const PrintJob job = StripJob(printers);
    EXPECT_FALSE(PrintContinuousStrip(&job, strip.get()));
    EXPECT_NE(platform::GetLastError(), 0);
    EXPECT_EQ(printers.log.steps.back(), "abort-doc");
}

TEST(ContinuousStrip, CancelWhileTheBandIsDrawnSendsNothing) {
    const auto strip = BandStrip();
    ImagePrinters printers;
    PrintJob job = StripJob(printers);
    int calls = 0;
    job.Progress = [](int, int, int, void* user) { return ++*static_cast<int*>(user) < 2; };
    job.ProgressData = &calls;
    EXPECT_TRUE(PrintContinuousStrip(&job, strip.get()));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(printers.log.steps, Steps{"open"});
}

// Block b holds b + 1 cells of 10 x 10 mm.
std::unique_ptr<TDLabelStrip> Labels(int blocks) {
    auto strip = std::make_unique<TDLabelStrip>();
    for (int b = 0; b < blocks; ++b) {
        std::vector<int32_t> cells(size_t(b + 1), 10000);
        RowSpec row{10000, cells};
        strip->InsertBlock(MakeBlock(*strip, {row}), -1);
    }
    return strip;
}

TEST(LabelStrip, LastBlockFirstOnePageEachSkippingUnmarkedBlocks) {
    const auto strip = Labels(3);
    ImagePrinters printers;
    PrintJob job = StripJob(printers);
    job.Distance = 2000;
    EXPECT_TRUE(PrintLabelStrip(&job, strip.get()));
    ASSERT_EQ(printers.log.pages.size(), 3u);
    EXPECT_EQ(InkBox(printers.log.pages[0]), QRect(20, 0, 300, 100));
    EXPECT_EQ(InkBox(printers.log.pages[1]), QRect(20, 0, 200, 100));
    EXPECT_EQ(InkBox(printers.log.pages[2]), QRect(20, 0, 100, 100));

    strip->GetCell(At(0, 0, 0))->SetMarked(0);
    strip->GetCell(At(2, 0, 1))->SetMarked(0);
    ImagePrinters marked;
    PrintJob onlyMarked = StripJob(marked);
    onlyMarked.SelectedOnly = true;
    std::vector<int> items;
    onlyMarked.Progress = [](int item, int, int, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(item);
        return true;
    };
    onlyMarked.ProgressData = &items;
    EXPECT_TRUE(PrintLabelStrip(&onlyMarked, strip.get()));
    ASSERT_EQ(marked.log.pages.size(), 2u);
    // Block 2 with only its marked cell, then block 0; block 1 has none and is left out.
    EXPECT_EQ(InkBox(marked.log.pages[0]), QRect(100, 0, 100, 100));
    EXPECT_EQ(InkBox(marked.log.pages[1]), QRect(0, 0, 100, 100));
    // Before the first page, then once a page: the block's place in print order.
    EXPECT_EQ(items, (std::vector<int>{1, 1, 2}));
}

TEST(LabelStrip, ThePrintDialogsSettingsReachThePrinterAndCancelAborts) {
    const auto strip = Labels(2);
    ImagePrinters printers;
    PrintJob job = StripJob(printers);
    job.Setup = PrintSetup{60000, 80000, true, 3};
    int calls = 0;
    job.Progress = [](int, int, int, void* user) { return ++*static_cast<int*>(user) < 2; };
    job.ProgressData = &calls;
    EXPECT_TRUE(PrintLabelStrip(&job, strip.get()));
    EXPECT_EQ(printers.log.setup.PaperWidth, 60000);
    EXPECT_EQ(printers.log.setup.PaperLength, 80000);
    EXPECT_TRUE(printers.log.setup.Landscape);
    // One copy a call: the caller calls once a copy.
    EXPECT_EQ(printers.log.setup.Copies, 1);
    EXPECT_EQ(printers.log.steps, (Steps{"open", "start-doc", "start-page", "abort-doc"}));
}

TEST(LabelStrip, AFailedPageEndsTheJobWithItsError) {
    const auto strip = Labels(3);
    ImagePrinters printers;
    printers.failing = "end-page";
    const PrintJob job = StripJob(printers);
    EXPECT_FALSE(PrintLabelStrip(&job, strip.get()));
    EXPECT_EQ(platform::GetLastError(), EIO);
    EXPECT_EQ(printers.log.steps,
              (Steps{"open", "start-doc", "start-page", "end-page", "end-doc"}));
}

} // namespace
