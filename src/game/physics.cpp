// One frame of ball motion, scaled by the length of the previous frame (a stall counts as the
// longest whole frame, game/frame_step.h). The order of the stages matters: every contact
// test of a step sees the same positions, so a touching pair is found (and sounds) once from
// each side.
#include "game/physics.h"

#include <cmath>
#include <functional>

#include "audio/sound_system.h"
#include "game/frame_step.h"
#include "platform/gl_window.h"

namespace {

constexpr float FRICTION = 0.01962f;  // speed lost per second per unit of speedScale

float centreDistance(const Ball& a, const Ball& b) {
    float dx = a.x - b.x;
    float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void rollBall(Ball& ball, float dt) {
    ball.speed = ball.speed - FRICTION * ball.speedScale * dt;
    if (ball.speed <= 0.0f) ball.speed = 0.0f;
    ball.moveX = ball.moveX + ball.dirX * ball.speed * ball.speedScale * dt;
    ball.moveZ = ball.moveZ + ball.dirZ * ball.speed * ball.speedScale * dt;
}

void pushOut(Ball& ball, float dt) {
    ball.moveX = ball.moveX + ball.dirX * ball.overlap * ball.speedScale * dt;
    ball.moveZ = ball.moveZ + ball.dirZ * ball.overlap * ball.speedScale * dt;
}

// Tests one pair; on contact records the overlap, requests the hit sound and resolves the
// pair with `mover` as a. Returns whether they touched.
bool collide(Ball& mover, Ball& other) {
    float reach = mover.radius + other.radius;
    float d = centreDistance(mover, other);
    if (!(d < reach)) return false;
    float o = reach - d;
    mover.overlap = o;
    other.overlap = o;
    soundSystem.playHit(mainWindow.window);
    resolveContact(mover, other);
    return true;
}

void moveBall(Ball& ball) {
    ball.x = ball.x + ball.moveX;
    ball.moveX = 0.0f;
    ball.z = ball.z + ball.moveZ;
    ball.moveZ = 0.0f;
}

// A ball lying exactly on the low bound touches it; at the high bound only one beyond it.
void bounceOnAxis(float& position, float& direction, float low, float high) {
    if (low >= position) {
        position = low;
        direction = -direction;
    } else if (position > high) {
        position = high;
        direction = -direction;
    }
}

}  // namespace

void bounceOffCushions(Ball& ball) {
    float r = ball.radius;
    bounceOnAxis(ball.x, ball.dirX, r * 0.5f - 180.0f, 175.0f - r);
    bounceOnAxis(ball.z, ball.dirZ, r * 0.5f - 100.0f, 100.0f - r);
}

void resolveContact(Ball& a, Ball& b) {
    // In double so that a tiny but non-zero offset cannot underflow to a zero length.
    double dx = static_cast<double>(a.x) - b.x;
    double dz = static_cast<double>(a.z) - b.z;
    double d = std::sqrt(dx * dx + dz * dz);
    double ux = 1.0;
    double uz = 0.0;
    if (d > 0.0) {
        ux = dx / d;
        uz = dz / d;
    } else if (std::less<const Ball*>()(&a, &b)) {
        // Coincident centres have no line between them: split along x by a fixed order of
        // the two records, so both visits of the pair in one step push them apart.
        ux = -1.0;
    }
    a.dirX = static_cast<float>(ux);
    a.dirZ = static_cast<float>(uz);
    b.dirX = static_cast<float>(-ux);
    b.dirZ = static_cast<float>(-uz);
    float mean = (a.speed + b.speed) * 0.5f;
    a.speed = mean;
    b.speed = mean;
}

void stepBalls() {
    const float dt = frameStep();

    bounceOffCushions(objectBalls[0]);
    bounceOffCushions(objectBalls[1]);
    bounceOffCushions(cueBall);

    rollBall(cueBall, dt);
    rollBall(objectBalls[0], dt);
    rollBall(objectBalls[1], dt);

    for (int j = 0; j < 2; ++j) {
        if (collide(cueBall, objectBalls[j])) {
            objectBalls[j].hitByCue = 1;
            pushOut(cueBall, dt);
        }
    }
    for (int j = 0; j < 2; ++j) {
        if (collide(objectBalls[j], cueBall)) pushOut(objectBalls[j], dt);
    }
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (j == i) continue;
            if (collide(objectBalls[j], objectBalls[i])) pushOut(objectBalls[j], dt);
        }
    }

    moveBall(cueBall);
    moveBall(objectBalls[0]);
    moveBall(objectBalls[1]);
}
