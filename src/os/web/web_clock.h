// The page's test clock (index.html's ?clock=MS), read by the SDL backend's clocks.
#pragma once

#include "os/win32.h"

namespace webos {

// True, with the time in `nanoseconds`, when the page has set a test clock.
bool testClockNanoseconds(LONGLONG& nanoseconds);

}  // namespace webos
