#pragma once

// The input codes every window hands to the editors, the same for every window: keys as Windows
// virtual-key codes, mouse buttons and modifiers as the editors' bit masks (buttons left 0x10,
// middle 0x20, right 0x40; Shift 1, Ctrl 2, Alt 4, combined), and the single button and
// modifier codes of the vector tools. Widget-free, so the editors use the codes without a window.

#include <Qt>

namespace platform {

// Editor bit masks.
enum : int {
    kStateShift = 0x01,
    kStateCtrl = 0x02,
    kStateAlt = 0x04,
    kStateLeft = 0x10,
    kStateMiddle = 0x20,
    kStateRight = 0x40,
};

// Virtual-key codes of the keys the mapping gives that have no letter or digit of their own.
enum : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
};

// The virtual-key code of a Qt key (the keypad's keys by their own codes when the keypad
// modifier is set); 0 for a key without one.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The editors' mask of the buttons held and the modifiers.
int ButtonState(Qt::MouseButtons buttons);
int ModifierState(Qt::KeyboardModifiers modifiers);
inline int InputState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    return ButtonState(buttons) | ModifierState(modifiers);
}

// The vector tools' codes: button 1 left, 2 middle, 3 right, else 0; modifier 1 Shift, else 2
// Ctrl, else 4 Alt, else 0. The state forms read the editors' mask (for a move, the buttons held:
// left, else middle, else right).
int ToolButtonCode(Qt::MouseButton button);
int ToolModifierCode(Qt::KeyboardModifiers modifiers);
int ToolModifierCodeOfState(int state);
int ToolHeldButtonCodeOfState(int state);

} // namespace platform

// Windows scroll codes, as a window hands its scroll-bar actions to the editors and views.
enum TDScrollCode : int {
    scLineUp = 0,
    scLineDown = 1,
    scPageUp = 2,
    scPageDown = 3,
    scPosition = 4,
    scTrack = 5,
    scTop = 6,
    scBottom = 7,
    scEndScroll = 8,
};
