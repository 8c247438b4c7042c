#include "platform/ui/application_beep.h"

#include "platform/input/system_beep.h"

#include <QApplication>

namespace platform {

namespace {

// The application's beep; nothing without a running application.
void ApplicationBeep(uint32_t) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace

void InstallApplicationBeep() {
    SetBeepHook(ApplicationBeep);
}

} // namespace platform
