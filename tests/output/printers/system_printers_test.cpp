/*
 * Checks SystemPrinters against the print queues that Qt reports on the machine running the tests.
 * The names must match in content and order, a name without a queue must fail with ENODEV from
 * Open, from GetSetup and from a whole print job, and a listed queue must open as a raster
 * printer. Each test calls EnsureQGuiApplication before it uses Qt's printing classes.
 */
#include "output/print/print_context.h"
#include "output/print/print_job.h"
#include "output/printers/system_printers.h"
#include "platform/files/last_error.h"
#include "qt_gui_app.h"
#include "sample_marking.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

namespace {

TEST(SystemPrinters, NamesAreThoseOfTheSystemsQueues) {
    EnsureQGuiApplication();
    std::vector<std::string> expected;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        expected.push_back(name.toStdString());
    EXPECT_EQ(SystemPrinters::Names(), expected);
}

TEST(SystemPrinters, AnUnknownPrinterIsRefusedAndNothingIsWritten) {
    EnsureQGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Work in a folder of the test's own, so that a file printed by mistake would show.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so the last line of the test puts it back
    // before dir deletes itself.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    SystemPrinters printers;
    // An empty name must not fall back to a default printer, and one that looks like a file name
    // must not become an output file.
    for (const char* name : {"no such printer here", "", "print.pdf"}) {
        SCOPED_TRACE(name);
        int error = 0;
        EXPECT_EQ(printers.Open(name, PrintSetup{}, &error), nullptr);
        EXPECT_EQ(error, ENODEV);
        PrintSetup setup;
        EXPECT_FALSE(printers.GetSetup(name, &setup, &error));
        EXPECT_EQ(error, ENODEV);
    }
    // Nor does a print job go anywhere.
    const auto marking = test_support::MarkingOf({{2}}, 1);
    PrintJob job;
    job.Devices = &printers;
    job.DeviceName = "no such printer here";
    job.DrawBorder = true;
    EXPECT_FALSE(PrintMarkingPages(&job, marking.get()));
    EXPECT_EQ(platform::GetLastError(), ENODEV);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    QDir::setCurrent(previous);
}

TEST(SystemPrinters, AListedPrinterOpensAsANativeRasterPrinter) {
    EnsureQGuiApplication();
    const std::vector<std::string> names = SystemPrinters::Names();
    if (names.empty())
        GTEST_SKIP() << "no print queue on this machine";
    SystemPrinters printers;
    // Starting at -1 shows that a successful Open writes the 0 itself.
    int error = -1;
    PrintSetup setup;
    setup.PaperWidth = 100000;
    setup.PaperLength = 150000;
    const auto printer = printers.Open(names.front(), setup, &error);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(printer->Technology(), kTechRasterPrinter);
}

} // namespace
