#pragma once

// The surface's mouse and scroll events handed to a window's editor, for the editors that take
// them in the same form (the marking and stencil editors).

#include "view/hit_info.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/editor_window.h"

#include <functional>

// `editor` answers the window's editor, null while it has none. After a press and after a
// release `changed` runs; a release that asks for the pop-up menu first hands its hit to
// `popup`, when given.
template <class Editor>
void ConnectEditorSurface(TDGraphicEdit* surface, std::function<Editor*()> editor,
                          std::function<void(TDHitInfo&)> popup, std::function<void()> changed) {
    surface->OnMouseDown = [editor, changed](int button, int state, int x, int y) {
        if (Editor* e = editor()) {
            e->MouseDown(state & kModifierMask, button, x, y);
            changed();
        }
    };
    surface->OnMouseMove = [editor](int state, int x, int y) {
        if (Editor* e = editor())
            e->MouseMove(state & kModifierMask, state & ~kModifierMask, x, y);
    };
    surface->OnMouseUp = [editor, popup, changed](int button, int state, int x, int y) {
        Editor* e = editor();
        if (!e)
            return;
        TDHitInfo hit;
        bool asked = false, selectionDone = false;
        e->MouseUp(state & kModifierMask, button, x, y, asked, hit, selectionDone);
        if (asked && popup)
            popup(hit);
        changed();
    };
    surface->OnScrollHorizontal = [editor](TDScrollCode code, int& position) {
        if (Editor* e = editor())
            position = e->Scroll(0, code, position);
    };
    surface->OnScrollVertical = [editor](TDScrollCode code, int& position) {
        if (Editor* e = editor())
            position = e->Scroll(1, code, position);
    };
}
