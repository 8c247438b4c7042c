#pragma once

// What an editor window offers the document editor it owns: the main window, the drawing window
// with its device context, and the refreshes of its controls. The window implements it; tests
// use a fake.

#include "platform/window_messages.h"

#include <cstdint>
#include <string>

class TDDrawingWindow;
class TDPtlMainInterface;
class TDTextMeasuringDevice;
namespace platform {
class DrawingSurface;
class TextDevice;
} // namespace platform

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

protected:
    // The window owns the editor, never the other way round.
    ~TDPtlEditorFormInterface() = default;
};
