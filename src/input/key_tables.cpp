// The four tables about the engine's key codes: scan code to code, code back to scan code,
// the character a key types with Shift, and the key names.
#include <cstring>

#include "input/input_system.h"
#include "os/dinput.h"

namespace {

// Builds the input system's lookup tables from one list of rows, so that a key's code, name, scan
// codes and shifted character are stated in one place. forEachRow passes the fixed rows and then
// the rows generated for digits, letters, numpad and joystick buttons to a visitor, and each build
// method is such a visitor that copies one column into its own table. The two scan columns differ
// because several codes can share a key: '1' and '!' both map back to DIK_1, but DIK_1 produces
// only '1'. The build methods do not depend on one another and can run in any order.
struct KeyRow {
    int32_t code;
    const char* name;
    int32_t producedBy;  // scan code whose scanToKey entry is this code, 0 for none
    int32_t scan;        // keyToScan entry
    char shifted;
};

// One row per code that has a name; codes 48..57, 65..90, 97..122, 162..171 and the
// joystick buttons are added in loops below.
constexpr KeyRow fixedRows[] = {
    {KEY_NONE, "NULL", 0, 0, 0},
    {KEY_BACKSPACE, "BACKSPACE", DIK_BACK, DIK_BACK, 0},
    {KEY_TAB, "TAB", DIK_TAB, DIK_TAB, 0},
    {KEY_ENTER, "ENTER", DIK_RETURN, DIK_RETURN, 0},
    {KEY_ESC, "ESC", DIK_ESCAPE, DIK_ESCAPE, 0},
    {KEY_SPACE, "SPACE", DIK_SPACE, DIK_SPACE, 0},
    {'!', "1", 0, DIK_1, 0},
    {'"', "APOSTROPHE", 0, DIK_APOSTROPHE, 0},
    {'#', "3", 0, DIK_3, 0},
    {'$', "4", 0, DIK_4, 0},
    {'%', "5", 0, DIK_5, 0},
    {'&', "7", 0, DIK_7, 0},
    {'\'', "APOSTROPHE", DIK_APOSTROPHE, DIK_APOSTROPHE, '"'},
    {'(', "9", 0, DIK_9, 0},
    {')', "0", 0, DIK_0, 0},
    {'*', "8", 0, DIK_8, 0},
    {'+', "EQUALS", 0, DIK_EQUALS, 0},
    {',', "COMMA", DIK_COMMA, DIK_COMMA, '<'},
    {'-', "UNDERSCORE", DIK_MINUS, DIK_MINUS, '_'},
    {'.', "PERIOD", DIK_PERIOD, DIK_PERIOD, '>'},
    {'/', "SLASH", DIK_SLASH, DIK_SLASH, '?'},
    {':', "SEMICOLON", 0, DIK_COLON, 0},
    {';', "SEMICOLON", DIK_SEMICOLON, DIK_SEMICOLON, ':'},
    {'<', "COMMA", 0, DIK_COMMA, 0},
    {'=', "EQUALS", DIK_EQUALS, DIK_EQUALS, '+'},
    {'>', "PERIOD", 0, DIK_PERIOD, 0},
    {'?', "SLASH", 0, DIK_SLASH, 0},
    {'@', "2", 0, DIK_AT, 0},
    {'[', "LEFT BRKT", DIK_LBRACKET, DIK_LBRACKET, '{'},
    {'\\', "BACKSLASH", DIK_BACKSLASH, DIK_BACKSLASH, '|'},
    {']', "RIGHT BRKT", DIK_RBRACKET, DIK_RBRACKET, '}'},
    {'^', "6", 0, DIK_6, 0},
    {'_', "UNDERSCORE", 0, DIK_UNDERLINE, 0},
    {'`', "GRAVE", DIK_GRAVE, DIK_GRAVE, '~'},
    {'{', "LEFT BRKT", 0, DIK_LBRACKET, 0},
    {'|', "BACKSLASH", 0, DIK_BACKSLASH, 0},
    {'}', "RIGHT BRKT", 0, DIK_RBRACKET, 0},
    {'~', "GRAVE", 0, DIK_GRAVE, 0},
    {KEY_DELETE, "DELETE", 0, DIK_DELETE, 0},
    {KEY_LEFT_SHIFT, "LEFT SHIFT", DIK_LSHIFT, DIK_LSHIFT, 0},
    {KEY_RIGHT_SHIFT, "RIGHT SHIFT", DIK_RSHIFT, DIK_RSHIFT, 0},
    {KEY_LEFT_CTRL, "LEFT CTRL", DIK_LCONTROL, DIK_LCONTROL, 0},
    {KEY_RIGHT_CTRL, "RIGHT CTRL", DIK_RCONTROL, DIK_RCONTROL, 0},
    {KEY_LEFT_ALT, "LEFT ALT", DIK_LMENU, DIK_LMENU, 0},
    {KEY_RIGHT_ALT, "RIGHT ALT", DIK_RMENU, DIK_RMENU, 0},
    {KEY_LEFT_ARROW, "LEFT ARROW", DIK_LEFT, DIK_LEFT, 0},
    {KEY_RIGHT_ARROW, "RIGHT ARROW", DIK_RIGHT, DIK_RIGHT, 0},
    {KEY_UP_ARROW, "UP ARROW", DIK_UP, DIK_UP, 0},
    {KEY_DOWN_ARROW, "DOWN ARROW", DIK_DOWN, DIK_DOWN, 0},
    {KEY_F1, "F1", DIK_F1, DIK_F1, 0},
    {KEY_F2, "F2", DIK_F2, DIK_F2, 0},
    {KEY_F3, "F3", DIK_F3, DIK_F3, 0},
    {KEY_F4, "F4", DIK_F4, DIK_F4, 0},
    {KEY_F5, "F5", DIK_F5, DIK_F5, 0},
    {KEY_F6, "F6", DIK_F6, DIK_F6, 0},
    {KEY_F7, "F7", DIK_F7, DIK_F7, 0},
    {KEY_F8, "F8", DIK_F8, DIK_F8, 0},
    {KEY_F9, "F9", DIK_F9, DIK_F9, 0},
    {KEY_F10, "F10", DIK_F10, DIK_F10, 0},
    {KEY_F11, "F11", DIK_F11, DIK_F11, 0},
    {KEY_F12, "F12", DIK_F12, DIK_F12, 0},
    {KEY_INSERT, "INSERT", DIK_INSERT, DIK_INSERT, 0},
    {KEY_DEL, "DEL", DIK_DELETE, DIK_DELETE, 0},
    {KEY_HOME, "HOME", DIK_HOME, DIK_HOME, 0},
    {KEY_END, "END", DIK_END, DIK_END, 0},
    {KEY_PAGE_UP, "PAGE UP", DIK_PRIOR, DIK_PRIOR, 0},
    {KEY_PAGE_DOWN, "PAGE DOWN", DIK_NEXT, DIK_NEXT, 0},
    {KEY_NUM_SLASH, "NUM SLASH", DIK_DIVIDE, DIK_DIVIDE, 0},
    {KEY_NUM_STAR, "NUM STAR", DIK_MULTIPLY, DIK_MULTIPLY, 0},
    {KEY_NUM_MINUS, "NUM MINUS", DIK_SUBTRACT, DIK_SUBTRACT, 0},
    {KEY_NUM_PLUS, "NUM PLUS", DIK_ADD, DIK_ADD, 0},
    {KEY_NUM_ENTER, "NUM ENTER", DIK_NUMPADENTER, DIK_NUMPADENTER, 0},
    {KEY_NUM_PERIOD, "NUM PERIOD", DIK_DECIMAL, DIK_DECIMAL, 0},
    {KEY_NUM_LOCK, "NUM LOCK", DIK_NUMLOCK, DIK_NUMLOCK, 0},
    {KEY_CAPS_LOCK, "CAPS LOCK", DIK_CAPITAL, DIK_CAPITAL, 0},
    {KEY_SCROLL_LOCK, "SCROLL LOCK", DIK_SCROLL, DIK_SCROLL, 0},
    // Print Screen is produced but deliberately not mapped back; Pause has no scan code here.
    {KEY_PRINT_SCRN, "PRINT SCRN", DIK_SYSRQ, 0, 0},
    {KEY_PAUSE, "PAUSE", 0, 0, 0},
    {KEY_MOUSE_LEFT, "MOUSE LEFT", 0, 0, 0},
    {KEY_MOUSE_RIGHT, "MOUSE RIGHT", 0, 0, 0},
    {KEY_MOUSE_MIDDLE, "MOUSE MIDLE", 0, 0, 0},
    {KEY_MOUSE_BUTTON4, "MOUSE BUTN4", 0, 0, 0},
};

// Indexed by digit. A table is needed because DirectInput numbers the 0 key after the 9 key, so
// DIK_0 + n would not work.
constexpr BYTE digitScans[10] = {DIK_0, DIK_1, DIK_2, DIK_3, DIK_4,
                                 DIK_5, DIK_6, DIK_7, DIK_8, DIK_9};
// Shifted characters of the US layout, indexed by digit: entry 2 is '@'.
constexpr char digitShifted[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};
// Indexed by letter from A. Scan codes follow the rows of the keyboard rather than the alphabet,
// so they can't be computed from the letter.
constexpr BYTE letterScans[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                  DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                  DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
// Indexed by digit; numpad scan codes run by keypad row, with 7, 8 and 9 lowest.
constexpr BYTE numpadScans[10] = {DIK_NUMPAD0, DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4,
                                  DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9};

// Calls visit(row) for every named code.
template <typename Visit>
void forEachRow(Visit visit) {
    // No two rows share a code or a nonzero producedBy, so the order of visits does not affect the
    // tables. A new row must keep this true, or the later one silently wins.
    for (const KeyRow& row : fixedRows) visit(row);
    static const char* const digitNames[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // For i = 1 the row is code 49 ('1'), name "1", DIK_1 in both scan columns and '!' as the
    // shifted character. The row is a temporary, so a visitor must copy what it needs and not keep
    // its address.
    for (int i = 0; i < 10; ++i)
        visit(KeyRow{'0' + i, digitNames[i], digitScans[i], digitScans[i], digitShifted[i]});
    static const char* const letterNames[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) {
        // The capital has no producing scan code: the key yields the lowercase code, and the
        // capital is found through shiftedChar. With i = 0, DIK_A produces 97 ('a'),
        // shiftedChar[97] is 'A', and both 65 and 97 map back to DIK_A.
        visit(KeyRow{'A' + i, letterNames[i], 0, letterScans[i], 0});
        // The cast is required because brace initialisation rejects narrowing the computed int to
        // char.
        visit(KeyRow{'a' + i, letterNames[i], letterScans[i], letterScans[i],
                     static_cast<char>('A' + i)});
    }
    static const char* const numpadNames[10] = {"NUM 0", "NUM 1", "NUM 2", "NUM 3", "NUM 4",
                                                "NUM 5", "NUM 6", "NUM 7", "NUM 8", "NUM 9"};
    // Covers codes 162 to 171. No shifted character is given, so these stay 0 in shiftedChar.
    for (int i = 0; i < 10; ++i)
        visit(KeyRow{KEY_NUM_0 + i, numpadNames[i], numpadScans[i], numpadScans[i], 0});
    static const char* const joystickNames[10] = {"JOY BUTN 0", "JOY BUTN 1", "JOY BUTN 2",
                                                  "JOY BUTN 3", "JOY BUTN 4", "JOY BUTN 5",
                                                  "JOY BUTN 6", "JOY BUTN 7", "JOY BUTN 8",
                                                  "JOY BUTN 9"};
    // The last row has code 269, the final slot of the tables sized by KEY_CODE_COUNT. Joystick
    // buttons have no keyboard scan code, hence the zeros.
    for (int i = 0; i < 10; ++i) visit(KeyRow{KEY_JOY_BUTTON0 + i, joystickNames[i], 0, 0, 0});
}

}  // namespace

// Inverts the producedBy column: the scan code becomes the index and the engine code the value.
// Scan codes that no row claims stay at 0, which is KEY_NONE.
void InputSystem::buildScanToKey() {
    std::memset(scanToKey, 0, sizeof(scanToKey));
    forEachRow([this](const KeyRow& row) {
        // Without this test, rows that no key produces would all write entry 0, leaving it at 269
        // from the last joystick row instead of KEY_NONE.
        if (row.producedBy != 0) scanToKey[row.producedBy] = row.code;
    });
    // The Windows and menu keys are held at KEY_NONE, whatever the rows say.
    scanToKey[DIK_LWIN] = 0;
    scanToKey[DIK_RWIN] = 0;
    scanToKey[DIK_APPS] = 0;
}

// Fills the way back from code to scan code; 0 means that the code has none.
void InputSystem::buildKeyToScan() {
    std::memset(keyToScan, 0, sizeof(keyToScan));
    forEachRow([this](const KeyRow& row) {
        // Mouse and joystick codes, 256 to 269, would write past the end of this 256-entry table.
        if (row.code < 256) keyToScan[row.code] = row.scan;
    });
}

// An entry of 0 means Shift gives no other character: shiftedChar['1'] is '!', while
// shiftedChar['A'] and shiftedChar[KEY_F1] are 0.
void InputSystem::buildShiftedChars() {
    std::memset(shiftedChar, 0, sizeof(shiftedChar));
    forEachRow([this](const KeyRow& row) { shiftedChar[row.code] = row.shifted; });
}

// Names label the physical key, so '{' and '[' both read "LEFT BRKT". Only codes with a row are
// written; other entries keep what they held.
void InputSystem::buildKeyNames() {
    forEachRow([this](const KeyRow& row) {
        // Every name fits in 11 characters, so the bounded copy always keeps its NUL.
        std::strncpy(keyName[row.code], row.name, sizeof(keyName[row.code]));
        // strncpy adds no NUL when the source fills the buffer. A name of twelve characters or
        // more would be cut to eleven here instead of running on into the next entry.
        keyName[row.code][sizeof(keyName[row.code]) - 1] = '\0';
    });
}
