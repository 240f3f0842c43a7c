// Measures real time per frame with the high-resolution performance counter.
#pragma once

#include <cstdint>

class FrameTimer {
public:
    FrameTimer();
    void tick();

    uint32_t framesCounted;
    float framesPerSecond;
    float frameTime;  // seconds between the two most recent ticks
    int64_t frequency;
    int64_t now;
    int64_t previous;
    int64_t lastRateUpdate;
    int64_t rateInterval;
};
