// The time one frame may move the game on. A stall (a debugger, a swapping or a suspended
// machine) ends in one frame that measured all of it; that frame charges the stroke and moves
// the balls as the longest whole frame does, not by the time the game stood still.
#pragma once

#include <algorithm>

#include "platform/gl_window.h"

// Above the slowest frames measured (0.12 s: the browser page on two cores with a software
// renderer), so frames that are only slow keep their whole time.
constexpr float MAX_FRAME_STEP = 0.125f;

inline float frameStep() { return std::min(mainWindow.timer.frameTime, MAX_FRAME_STEP); }
