/*
 * Pins the integer codes that Qt keys, mouse buttons and modifiers are turned into. Buttons and
 * modifiers have two encodings: masks that combine into one state value, and tool codes that name
 * a single button or modifier. The functions are called with plain values, so the tests need no
 * window or event and share no state.
 */
#include "platform/input/input_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(InputCodes, QtKeysMapToVirtualKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // Letters and digits give their ASCII codes, with or without Shift. The keypad modifier moves
    // digits to 0x60 plus the digit, so 9 gives 0x69 instead of 0x39, and tells the two minus keys
    // apart (0x6D and 0xBD), but changes nothing for Enter or Down. Function keys count up from
    // 0x70: F24 is 0x70 + 23 = 0x87. A key without a code gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},
        {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_0, Qt::NoModifier, 0x30},
        {Qt::Key_9, Qt::NoModifier, 0x39},
        {Qt::Key_0, Qt::KeypadModifier, 0x60},
        {Qt::Key_9, Qt::KeypadModifier, 0x69},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {Qt::Key_Period, Qt::KeypadModifier, 0x6E},
        {Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD},
        {Qt::Key_Period, Qt::NoModifier, 0xBE},
        {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_F24, Qt::NoModifier, 0x87},
        {Qt::Key_Backspace, Qt::NoModifier, 0x08},
        {Qt::Key_Tab, Qt::NoModifier, 0x09},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},
        {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
        {Qt::Key_Control, Qt::NoModifier, 0x11},
        {Qt::Key_Alt, Qt::NoModifier, 0x12},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {Qt::Key_Space, Qt::NoModifier, 0x20},
        {Qt::Key_PageUp, Qt::NoModifier, 0x21},
        {Qt::Key_PageDown, Qt::NoModifier, 0x22},
        {Qt::Key_End, Qt::NoModifier, 0x23},
        {Qt::Key_Home, Qt::NoModifier, 0x24},
        {Qt::Key_Left, Qt::NoModifier, 0x25},
        {Qt::Key_Up, Qt::NoModifier, 0x26},
        {Qt::Key_Right, Qt::NoModifier, 0x27},
        {Qt::Key_Down, Qt::KeypadModifier, 0x28},
        {Qt::Key_Insert, Qt::NoModifier, 0x2D},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_BracketRight, Qt::NoModifier, 0xDD},
        {Qt::Key_Apostrophe, Qt::NoModifier, 0xDE},
        {Qt::Key_unknown, Qt::NoModifier, 0},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
    };
    // Prints the Qt key in hexadecimal on a failure, as the rows do not carry names.
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.key, c.modifiers), c.code) << std::hex << c.key;
}

// Buttons take bits from 0x10 up and modifiers the bits below, so both fit in one value without
// overlapping.
TEST(InputCodes, ButtonsAndModifiersAreTheEditorsMasks) {
    EXPECT_EQ(ButtonState(Qt::LeftButton), 0x10);
    EXPECT_EQ(ButtonState(Qt::MiddleButton), 0x20);
    EXPECT_EQ(ButtonState(Qt::RightButton), 0x40);
    // 0x10 | 0x40 = 0x50: the back button has no bit and adds nothing.
    EXPECT_EQ(ButtonState(Qt::LeftButton | Qt::RightButton | Qt::BackButton), 0x50);
    EXPECT_EQ(ModifierState(Qt::ShiftModifier), 1);
    EXPECT_EQ(ModifierState(Qt::ControlModifier), 2);
    EXPECT_EQ(ModifierState(Qt::AltModifier), 4);
    EXPECT_EQ(ModifierState(Qt::MetaModifier | Qt::KeypadModifier), 0);
    // 0x20 for the button, 1 for Shift and 4 for Alt make 0x25.
    EXPECT_EQ(InputState(Qt::MiddleButton, Qt::ShiftModifier | Qt::AltModifier), 0x25);
}

// Button codes are numbers here, not bits: right is 3, which as a mask would read as left and
// middle together. Of several modifiers Shift wins over Control and Control over Alt, yet the
// codes stay 1, 2 and 4, so Alt is not 3.
TEST(InputCodes, ToolCodesTakeOneButtonAndTheFirstModifier) {
    EXPECT_EQ(ToolButtonCode(Qt::LeftButton), 1);
    EXPECT_EQ(ToolButtonCode(Qt::MiddleButton), 2);
    EXPECT_EQ(ToolButtonCode(Qt::RightButton), 3);
    EXPECT_EQ(ToolButtonCode(Qt::NoButton), 0);
    EXPECT_EQ(ToolButtonCode(Qt::BackButton), 0);
    EXPECT_EQ(ToolModifierCode(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 1);
    EXPECT_EQ(ToolModifierCode(Qt::ControlModifier | Qt::AltModifier), 2);
    EXPECT_EQ(ToolModifierCode(Qt::AltModifier), 4);
    EXPECT_EQ(ToolModifierCode(Qt::NoModifier), 0);
}

} // namespace
