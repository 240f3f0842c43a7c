// The page's clock: the monotonic clock without the time the page spent hidden, when the
// frame loop sleeps (web_host.cpp). The game's frame after a hidden minute is an ordinary one.
// Test pages stand it instead (web_test_clock.cpp).
#include <ctime>

#include "sdl/sdl_host.h"
#include "web/web.h"

namespace {

LONGLONG hiddenNanoseconds = 0;

}  // namespace

namespace web {

LONGLONG monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<LONGLONG>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void pageWasHidden(LONGLONG nanoseconds) { hiddenNanoseconds += nanoseconds; }

}  // namespace web

namespace sdl::host {

bool clockOverride(LONGLONG& nanoseconds) {
    if (web::testClockNanoseconds(nanoseconds)) return true;
    nanoseconds = web::monotonicNanoseconds() - hiddenNanoseconds;
    return true;
}

}  // namespace sdl::host
