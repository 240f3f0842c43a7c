// What the desktop host's files share: the display mode and its restoration, the scaled
// mode's frame, and the state of a message box.
#pragma once

#include "sdl/sdl_core.h"

namespace desktop {

// Whether the program has changed the display mode (desktop_display_mode.cpp); the signal
// handlers read it.
bool modeChanged();
// Takes every full-screen window out of full screen: the desktop's mode is back.
void restoreDisplayMode();

// The hooks that put the display mode back on exit, termination signals and crashes
// (desktop_exit_hooks.cpp), installed once when video starts.
void installExitHooks();
// A termination signal is waiting: restores the mode and ends the process by that signal.
void serviceSignals();
// A window is gone: the mode counts as the desktop's once no window is full screen.
void windowDestroyed();

// Tests: called after each window the backend takes out of full screen to restore the mode,
// on whichever thread restores it (a crash restores from a thread of its own).
void setDisplayRestoreProbe(void (*probe)());

// A display mode the screen lacks is shown as a driver shows it on a fixed panel: the window
// covers the screen, the program draws into a frame of the mode's size (a framebuffer object
// while its context is current), and each swap fits that frame to the screen, aspect kept,
// centred, black beside it. frameWidth 0: the window shows its own pixels.
struct FrameFit {
    int x = 0, y = 0, width = 0, height = 0;  // in window pixels, y from the top
};
FrameFit fitFrame(HWND window);
// Binds the frame of `window` (or the window's own framebuffer, when it has none) if the
// current context draws into that window. False when a frame is needed but GL has no
// framebuffer objects.
bool bindFrame(HWND window);
// A point on the screen in the coordinates of the scaled mode, when a window shows one.
void screenToFrame(int* x, int* y);

// A message box is up: the main thread sits in it and does not pump messages.
void setInMessageBox(bool inside);
// Ends the helper processes SDL shows message boxes from. Signal-safe
// (desktop_box_helpers.cpp).
void endBoxHelpers();

}  // namespace desktop
