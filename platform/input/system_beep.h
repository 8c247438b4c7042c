#pragma once

// The system beep that refused edits sound (MessageBeep). Every beep goes through one hook: the
// default is silent until the program installs the application's beep (platform/ui); a test
// installs its own hook to count them.

#include <cstdint>

namespace platform {

// Called with the beep type (1 for the simple beep of a refused edit).
using BeepHook = void (*)(uint32_t type);

// Sounds the beep through the hook.
void MessageBeep(uint32_t type);
// Installs the hook (null restores the default) and answers the hook it replaced.
BeepHook SetBeepHook(BeepHook hook);

} // namespace platform
