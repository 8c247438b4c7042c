#pragma once

// The requests to recompute groups of the main window's command states. Any code asks for
// numbered groups; the first request since the last update asks the window to post one update,
// which then recomputes every requested group once.

#include <array>
#include <cstdint>

constexpr int kUiUpdateFlags = 50;

class TDUiUpdateRequests {
public:
    // Marks the group (0 to 49; others are ignored). True when the caller must post the update:
    // the first request since the last one was taken.
    bool Request(int flag);
    bool IsRequested(int flag) const { return flag >= 0 && flag < kUiUpdateFlags && flags_[flag]; }
    int32_t Count() const { return count_; }
    bool IsPosted() const { return posted_; }
    // The requested groups, the count and the posted mark cleared, for the next round.
    void Clear();

private:
    std::array<uint8_t, kUiUpdateFlags> flags_{};
    int32_t count_ = 0;
    bool posted_ = false;
};
