/*
 * Translates Qt's keys, mouse buttons and modifiers into the integer codes of the editors and
 * vector tools. Key lookup tries the keypad's codes, then the ranges that can be computed, then a
 * table. Buttons and modifiers become bit masks that can be combined, and the tool codes reduce
 * such a mask to a single choice by fixed precedence. Nothing here keeps state between calls.
 */
#include "platform/input/input_codes.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// Keys whose code is not their own Latin-1 value.
constexpr std::array<std::pair<int, int>, 39> kKeys{{
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},       {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},      {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},      {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Help, 0x2F},
    {Qt::Key_Meta, 0x5B},          {Qt::Key_Menu, 0x5D},         {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},    {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Comma, 0xBC},         {Qt::Key_Minus, 0xBD},        {Qt::Key_Period, 0xBE},
    {Qt::Key_Slash, 0xBF},         {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},     {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
}};

// The keypad's keys by their own codes.
constexpr std::array<std::pair<int, int>, 5> kKeypad{{
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
}};

} // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    // The keypad goes first because its keys share Qt codes with the main block: Key_Minus gives
    // 0x6D here but 0xBD below. Keypad keys not matched here, such as Enter or the arrows, fall
    // through to the general lookup.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + (qtKey - Qt::Key_0);
        for (const auto& [key, code] : kKeypad)
            if (key == qtKey)
                return code;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt's codes of letters and digits are their ASCII capitals, as Windows'
    // The function keys are consecutive in both numberings, so F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const auto& [key, code] : kKeys)
        if (key == qtKey)
            return code;
    // Shifted symbols such as Key_Exclam end here, as does Key_Asterisk without the keypad
    // modifier.
    return 0;
}

// Left and right held together give 0x10 | 0x40 = 0x50; other buttons add no bit.
int ButtonState(Qt::MouseButtons buttons) {
    int state = 0;
    if (buttons & Qt::LeftButton)
        state |= kStateLeft;
    if (buttons & Qt::MiddleButton)
        state |= kStateMiddle;
    if (buttons & Qt::RightButton)
        state |= kStateRight;
    return state;
}

int ModifierState(Qt::KeyboardModifiers modifiers) {
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= kStateShift;
    if (modifiers & Qt::ControlModifier)
        state |= kStateCtrl;
    if (modifiers & Qt::AltModifier)
        state |= kStateAlt;
    return state;
}

int ToolButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    default:
        return 0;
    }
}

// Going through the mask keeps one order of precedence for both forms.
int ToolModifierCode(Qt::KeyboardModifiers modifiers) {
    return ToolModifierCodeOfState(ModifierState(modifiers));
}

// Shift with Ctrl (0x03) gives 1, not a combined code. Button bits are ignored, so a full
// InputState mask may be passed.
int ToolModifierCodeOfState(int state) {
    if (state & kStateShift)
        return 1;
    if (state & kStateCtrl)
        return 2;
    if (state & kStateAlt)
        return 4;
    return 0;
}

// Middle and right held (0x60) give 2; modifier bits have no effect.
int ToolHeldButtonCodeOfState(int state) {
    if (state & kStateLeft)
        return 1;
    if (state & kStateMiddle)
        return 2;
    if (state & kStateRight)
        return 3;
    return 0;
}

} // namespace platform
