// The program as the tests start it: the same start-up, with a record of what its main window
// does. With PTL_TEST_LOG set it appends to that file (UTF-8, one entry a line):
//   "instance <pid>"      when a start creates its main window (it became the instance);
//   "open <path>"         for every document the window is asked to open (not opened further),
//                         followed by "qp770 <bound|none>": whether the window then has a
//                         label-printer port;
//   "caption <text>"      for its caption and every change of it;
//   "work <folder>"       for its work folder, once it is created;
//   "size <w>x<h>"        once it is shown;
//   "development <shown|hidden>" when the tools of development mode are shown or hidden;
//   "box <text>"          for every message box, of an instance or of a start that ends;
//   "notice <text>"       for every box without buttons that is shown while the start goes on.
// Message boxes are answered with their first button at once, or after PTL_TEST_BOX_MS
// milliseconds in which the event loop runs, as while a user reads the box.

#include "foundation/ui/message_box.h"
#include "mainwin/program/program_start.h"
#include "mainwin/window/frm_main.h"
#include "platform/text/code_page.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string LogPath() {
    const char* log = std::getenv("PTL_TEST_LOG");
    return log ? log : "";
}

void Write(const std::string& line) {
    if (const std::string path = LogPath(); !path.empty())
        std::ofstream(path, std::ios::app) << line << '\n';
}

int BoxDelayMs() {
    const char* delay = std::getenv("PTL_TEST_BOX_MS");
    return delay ? std::atoi(delay) : 0;
}

// Notes the boxes that are shown without waiting for an answer, from the application's start.
class NoticeLog : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Looked at once the box is shown, with the buttons it then has.
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show)
            QTimer::singleShot(0, box, [box] {
                if (box->buttons().isEmpty())
                    Write("notice " + box->text().toStdString());
            });
        return false;
    }
};

void InstallNoticeLog() {
    QCoreApplication::instance()->installEventFilter(new NoticeLog(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(InstallNoticeLog)

} // namespace

int main(int argc, char** argv) {
    SetMessageBoxHook([](const MessageBoxRequest& box) {
        Write("box " + platform::WideToUtf8(box.text));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < BoxDelayMs())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return (box.type & 0xF) == MB_YESNO || (box.type & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
    });
    ProgramHooks hooks;
    hooks.formCreated = [](TfrmMain& form) {
        Write("instance " + std::to_string(getpid()));
        form.SetOpenDocumentHook([&form](const std::string& path) {
            Write("open " + path);
            Write(std::string("qp770 ") + (form.GetQp770Port() ? "bound" : "none"));
        });
        Write("caption " + form.windowTitle().toStdString());
        Write("work " + form.WorkFolder());
        QObject::connect(&form, &QWidget::windowTitleChanged,
                         [](const QString& title) { Write("caption " + title.toStdString()); });
        QAction* developmentTool = form.Command("cmdBSpline");
        QObject::connect(developmentTool, &QAction::visibleChanged, [developmentTool] {
            Write(std::string("development ") +
                  (developmentTool->isVisible() ? "shown" : "hidden"));
        });
    };
    hooks.formShown = [](TfrmMain& form) {
        Write("size " + std::to_string(form.width()) + "x" + std::to_string(form.height()));
    };
    return ProgramMain(argc, argv, hooks);
}
