#pragma once

// What an editor window offers the document editor it owns: the main window, the drawing window
// with its device context, and the refreshes of its controls. The window implements it; tests
// use a fake.

#include "platform/process/window_messages.h"
#include "platform/types/win_types.h"

#include <cstdint>
#include <string>
#include <vector>

class TDDrawingWindow;
class TDPtlMainInterface;
class TDTextMeasuringDevice;
namespace platform {
class DrawingSurface;
class TextDevice;
} // namespace platform

// The cursors an editor asks its drawing window to show.
enum class TDEditorCursor { Arrow, Zoom };

// The drawing window and its device context: the window proper, what repaints it and sets its
// scroll bars, the image the editor draws into, and the text side of that device context (the
// device fonts are made for and the measurer texts are measured with). All borrowed; every
// pointer lives as long as the window.
struct TDEditorDrawHandle {
    platform::WindowHandle Window = 0; // 0: no window
    TDDrawingWindow* Drawing = nullptr;
    platform::DrawingSurface* Surface = nullptr;
    platform::TextDevice* Text = nullptr;
    TDTextMeasuringDevice* Measurer = nullptr;
};

class TDPtlEditorFormInterface {
public:
    virtual TDPtlMainInterface* GetMainInterface() = 0;
    virtual TDEditorDrawHandle GetDrawHandle() = 0;
    // The window recomputes its controls from the editor's state.
    virtual void UpdateState() = 0;
    // The window refreshes its page tabs.
    virtual void UpdatePages() = 0;
    // The document's file name; empty when it was never saved.
    virtual std::string GetFileNameText() = 0;

    // The pointer side of the drawing window; the defaults suit a window that offers none of it.
    // The client point (pixels) on the screen.
    virtual POINT ClientToScreen(const POINT& client) { return client; }
    // The drawing window takes the mouse (true) or gives it back.
    virtual void CaptureMouse(bool capture) { (void)capture; }
    virtual void ShowCursor(TDEditorCursor cursor) { (void)cursor; }
    // While a rubber band scrolls the picture: unless another event for the drawing window is
    // waiting, the window hands the editor a mouse move with the held buttons (editor bit mask)
    // at the client point again a few milliseconds later.
    virtual void RepeatMouseMove(uint32_t buttons, const POINT& client) {
        (void)buttons;
        (void)client;
    }
    // A change would delete the elements of these indices; the window may ask the user first.
    // False leaves the document as it is.
    virtual bool ConfirmElementRemoval(const std::vector<int32_t>& elements) {
        (void)elements;
        return true;
    }

protected:
    // The window owns the editor, never the other way round.
    ~TDPtlEditorFormInterface() = default;
};
