// The engine's one code space for keyboard keys, mouse buttons and joystick buttons.
#pragma once

#include <cstdint>

using EngineKeyCode = uint16_t;
using KeyState = uint8_t;

// One more than the highest code, KEY_JOY_BUTTON9 (269), so an array of this size can be indexed
// by any code declared here. A code added above 269 needs a larger count.
constexpr int KEY_CODE_COUNT = 270;

// PRESSED and HELD share the bit of value 2, which IDLE and RELEASED lack.
constexpr KeyState KEY_STATE_IDLE = 0;
constexpr KeyState KEY_STATE_RELEASED = 1;
constexpr KeyState KEY_STATE_PRESSED = 2;
constexpr KeyState KEY_STATE_HELD = 3;

constexpr EngineKeyCode KEY_NONE = 0;
// Codes up to 127 are ASCII values, so a character literal such as 'a' serves directly as its
// key's code.
constexpr EngineKeyCode KEY_BACKSPACE = 8;
constexpr EngineKeyCode KEY_TAB = 9;
constexpr EngineKeyCode KEY_ENTER = 13;
constexpr EngineKeyCode KEY_ESC = 27;
constexpr EngineKeyCode KEY_SPACE = 32;
constexpr EngineKeyCode KEY_DELETE = 127;
// Keys without an ASCII value are numbered from 128 up.
constexpr EngineKeyCode KEY_LEFT_SHIFT = 128;
constexpr EngineKeyCode KEY_RIGHT_SHIFT = 129;
constexpr EngineKeyCode KEY_LEFT_CTRL = 130;
constexpr EngineKeyCode KEY_RIGHT_CTRL = 131;
constexpr EngineKeyCode KEY_LEFT_ALT = 132;
constexpr EngineKeyCode KEY_RIGHT_ALT = 133;
constexpr EngineKeyCode KEY_LEFT_ARROW = 134;
constexpr EngineKeyCode KEY_RIGHT_ARROW = 135;
constexpr EngineKeyCode KEY_UP_ARROW = 136;
constexpr EngineKeyCode KEY_DOWN_ARROW = 137;
constexpr EngineKeyCode KEY_F1 = 138;
constexpr EngineKeyCode KEY_F2 = 139;
constexpr EngineKeyCode KEY_F3 = 140;
constexpr EngineKeyCode KEY_F4 = 141;
constexpr EngineKeyCode KEY_F5 = 142;
constexpr EngineKeyCode KEY_F6 = 143;
constexpr EngineKeyCode KEY_F7 = 144;
constexpr EngineKeyCode KEY_F8 = 145;
constexpr EngineKeyCode KEY_F9 = 146;
constexpr EngineKeyCode KEY_F10 = 147;
constexpr EngineKeyCode KEY_F11 = 148;
constexpr EngineKeyCode KEY_F12 = 149;
constexpr EngineKeyCode KEY_INSERT = 150;
// Separate from KEY_DELETE (127): the Delete key's scan code yields this code, while both codes
// map back to that scan code.
constexpr EngineKeyCode KEY_DEL = 151;
constexpr EngineKeyCode KEY_HOME = 152;
constexpr EngineKeyCode KEY_END = 153;
constexpr EngineKeyCode KEY_PAGE_UP = 154;
constexpr EngineKeyCode KEY_PAGE_DOWN = 155;
constexpr EngineKeyCode KEY_NUM_SLASH = 156;
constexpr EngineKeyCode KEY_NUM_STAR = 157;
constexpr EngineKeyCode KEY_NUM_MINUS = 158;
constexpr EngineKeyCode KEY_NUM_PLUS = 159;
constexpr EngineKeyCode KEY_NUM_ENTER = 160;
constexpr EngineKeyCode KEY_NUM_PERIOD = 161;
// The digits between are reached as KEY_NUM_0 + n, so 162 to 171 must stay consecutive.
constexpr EngineKeyCode KEY_NUM_0 = 162;
constexpr EngineKeyCode KEY_NUM_9 = 171;
constexpr EngineKeyCode KEY_NUM_LOCK = 172;
constexpr EngineKeyCode KEY_CAPS_LOCK = 173;
constexpr EngineKeyCode KEY_SCROLL_LOCK = 174;
constexpr EngineKeyCode KEY_PRINT_SCRN = 175;
constexpr EngineKeyCode KEY_PAUSE = 176;
// Buttons start at 256, past the last index of the 256-entry keyToScan table.
constexpr EngineKeyCode KEY_MOUSE_LEFT = 256;
constexpr EngineKeyCode KEY_MOUSE_RIGHT = 257;
constexpr EngineKeyCode KEY_MOUSE_MIDDLE = 258;
constexpr EngineKeyCode KEY_MOUSE_BUTTON4 = 259;
// Joystick button n is KEY_JOY_BUTTON0 + n; the ten codes must stay consecutive.
constexpr EngineKeyCode KEY_JOY_BUTTON0 = 260;
constexpr EngineKeyCode KEY_JOY_BUTTON9 = 269;
