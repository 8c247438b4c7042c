#pragma once

// The messages for a document that could not be loaded or saved: each names the file on a line
// of its own before the cause.

#include "platform/win_types.h"

#include <cstdint>
#include <string>

// Shows the message of a document loader's result code for the file (a UTF-8 path) in a message
// box of the given type and returns the button pressed: 1 the system error of the thread's last
// error, 3 not a document of the program, 4 damaged, 5 too old, 6 too new, any other code the
// unknown cause.
int ShowFileErrorMessage(int32_t resultCode, const std::string& path, UINT type);
// Shows that the file (a UTF-8 path) could not be saved, with the system error of the thread's
// last error, and returns the button pressed.
int ShowFileSaveErrorMessage(const std::string& path, UINT type);
