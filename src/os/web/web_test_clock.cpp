// The test pages' clock: with ?clock=MS in the page's address, or Module.testClockMs set
// before the game starts, the game's clocks read that value in milliseconds. The page's
// tests freeze the game's time that way and step it by assigning a new value, so that the
// turning menu can be drawn at a chosen moment; assigning null lets the game's time run on.
#include <emscripten.h>

#include <cmath>

#include "web/web.h"

namespace {

// Decided once: the frame timer reads the clock during static construction, after the page's
// Module object exists, so an unset hook costs the real page nothing later.
bool testClockSet() {
    static const bool set = EM_ASM_INT({
        var m = /[?&]clock=([0-9.]+)/.exec(location.search);
        if (m && typeof Module.testClockMs !== 'number') Module.testClockMs = Number(m[1]);
        return typeof Module.testClockMs === 'number' ? 1 : 0;
    });
    return set;
}

}  // namespace

namespace web {

bool testClockNanoseconds(LONGLONG& nanoseconds) {
    if (!testClockSet()) return false;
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
    nanoseconds = std::isfinite(ms) && ms > 0 ? static_cast<LONGLONG>(std::llround(ms * 1e6)) : 0;
    return true;
}

}  // namespace web
