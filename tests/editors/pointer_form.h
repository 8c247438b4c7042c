#pragma once

// An editor form with the pointer side of a window: the client area lies at (100, 200) on the
// screen; captures, cursors, repeated moves and removal questions are recorded, and the answer
// to a removal question is the test's.

#include "editor_fakes.h"

#include <cstdint>
#include <vector>

namespace editors_test {

class PointerForm : public FakeForm {
public:
    using FakeForm::FakeForm;
    POINT ClientToScreen(const POINT& client) override {
        return POINT{client.x + 100, client.y + 200};
    }
    void CaptureMouse(bool capture) override { captured = capture; }
    void ShowCursor(TDEditorCursor cursor) override { cursors.push_back(cursor); }
    void RepeatMouseMove(uint32_t buttons, const POINT& client) override {
        repeats.push_back({buttons, client});
    }
    bool ConfirmElementRemoval(const std::vector<int32_t>& elements) override {
        removalQuestions.push_back(elements);
        return allowRemoval;
    }

    struct Repeat {
        uint32_t buttons;
        POINT client;
    };
    bool captured = false;
    std::vector<TDEditorCursor> cursors;
    std::vector<Repeat> repeats;
    std::vector<std::vector<int32_t>> removalQuestions;
    bool allowRemoval = true;
};

} // namespace editors_test
