// Cases that run the game start as a fresh process would: the test backend at its start and
// the one window object (a static of the game's) constructed anew.
#pragma once

#include <new>

#include "fake_control.h"
#include "platform/gl_window.h"

namespace testsupport {

// The window object as its constructor leaves it, with its timer's first reading.
inline void renewMainWindow() {
    mainWindow.~GLWindow();
    new (&mainWindow) GLWindow();
}

inline void freshGame() {
    fake::resetAll();
    renewMainWindow();
}

}  // namespace testsupport
