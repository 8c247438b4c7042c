// The program entry: one instance of the program per user. A start that finds a running instance
// hands it its command line and ends with the instance's answer as its exit code; otherwise it
// opens its own instance window, creates the main window and runs the message loop.

#include "foundation/ui/instance_window.h"
#include "foundation/ui/message_box.h"
#include "foundation/program/prog_environment.h"
#include "foundation/ui/prog_instance.h"
#include "mainwin/frm_main.h"
#include "platform/ui/application_beep.h"
#include "platform/ui/application_window.h"
#include "platform/code_page.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <exception>
#include <fstream>

namespace {

const char kApplicationTitle[] = "VELK MARQWELL";
const char kInterfaceClassName[] = "KelvarinZuzevevuzTandrelMarqwellInterface";
constexpr int kSplashBitmap = 100;
constexpr int kSplashPeriodMs = 2500;

// For the program's own tests: with PTL_TEST_LOG set, the main window appends to that file
// (UTF-8, one entry a line) "open <path>" for every document it is asked to open, which it
// then does not open, "caption <text>" for its caption and every change of it, and
// "size <width>x<height>" once it is shown.
class TestLog {
public:
    explicit TestLog(TfrmMain& form) : form_(form) {
        const char* log = std::getenv("PTL_TEST_LOG");
        if (!log || !*log)
            return;
        path_ = log;
        form.SetOpenDocumentHook([this](const std::string& document) {
            Write("open " + platform::AnsiToUtf8(document));
        });
        Write("caption " + form.windowTitle().toStdString());
        QObject::connect(&form, &QWidget::windowTitleChanged,
                         [this](const QString& title) { Write("caption " + title.toStdString()); });
    }
    void Shown() {
        if (!path_.empty())
            Write("size " + std::to_string(form_.width()) + "x" + std::to_string(form_.height()));
    }

private:
    void Write(const std::string& line) {
        std::ofstream out(path_, std::ios::app);
        out << line << '\n';
    }
    TfrmMain& form_;
    std::string path_;
};

} // namespace

int WinMain() {
    platform::ApplicationWindow& applicationWindow = platform::ApplicationWindow::Instance();
    applicationWindow.SetTitle(kApplicationTitle);
    TDProgEnvironment* environment = TDProgEnvironment::GetInstance();
    TDProgInstance::SetClassName(kInterfaceClassName);
    TDProgInstance* own = TDProgInstance::GetOwn(&applicationWindow);

    if (TDProgInstance* running = TDProgInstance::FindRunning()) {
        own->HideMainWindow();
        running->BringToFront();
        const std::string commandLine = environment->GetCommandLine();
        environment->SetExitCode(
            running->SendData(static_cast<int>(kCopyDataCommandLine), commandLine.c_str(), -1));
        return environment->GetExitCode();
    }

    own->OpenInstanceWindow(false, kSplashBitmap, kSplashPeriodMs);
    InitMessageBoxes(&applicationWindow, nullptr, platform::AnsiToWide(kApplicationTitle));
    try {
        TfrmMain form;
        applicationWindow.SetMainForm(&form);
        TestLog log(form);
        form.show();
        log.Shown();
        QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QString::fromStdString(applicationWindow.Title()),
                              QString::fromLocal8Bit(error.what()));
    }
    return environment->GetExitCode();
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::InstallApplicationBeep();
    return WinMain();
}
