// A document that does not start, in each of the four print routines: nothing is drawn, the
// routine answers false with the start's error in the last error and the job's start result,
// and a PDF file that cannot be made (a missing folder, one the user may not write) names its
// system error. A page that does not start is left blank and its error reported.

#include "image_printer.h"
#include "print_test_support.h"
#include "sample_marking.h"
#include "strip_test_support.h"
#include "temp_folder.h"
#include "unprivileged.h"

#include "output/print/print_job.h"
#include "platform/files/last_error.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace test_support;

namespace {

using Steps = std::vector<std::string>;

// One document of each kind, each with something to draw: a marking of two elements, a drawing
// of a flat ellipse (whose outline reads the painter's page), a continuous strip and a label
// strip of one block of two cells.
struct Documents {
    Documents() : drawing(TDMatPoint(0, 0), TDMatPoint(100000, 100000)), continuous(10000) {
        marking = MarkingOf({{2}}, 1);
        auto* ellipse = new TDVecEllipse;
        ellipse->SetCenter(50000, 50000);
        ellipse->SetRadiusX(40000);
        ellipse->SetRadiusY(10);
        drawing.GetModel()->AddObject(ellipse);
        continuous.InsertBlock(MakeBlock(continuous, {{5000, {10000, 10000}}}), -1);
        labels.InsertBlock(MakeBlock(labels, {{5000, {10000, 10000}}}), -1);
    }

    std::unique_ptr<TDMarking> marking;
    TDVecDocument drawing;
    TDContinuousStrip continuous;
    TDLabelStrip labels;
};

struct Routine {
    const char* name;
    std::function<bool(const PrintJob&, const Documents&)> print;
};

const std::vector<Routine>& Routines() {
    static const std::vector<Routine> routines = {
        {"marking", [](const PrintJob& j,
                       const Documents& d) { return PrintMarkingPages(&j, d.marking.get()); }},
        {"drawing",
         [](const PrintJob& j, const Documents& d) { return PrintDrawing(&j, &d.drawing); }},
        {"continuous strip",
         [](const PrintJob& j, const Documents& d) {
             return PrintContinuousStrip(&j, &d.continuous);
         }},
        {"label strip",
         [](const PrintJob& j, const Documents& d) { return PrintLabelStrip(&j, &d.labels); }},
    };
    return routines;
}

TEST(PrintStart, ADocumentThatDoesNotStartDrawsNothing) {
    const Documents documents;
    for (const Routine& routine : Routines()) {
        SCOPED_TRACE(routine.name);
        ImagePrinters printers;
        printers.failing = "start-doc";
        PrintJob job = PageJob(printers, true, true);
        DocumentStart start;
        job.StartResult = &start;
        EXPECT_FALSE(routine.print(job, documents));
        EXPECT_EQ(platform::GetLastError(), EIO);
        EXPECT_EQ(start.Error, EIO);
        EXPECT_EQ(printers.log.steps, (Steps{"open", "start-doc"}));
        EXPECT_TRUE(printers.log.pages.empty());
    }
}

// A page that does not start cannot be drawn on: each routine leaves it blank (the drawing's
// ellipse too) and reports the failure.
TEST(PrintStart, APageThatDoesNotStartIsLeftBlankAndReported) {
    const Documents documents;
    for (const Routine& routine : Routines()) {
        SCOPED_TRACE(routine.name);
        ImagePrinters printers;
        printers.failing = "start-page";
        PrintJob job = PageJob(printers, true, true);
        DocumentStart start{EBADF};
        job.StartResult = &start;
        EXPECT_FALSE(routine.print(job, documents));
        EXPECT_EQ(platform::GetLastError(), EIO);
        EXPECT_TRUE(start.Started());
        for (const QImage& page : printers.log.pages)
            EXPECT_EQ(InkBox(page), QRect());
    }
}

// Each routine's PDF file in a folder that is not there, or under a file: the system's reason,
// and nothing made.
TEST(PrintStart, APdfFileThatCannotBeMadeAnswersWhy) {
    EnsureQGuiApplication();
    const Documents documents;
    TempFolder folder;
    ASSERT_TRUE(std::ofstream(folder.path() + "/file") << "a file");
    for (const auto& [place, error] :
         {std::pair<const char*, int>{"/missing/out.pdf", ENOENT}, {"/file/out.pdf", ENOTDIR}}) {
        for (const Routine& routine : Routines()) {
            SCOPED_TRACE(std::string(routine.name) + place);
            PdfPrintDevices pdf(folder.path() + place, 300);
            PrintJob job = PageJob(pdf, true, true);
            DocumentStart start;
            job.StartResult = &start;
            EXPECT_FALSE(routine.print(job, documents));
            EXPECT_EQ(platform::GetLastError(), error);
            EXPECT_EQ(start.Error, error);
            EXPECT_TRUE(start.Folder.empty());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing"));
}

// A folder the user may not write (the test drops root's rights for it): EACCES, no file.
TEST(PrintStart, APdfFileInAFolderTheUserMayNotWriteAnswersWhy) {
    EnsureQGuiApplication();
    const Documents documents;
    TempFolder folder;
    const std::string locked = folder.path() + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    ASSERT_TRUE(GiveToUnprivileged(folder.path()));
    const int result = RunUnprivileged([&] {
        int failed = 0;
        for (const Routine& routine : Routines()) {
            ++failed;
            PdfPrintDevices pdf(locked + "/out.pdf", 300);
            PrintJob job = PageJob(pdf, true, true);
            DocumentStart start;
            job.StartResult = &start;
            if (routine.print(job, documents) || platform::GetLastError() != EACCES ||
                start.Error != EACCES)
                return failed;
        }
        return 0;
    });
    EXPECT_EQ(result, 0) << "the routine that failed, counted from 1 (125: no unprivileged user)";
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

} // namespace
