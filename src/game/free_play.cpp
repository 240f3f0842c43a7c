// Free play: controls, stroke, aim, the orbit camera, then scene, physics and overlay.
#include "game/free_play.h"

#include <GL/gl.h>

#include <cmath>

#include "game/frame_step.h"
#include "game/overlay.h"
#include "game/physics.h"
#include "game/scene.h"
#include "game/table.h"
#include "input/key_codes.h"
#include "platform/gl_window.h"

namespace {

constexpr float SHOT_POWER_CAP = 30.0f;
// Power gained per unit of frameTime: going from 0 to the cap of 30 takes 3 units of holding the
// button.
constexpr float SHOT_POWER_RATE = 10.0f;
// Full power of 30 becomes a ball speed of 15.
constexpr float STROKE_SPEED_PER_POWER = 0.5f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float AIM_DEGREES_PER_COUNT = 0.1f;
constexpr float CUE_HEADING_OFFSET = 90.0f;
constexpr float CAMERA_MOVE_RATE = 250.0f;
constexpr float CAMERA_TURN_RATE = 50.0f;

// A release still counts as active in the poll in which it happens.
bool keyActive(EngineKeyCode code) {
    return mainWindow.input.getKeyState(code) != KEY_STATE_IDLE;
}

// Gates the stroke, the cue and the choice of camera, so all three agree on when the ball is at
// rest.
bool cueBallAtRest() { return cueBall.speed <= 0.0f; }

}  // namespace

void freePlayFrame() {
    if (keyActive(KEY_ESC)) currentMode = MODE_RESET;

    // The cap is tested before the addition, so the release frame still adds its share; a
    // stalled frame adds no more than the longest whole one.
    if (keyActive(KEY_MOUSE_RIGHT)) {
        if (ShotPower < SHOT_POWER_CAP)
            ShotPower += SHOT_POWER_RATE * frameStep();
        else
            ShotPower = SHOT_POWER_CAP;
    }

    if (mainWindow.input.getKeyState(KEY_MOUSE_RIGHT) == KEY_STATE_RELEASED && cueBallAtRest()) {
        const float a = cueBall.aimAngle * DEGREES_TO_RADIANS;
        objectBalls[0].hitByCue = 0;
        objectBalls[1].hitByCue = 0;
        cueBall.dirX = std::cos(a);
        cueBall.dirZ = std::sin(a);
        cueBall.speed = ShotPower * STROKE_SPEED_PER_POWER;
    }

    int32_t dx = 0, dy = 0;
    mainWindow.input.getMouseDelta(dx, dy);
    cueBall.aimAngle += static_cast<float>(dx) * AIM_DEGREES_PER_COUNT;
    if (cueBall.aimAngle < 0.0f) cueBall.aimAngle += 360.0f;
    if (cueBall.aimAngle > 360.0f) cueBall.aimAngle -= 360.0f;

    mainWindow.setPerspective();
    updateCamera();

    glPushMatrix();
    drawRoom(spinAngle);
    drawBalls();
    if (cueBallAtRest()) drawCue(cueBall.aimAngle - CUE_HEADING_OFFSET);
    glPopMatrix();

    stepBalls();
    drawFreePlayOverlay();
}

// Changes the current matrix without saving it, so it must run after setPerspective and before
// anything in the scene is drawn.
void updateCamera() {
    // The view uses last frame's camera values; the keys below show from the next frame.
    if (cueBallAtRest()) {
        // Read from the bottom up: the world turns by yaw about y, tilts by pitch about x, then is
        // pushed away by distance. The camera therefore orbits the world origin.
        glTranslatef(-Camera.offsetX, -Camera.height, -Camera.distance);
        glRotatef(Camera.pitch, 1.0f, 0.0f, 0.0f);
        glRotatef(Camera.yaw, 0.0f, 1.0f, 0.0f);
    } else {
        // Fixed overview while the cue ball rolls.
        glTranslatef(0.0f, -60.0f, -400.0f);
        glRotatef(40.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(0.0f, 0.0f, 1.0f, 0.0f);
    }

    const float dt = mainWindow.timer.frameTime;
    // The keys are also read during the fixed overview, so changes made then show once the ball
    // rests.
    if (keyActive(KEY_UP_ARROW)) Camera.distance -= CAMERA_MOVE_RATE * dt;
    if (keyActive(KEY_DOWN_ARROW)) Camera.distance += CAMERA_MOVE_RATE * dt;
    if (keyActive(KEY_LEFT_ARROW)) Camera.yaw += CAMERA_TURN_RATE * dt;
    if (keyActive(KEY_RIGHT_ARROW)) Camera.yaw -= CAMERA_TURN_RATE * dt;
    if (keyActive('s')) Camera.pitch += CAMERA_TURN_RATE * dt;
    if (keyActive('x')) Camera.pitch -= CAMERA_TURN_RATE * dt;
    if (keyActive('a')) Camera.height += CAMERA_MOVE_RATE * dt;
    if (keyActive('z')) Camera.height -= CAMERA_MOVE_RATE * dt;

    if (Camera.yaw > 360.0f) Camera.yaw -= 360.0f;
    if (Camera.yaw < 0.0f) Camera.yaw += 360.0f;

    // Limits are applied after the moves, so the next frame's view never gets an overshoot from
    // these keys: pitch 59.8 plus 0.5 is stored as 60.
    if (Camera.pitch <= -10.0f)
        Camera.pitch = -10.0f;
    else if (Camera.pitch > 60.0f)
        Camera.pitch = 60.0f;

    if (Camera.distance < 40.0f)
        Camera.distance = 40.0f;
    else if (Camera.distance > 500.0f)
        Camera.distance = 500.0f;

    if (Camera.height > 250.0f)
        Camera.height = 250.0f;
    else if (Camera.height < 0.0f)
        Camera.height = 0.0f;
}
