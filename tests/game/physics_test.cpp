/*
 * Exercises the ball physics at two levels. The plain tests pass hand-made balls straight to
 * bounceOffCushions and resolveContact, while the Physics fixture fills the global cueBall,
 * objectBalls and frame time, runs stepBalls and reads the same globals back. Hit sounds are
 * counted from the test backend's call log, which also shows how often a pair of balls was
 * visited. Since balls, timer and log are shared state, a test must place its balls and set its
 * frame time before stepping. The last part drives the timer from queued counter readings to
 * compare a long stall with an ordinary frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "audio/sound_system.h"
#include "fake/fake_control.h"
#include "game/frame_step.h"
#include "game/physics.h"
#include "game/table.h"
#include "platform/gl_window.h"

namespace {

// Works out at 0.981, so a ball with speed 15 rolls for 15 / 0.981, about 15.3 seconds.
constexpr float SPEED_LOSS = 0.01962f * 50.f;  // per second at speedScale 50

// Value-initialisation leaves speed, moveX, moveZ and hitByCue at zero. The direction (1, 1) is
// not of unit length, so a test that checks distances along a direction has to set its own.
Ball restingBall(float x, float z) {
    Ball b{};
    b.speedScale = 50.f;
    b.radius = 10.f;
    b.overlap = 1.f;
    b.x = x;
    b.z = z;
    b.dirX = 1.f;
    b.dirZ = 1.f;
    return b;
}

// Balls placed apart at rest, the sound system running on the test backend, and a way to
// count the hit sounds requested.
class Physics : public ::testing::Test {
protected:
    // The log is cleared after the sound system has started, so a test begins with no start-up
    // calls in it. The three balls stand more than 200 units apart, far beyond the contact
    // distance of 20, so a test that moves only one of them gets no accidental contact.
    void SetUp() override {
        fake::resetAll();
        soundSystem = SoundSystem();
        soundSystem.init(mainWindow.window);
        fake::clearCalls();
        cueBall = restingBall(-150.f, -80.f);
        objectBalls[0] = restingBall(0.f, 80.f);
        objectBalls[1] = restingBall(150.f, -80.f);
        mainWindow.timer.frameTime = 1.f / 60.f;
    }

    // Counts log entries equal to this exact string since the last clearCalls. One touching pair
    // gives 2, because a step visits the pair once from either ball.
    static int hitSounds() {
        return static_cast<int>(std::count(fake::calls().begin(), fake::calls().end(),
                                           std::string("System::playSound(-1, veri/shoot.wav, false)")));
    }
};

// ---- Cushions ----

struct CushionCase {
    const char* name;
    // The radius shifts the bounds, though not equally: going from 10 to 20 moves the low x bound
    // from -175 to -170, but the high z bound from 90 to 80.
    float radius, x, z;
    float wantX, wantZ;
    bool flipX, flipZ;
};

// For radius 10 the centre is kept within -175 to 165 in x and -95 to 90 in z. A ball at x = -175
// is already turned, while one at x = 165 is not until it lies beyond, as at 165.01.
TEST(Cushions, LowBoundsTouchAtEqualityHighBoundsOnlyBeyond) {
    const CushionCase cases[] = {
        {"inside", 10, 0, 0, 0, 0, false, false},
        {"on low x", 10, -175, 0, -175, 0, true, false},
        {"just inside low x", 10, -174.99f, 0, -174.99f, 0, false, false},
        {"beyond low x", 10, -400, 0, -175, 0, true, false},
        {"on high x", 10, 165, 0, 165, 0, false, false},
        {"just beyond high x", 10, 165.01f, 0, 165, 0, true, false},
        {"on low z", 10, 0, -95, 0, -95, false, true},
        {"beyond low z", 10, 0, -95.5f, 0, -95, false, true},
        {"on high z", 10, 0, 90, 0, 90, false, false},
        {"beyond high z", 10, 0, 90.5f, 0, 90, false, true},
        {"corner high x low z", 10, 300, -300, 165, -95, true, true},
        {"corner low x high z", 10, -176, 91, -175, 90, true, true},
        {"larger ball, on its low x", 20, -170, 0, -170, 0, true, false},
        {"larger ball, beyond its high z", 20, 0, 80.5f, 0, 80, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ball b = restingBall(c.x, c.z);
        b.radius = c.radius;
        // The two components differ in size and sign, so a flip of the wrong axis or a swap of the
        // two would show. Whether a flip happens follows from the position, not from the heading.
        b.dirX = 0.6f;
        b.dirZ = -0.8f;
        b.speed = 3.f;
        bounceOffCushions(b);
        // Exact comparison works because a ball beyond a bound is set to the bound itself, and one
        // inside is left untouched.
        EXPECT_EQ(b.x, c.wantX);
        EXPECT_EQ(b.z, c.wantZ);
        EXPECT_EQ(b.dirX, c.flipX ? -0.6f : 0.6f);
        EXPECT_EQ(b.dirZ, c.flipZ ? 0.8f : -0.8f);
        EXPECT_EQ(b.speed, 3.f) << "a cushion loses no speed";
    }
}

// ---- Contacts between two records ----

TEST(ResolveContact, LeavesAlongTheLineOfCentresWithTheMeanSpeedInEitherOrder) {
    // The centres are 3 and 4 apart, so their distance is 5 and the unit vector from a to b is
    // (0.6, 0.8). Ball b leaves along it and a against it, both with (3 + 1) / 2 = 2, whichever is
    // passed first.
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "b first" : "a first");
        Ball a = restingBall(0, 0);
        Ball b = restingBall(3, 4);
        a.speed = 3.f;
        a.dirX = 0.f;  // incoming directions play no part
        b.speed = 1.f;
        if (swapped) resolveContact(b, a);
        else resolveContact(a, b);
        EXPECT_FLOAT_EQ(a.dirX, -0.6f);
        EXPECT_FLOAT_EQ(a.dirZ, -0.8f);
        EXPECT_FLOAT_EQ(b.dirX, 0.6f);
        EXPECT_FLOAT_EQ(b.dirZ, 0.8f);
        EXPECT_EQ(a.speed, 2.f);
        EXPECT_EQ(b.speed, 2.f);
    }
}

// With equal centres there is no line to normalise, and dividing by the zero distance would put
// NaN into the directions. The substitute direction must belong to the ball rather than to its
// place in the argument list.
TEST(ResolveContact, CoincidentCentresGiveOppositeUnitDirectionsWhateverTheOrder) {
    Ball pair[2] = {restingBall(20, 20), restingBall(20, 20)};
    pair[0].speed = 1.f;
    pair[1].speed = 4.f;
    resolveContact(pair[0], pair[1]);
    // Kept from the first visit to compare with the second, which passes the balls in reverse. The
    // speed is settled after one visit: (1 + 4) / 2 = 2.5, and the mean of 2.5 and 2.5 is
    // unchanged.
    const Ball first[2] = {pair[0], pair[1]};
    resolveContact(pair[1], pair[0]);
    for (const Ball& b : pair) {
        EXPECT_TRUE(std::isfinite(b.dirX) && std::isfinite(b.dirZ));
        EXPECT_FLOAT_EQ(std::hypot(b.dirX, b.dirZ), 1.f);
        EXPECT_EQ(b.speed, 2.5f);
    }
    EXPECT_EQ(pair[0].dirX, -pair[1].dirX);
    EXPECT_EQ(pair[0].dirZ, -pair[1].dirZ);
    // Both visits of a pair in one step must agree, or the push-outs cancel.
    EXPECT_EQ(pair[0].dirX, first[0].dirX);
    EXPECT_EQ(pair[1].dirX, first[1].dirX);
}

// The square of 1e-30 underflows to zero in a float, so a length built from float squares would be
// zero although the centres differ.
TEST(ResolveContact, TinyOffsetStillGivesAUnitDirection) {
    Ball a = restingBall(0, 0);
    Ball b = restingBall(1e-30f, 0);
    resolveContact(a, b);
    EXPECT_EQ(a.dirX, -1.f);
    EXPECT_EQ(a.dirZ, 0.f);
    EXPECT_EQ(b.dirX, 1.f);
}

// ---- Friction and motion ----

struct FrictionCase {
    const char* name;
    float speed, dt;
    float wantSpeed;
};

// Friction comes first and the move uses the reduced speed. In the first case 2 drops to 1.877,
// and the run is 1.877 * 50 * 0.125 = 11.73 units. In the third, 0.05 - 0.0981 would be negative
// and is held at zero, since a negative speed would roll the ball backwards.
TEST_F(Physics, FrictionLowersSpeedToExactlyZeroAndMovesByTheLoweredSpeed) {
    const FrictionCase cases[] = {
        {"slows", 2.f, 0.125f, 2.f - SPEED_LOSS * 0.125f},
        {"stops exactly", SPEED_LOSS * 0.1f, 0.1f, 0.f},
        {"would go negative", 0.05f, 0.1f, 0.f},
        {"at rest stays at rest", 0.f, 0.25f, 0.f},
        {"no time, no change", 1.f, 0.f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cueBall = restingBall(-50.f, 0.f);
        cueBall.dirX = 0.6f;
        cueBall.dirZ = -0.8f;
        cueBall.speed = c.speed;
        mainWindow.timer.frameTime = c.dt;
        stepBalls();
        EXPECT_FLOAT_EQ(cueBall.speed, c.wantSpeed);
        EXPECT_GE(cueBall.speed, 0.f);
        float run = c.wantSpeed * 50.f * c.dt;
        EXPECT_NEAR(cueBall.x, -50.f + 0.6f * run, 1e-4f);
        EXPECT_NEAR(cueBall.z, -0.8f * run, 1e-4f);
        EXPECT_EQ(cueBall.moveX, 0.f);
        EXPECT_EQ(cueBall.moveZ, 0.f);
    }
    EXPECT_EQ(hitSounds(), 0);
}

// ---- Contacts in a step ----

struct ThresholdCase {
    const char* name;
    float dx, dz;
    bool contact;
};

// The slanted case is exact as well: 12 * 12 + 16 * 16 = 400 = 20 * 20. Touching at precisely the
// sum of the radii is no contact.
TEST_F(Physics, ContactNeedsCentresCloserThanTheSumOfRadii) {
    const ThresholdCase cases[] = {
        {"exactly 20 along x", 20.f, 0.f, false},
        {"exactly 20 on a slant", 12.f, 16.f, false},
        {"just inside", 19.999f, 0.f, true},
        {"deep", 5.f, 5.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::clearCalls();
        cueBall = restingBall(0.f, 0.f);
        objectBalls[0] = restingBall(c.dx, c.dz);
        // Gives the contact some speed to share; two resting balls would both leave with a mean of
        // zero and the cue ball's speed would reveal nothing. The motion also carries this ball
        // away by about 0.4 per axis, so the 19.999 case is a contact only if distances are taken
        // before the balls move.
        objectBalls[0].speed = 0.5f;
        stepBalls();
        EXPECT_EQ(hitSounds(), c.contact ? 2 : 0);
        EXPECT_EQ(objectBalls[0].hitByCue, c.contact ? 1 : 0);
        EXPECT_EQ(cueBall.speed > 0.f, c.contact) << "only a contact gives the resting cue ball speed";
    }
}

TEST_F(Physics, CueBallHittingARestingBallSharesItsSpeedAndFlagsIt) {
    const float dt = 1.f / 60.f;
    cueBall = restingBall(0.f, 0.f);
    cueBall.dirX = 1.f;
    cueBall.dirZ = 0.f;
    cueBall.speed = 4.f;
    objectBalls[0] = restingBall(19.f, 0.f);
    stepBalls();

    // About 3.984 after friction. The first visit gives both balls half of it, and the second
    // averages two equal speeds, so the result stands.
    const float s = 4.f - SPEED_LOSS * dt;
    EXPECT_FLOAT_EQ(cueBall.speed, s / 2);
    EXPECT_FLOAT_EQ(objectBalls[0].speed, s / 2);
    EXPECT_EQ(objectBalls[0].hitByCue, 1);
    EXPECT_EQ(cueBall.hitByCue, 0);
    EXPECT_EQ(objectBalls[1].hitByCue, 0);
    EXPECT_EQ(hitSounds(), 2);
    EXPECT_EQ(cueBall.overlap, 1.f);
    EXPECT_EQ(objectBalls[0].overlap, 1.f);
    // Head-on: the cue ball rebounds along its line, the object ball goes on forwards.
    EXPECT_FLOAT_EQ(cueBall.dirX, -1.f);
    EXPECT_FLOAT_EQ(objectBalls[0].dirX, 1.f);
    // The cue ball rolled forwards before the contact and was pushed back by
    // overlap * 50 * dt; the object ball was pushed forwards by the same.
    EXPECT_FLOAT_EQ(cueBall.x, s * 50.f * dt - 50.f * dt);
    EXPECT_FLOAT_EQ(objectBalls[0].x, 19.f + 50.f * dt);
    EXPECT_FLOAT_EQ(cueBall.z, 0.f);
}

// The displacement is made of the roll at the speed and direction held before the contact, plus
// the push-out. Ball 0 rolls 0.65 forwards and is pushed back 5 * 50 / 60 = 4.17, ending near
// -3.51. Two pushes per ball would double the second part.
TEST_F(Physics, TouchingObjectBallsAreVisitedTwiceAndEachPushedOnceWithoutFlags) {
    const float dt = 1.f / 60.f;
    objectBalls[0] = restingBall(0.f, 0.f);
    objectBalls[0].dirZ = 0.f;
    objectBalls[0].speed = 0.8f;
    objectBalls[1] = restingBall(15.f, 0.f);
    objectBalls[1].dirZ = 0.f;
    objectBalls[1].speed = 0.2f;
    stepBalls();

    const float s0 = 0.8f - SPEED_LOSS * dt;
    const float s1 = 0.2f - SPEED_LOSS * dt;
    const float mean = (s0 + s1) / 2;
    EXPECT_EQ(hitSounds(), 2);
    EXPECT_FLOAT_EQ(objectBalls[0].speed, mean);
    EXPECT_FLOAT_EQ(objectBalls[1].speed, mean);
    EXPECT_FLOAT_EQ(objectBalls[0].dirX, -1.f);
    EXPECT_FLOAT_EQ(objectBalls[1].dirX, 1.f);
    // Measured from the starting positions: 20 - 15 = 5. After the roll the centres would be 14.5
    // apart and the overlap 5.5.
    EXPECT_EQ(objectBalls[0].overlap, 5.f);
    EXPECT_EQ(objectBalls[0].hitByCue, 0);
    EXPECT_EQ(objectBalls[1].hitByCue, 0);
    const float push = 5.f * 50.f * dt;
    EXPECT_FLOAT_EQ(objectBalls[0].x, s0 * 50.f * dt - push);
    EXPECT_FLOAT_EQ(objectBalls[1].x, 15.f + s1 * 50.f * dt + push);
}

// A later contact overwrites the direction set by an earlier one, and the contact with
// objectBalls[1] is the last to act on the cue ball. Visiting the object balls in the other order
// would turn dirZ to 1. The object balls are 30 apart and do not touch, so the 4 sounds are two
// pairs visited twice.
TEST_F(Physics, CueBallTouchingBothLeavesAwayFromTheRedBall) {
    cueBall = restingBall(0.f, 0.f);
    cueBall.speed = 2.f;
    objectBalls[0] = restingBall(0.f, -15.f);
    objectBalls[1] = restingBall(0.f, 15.f);
    stepBalls();
    EXPECT_EQ(hitSounds(), 4);
    EXPECT_EQ(objectBalls[0].hitByCue, 1);
    EXPECT_EQ(objectBalls[1].hitByCue, 1);
    EXPECT_FLOAT_EQ(cueBall.dirX, 0.f);
    EXPECT_FLOAT_EQ(cueBall.dirZ, -1.f);
}

// The result line needs both flags, and the two hits may fall in different frames, so a step may
// raise a flag but must not clear one.
TEST_F(Physics, EarlierFlagsSurviveAStepWithoutContact) {
    objectBalls[0].hitByCue = 1;
    objectBalls[1].speed = 5.f;
    for (int i = 0; i < 30; ++i) stepBalls();
    EXPECT_EQ(objectBalls[0].hitByCue, 1);
    EXPECT_EQ(objectBalls[1].hitByCue, 0);
}

// Both balls are at rest, so the push alone parts them. The overlap is the full 20, which moves
// either ball by 20 * 50 / 60 = 16.7 and leaves them about 33 apart. The push grows with the frame
// time, so shorter frames need more steps.
TEST_F(Physics, CoincidentBallsAreDrivenApart) {
    cueBall = restingBall(0.f, 0.f);
    objectBalls[0] = restingBall(0.f, 0.f);
    stepBalls();
    EXPECT_TRUE(std::isfinite(cueBall.x) && std::isfinite(objectBalls[0].x));
    EXPECT_GT(std::abs(cueBall.x - objectBalls[0].x), 20.f) << "at 60 fps the push-out clears the overlap";
    EXPECT_EQ(objectBalls[0].hitByCue, 1);
}

// ---- Whole runs ----

TEST_F(Physics, FullPowerStrokeRunsAbout5734UnitsIn15Seconds) {
    // The expected path is the mean speed 7.5 times 50 times 15.29 seconds, about 5734. Moving by
    // the already reduced speed falls short of this by roughly 6 units at 60 frames a second,
    // which the tolerance covers.
    const float dt = 1.f / 60.f;
    cueBall = restingBall(-100.f, -60.f);
    cueBall.dirX = 1.f;
    cueBall.dirZ = 0.f;
    cueBall.speed = 15.f;
    // The fixture's place for this ball, z = -80, is exactly 20 from the cue ball's line at z =
    // -60, right at the contact limit.
    objectBalls[1] = restingBall(150.f, 80.f);  // well off the cue ball's line
    int frames = 0;
    double path = 0;
    int bounces = 0;
    while (cueBall.speed > 0.f && frames < 10000) {
        // A step first brings the ball back inside the cushions and then moves it. Doing the same
        // to a copy keeps that correction out of the path length and reveals a bounce as a changed
        // dirX.
        Ball start = cueBall;
        bounceOffCushions(start);  // where this step's motion begins
        if (start.dirX != cueBall.dirX) ++bounces;
        stepBalls();
        path += std::hypot(cueBall.x - start.x, cueBall.z - start.z);
        ++frames;
    }
    EXPECT_NEAR(frames * dt, 15.f / SPEED_LOSS, 0.05f);
    EXPECT_NEAR(path, 5734.0, 15.0);
    // The centre has 340 units between the x cushions, and 5734 / 340 is nearly 17 crossings.
    EXPECT_GE(bounces, 15);
    EXPECT_EQ(hitSounds(), 0);
}

TEST_F(Physics, LongFramesKeepEverythingFiniteAndBallsReturnToTheTable) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    // Frame times from a tenth of a millisecond up to a day.
    std::uniform_real_distribution<float> exponent(-4.f, std::log10(86400.f));
    Ball* balls[3] = {&cueBall, &objectBalls[0], &objectBalls[1]};
    for (int round = 0; round < 200; ++round) {
        for (Ball* b : balls) {
            *b = restingBall(unit(random) * 170.f, unit(random) * 95.f);
            float angle = unit(random) * 3.14159f;
            b->dirX = std::cos(angle);
            b->dirZ = std::sin(angle);
            b->speed = (unit(random) + 1.f) * 15.f;
        }
        if (round % 10 == 0) objectBalls[0] = cueBall;  // coincident centres now and then
        for (int step = 0; step < 20; ++step) {
            // Drawing the exponent evenly gives short and long frames equal weight per power of
            // ten; -3, for example, is a frame of one millisecond. Drawing the time itself would
            // yield almost nothing but very long frames.
            mainWindow.timer.frameTime = std::pow(10.f, exponent(random));
            stepBalls();
            for (Ball* b : balls) {
                for (float v : {b->x, b->z, b->dirX, b->dirZ, b->speed, b->overlap, b->moveX})
                    ASSERT_TRUE(std::isfinite(v)) << "round " << round << " step " << step;
                ASSERT_GE(b->speed, 0.f);
                // A step may end with a ball beyond a cushion, because the correction happens at
                // the start of the next one. The bounds are therefore checked on a corrected copy,
                // leaving the real ball as it is.
                Ball next = *b;
                bounceOffCushions(next);
                ASSERT_GE(next.x, -175.f);
                ASSERT_LE(next.x, 165.f);
                ASSERT_GE(next.z, -95.f);
                ASSERT_LE(next.z, 90.f);
            }
        }
    }
}

// ---- A stall ----

struct StallCase {
    const char* name;
    // Yellow is loaded into objectBalls[0] and red into objectBalls[1].
    Ball cue, yellow, red;
};

// The direction should have length 1, as the distance rolled is the direction times the speed.
Ball rolling(float x, float z, float dirX, float dirZ, float speed) {
    Ball b = restingBall(x, z);
    b.dirX = dirX;
    b.dirZ = dirZ;
    b.speed = speed;
    return b;
}

// One step after a frame of `seconds` on the test clock, from the case's balls.
struct StepResult {
    Ball balls[3];
    int sounds;
};

// The first tick takes the starting reading and the second measures the frame from it. The factor
// 1000000 relies on the caller having set that counter frequency, so 20 seconds become 20000000
// counts.
StepResult stepAfter(const StallCase& c, double seconds) {
    cueBall = c.cue;
    objectBalls[0] = c.yellow;
    objectBalls[1] = c.red;
    const int64_t start = fake::counterValue();
    fake::queueCounterReadings({start, start + static_cast<int64_t>(seconds * 1000000)});
    mainWindow.timer.tick();
    mainWindow.timer.tick();
    fake::clearCalls();
    stepBalls();
    const auto sounds = std::count(fake::calls().begin(), fake::calls().end(),
                                   std::string("System::playSound(-1, veri/shoot.wav, false)"));
    return {{cueBall, objectBalls[0], objectBalls[1]}, static_cast<int>(sounds)};
}

// The game stopped for 20 s (a debugger, a swapping or suspended machine) while the balls
// roll: the frame after it moves them as the longest whole frame does, and they roll on.
TEST_F(Physics, AStallMidRollStepsAsTheLongestWholeFrame) {
    const StallCase cases[] = {
        {"rolling", rolling(-100, 0, 0.6f, 0.8f, 10), restingBall(0, 80), restingBall(150, -80)},
        {"cue ball inside the yellow", rolling(-5, 0, 1, 0, 8), restingBall(10, 0),
         restingBall(150, -80)},
        {"object balls touching", restingBall(-150, -80), rolling(0, 0, 1, 0, 6),
         rolling(16, 4, -1, 0, 3)},
    };
    fake::setPerformanceFrequency(1000000);
    mainWindow.timer = FrameTimer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StepResult whole = stepAfter(c, MAX_FRAME_STEP);
        const StepResult stalled = stepAfter(c, 20.0);
        // The timer still reports the full 20 seconds, so the limit on the step is applied by
        // stepBalls and not by the clock.
        ASSERT_FLOAT_EQ(mainWindow.timer.frameTime, 20.0f);
        EXPECT_EQ(stalled.sounds, whole.sounds);
        const Ball* before[3] = {&c.cue, &c.yellow, &c.red};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Ball& b = stalled.balls[i];
            // Equality is exact because both runs must do the same arithmetic with the same
            // limited step.
            EXPECT_EQ(b.x, whole.balls[i].x);
            EXPECT_EQ(b.z, whole.balls[i].z);
            EXPECT_EQ(b.dirX, whole.balls[i].dirX);
            EXPECT_EQ(b.dirZ, whole.balls[i].dirZ);
            EXPECT_EQ(b.speed, whole.balls[i].speed);
            EXPECT_EQ(b.hitByCue, whole.balls[i].hitByCue);
            // Still on the table, and a ball that rolled rolls on.
            EXPECT_GE(b.x, -175.f);
            EXPECT_LE(b.x, 165.f);
            EXPECT_GE(b.z, -95.f);
            EXPECT_LE(b.z, 90.f);
            // Without the limit, 20 seconds of friction would take 19.62 off the speed and stop
            // even the ball that starts with 10. Balls that were at rest are left out, since they
            // may rightly stay so.
            if (before[i]->speed > 0.f) {
                EXPECT_GT(b.speed, 0.f);
            }
        }
    }
}

}  // namespace
