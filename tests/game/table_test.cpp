/*
 * Dirties the shared balls, shot power and camera, calls resetTable and compares the globals with
 * the expected starting layout. It also checks that the game mode and spin angle come through the
 * reset unchanged.
 */
#include <gtest/gtest.h>

#include "game/table.h"

namespace {

struct StartPosition {
    const char* name;
    // Points at the global ball itself, so one table serves both to spoil the balls and to check
    // them.
    Ball* ball;
    float aimAngle;
    float x;
    float z;
};

// Scribbles over every field so that a field the reset forgets shows up.
void scramble(Ball& b) {
    // The values are given by position, so a change to the fields of Ball has to be matched here.
    b = Ball{7, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, -7.f, 8.f, 9.f, -10.f, 11.f};
}

TEST(ResetTable, PutsEveryBallOnItsStartPointAtRest) {
    const StartPosition cases[] = {
        {"cue ball", &cueBall, 35.f, -100.f, 0.f},
        {"yellow", &objectBalls[0], 0.f, 50.f, 0.f},
        {"red", &objectBalls[1], 0.f, -30.f, 30.f},
    };
    // All balls are spoiled before the single reset, which then has to restore the three together.
    for (const auto& c : cases) scramble(*c.ball);
    resetTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ball& b = *c.ball;
        EXPECT_EQ(b.hitByCue, 0);
        EXPECT_EQ(b.speedScale, 50.f);
        EXPECT_EQ(b.radius, 10.f);
        EXPECT_EQ(b.aimAngle, c.aimAngle);
        EXPECT_EQ(b.overlap, 1.f);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.z, c.z);
        EXPECT_EQ(b.dirX, 1.f);
        EXPECT_EQ(b.dirZ, 1.f);
        EXPECT_EQ(b.moveX, 0.f);
        EXPECT_EQ(b.moveZ, 0.f);
        EXPECT_EQ(b.speed, 0.f);
    }
}

TEST(ResetTable, ResetsPowerAndCameraButLeavesModeAndSpin) {
    ShotPower = 27.f;
    // None of these numbers occurs among the expected camera values, so a field left alone cannot
    // pass by chance.
    Camera = CameraState{3.f, 200.f, 41.f, 359.f, -10.f};
    currentMode = MODE_FREE_PLAY;
    spinAngle = 123.5f;
    resetTable();
    EXPECT_EQ(ShotPower, 0.f);
    EXPECT_EQ(Camera.offsetX, 0.f);
    EXPECT_EQ(Camera.height, 50.f);
    EXPECT_EQ(Camera.distance, 400.f);
    EXPECT_EQ(Camera.yaw, 0.f);
    EXPECT_EQ(Camera.pitch, 30.f);
    EXPECT_EQ(currentMode, MODE_FREE_PLAY);
    EXPECT_EQ(spinAngle, 123.5f);
}

}  // namespace
