// What the web host's files share.
#pragma once

#include "os/win32.h"

namespace web {

// A frame is on the canvas: the browser gets its turn to show it and run its events.
void frameShown();

// True, with the time in `nanoseconds`, when the page has set a test clock. Only the test
// pages have one (web_test_clock.cpp); the player's page answers false (web_no_test_clock.cpp).
bool testClockNanoseconds(LONGLONG& nanoseconds);

// The monotonic clock, and the time the page spent hidden, which the game's clocks leave out
// (web_clock.cpp).
LONGLONG monotonicNanoseconds();
void pageWasHidden(LONGLONG nanoseconds);

}  // namespace web
