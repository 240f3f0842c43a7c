// The state of the game: three balls on one table, the screen mode, the shot power, the
// free-play camera and the spin angle.
#pragma once

#include <cstdint>

struct Ball {
    uint8_t hitByCue;
    float speedScale;
    float radius;
    float aimAngle;
    float overlap;
    float x;
    float z;
    float dirX;
    float dirZ;
    float moveX;
    float moveZ;
    float speed;
};
using CueBall = Ball;
using ObjectBall = Ball;

using GameMode = int32_t;
constexpr GameMode MODE_MENU = 1;
constexpr GameMode MODE_RESET = 2;
constexpr GameMode MODE_FREE_PLAY = 3;

struct CameraState {
    float offsetX;
    float height;
    float distance;
    float yaw;
    float pitch;
};

extern CueBall cueBall;
extern ObjectBall objectBalls[2];
extern GameMode currentMode;
extern float ShotPower;
extern CameraState Camera;
extern float spinAngle;

void resetTable();
