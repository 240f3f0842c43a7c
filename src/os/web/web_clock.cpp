// The performance counter and the millisecond clock in the page: the monotonic clock, or, when
// the page has set Module.testClockMs before the game starts (index.html's ?clock=MS), that
// value in milliseconds. The page's tests freeze the game's time that way and step it by
// assigning a new value, so that the turning menu can be drawn at a chosen moment; assigning
// null lets the game's time run on.
#include <emscripten.h>

#include <cmath>
#include <ctime>

#include "os/win32.h"

namespace {

// Decided once: the frame timer reads the clock during static construction, after the page's
// Module object exists, so an unset hook costs the real page nothing later.
bool testClockSet() {
    static const bool set = EM_ASM_INT({ return typeof Module.testClockMs === 'number' ? 1 : 0; });
    return set;
}

LONGLONG nanoseconds() {
    if (testClockSet()) {
        // A number stands; null lets the clock run on from the last value without a jump.
        const double ms = EM_ASM_DOUBLE({
            var c = Module.testClockMs;
            if (typeof c === 'number') {
                Module.testClockLast = c;
                Module.testClockBase = undefined;
                return c;
            }
            if (Module.testClockBase === undefined)
                Module.testClockBase = performance.now() - (Module.testClockLast || 0);
            return performance.now() - Module.testClockBase;
        });
        return std::isfinite(ms) && ms > 0 ? static_cast<LONGLONG>(std::llround(ms * 1e6)) : 0;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<LONGLONG>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = nanoseconds();
    return TRUE;
}

DWORD timeGetTime() {
    // Wraps after about 49.7 days, as the millisecond clock always has.
    return static_cast<DWORD>(nanoseconds() / 1000000LL);
}
