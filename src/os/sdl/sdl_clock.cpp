// The performance counter and the millisecond clock, both from the monotonic clock. No state:
// the frame timer reads them during static construction.
#include <ctime>

#include "os/win32.h"
#include "sdl/sdl_host.h"

namespace {

LONGLONG monotonicNanoseconds() {
    if (LONGLONG standing; sdl::host::clockOverride(standing)) return standing;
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
    count->QuadPart = monotonicNanoseconds();
    return TRUE;
}

DWORD timeGetTime() {
    // Wraps after about 49.7 days, as the millisecond clock always has.
    return static_cast<DWORD>(monotonicNanoseconds() / 1000000LL);
}
