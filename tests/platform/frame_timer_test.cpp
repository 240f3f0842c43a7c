// The frame timer on scripted counter readings.
#include <gtest/gtest.h>

#include <cmath>

#include "fake_control.h"
#include "platform/frame_timer.h"

namespace {

// Feeds scripted performance counter readings to FrameTimer and checks the frame time, frame count
// and averaged rate it derives. Where the counter works, frequency and readings are set before the
// timer is built, because construction takes two readings: one directly and one through its first
// tick. Each later tick takes one more. The fake's state outlives a test, so the fixture resets it
// on both sides.
class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override { fake::resetAll(); }
    void TearDown() override { fake::resetAll(); }
};

TEST_F(FrameTimerTest, ConstructionReadsTheCounterAndTicksOnce) {
    fake::setPerformanceFrequency(3579545);
    fake::queueCounterReadings({1000, 1000});
    FrameTimer timer;
    EXPECT_EQ(timer.frequency, 3579545);
    EXPECT_EQ(timer.rateInterval, 1789772);
    EXPECT_EQ(timer.previous, 1000);
    EXPECT_EQ(timer.lastRateUpdate, 1000);
    EXPECT_EQ(timer.frameTime, 0.0f) << "two ticks with no time between them";
    EXPECT_EQ(timer.framesCounted, 1u);
    EXPECT_EQ(timer.framesPerSecond, 0.0f);
}

TEST_F(FrameTimerTest, FrameTimeIsTheTimeSinceThePreviousTick) {
    fake::setPerformanceFrequency(1000000);
    // The first two readings go to construction. The ticks then see 20000 counts (0.02 s), none,
    // and 50000 counts (0.05 s) at a million counts a second.
    fake::queueCounterReadings({0, 0, 20000, 20000, 70000});
    FrameTimer timer;
    timer.tick();
    EXPECT_FLOAT_EQ(timer.frameTime, 0.02f);
    timer.tick();
    EXPECT_EQ(timer.frameTime, 0.0f);
    timer.tick();
    EXPECT_FLOAT_EQ(timer.frameTime, 0.05f);
}

struct RateCase {
    int64_t countsSinceRate;
    bool computed;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.countsSinceRate << " counts"; }

class FrameRateInterval : public FrameTimerTest,
                          public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateInterval, ComputesOnlyOnceHalfASecondHasPassed) {
    const int64_t start = 10000;
    fake::setPerformanceFrequency(3579545);
    fake::queueCounterReadings({start, start, start + GetParam().countsSinceRate});
    FrameTimer timer;
    timer.tick();
    if (GetParam().computed) {
        // Construction already counted one frame, so this tick makes two. After 3579545 counts the
        // rate is 2 / 1 s = 2.
        EXPECT_FLOAT_EQ(timer.framesPerSecond,
                        static_cast<float>(2.0 / (GetParam().countsSinceRate / 3579545.0)));
        EXPECT_EQ(timer.framesCounted, 0u);
        EXPECT_EQ(timer.lastRateUpdate, start + GetParam().countsSinceRate);
    } else {
        EXPECT_EQ(timer.framesPerSecond, 0.0f);
        EXPECT_EQ(timer.framesCounted, 2u);
        EXPECT_EQ(timer.lastRateUpdate, start);
    }
}

// 3579545 / 2 drops the half and gives an interval of 1789772 counts: one count fewer must not
// compute a rate, exactly that many must.
INSTANTIATE_TEST_SUITE_P(HalfSecondEdge, FrameRateInterval,
                         ::testing::Values(RateCase{1789771, false}, RateCase{1789772, true},
                                           RateCase{3579545, true}));

TEST_F(FrameTimerTest, TenTicksOverHalfASecondGiveTwentyFramesPerSecond) {
    fake::setPerformanceFrequency(1000000);
    // Construction, then a tick that computes a rate at 500 000, then ten ticks to 1 000 000.
    std::vector<int64_t> readings = {0, 0, 500000};
    for (int i = 1; i <= 10; ++i) readings.push_back(500000 + i * 50000);
    fake::queueCounterReadings(readings);
    FrameTimer timer;
    timer.tick();
    ASSERT_EQ(timer.lastRateUpdate, 500000);
    // The rate here is 2 frames in 0.5 s, so 4. It differs from the final 10 / 0.5 s = 20, so the
    // loop can tell a kept rate from a new one.
    const float earlierRate = timer.framesPerSecond;
    for (int i = 1; i < 10; ++i) {
        timer.tick();
        EXPECT_EQ(timer.framesPerSecond, earlierRate) << "kept between computations";
    }
    timer.tick();
    EXPECT_FLOAT_EQ(timer.framesPerSecond, 20.0f);
    EXPECT_EQ(timer.framesCounted, 0u);
}

TEST_F(FrameTimerTest, LargeReadingsKeepFrameTimesExactToTheCount) {
    fake::setPerformanceFrequency(10000000);
    // About 29 years of uptime at 10 MHz: far beyond what a float could hold to the count.
    const int64_t base = int64_t{1} << 62;
    // Near 2^62 neighbouring doubles are 1024 apart, so readings have to be subtracted as integers
    // before any conversion.
    fake::queueCounterReadings({base, base + 1, base + 1 + 166667});
    FrameTimer timer;
    EXPECT_FLOAT_EQ(timer.frameTime, 1e-7f);
    timer.tick();
    EXPECT_FLOAT_EQ(timer.frameTime, 0.0166667f);
}

TEST_F(FrameTimerTest, NoHighResolutionCounterGivesZeroFrameTimes) {
    // Dividing by a frequency of zero would give infinity or NaN, so the frame time has to stay 0
    // and the rate finite.
    fake::failCall("QueryPerformanceFrequency", 0);
    FrameTimer timer;
    EXPECT_EQ(timer.frequency, 0);
    for (int i = 0; i < 5; ++i) {
        timer.tick();
        EXPECT_EQ(timer.frameTime, 0.0f);
        EXPECT_TRUE(std::isfinite(timer.framesPerSecond));
    }
}

}  // namespace
