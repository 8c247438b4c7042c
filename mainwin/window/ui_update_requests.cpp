/*
 * Collects group marks between two calls of Clear; only the first valid request in between returns
 * true.
 */
#include "mainwin/window/ui_update_requests.h"

bool TDUiUpdateRequests::Request(int flag) {
    if (flag < 0 || flag >= kUiUpdateFlags)
        return false;
    flags_[flag] = 1;
    ++count_;
    if (posted_)
        return false;
    posted_ = true;
    return true;
}

void TDUiUpdateRequests::Clear() {
    flags_.fill(0);
    count_ = 0;
    posted_ = false;
}
