#include "platform/frame_timer.h"

#include "os/win32.h"

namespace {

int64_t readCounter() {
    LARGE_INTEGER value;
    value.QuadPart = 0;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

}  // namespace

FrameTimer::FrameTimer() {
    LARGE_INTEGER counts;
    counts.QuadPart = 0;
    QueryPerformanceFrequency(&counts);
    frequency = counts.QuadPart;
    previous = readCounter();
    now = previous;
    lastRateUpdate = previous;
    framesCounted = 0;
    framesPerSecond = 0;
    frameTime = 0;
    rateInterval = frequency >> 1;
    tick();
}

void FrameTimer::tick() {
    now = readCounter();
    ++framesCounted;
    // Without a high-resolution counter there is no time to measure: the game stands still
    // rather than dividing by zero.
    if (frequency <= 0) {
        frameTime = 0;
        previous = now;
        return;
    }
    // Differences are taken on the 64-bit readings so that long uptimes lose no precision.
    const double seconds = static_cast<double>(now - previous) / static_cast<double>(frequency);
    frameTime = static_cast<float>(seconds);
    const int64_t sinceRate = now - lastRateUpdate;
    if (sinceRate >= rateInterval) {
        framesPerSecond = static_cast<float>(
            static_cast<double>(framesCounted) /
            (static_cast<double>(sinceRate) / static_cast<double>(frequency)));
        lastRateUpdate = now;
        framesCounted = 0;
    }
    previous = now;
}
