// A short visit through the whole game on the test backend: the started game, its frame
// loop and the scripted mouse, from the menu into free play and one soft stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "app/app.h"
#include "fake/fake_control.h"
#include "game/frame_step.h"
#include "game/menu.h"
#include "game/scene.h"
#include "game/table.h"
#include "platform/gl_window.h"
#include "support/fresh_game.h"

namespace {

constexpr int LEFT = 0, RIGHT = 1;

class PlaySession : public testing::Test {
protected:
    void SetUp() override {
        testsupport::freshGame();
        currentMode = MODE_MENU;
        pointerX = pointerY = 0;
        // The game's pointer starts at the screen cursor: over the free-play button.
        fake::setCursorPos(500, 250);
        ASSERT_EQ(startGame(fake::moduleHandle(), 1024, 768, 32, "Kinesis 0.01", "session"), 1);
    }
    void TearDown() override {
        mainWindow.destroy();
        for (Mesh* m : {&meshMasad, &meshMasai, &meshTavan, &meshTop, &meshYer, &meshOrta,
                        &meshBasi, &meshTakalar, &meshTakasi, &meshAski})
            m->groups.clear();
        fake::resetAll();
    }
};

TEST_F(PlaySession, ClickIntoFreePlayThenPressAndReleaseInTwoPollsStrikesSoftly) {
    runFrame();  // first menu frame: the hit tests still see the pointer at (0, 0)
    EXPECT_EQ(pointerX, 500);
    EXPECT_EQ(pointerY, 250);

    fake::setMouseButton(LEFT, true);
    runFrame();
    fake::setMouseButton(LEFT, false);
    EXPECT_EQ(currentMode, MODE_FREE_PLAY);

    fake::moveMouse(5, 0);  // 5 counts, accelerated to 7: 0.7 degrees of aim
    runFrame();
    EXPECT_NEAR(cueBall.aimAngle, 35.7f, 1e-4);

    fake::setMouseButton(RIGHT, true);
    runFrame();
    fake::setMouseButton(RIGHT, false);
    const float dt = mainWindow.timer.frameTime;  // the steady test clock: every frame alike
    ASSERT_GT(dt, 0.0f);
    EXPECT_NEAR(ShotPower, 10 * dt, 1e-5);
    runFrame();

    // Two increments of 10 x dt, half of it as speed, less this frame's rolling friction.
    const float rollingFriction = 0.01962f * 50 * dt;
    EXPECT_NEAR(cueBall.speed, 20 * dt * 0.5f - rollingFriction, 1e-5);
    const float a = 35.7f * 0.017453292f;
    EXPECT_NEAR(cueBall.dirX, std::cos(a), 1e-5);
    EXPECT_NEAR(cueBall.dirZ, std::sin(a), 1e-5);
    EXPECT_EQ(ShotPower, 0.0f);
}

// The game stopped for 20 s (a debugger, a swapping or suspended machine) in the middle of a
// half-second charge, the button let go meanwhile: the frame after the stall sees all 20 s.
TEST_F(PlaySession, AStallDuringTheChargeStrikesNoHarderThanAFullChargeDoes) {
    runFrame();
    fake::setMouseButton(LEFT, true);
    runFrame();
    fake::setMouseButton(LEFT, false);
    ASSERT_EQ(currentMode, MODE_FREE_PLAY);
    runFrame();
    const float ordinary = mainWindow.timer.frameTime;
    ASSERT_GT(ordinary, 0.0f);

    fake::setMouseButton(RIGHT, true);
    for (int i = 0; i < 30; ++i) runFrame();
    const float charged = ShotPower;
    ASSERT_NEAR(charged, 30 * 10 * ordinary, 1e-3) << "half a second of charge";

    // The last held frame ends 20 s after it began; the release is read in the next poll.
    fake::queueCounterReadings({fake::counterValue() + 20 * 1000000});
    runFrame();
    ASSERT_NEAR(ShotPower, charged + 10 * ordinary, 1e-3);
    ASSERT_FLOAT_EQ(mainWindow.timer.frameTime, 20.0f) << "what the next frame sees";
    fake::setMouseButton(RIGHT, false);
    runFrame();

    const float step = std::min(20.0f, MAX_FRAME_STEP);
    const float rollingFriction = 0.01962f * 50 * step;
    const float fullPower = (30 + 10 * ordinary) * 0.5f;
    ASSERT_GT(cueBall.speed, 0.0f) << "the release still strikes";
    EXPECT_LE(cueBall.speed + rollingFriction, fullPower);
    // The stalled frame adds what the longest whole frame adds, the stroke no more.
    EXPECT_NEAR(cueBall.speed, (charged + 10 * ordinary + 10 * step) * 0.5f - rollingFriction,
                1e-4);
}

}  // namespace
