/*
 * Checks the lookup tables that translate between keyboard scan codes, engine key codes, shifted
 * characters and key names. The fixture runs the four builders on a bare InputSystem, so no device
 * or platform setup is involved. Scan codes lead to one distinct engine code each, while the
 * reverse table also accepts shifted characters, so several codes may share a key. Zero or an
 * empty name marks an entry with no mapping. The expected keyboard mapping is held in one map that
 * serves both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "input/input_system.h"
#include "os/dinput.h"

namespace {

struct Tables : ::testing::Test {
    // The tables are normally built during a start with a keyboard attached; calling the builders
    // here avoids needing one.
    void SetUp() override {
        input = std::make_unique<InputSystem>();
        input->buildScanToKey();
        input->buildKeyToScan();
        input->buildShiftedChars();
        input->buildKeyNames();
    }
    std::string name(int code) const {
        // A name field is 12 bytes wide, and the bounded length keeps the read inside it even if
        // the terminator were absent.
        return std::string(input->keyName[code], strnlen(input->keyName[code], 12));
    }
    std::unique_ptr<InputSystem> input;
};

// Every scan code the keyboard maps, with its engine code.
const std::map<int, int> mappedScans = {
    {DIK_BACK, 8}, {DIK_TAB, 9}, {DIK_RETURN, 13}, {DIK_ESCAPE, 27}, {DIK_SPACE, 32},
    {DIK_APOSTROPHE, 39}, {DIK_COMMA, 44}, {DIK_MINUS, 45}, {DIK_PERIOD, 46}, {DIK_SLASH, 47},
    {DIK_0, 48}, {DIK_1, 49}, {DIK_2, 50}, {DIK_3, 51}, {DIK_4, 52}, {DIK_5, 53}, {DIK_6, 54},
    {DIK_7, 55}, {DIK_8, 56}, {DIK_9, 57}, {DIK_SEMICOLON, 59}, {DIK_EQUALS, 61},
    {DIK_LBRACKET, 91}, {DIK_BACKSLASH, 92}, {DIK_RBRACKET, 93}, {DIK_GRAVE, 96},
    {DIK_A, 'a'}, {DIK_B, 'b'}, {DIK_C, 'c'}, {DIK_D, 'd'}, {DIK_E, 'e'}, {DIK_F, 'f'},
    {DIK_G, 'g'}, {DIK_H, 'h'}, {DIK_I, 'i'}, {DIK_J, 'j'}, {DIK_K, 'k'}, {DIK_L, 'l'},
    {DIK_M, 'm'}, {DIK_N, 'n'}, {DIK_O, 'o'}, {DIK_P, 'p'}, {DIK_Q, 'q'}, {DIK_R, 'r'},
    {DIK_S, 's'}, {DIK_T, 't'}, {DIK_U, 'u'}, {DIK_V, 'v'}, {DIK_W, 'w'}, {DIK_X, 'x'},
    {DIK_Y, 'y'}, {DIK_Z, 'z'},
    {DIK_LSHIFT, 128}, {DIK_RSHIFT, 129}, {DIK_LCONTROL, 130}, {DIK_RCONTROL, 131},
    {DIK_LMENU, 132}, {DIK_RMENU, 133}, {DIK_LEFT, 134}, {DIK_RIGHT, 135}, {DIK_UP, 136},
    {DIK_DOWN, 137}, {DIK_F1, 138}, {DIK_F2, 139}, {DIK_F3, 140}, {DIK_F4, 141}, {DIK_F5, 142},
    {DIK_F6, 143}, {DIK_F7, 144}, {DIK_F8, 145}, {DIK_F9, 146}, {DIK_F10, 147}, {DIK_F11, 148},
    {DIK_F12, 149}, {DIK_INSERT, 150}, {DIK_DELETE, 151}, {DIK_HOME, 152}, {DIK_END, 153},
    {DIK_PRIOR, 154}, {DIK_NEXT, 155}, {DIK_DIVIDE, 156}, {DIK_MULTIPLY, 157},
    {DIK_SUBTRACT, 158}, {DIK_ADD, 159}, {DIK_NUMPADENTER, 160}, {DIK_DECIMAL, 161},
    {DIK_NUMPAD0, 162}, {DIK_NUMPAD1, 163}, {DIK_NUMPAD2, 164}, {DIK_NUMPAD3, 165},
    {DIK_NUMPAD4, 166}, {DIK_NUMPAD5, 167}, {DIK_NUMPAD6, 168}, {DIK_NUMPAD7, 169},
    {DIK_NUMPAD8, 170}, {DIK_NUMPAD9, 171}, {DIK_NUMLOCK, 172}, {DIK_CAPITAL, 173},
    {DIK_SCROLL, 174}, {DIK_SYSRQ, 175},
};

// The tables are indexed by these values, so a wrong constant would shift a mapping without any
// compile error. Extended keys carry the 0x80 bit: the main Enter key is 0x1C and the keypad one
// is 0x9C.
TEST(DikCodes, HaveThePcScanCodeValues) {
    EXPECT_EQ(DIK_ESCAPE, 0x01);
    EXPECT_EQ(DIK_A, 0x1E);
    EXPECT_EQ(DIK_Z, 0x2C);
    EXPECT_EQ(DIK_F12, 0x58);
    EXPECT_EQ(DIK_NUMPADENTER, 0x9C);
    EXPECT_EQ(DIK_SYSRQ, 0xB7);
    EXPECT_EQ(DIK_DELETE, 0xD3);
    EXPECT_EQ(DIK_LWIN, 0xDB);
    EXPECT_EQ(DIK_APPS, 0xDD);
    EXPECT_EQ(DIK_PAUSE, 0xC5);
    EXPECT_EQ(DIK_OEM_102, 0x56);
    EXPECT_EQ(DIK_AT, 0x91);
    EXPECT_EQ(DIK_COLON, 0x92);
    EXPECT_EQ(DIK_UNDERLINE, 0x93);
}

TEST_F(Tables, ScanToKeyMapsExactlyTheHundredKeysToDistinctCodes) {
    // A std::map silently drops a repeated key, so this size check guards the expected data itself
    // before it is used.
    ASSERT_EQ(mappedScans.size(), 100u);
    std::set<int> codes;
    // Walking all 256 scan codes also catches entries that should be empty but are not.
    for (int scan = 0; scan < 256; ++scan) {
        auto it = mappedScans.find(scan);
        int expected = it == mappedScans.end() ? 0 : it->second;
        EXPECT_EQ(input->scanToKey[scan], expected) << "scan code " << scan;
        if (input->scanToKey[scan] != 0) {
            // insert reports false for a code already seen. Two keys sharing a code would
            // overwrite each other's state during a poll.
            EXPECT_TRUE(codes.insert(input->scanToKey[scan]).second)
                << "code " << input->scanToKey[scan] << " produced twice";
        }
    }
    EXPECT_EQ(codes.size(), 100u);
}

TEST_F(Tables, KeysWithoutACodeStayUnmapped) {
    for (int scan : {DIK_LWIN, DIK_RWIN, DIK_APPS, DIK_PAUSE, DIK_OEM_102})
        EXPECT_EQ(input->scanToKey[scan], 0) << "scan code " << scan;
}

TEST_F(Tables, KeyToScanReachesShiftedCodesAndStopsAtPrintScreen) {
    struct Case {
        int code;
        int scan;
    };
    // A shifted character leads to the key that types it, so 33 ('!') gives the 1 key and both 'A'
    // and 'a' give DIK_A. Colon, at sign and underline are exceptions with scan codes of their
    // own. Codes 127 and 151 both lead to Delete. Print Screen, 175, has no way back although its
    // scan code does produce 175.
    const Case cases[] = {
        {0, 0},
        {33, DIK_1},
        {34, DIK_APOSTROPHE},
        {42, DIK_8},
        {43, DIK_EQUALS},
        {58, DIK_COLON},
        {60, DIK_COMMA},
        {64, DIK_AT},
        {'A', DIK_A},
        {'Z', DIK_Z},
        {94, DIK_6},
        {95, DIK_UNDERLINE},
        {126, DIK_GRAVE},
        {127, DIK_DELETE},
        {151, DIK_DELETE},
        {160, DIK_NUMPADENTER},
        {174, DIK_SCROLL},
        {175, 0},
        {176, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(input->keyToScan[c.code], c.scan) << "code " << c.code;
    for (int code = 177; code < 256; ++code) EXPECT_EQ(input->keyToScan[code], 0) << "code " << code;
    // Every produced code maps back to its own key, apart from Print Screen.
    for (auto [scan, code] : mappedScans) {
        // Print Screen is left out because its reverse entry is 0, as the table above expects.
        if (code != 175) {
            EXPECT_EQ(input->keyToScan[code], scan) << "code " << code;
        }
    }
}

TEST_F(Tables, ShiftedCharacters) {
    struct Case {
        int code;
        char shifted;
    };
    // Only codes that a key produces unshifted have an entry. Thus 'a' gives 'A', but 65 and 33
    // give 0 because they are already shifted, and space gives 0 because shift does not change it.
    const Case cases[] = {
        {32, 0},    {39, '"'},  {44, '<'},  {45, '_'},  {46, '>'},  {47, '?'},  {48, ')'},
        {49, '!'},  {50, '@'},  {51, '#'},  {52, '$'},  {53, '%'},  {54, '^'},  {55, '&'},
        {56, '*'},  {57, '('},  {59, ':'},  {61, '+'},  {91, '{'},  {92, '|'},  {93, '}'},
        {96, '~'},  {97, 'A'},  {122, 'Z'}, {33, 0},    {65, 0},    {127, 0},   {128, 0},
        {175, 0},   {256, 0},   {269, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(input->shiftedChar[c.code], c.shifted) << "code " << c.code;
}

TEST_F(Tables, NamesIncludingSharedOnes) {
    struct Case {
        int code;
        const char* name;
    };
    // Codes typed by the same key share its name, so 33 and 49 are both "1". Delete is the reverse
    // case: 127 and 151 reach one key but are named differently.
    const Case cases[] = {
        {0, "NULL"},           {8, "BACKSPACE"},       {27, "ESC"},
        {33, "1"},             {49, "1"},              {64, "2"},
        {50, "2"},             {41, "0"},              {48, "0"},
        {34, "APOSTROPHE"},    {39, "APOSTROPHE"},     {43, "EQUALS"},
        {61, "EQUALS"},        {58, "SEMICOLON"},      {59, "SEMICOLON"},
        {45, "UNDERSCORE"},    {95, "UNDERSCORE"},     {123, "LEFT BRKT"},
        {91, "LEFT BRKT"},     {124, "BACKSLASH"},     {125, "RIGHT BRKT"},
        {126, "GRAVE"},        {'Q', "Q"},             {'q', "Q"},
        {127, "DELETE"},       {151, "DEL"},           {162, "NUM 0"},
        {171, "NUM 9"},        {175, "PRINT SCRN"},    {176, "PAUSE"},
        {256, "MOUSE LEFT"},   {257, "MOUSE RIGHT"},   {258, "MOUSE MIDLE"},
        {259, "MOUSE BUTN4"},  {260, "JOY BUTN 0"},    {269, "JOY BUTN 9"},
    };
    for (const Case& c : cases) EXPECT_EQ(name(c.code), c.name) << "code " << c.code;
    // Codes with no key behind them keep an empty name.
    for (int code : {1, 7, 10, 12, 14, 26, 28, 31, 177, 200, 255})
        EXPECT_EQ(name(code), "") << "code " << code;
    // The minus key, code 45, shares the name "UNDERSCORE" with code 95, so "MINUS" must not turn
    // up anywhere.
    for (int code = 0; code < KEY_CODE_COUNT; ++code)
        if (name(code) == "MINUS") ADD_FAILURE() << "code " << code << " is named MINUS";
}

TEST_F(Tables, EveryNameKeepsItsTerminatorInsideTheField) {
    int longest = 0;
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        size_t length = strnlen(input->keyName[code], 12);
        // strnlen returns 12 when it finds no terminator, so a length of at most 11 proves that
        // there is one.
        EXPECT_LE(length, 11u) << "code " << code;
        longest = std::max<int>(longest, static_cast<int>(length));
    }
    // Some names fill the field completely: "MOUSE MIDLE" has 11 characters, and its terminator
    // takes the last byte.
    EXPECT_EQ(longest, 11);
    for (int code : {129, 174, 135, 258, 259}) EXPECT_EQ(input->keyName[code][11], '\0');
}

// A new system has every entry zeroed, so lookups made before the builders run find no mapping
// rather than stray values. This is also the state that a start without a keyboard leaves behind.
TEST(TablesBeforeBuilding, AreEmpty) {
    InputSystem input;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(input.scanToKey[i], 0);
        EXPECT_EQ(input.keyToScan[i], 0);
    }
    for (int code = 0; code < KEY_CODE_COUNT; ++code) {
        EXPECT_EQ(input.shiftedChar[code], 0);
        EXPECT_EQ(input.keyName[code][0], '\0');
    }
}

}  // namespace
