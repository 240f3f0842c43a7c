/*
 * Checks what one InputSystem poll makes of mouse and joystick readings supplied by the fake
 * DirectInput layer. The tests bring the system up with start(), feed raw device values through
 * fake::, call poll(), and read the results back from input. Queued mouse states are used up one
 * per poll, while positions, travel and key states carry over between polls, so the rows of a case
 * table can depend on the rows before them. Values that start-up itself reads, such as the cursor
 * position and the joystick count, must be set before start().
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace {

using MousePoll = InputTest;

TEST_F(MousePoll, AccelerationPerAxis) {
    ASSERT_EQ(start(), 0);
    struct Case {
        int32_t counts;
        int32_t moved;
    };
    // Up to 2 counts pass unchanged, 3 to 6 are multiplied by 1.5 and 7 or more are doubled.
    // Fractions are cut toward zero, so 5 gives 7.5 and then 7, and -5 gives -7.
    const Case cases[] = {{0, 0},   {1, 1},   {-1, -1}, {2, 2},   {-2, -2},  {3, 4},
                          {4, 6},   {5, 7},   {6, 9},   {7, 14},  {-3, -4},  {-5, -7},
                          {-6, -9}, {-7, -14}, {100, 200}};
    for (const Case& c : cases) {
        // Y gets the opposite sign of X, so each row also shows that the axes are accelerated
        // separately and symmetrically.
        fake::queueMouseState(c.counts, -c.counts, 0);
        input->poll();
        EXPECT_EQ(delta(), std::make_pair(c.moved, -c.moved)) << "counts " << c.counts;
    }
}

// Counts near the int32 limits, doubled by the acceleration or scaled up, stop at the limit.
TEST_F(MousePoll, ScaledCountsStayWithinTheIntegerRange) {
    ASSERT_EQ(start(), 0);
    struct Case {
        int32_t counts;
        float sensitivity;
        int32_t moved;
    };
    // INT32_MAX / 2 + 1 is 1073741824, whose double is one above INT32_MAX; the negative partner
    // doubles to two below INT32_MIN. These are near the smallest counts that need the limit. A
    // negative sensitivity reverses the direction, so a positive count then stops at INT32_MIN.
    const Case cases[] = {{INT32_MAX, 1.0f, INT32_MAX},        {INT32_MIN, 1.0f, INT32_MIN},
                          {INT32_MAX / 2 + 1, 1.0f, INT32_MAX}, {-(INT32_MAX / 2) - 2, 1.0f, INT32_MIN},
                          {1000, 1e30f, INT32_MAX},             {-1000, 1e30f, INT32_MIN},
                          {1000, -1e30f, INT32_MIN},            {1000, 0.0f, 0}};
    for (const Case& c : cases) {
        input->mouseSensitivity = c.sensitivity;
        fake::queueMouseState(c.counts, c.counts, 0);
        input->poll();
        EXPECT_EQ(delta(), std::make_pair(c.moved, c.moved))
            << "counts " << c.counts << " sensitivity " << c.sensitivity;
    }
}

TEST_F(MousePoll, SensitivityScalesAfterAcceleration) {
    ASSERT_EQ(start(), 0);
    input->mouseSensitivity = 0.5f;
    // The order matters for these counts: halving first would turn 7 into 3.5, which is below the
    // doubling threshold, and could not give 7.
    fake::queueMouseState(7, -3, 0);
    input->poll();
    EXPECT_EQ(delta(), std::make_pair(7, -2));  // 14 * 0.5, -4 * 0.5
}

TEST_F(MousePoll, PointerStartsAtTheCursorAndMovesByTheScaledCounts) {
    fake::setCursorPos(2000, -30);  // not clamped until the first mouse read
    ASSERT_EQ(start(), 0);
    input->setMouseRect(0, 0, 1024 - 10, 768 - 5);
    EXPECT_EQ(position(), std::make_pair(2000, -30));
    EXPECT_EQ(delta(), std::make_pair(0, 0));
    EXPECT_EQ(input->mouseTravelX, 0);

    // Nothing is queued, yet the poll still pulls the pointer into the rectangle. The right and
    // bottom edges are exclusive, so X stops at 1013 for a width of 1014.
    input->poll();
    EXPECT_EQ(position(), std::make_pair(1024 - 11, 0));

    fake::queueMouseState(-300, 3, 0);
    input->poll();
    EXPECT_EQ(position(), std::make_pair(1024 - 11 - 600, 4));
    // Travel adds up scaled movement only: the jump from 2000 to 1013 made by clamping is not part
    // of it.
    EXPECT_EQ(input->mouseTravelX, -600);
}

TEST_F(MousePoll, ClampingKeepsTheDeltaOfTheMovement) {
    ASSERT_EQ(start(), 0);
    input->setMouseRect(0, 0, 1014, 763);
    struct Case {
        int32_t dx, dy;
        std::pair<int32_t, int32_t> position;
        std::pair<int32_t, int32_t> delta;
    };
    // Each row starts where the previous one left the pointer. In the second, X gains 4 but stays
    // at 1013, while Y goes from 762 to 762 - 14 = 748.
    const Case cases[] = {
        {5000, 5000, {1013, 762}, {10000, 10000}},
        {3, -7, {1013, 748}, {4, -14}},
        {-9000, -9000, {0, 0}, {-18000, -18000}},
        {1, 1, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        fake::queueMouseState(c.dx, c.dy, 0);
        input->poll();
        EXPECT_EQ(position(), c.position) << c.dx << ", " << c.dy;
        EXPECT_EQ(delta(), c.delta) << c.dx << ", " << c.dy;
    }
    // Travel sums the unclamped deltas, here -7995, although the pointer itself never left the
    // rectangle.
    EXPECT_EQ(input->mouseTravelX, 10000 + 4 - 18000 + 1);
}

TEST_F(MousePoll, EmptyRectangleGivesTheMinimum) {
    ASSERT_EQ(start(), 0);
    // With an exclusive edge the highest X would be 49, below the lowest allowed 50; the minimum
    // wins in that conflict.
    input->setMouseRect(50, 60, 50, 60);
    fake::queueMouseState(100, -100, 0);
    input->poll();
    EXPECT_EQ(position(), std::make_pair(50, 60));
}

TEST_F(MousePoll, SmallRectangleBounds) {
    ASSERT_EQ(start(), 0);
    // The corners are passed in reverse order, and the pointer is still held to 0..9 by 0..19.
    input->setMouseRect(10, 20, 0, 0);
    fake::queueMouseState(1000, 1000, 0);
    input->poll();
    EXPECT_EQ(position(), std::make_pair(9, 19));
    fake::queueMouseState(-1000, -1000, 0);
    input->poll();
    EXPECT_EQ(position(), std::make_pair(0, 0));
}

TEST_F(MousePoll, UnboundedPointerStopsBelowTheLargestInteger) {
    ASSERT_EQ(start(), 0);
    // No rectangle has been set, and the pointer is placed 3 away from each limit so that the
    // first step of 2000 would already overflow. The upper bound stays exclusive even here, which
    // is why X ends at INT32_MAX - 1 while Y reaches INT32_MIN itself.
    input->mouseX = INT32_MAX - 3;
    input->mouseY = INT32_MIN + 3;
    for (int i = 0; i < 3; ++i) {
        fake::queueMouseState(1000, -1000, 0);
        input->poll();
    }
    EXPECT_EQ(position(), std::make_pair(INT32_MAX - 1, INT32_MIN));
    EXPECT_EQ(delta(), std::make_pair(2000, -2000));
}

TEST_F(MousePoll, Wheel) {
    ASSERT_EQ(start(), 0);
    struct Case {
        int32_t z;
        int up, down, upSteps, downSteps;
    };
    // One step is 120 units and partial steps are dropped: 60 sets the up flag with 0 steps, and
    // -130 counts as 1 step down. The flags are renewed on each poll, but a step count changes
    // only when the wheel turns its way, so the row with z 0 still shows 3 and 3. Counts are kept
    // to eight bits: 300 becomes 44.
    const Case cases[] = {
        {120, 1, 0, 1, 0},  {240, 1, 0, 2, 0},  {60, 1, 0, 0, 0},   {360, 1, 0, 3, 0},
        {-360, 0, 1, 3, 3}, {0, 0, 0, 3, 3},    {-130, 0, 1, 3, 1}, {120 * 300, 1, 0, 300 & 0xFF, 1},
    };
    for (const Case& c : cases) {
        fake::queueMouseState(0, 0, c.z);
        input->poll();
        EXPECT_EQ(input->wheelUp, c.up) << "z " << c.z;
        EXPECT_EQ(input->wheelDown, c.down) << "z " << c.z;
        EXPECT_EQ(input->wheelUpSteps, c.upSteps) << "z " << c.z;
        EXPECT_EQ(input->wheelDownSteps, c.downSteps) << "z " << c.z;
    }
}

TEST_F(MousePoll, ThreeButtonsFeedTheirCodesAndTheFourthNothing) {
    ASSERT_EQ(start(), 0);
    fake::queueMouseState(0, 0, 0, 0x80, 0x80, 0x80, 0x80);
    // The second state lifts only the right button, so the next poll must tell held from released.
    fake::queueMouseState(0, 0, 0, 0x80, 0x00, 0x80, 0x80);
    input->poll();
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_LEFT), KEY_STATE_PRESSED);
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_RIGHT), KEY_STATE_PRESSED);
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_MIDDLE), KEY_STATE_PRESSED);
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_BUTTON4), 0);
    input->poll();
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_LEFT), KEY_STATE_HELD);
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_RIGHT), KEY_STATE_RELEASED);
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_BUTTON4), 0);
}

// Adds one joystick to the fixture; the count is in place before a test calls start(), which is
// when devices are created.
struct JoystickPoll : InputTest {
    void SetUp() override {
        InputTest::SetUp();
        fake::setJoystickCount(1);
    }
};

TEST_F(JoystickPoll, FullDeflectionAndDeadZone) {
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(input->joystickAcquired, 1);
    struct Case {
        int32_t rawX, rawY;
        int32_t deltaX, deltaY;
    };
    // Raw axis values are mapped to -1000..1000 with a dead zone of 100. Half deflection is 500,
    // and (500 - 100) / 900 * 1000 gives 444.
    const Case cases[] = {
        {32767, 0, 1000, 0},
        {-32768, 32767, -1000, 1000},
        {3000, -3000, 0, 0},     // inside a tenth of the half range
        {16384, 0, 444, 0},      // half way: the travel past the dead zone is stretched
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The position is saved before the poll because it accumulates over the rows, whereas the
        // delta is replaced each time.
        int32_t x = input->joystickX, y = input->joystickY;
        fake::setJoystickAxes(c.rawX, c.rawY);
        EXPECT_EQ(input->poll(), 0);
        EXPECT_EQ(input->joystickDeltaX, c.deltaX) << c.rawX;
        EXPECT_EQ(input->joystickDeltaY, c.deltaY) << c.rawY;
        EXPECT_EQ(input->joystickX, x + c.deltaX);
        EXPECT_EQ(input->joystickY, y + c.deltaY);
    }
}

TEST_F(JoystickPoll, ScaledAxesStayWithinTheIntegerRange) {
    ASSERT_EQ(start(), 0);
    input->joystickSensitivity = 1e30f;
    // Queued values are already in the -1000..1000 range; as raw axis values, 1000 would fall
    // inside the dead zone and give 0.
    fake::queueJoystickState(1000, -1000);
    EXPECT_EQ(input->poll(), 0);
    EXPECT_EQ(input->joystickDeltaX, INT32_MAX);
    EXPECT_EQ(input->joystickDeltaY, INT32_MIN);
}

TEST_F(JoystickPoll, FullRightAddsAThousandEveryPoll) {
    ASSERT_EQ(start(), 0);
    // The axes stay set until changed, so a stick held still keeps moving the position at each
    // poll.
    fake::setJoystickAxes(32767, 0);
    for (int i = 1; i <= 3; ++i) {
        input->poll();
        EXPECT_EQ(input->joystickX, 1000 * i);
        EXPECT_EQ(input->joystickTravelX, 1000 * i);
    }
}

TEST_F(JoystickPoll, TenButtonsFeedTheirCodes) {
    ASSERT_EQ(start(), 0);
    // All 32 button bits are set, so the bits past the tenth are present too and must not reach
    // KEY_MOUSE_BUTTON4.
    fake::queueJoystickState(0, 0, 0xFFFFFFFFu);
    input->poll();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(input->getKeyState(KEY_JOY_BUTTON0 + i), KEY_STATE_PRESSED);
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_BUTTON4), 0);
}

TEST_F(JoystickPoll, InitSetsRangeAndDeadZoneOnBothAxes) {
    ASSERT_EQ(start(), 0);
    std::vector<std::string> properties;
    for (const auto& call : fake::calls())
        if (call.rfind("SetProperty", 0) == 0) properties.push_back(call);
    // Comparing the whole list also fixes the order and rules out further SetProperty calls.
    // Offsets 0 and 4 are the X and Y axes, and DirectInput counts a dead zone in ten-thousandths,
    // so 1000 is a tenth.
    EXPECT_EQ(properties, (std::vector<std::string>{
                              "SetProperty(joystick, RANGE, 0, BYOFFSET, -1000, 1000)",
                              "SetProperty(joystick, RANGE, 4, BYOFFSET, -1000, 1000)",
                              "SetProperty(joystick, DEADZONE, 0, BYOFFSET, 1000)",
                              "SetProperty(joystick, DEADZONE, 4, BYOFFSET, 1000)",
                          }));
    EXPECT_EQ(input->joystickSubtype, DIDEVTYPEJOYSTICK_TRADITIONAL);
}

TEST_F(JoystickPoll, TakesTheFirstJoystickThatCanBeCreated) {
    fake::setJoystickCount(3);
    // Only the first creation fails, so the search goes on to joystick 1 and ends there without
    // trying joystick 2.
    fake::failCall("CreateDevice:joystick", DIERR_DEVICENOTREG, 1);
    ASSERT_EQ(start(), 0);
    EXPECT_NE(input->joystickDevice, nullptr);
    EXPECT_EQ(count("CreateDevice(joystick 0)"), 1);
    EXPECT_EQ(count("CreateDevice(joystick 1)"), 1);
    EXPECT_EQ(count("CreateDevice(joystick 2)"), 0);
    EXPECT_EQ(pendingJoystick, nullptr);
    // Keyboard, mouse, DirectInput and one joystick: the first interface was released.
    EXPECT_EQ(fake::liveInputObjects(), 4);
}

}  // namespace
