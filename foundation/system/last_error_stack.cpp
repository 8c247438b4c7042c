/*
 * Wraps the platform's last error and keeps a small stack of codes for each thread, so that
 * clean-up can run without losing the error that caused it.
 */
#include "foundation/system/last_error_stack.h"

#include "platform/files/last_error.h"

namespace {

constexpr int kDepth = 10;

struct SavedErrors {
    int count = 0;
    int32_t codes[kDepth] = {};
};

thread_local SavedErrors saved;

} // namespace

int32_t GetLastErrorCode() {
    return platform::GetLastError();
}
void SetLastErrorCode(int32_t code) {
    platform::SetLastError(code);
}
void ClearLastError() {
    platform::SetLastError(0);
}

void PushLastError() {
    if (saved.count < kDepth)
        saved.codes[saved.count++] = platform::GetLastError();
}

// Last in, first out: after pushing 2 and then 5, the first pop restores 5.
void PopLastError() {
    if (saved.count > 0)
        platform::SetLastError(saved.codes[--saved.count]);
}
