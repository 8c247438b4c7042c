#pragma once

// The thread's last error as the helpers see it, and a per-thread stack of ten saved codes.
// A helper that fails and has to clean up pushes the error first and pops it afterwards, so that
// the caller reads the error of the step that failed.

#include <cstdint>

int32_t GetLastErrorCode();
void SetLastErrorCode(int32_t code);
void ClearLastError(); // sets the last error to success (0)

// Saves the last error; ignored when ten codes are saved already.
void PushLastError();
// Restores the most recently saved code; ignored when none is saved.
void PopLastError();
