// Free play's controls: stroke, power, aim, camera, leaving.
#include "game/free_play.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/table.h"
#include "platform/gl_window.h"
#include "screen_test_support.h"

namespace {

// Puts the game in free play with the cue ball pinned by a zero speed scale, so tests can set
// keys, frame time and the global ball and camera state, call freePlayFrame and read the same
// globals back. Several expectations start from the reset values: aim 35 degrees, camera distance
// 400, cue ball at rest.
class FreePlay : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        currentMode = MODE_FREE_PLAY;
        // No friction and no motion for the cue ball: the stroke's speed stays readable
        // after the frame's own physics step.
        cueBall.speedScale = 0.0f;
    }

    // One frame with the right button in `state`.
    void frameWithRight(KeyState state, float dt) {
        // Key state and frame time must both be in place before the call, since charge is the
        // frame time multiplied by 10 per second.
        setKey(KEY_MOUSE_RIGHT, state);
        mainWindow.timer.frameTime = dt;
        freePlayFrame();
    }
};

// The expected speed is half the power reached in the release frame, so a full charge of 30
// strikes at 15.
struct StrokeCase {
    const char* name;
    float startPower;
    KeyState before;  // state in the frame before the release; IDLE for none
    float dt;
    float expectedSpeed;
};

class Stroke : public FreePlay, public testing::WithParamInterface<StrokeCase> {};

TEST_P(Stroke, ReleaseFrameAddsOneLastIncrementBeforeStriking) {
    const StrokeCase& c = GetParam();
    ShotPower = c.startPower;
    // IDLE stands for no earlier frame at all, which leaves the release frame as the sole source
    // of charge. With dt 0.05, PressThenRelease gathers 0.5 + 0.5 = 1.0 power and strikes at 0.5;
    // ReleaseAlone strikes at 0.25.
    if (c.before != KEY_STATE_IDLE) frameWithRight(c.before, c.dt);
    frameWithRight(KEY_STATE_RELEASED, c.dt);
    EXPECT_NEAR(cueBall.speed, c.expectedSpeed, 1e-5);
    EXPECT_EQ(ShotPower, 0.0f) << "the overlay clears the power once the cue ball rolls";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stroke,
    testing::Values(
        // Pressed in one poll, released in the next: two increments, 20 x dt.
        StrokeCase{"PressThenRelease", 0.0f, KEY_STATE_PRESSED, 0.05f, 20 * 0.05f * 0.5f},
        StrokeCase{"ReleaseAlone", 0.0f, KEY_STATE_IDLE, 0.05f, 10 * 0.05f * 0.5f},
        // At the cap the release frame sets 30 instead of adding.
        StrokeCase{"AtCap", 30.0f, KEY_STATE_IDLE, 0.1f, 15.0f},
        // Just below the cap the release frame still adds its increment.
        StrokeCase{"CrossingCap", 29.9f, KEY_STATE_IDLE, 0.1f, (29.9f + 1.0f) * 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Each 0.1 s frame adds 1. Ten float additions need a tolerance, but the cap is assigned, so the
// later check can ask for exactly 30 where plain adding would have given 40.
TEST_F(FreePlay, HoldingChargesTenPerSecondUpToTheCap) {
    for (int i = 0; i < 10; ++i) frameWithRight(KEY_STATE_HELD, 0.1f);
    EXPECT_NEAR(ShotPower, 10.0f, 1e-4);
    EXPECT_EQ(cueBall.speed, 0.0f) << "holding alone strikes nothing";
    for (int i = 0; i < 30; ++i) frameWithRight(KEY_STATE_HELD, 0.1f);
    EXPECT_EQ(ShotPower, 30.0f);
}

// The direction is the cosine of the aim in x and its sine in z, so 90 degrees gives (0, 1). Both
// flags start at 1 because a stroke that left them alone would otherwise go unnoticed.
TEST_F(FreePlay, StrokeLeavesAlongTheAimAndClearsBothHitFlags) {
    cueBall.aimAngle = 90.0f;
    objectBalls[0].hitByCue = 1;
    objectBalls[1].hitByCue = 1;
    objectBalls[1].speed = 2.0f;  // an object ball still rolling does not block the stroke
    ShotPower = 10.0f;
    frameWithRight(KEY_STATE_RELEASED, 0.01f);
    EXPECT_NEAR(cueBall.dirX, 0.0f, 1e-6);
    EXPECT_NEAR(cueBall.dirZ, 1.0f, 1e-6);
    EXPECT_GT(cueBall.speed, 0.0f);
    EXPECT_EQ(objectBalls[0].hitByCue, 0);
    EXPECT_EQ(objectBalls[1].hitByCue, 0);
}

// The three states run in press order without a reset between them, so charge leaking from one
// into the next would show. The direction (1, 1) is not of unit length; a stroke would replace it
// with the cosine and sine of the aim.
TEST_F(FreePlay, NoStrokeAndNoChargeWhileTheCueBallRolls) {
    cueBall.speed = 3.0f;
    for (KeyState s : {KEY_STATE_PRESSED, KEY_STATE_HELD, KEY_STATE_RELEASED}) {
        frameWithRight(s, 0.1f);
        EXPECT_EQ(ShotPower, 0.0f) << "state " << int(s);
    }
    EXPECT_EQ(cueBall.speed, 3.0f);
    EXPECT_EQ(cueBall.dirX, 1.0f) << "direction left as the reset put it";
    EXPECT_EQ(cueBall.dirZ, 1.0f);
}

struct AimCase {
    float start;
    int32_t dx;
    float expected;
};

class Aim : public FreePlay, public testing::WithParamInterface<AimCase> {};

TEST_P(Aim, MouseTurnsTheAimAndWrapsOnce) {
    cueBall.aimAngle = GetParam().start;
    setMouseDelta(GetParam().dx, 7);  // the vertical delta is not used
    mainWindow.timer.frameTime = 0.016f;
    freePlayFrame();
    EXPECT_NEAR(cueBall.aimAngle, GetParam().expected, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Aim,
                         testing::Values(AimCase{35.0f, 10, 36.0f}, AimCase{35.0f, -25, 32.5f},
                                         AimCase{359.95f, 1, 0.05f}, AimCase{0.05f, -1, 359.95f},
                                         AimCase{360.0f, 0, 360.0f}, AimCase{0.0f, 0, 0.0f}));

// From the reset aim of 35, 50 counts add 5 degrees. Rolling blocks the stroke and the charge but
// not aiming.
TEST_F(FreePlay, AimTurnsWhileTheCueBallRolls) {
    cueBall.speed = 1.0f;
    setMouseDelta(50, 0);
    freePlayFrame();
    EXPECT_NEAR(cueBall.aimAngle, 40.0f, 1e-4);
}

// Esc changes the mode inside the frame, yet the release later in it still strikes: 5 + 10 x 0.1 =
// 6 power, so speed 3. The next runFrame handles MODE_RESET and moves on to the menu. The camera
// distance is moved off 400 beforehand so that its return proves the reset.
TEST_F(FreePlay, EscLeavesThroughResetAndTheTableIsResetOnTheWay) {
    setKey(KEY_ESC, KEY_STATE_PRESSED);
    ShotPower = 5.0f;
    Camera.distance = 100.0f;
    setKey(KEY_MOUSE_RIGHT, KEY_STATE_RELEASED);
    mainWindow.timer.frameTime = 0.1f;
    freePlayFrame();
    EXPECT_EQ(currentMode, MODE_RESET);
    EXPECT_NEAR(cueBall.speed, 3.0f, 1e-5) << "the rest of the frame still runs";

    runFrame();  // the frame loop's reset frame
    EXPECT_EQ(currentMode, MODE_MENU);
    EXPECT_EQ(cueBall.speed, 0.0f);
    EXPECT_EQ(cueBall.x, -100.0f);
    EXPECT_EQ(Camera.distance, 400.0f);
}

TEST_F(FreePlay, F12DoesNothingInFreePlay) {
    setKey(KEY_F12, KEY_STATE_PRESSED);
    freePlayFrame();
    EXPECT_FALSE(quitPosted());
    EXPECT_EQ(currentMode, MODE_FREE_PLAY);
}

// The camera keys, one case per key or pair, and the limits they run into.
struct CameraCase {
    // The expected camera lists offsetX, height, distance, yaw and pitch in that order. Arrow up
    // and down move 250 units per second, left and right turn 50 degrees per second, and a and z
    // change the height.
    const char* name;
    std::vector<EngineKeyCode> keys;
    float seconds;
    CameraState expected;  // from the reset camera (0, 50, 400, 0, 30)
};

class CameraKeys : public FreePlay, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraKeys, ChangeTheCameraWithinItsLimits) {
    const CameraCase& c = GetParam();
    for (EngineKeyCode k : c.keys) setKey(k, KEY_STATE_HELD);
    const int frames = 20;
    // The time is split over 20 frames, so limits and wraps are applied along the way.
    // LeftWrapsPast360 turns 20 degrees a frame, 400 in total, and ends at 40.
    mainWindow.timer.frameTime = c.seconds / frames;
    for (int i = 0; i < frames; ++i) freePlayFrame();
    EXPECT_NEAR(Camera.offsetX, c.expected.offsetX, 1e-3);
    EXPECT_NEAR(Camera.height, c.expected.height, 1e-3);
    EXPECT_NEAR(Camera.distance, c.expected.distance, 1e-3);
    EXPECT_NEAR(Camera.yaw, c.expected.yaw, 1e-3);
    EXPECT_NEAR(Camera.pitch, c.expected.pitch, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraKeys,
    testing::Values(
        CameraCase{"UpCloser", {KEY_UP_ARROW}, 0.4f, {0, 50, 300, 0, 30}},
        CameraCase{"UpStopsAt40", {KEY_UP_ARROW}, 5.0f, {0, 50, 40, 0, 30}},
        CameraCase{"DownStopsAt500", {KEY_DOWN_ARROW}, 5.0f, {0, 50, 500, 0, 30}},
        CameraCase{"UpAndDownCancel", {KEY_UP_ARROW, KEY_DOWN_ARROW}, 1.0f, {0, 50, 400, 0, 30}},
        CameraCase{"LeftTurns", {KEY_LEFT_ARROW}, 1.0f, {0, 50, 400, 50, 30}},
        CameraCase{"RightWrapsBelowZero", {KEY_RIGHT_ARROW}, 1.0f, {0, 50, 400, 310, 30}},
        CameraCase{"LeftWrapsPast360", {KEY_LEFT_ARROW}, 8.0f, {0, 50, 400, 40, 30}},
        CameraCase{"SStopsAt60", {'s'}, 2.0f, {0, 50, 400, 0, 60}},
        CameraCase{"XStopsAtMinus10", {'x'}, 2.0f, {0, 50, 400, 0, -10}},
        CameraCase{"ARaises", {'a'}, 0.4f, {0, 150, 400, 0, 30}},
        CameraCase{"AStopsAt250", {'a'}, 2.0f, {0, 250, 400, 0, 30}},
        CameraCase{"ZStopsAt0", {'z'}, 1.0f, {0, 0, 400, 0, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where updateCamera puts a world point in eye space.
struct Vec3 {
    float x, y, z;
};

// updateCamera multiplies onto the current matrix, so the identity must be loaded first or earlier
// transforms would leak into the result. OpenGL returns the matrix by columns, which puts the
// translation in m[12] to m[14]. A current GL context is required.
Vec3 eyeOf(Vec3 world) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    updateCamera();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return {m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12],
            m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13],
            m[2] * world.x + m[6] * world.y + m[10] * world.z + m[14]};
}

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

// With pitch 0, height and distance appear directly as -50 in y and -400 in z.
TEST_F(FreePlay, AtRestTheViewOrbitsTheTableCentre) {
    Camera = {0.0f, 50.0f, 400.0f, 90.0f, 0.0f};
    expectNear(eyeOf({0, 0, 0}), {0, -50, -400});
    // Turned by the yaw first, then moved away: +x ends up straight ahead, further away.
    expectNear(eyeOf({100, 0, 0}), {0, -50, -500});
}

// The camera values set here differ from the overview's on purpose: any of them leaking in would
// shift a point. The overview tilts by 40 degrees about x, then moves by (0, -60, -400), so (0, 0,
// 100) lands near (0, -124.3, -323.4), while +x keeps its direction because no yaw is applied.
TEST_F(FreePlay, WhileTheCueBallRollsTheViewIsTheFixedOverview) {
    cueBall.speed = 1.0f;
    Camera = {0.0f, 200.0f, 100.0f, 90.0f, 10.0f};
    expectNear(eyeOf({0, 0, 0}), {0, -60, -400});
    expectNear(eyeOf({100, 0, 0}), {100, -60, -400});
    const float s = std::sin(40 * 0.017453292f), c = std::cos(40 * 0.017453292f);
    expectNear(eyeOf({0, 0, 100}), {0, -60 - 100 * s, -400 + 100 * c});
}

TEST_F(FreePlay, CameraKeysWorkDuringTheOverview) {
    cueBall.speed = 5.0f;
    setKey(KEY_DOWN_ARROW, KEY_STATE_HELD);
    mainWindow.timer.frameTime = 0.2f;
    freePlayFrame();
    EXPECT_NEAR(Camera.distance, 450.0f, 1e-3);
}

}  // namespace
