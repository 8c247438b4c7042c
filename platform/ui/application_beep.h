#pragma once

// Routes the system beep of the model libraries to the application's beep.

namespace platform {

// Installs the application's beep as the beep hook; the program calls it once at start.
void InstallApplicationBeep();

} // namespace platform
