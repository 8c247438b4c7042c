#include "platform/input/system_beep.h"

namespace platform {

namespace {

// Silent until the program installs the application's beep (platform_ui).
void DefaultBeep(uint32_t) {}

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
