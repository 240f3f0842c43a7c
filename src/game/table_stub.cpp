// Placeholder until the table lands; replaced by table.cpp.
#include "game/table.h"

CueBall cueBall;
ObjectBall objectBalls[2];
GameMode currentMode = MODE_MENU;
float ShotPower;
CameraState Camera;
float spinAngle;
void resetTable() {}
