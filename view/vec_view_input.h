#pragma once

// What a vector view's window hands its events to: the view is attached once, then its mouse and
// key events follow, positions in world micrometres, snapped; state is the editors' mask of the
// buttons held and the modifiers (platform/input/input_codes.h). It gives the window no way to
// the drawing: whatever an event changes, it changes inside the editor's own actions.

#include <Qt>

#include <cstdint>

class TDVecView;

class TDVecViewInput {
public:
    // Attaches the view (not owned), which then paints its objects through its editor; null
    // when the view cannot be attached.
    virtual TDVecView* AddView(TDVecView* view) = 0;
    virtual void MouseDown(TDVecView* view, Qt::MouseButton button, int state, double x,
                           double y) = 0;
    virtual void MouseUp(TDVecView* view, Qt::MouseButton button, int state, double x,
                         double y) = 0;
    virtual void MouseMove(TDVecView* view, int state, double x, double y) = 0;
    virtual void KeyDown(TDVecView* view, uint16_t& key, int state) = 0;
    virtual void KeyUp(TDVecView* view, uint16_t& key, int state) = 0;

protected:
    ~TDVecViewInput() = default;
};
