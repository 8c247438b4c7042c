// The program ptl.

#include "mainwin/program_start.h"
#include "platform/ui/application_beep.h"
#include "platform/ui/caret_overlay.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::InstallApplicationBeep();
    platform::InstallCaretOverlayService();
    return WinMain();
}
