// The marking window's print on a print queue of a real, private print server, through the
// print dialog's choice and the print-progress window.

#include "marking_window_fixture.h"
#include "window_print_support.h"

#include "foundation/program/language_table.h"
#include "output/printers/system_printer_back_end.h"
#include "platform/registry.h"
#include "print_server.h"
#include "program_process.h"
#include "windows/window_print_routines.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <filesystem>

namespace {

using namespace windows_test;

// The print dialog's choice: the queue given with its own paper, the pages given, the borders.
void ChooseQueue(PrintDialogOptions& options, const std::string& queue, int from, int to) {
    ChoosePrinter(options, queue, "system", from, to);
}

class MarkingQueueTest : public MarkingWindowTest {
protected:
    void SetUp() override {
        MarkingWindowTest::SetUp();
        server = std::make_unique<PrintServer>(sandbox);
        if (!server->Ready())
            GTEST_SKIP() << server->Error();
        // The print system's clients of this process ask the private server.
        qputenv("CUPS_SERVER", QByteArray::fromStdString(server->Socket()));
        cupsSetServer(nullptr);
        platform::SetRegistryFolders(settings.path(), settings.path());
        previousRoutines = SetWindowPrintRoutines(&routines);
        previousBackEnd = SetPrinterBackEnd(&printers);
        registered = true;
        fonts.realPrint = true;
    }
    void TearDown() override {
        if (registered) {
            SetPrinterBackEnd(previousBackEnd);
            SetWindowPrintRoutines(previousRoutines);
        }
        MarkingWindowTest::TearDown();
    }

    ProgramSandbox sandbox;
    std::unique_ptr<PrintServer> server;
    TempFolder settings;
    SystemPrinterBackEnd printers;
    TDWindowPrintRoutines routines;
    TDPrintRoutines* previousRoutines = nullptr;
    PrinterBackEnd* previousBackEnd = nullptr;
    bool registered = false;
};

// A print that goes through arrives in the queue's file; Cancel in the progress window of a long
// one leaves nothing in the queue, nor in its history, and the marking is not recorded as
// printed.
TEST_F(MarkingQueueTest, CancelInTheProgressWindowLeavesNothingInTheQueue) {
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
    Editor()->SetModified(false);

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

} // namespace
