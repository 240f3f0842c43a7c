// What the web host's files share.
#pragma once

#include "os/win32.h"

namespace web {

// A frame is on the canvas: the browser gets its turn to show it and run its events.
void frameShown();

// True, with the time in `nanoseconds`, when the page has set a test clock (web_clock.cpp).
bool testClockNanoseconds(LONGLONG& nanoseconds);

}  // namespace web
