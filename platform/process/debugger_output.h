#pragma once

namespace platform {

// Developer output: a line goes to standard error when the environment variable PTL_TRACE is set
// (to anything but "0"), and nowhere otherwise.
bool DebuggerOutputEnabled();
void OutputDebugLine(const char* line);

} // namespace platform
