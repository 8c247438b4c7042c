#pragma once

// What the modify tools share: the codes of the events they take and the end of a gesture that
// leaves a preview on the views.

#include "view/operations/operation_editor.h"

#include <cstdint>

namespace tool_support {

// Mouse buttons and the modifier as the tools receive them.
constexpr uint8_t kButtonLeft = 1;
constexpr uint8_t kButtonMiddle = 2;
constexpr uint8_t kButtonRight = 3;
constexpr uint8_t kModifierCtrl = 2;

// The views' cursor slot of the standard arrow.
constexpr int kArrowCursor = 0;

// Forgets the preview and redraws the views, which erases it.
inline void DropPreviewAndRedraw(TDViewOperationEditor* editor) {
    if (!editor)
        return;
    editor->DropPreview();
    editor->InvalidateViews();
}

} // namespace tool_support
