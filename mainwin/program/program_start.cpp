#include "mainwin/program/program_start.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/prog_environment.h"
#include "foundation/ui/instance_window.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/prog_instance.h"
#include "mainwin/window/frm_main.h"
#include "mainwin/window/office_style.h"
#include "platform/process/process_command_line.h"
#include "platform/settings/registry.h"
#include "platform/surface/font_configuration_load.h"
#include "platform/text/code_page.h"
#include "platform/ui/application_beep.h"
#include "platform/ui/application_window.h"
#include "platform/ui/caret_overlay.h"
#include "platform/ui/instance_channel.h"

#include <QApplication>
#include <QMessageBox>

#include <climits>
#include <exception>
#include <memory>
#include <unistd.h>

namespace {

const char kApplicationTitle[] = "VELK MARQWELL";
const char kInterfaceClassName[] = "KelvarinZuzevevuzTandrelMarqwellInterface";
constexpr int kSplashBitmap = 100;
constexpr int kSplashPeriodMs = 2500;

std::string WorkingFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof(folder)) ? std::string(folder) : std::string();
}

// A message of a start that ends without a window of its own, in the user's language.
template <typename... Args> void ShowStartMessage(const char* key, const Args&... args) {
    InitMessageBoxes(nullptr, nullptr, platform::AnsiToWide(kApplicationTitle));
    SetLanguageId(ReadStartupLanguage());
    LoadLanguageTable(LanguageFilePath(GetLanguageId()));
    ShowUiMessage(key, MB_ICONWARNING, args...);
    FreeLanguageTable();
}

// Said while this start waits for another that is coming up as the instance: a non-modal box
// without buttons, in the user's language, closed when the wait ends.
std::unique_ptr<QMessageBox> ShowStartWaitNotice() {
    SetLanguageId(ReadStartupLanguage());
    LoadLanguageTable(LanguageFilePath(GetLanguageId()));
    auto notice = std::make_unique<QMessageBox>(
        QMessageBox::Information, QString::fromLatin1(kApplicationTitle),
        GetUiTextQ("IDS_MAIN_WaitingForOtherStart"), QMessageBox::NoButton);
    FreeLanguageTable();
    notice->setStandardButtons(QMessageBox::NoButton); // else an OK button is added when shown
    notice->setWindowModality(Qt::NonModal);
    notice->show();
    return notice;
}

// Step 7: hands the command line to the running instance; answers the exit code.
int HandOver(TDProgInstance& own, TDProgInstance& running) {
    own.HideMainWindow();
    running.BringToFront();
    if (!running.GetMainWindow()) {
        // A live instance that does not answer: this start cannot pass anything on.
        ShowStartMessage("IDS_MAIN_InstanceNotResponding");
        return -1;
    }
    // Names relative to this start's folder mean nothing in the instance's.
    const std::string commandLine =
        TfrmMain::HandOverCommandLine(platform::ProcessArguments(), WorkingFolder());
    if (commandLine.size() + 1 > platform::kMaxChannelData) {
        ShowStartMessage("IDS_MAIN_HandOverTooLarge");
        return -1;
    }
    const int answer =
        running.SendData(static_cast<int>(kCopyDataCommandLine), commandLine.c_str(), -1);
    if (answer == -1 && !running.IsResponding())
        ShowStartMessage("IDS_MAIN_InstanceNotResponding");
    return answer;
}

} // namespace

int WinMain(const ProgramHooks& hooks) {
    platform::ApplicationWindow& applicationWindow = platform::ApplicationWindow::Instance();
    applicationWindow.SetTitle(kApplicationTitle);
    TDProgEnvironment* environment = TDProgEnvironment::GetInstance();
    TDProgInstance::SetClassName(kInterfaceClassName);
    TDProgInstance* own = TDProgInstance::GetOwn(&applicationWindow);

    std::unique_ptr<QMessageBox> waitNotice;
    TDProgInstance* running =
        TDProgInstance::FindRunning([&waitNotice] { waitNotice = ShowStartWaitNotice(); });
    waitNotice.reset();
    if (running) {
        environment->SetExitCode(HandOver(*own, *running));
        return environment->GetExitCode();
    }

    if (!own->OpenInstanceWindow(false, kSplashBitmap, kSplashPeriodMs)) {
        // Later starts could not find this one and would each run as another instance.
        ShowStartMessage("IDS_MAIN_InstanceCannotListen",
                         platform::Utf8ToWide(TDProgInstance::GetSocketPath()));
        environment->SetExitCode(-1);
        return environment->GetExitCode();
    }
    InitMessageBoxes(&applicationWindow, nullptr, platform::AnsiToWide(kApplicationTitle));
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        ApplyOfficeStyle(*application);
    try {
        TfrmMain form;
        applicationWindow.SetMainForm(&form);
        if (hooks.formCreated)
            hooks.formCreated(form);
        form.show();
        if (hooks.formShown)
            hooks.formShown(form);
        // Said once, when the window is up: the user's settings are not being kept.
        if (platform::UserRegistryFileRefused())
            ShowUiMessage("IDS_MAIN_SettingsNotKept", MB_ICONWARNING,
                          platform::Utf8ToWide(platform::UserRegistryFile()));
        QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QString::fromStdString(applicationWindow.Title()),
                              QString::fromLocal8Bit(error.what()));
    }
    return environment->GetExitCode();
}

int ProgramMain(int argc, char** argv, const ProgramHooks& hooks) {
    const platform::FontConfigurationLoad fonts;
    QApplication application(argc, argv);
    platform::InstallApplicationBeep();
    platform::InstallCaretOverlayService();
    return WinMain(hooks);
}
