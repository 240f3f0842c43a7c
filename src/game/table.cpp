// The state of the game and the start position of the table.
#include "game/table.h"

CueBall cueBall;
ObjectBall objectBalls[2];
GameMode currentMode = MODE_MENU;
float ShotPower;
CameraState Camera;
float spinAngle;

namespace {

void placeBall(Ball& ball, float aimAngle, float x, float z) {
    ball.hitByCue = 0;
    ball.speedScale = 50.0f;
    ball.radius = 10.0f;
    ball.aimAngle = aimAngle;
    ball.overlap = 1.0f;
    ball.x = x;
    ball.z = z;
    ball.dirX = 1.0f;
    ball.dirZ = 1.0f;
    ball.moveX = 0.0f;
    ball.moveZ = 0.0f;
    ball.speed = 0.0f;
}

}  // namespace

// currentMode and spinAngle are left alone: the caller decides the mode, and the spin
// carries on across resets.
void resetTable() {
    placeBall(cueBall, 35.0f, -100.0f, 0.0f);
    placeBall(objectBalls[0], 0.0f, 50.0f, 0.0f);
    placeBall(objectBalls[1], 0.0f, -30.0f, 30.0f);
    ShotPower = 0.0f;
    Camera = CameraState{0.0f, 50.0f, 400.0f, 0.0f, 30.0f};
}
