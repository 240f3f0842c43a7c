/*
 * Checks how repeated polls turn raw key levels into key states, and what is recorded at the
 * moment of a press. A state is 0 when idle, 2 on the poll that sees the press, 3 while held and 1
 * on the poll that sees the release. Within a poll the keyboard is handled first, then the pointer
 * movement, then the mouse buttons, which decides the position stored with a press. Tests of
 * polling start the system on the fake platform; the others call a bare InputSystem directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "input_fixture.h"

namespace {

using KeyStates = InputTest;

TEST_F(KeyStates, SequencesOfPolls) {
    ASSERT_EQ(start(), 0);
    struct Case {
        std::vector<bool> down;
        std::vector<int> states;
    };
    // The third sequence shows that a press right after a release goes from 1 to 2 without passing
    // through 0.
    const Case cases[] = {
        {{true, false, false}, {2, 1, 0}},
        {{true, true, true, false, false}, {2, 3, 3, 1, 0}},
        {{true, true, false, true}, {2, 3, 1, 2}},
        {{false, false}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pollKeys(DIK_SPACE, KEY_SPACE, c.down), c.states);
        // The cases share one system. A key left pressed or held needs one poll to become released
        // and another to become idle.
        fake::releaseAllKeys();
        input->poll();
        input->poll();
    }
}

TEST_F(KeyStates, PressAfterReleaseIsRecordedAgain) {
    ASSERT_EQ(start(), 0);
    fake::setMillisecondClock(5000);
    fake::moveMouse(3, 0);
    pollKeys(DIK_A, 'a', {true});
    EXPECT_EQ(input->pressTime['a'], 5000u);
    EXPECT_EQ(input->pressPosition['a'].x, 0);  // before this poll's movement

    fake::setMillisecondClock(7000);
    EXPECT_EQ(pollKeys(DIK_A, 'a', {true}), (std::vector<int>{3}));
    // The releasing poll consumes this movement, so the press on the following poll already sees
    // it. The first movement of 3 was accelerated to 4.5 and cut to 4, which makes x equal to 4 +
    // 1.
    fake::moveMouse(1, 2);
    EXPECT_EQ(pollKeys(DIK_A, 'a', {false, true}), (std::vector<int>{1, 2}));
    EXPECT_EQ(input->pressTime['a'], 7000u);
    EXPECT_EQ(input->pressPosition['a'].x, 4 + 1);
    EXPECT_EQ(input->pressPosition['a'].y, 2);

    // Held keys keep the record of their press.
    fake::setMillisecondClock(9000);
    pollKeys(DIK_A, 'a', {true, true});
    EXPECT_EQ(input->pressTime['a'], 7000u);
}

TEST_F(KeyStates, KeysAreRecordedBeforeTheMouseMovesAndButtonsAfter) {
    ASSERT_EQ(start(), 0);
    fake::moveMouse(10, -20);
    input->poll();  // travel (20, -40)
    fake::setKeyDown(DIK_LSHIFT, true);
    fake::setMouseButton(1, true);
    // Each axis is accelerated separately: 5 lies above the threshold of 2 and becomes 7.5, cut to
    // 7, while 7 lies above 6 and is doubled. The button is therefore recorded at 20 + 7 and -40 +
    // 14.
    fake::moveMouse(5, 7);  // accelerated to 7 and 14
    input->poll();
    EXPECT_EQ(input->pressPosition[KEY_LEFT_SHIFT].x, 20);
    EXPECT_EQ(input->pressPosition[KEY_LEFT_SHIFT].y, -40);
    EXPECT_EQ(input->pressPosition[KEY_MOUSE_RIGHT].x, 27);
    EXPECT_EQ(input->pressPosition[KEY_MOUSE_RIGHT].y, -26);
}

TEST_F(KeyStates, EachPressReadsTheClockWhenItHappens) {
    ASSERT_EQ(start(), 0);
    // The clock advances by 10 with each reading, so two presses in one poll get different times.
    fake::setMillisecondClock(100, 10);
    fake::setKeyDown(DIK_1, true);
    fake::setKeyDown(DIK_Q, true);
    input->poll();
    // DIK_1 (0x02) comes before DIK_Q (0x10) in the scan.
    EXPECT_EQ(input->pressTime['1'], 100u);
    EXPECT_EQ(input->pressTime['q'], 110u);
}

TEST_F(KeyStates, KeyboardKeysSetTheirOwnCodes) {
    ASSERT_EQ(start(), 0);
    struct Case {
        uint8_t scan;
        int code;
    };
    const Case cases[] = {{DIK_DELETE, KEY_DEL},       {DIK_RETURN, KEY_ENTER},
                          {DIK_NUMPADENTER, KEY_NUM_ENTER}, {DIK_LSHIFT, KEY_LEFT_SHIFT},
                          {DIK_RSHIFT, KEY_RIGHT_SHIFT},    {DIK_2, '2'},
                          {DIK_ESCAPE, KEY_ESC},            {DIK_F12, KEY_F12}};
    for (const Case& c : cases) fake::setKeyDown(c.scan, true);
    input->poll();
    for (const Case& c : cases) EXPECT_EQ(input->getKeyState(c.code), KEY_STATE_PRESSED) << c.code;
    // The Delete key sets code 151 and not 127, and the 2 key leaves its shifted character '@'
    // alone.
    for (int code : {int{KEY_DELETE}, int{'@'}, int{'"'}}) EXPECT_EQ(input->getKeyState(code), 0) << code;
}

TEST_F(KeyStates, UnmappedKeysChangeNothing) {
    ASSERT_EQ(start(), 0);
    uint8_t before[KEY_CODE_COUNT];
    std::memcpy(before, input->keyState, sizeof(before));
    // These scan codes translate to 0, so the comparison also proves that entry 0 is not used as a
    // dumping place.
    for (uint8_t scan : {DIK_LWIN, DIK_RWIN, DIK_APPS, DIK_PAUSE, DIK_OEM_102}) fake::setKeyDown(scan, true);
    input->poll();
    input->poll();
    EXPECT_EQ(std::memcmp(before, input->keyState, sizeof(before)), 0);
}

TEST_F(KeyStates, GetKeyStateRange) {
    InputSystem system;
    system.updateKey(KEY_JOY_BUTTON9, true);
    // 269 is the highest valid code; anything above reads as idle instead of indexing past the
    // table.
    EXPECT_EQ(system.getKeyState(269), KEY_STATE_PRESSED);
    EXPECT_EQ(system.getKeyState(270), 0);
    EXPECT_EQ(system.getKeyState(0xFFFF), 0);
}

TEST_F(KeyStates, UnknownStateValuesAreLeftAlone) {
    InputSystem system;
    // 7 is none of the four states, so neither a press nor a release has a transition for it.
    system.keyState[40] = 7;
    system.updateKey(40, true);
    EXPECT_EQ(system.keyState[40], 7);
    system.updateKey(40, false);
    EXPECT_EQ(system.keyState[40], 7);
}

TEST_F(KeyStates, CodesOutsideTheTableAreIgnored) {
    InputSystem system;
    uint8_t before[KEY_CODE_COUNT];
    std::memcpy(before, system.keyState, sizeof(before));
    system.updateKey(KEY_CODE_COUNT, true);
    system.updateKey(-1, true);
    EXPECT_EQ(std::memcmp(before, system.keyState, sizeof(before)), 0);
}

TEST_F(KeyStates, ClearKeysWhileHeld) {
    ASSERT_EQ(start(), 0);
    // A wheel value of 240 is two notches of 120, and both steps are still counted after the
    // second poll.
    fake::queueMouseState(0, 0, 240);
    EXPECT_EQ(pollKeys(DIK_UP, KEY_UP_ARROW, {true, true}), (std::vector<int>{2, 3}));
    ASSERT_EQ(input->wheelUpSteps, 2);
    input->clearKeys();
    EXPECT_EQ(input->getKeyState(KEY_UP_ARROW), 0);
    EXPECT_EQ(input->pressTime[KEY_UP_ARROW], 0u);
    EXPECT_EQ(input->keyboardSnapshot[DIK_UP], 0);
    EXPECT_EQ(input->wheelUpSteps, 0);
    EXPECT_EQ(input->wheelUp, 0);
    // The key never came up, yet it reports a new press because its history was erased.
    EXPECT_EQ(pollKeys(DIK_UP, KEY_UP_ARROW, {true}), (std::vector<int>{2}));
}

TEST_F(KeyStates, ClearKeysLeavesThePointerAlone) {
    ASSERT_EQ(start(), 0);
    fake::moveMouse(1, 2);
    input->poll();
    input->clearKeys();
    EXPECT_EQ(position(), std::make_pair(1, 2));
    EXPECT_EQ(delta(), std::make_pair(1, 2));
    EXPECT_EQ(input->mouseTravelX, 1);
}

TEST_F(KeyStates, MouseRectangleTakesEitherCornerOrder) {
    struct Case {
        int32_t x1, y1, x2, y2;
        int32_t minX, minY, maxX, maxY;
    };
    // The corners are sorted separately for x and y: in the third case only x is swapped. A
    // rectangle of a single point is accepted.
    const Case cases[] = {
        {10, 20, 0, 0, 0, 0, 10, 20},
        {0, 0, 1014, 763, 0, 0, 1014, 763},
        {5, -5, -5, 5, -5, -5, 5, 5},
        {3, 3, 3, 3, 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        InputSystem system;
        system.setMouseRect(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(system.mouseMinX, c.minX);
        EXPECT_EQ(system.mouseMinY, c.minY);
        EXPECT_EQ(system.mouseMaxX, c.maxX);
        EXPECT_EQ(system.mouseMaxY, c.maxY);
    }
}

TEST(InputSystemConstruction, StartsUnboundedAndIdleWithoutCallingThePlatform) {
    fake::resetAll();
    InputSystem system;
    EXPECT_TRUE(fake::calls().empty());
    EXPECT_EQ(system.directInput, nullptr);
    // The extreme limits leave the pointer unrestricted until a rectangle is set. The acceleration
    // defaults below are the ones behind the movement figures in the polling tests.
    EXPECT_EQ(system.mouseMinX, INT32_MIN);
    EXPECT_EQ(system.mouseMaxY, INT32_MAX);
    EXPECT_EQ(system.joystickMinY, INT32_MIN);
    EXPECT_EQ(system.joystickMaxX, INT32_MAX);
    EXPECT_EQ(system.mouseSensitivity, 1.0f);
    EXPECT_EQ(system.accelLowThreshold, 2);
    EXPECT_EQ(system.accelHighThreshold, 6);
    EXPECT_EQ(system.accelLowFactor, 1.5);
    EXPECT_EQ(system.accelHighFactor, 2.0);
    for (int code = 0; code < KEY_CODE_COUNT; ++code) EXPECT_EQ(system.getKeyState(code), 0);
}

}  // namespace
