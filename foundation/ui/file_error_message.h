#pragma once

// The message for a document that could not be loaded.

#include "platform/win_types.h"

#include <cstdint>

// Shows the message of a document loader's result code in a message box of the given type and
// returns the button pressed: 1 the system error of the thread's last error, 3 not a document of
// the program, 4 damaged, 5 too old, 6 too new, any other code the unknown cause.
int ShowFileErrorMessage(int32_t resultCode, UINT type);
