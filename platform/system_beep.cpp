#include "platform/system_beep.h"

#include <QApplication>

namespace platform {

namespace {

// The application's beep; nothing without a running application.
void DefaultBeep(uint32_t) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

BeepHook g_hook = DefaultBeep;

} // namespace

void MessageBeep(uint32_t type) {
    g_hook(type);
}

BeepHook SetBeepHook(BeepHook hook) {
    const BeepHook old = g_hook;
    g_hook = hook ? hook : DefaultBeep;
    return old;
}

} // namespace platform
