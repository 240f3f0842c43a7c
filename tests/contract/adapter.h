// What each backend's adapter gives the contract cases: the set-up that the platform's own
// interface cannot express (clearing a test double, answering a box as a user would,
// putting another program's window in front, letting time pass). The cases themselves see
// only the public declarations, so the same case runs on every backend.
#pragma once

#include "os/win32.h"

namespace contract {

// "fake", "sdl", "web" or "win32".
const char* backendName();

// True for the Windows build running under Wine, where a few answers are known to differ
// from Windows; the cases hold the stand-ins to Windows.
bool runsUnderWine();

// Around every case: the fake clears its state; the real systems keep theirs.
void beginCase();
void endCase();

// Arranges for the next message box titled `title` to be dismissed with its OK button, as
// a user would dismiss it. After MessageBoxA has returned, messageBoxWasAnswered tells
// whether that box was the one seen.
void answerNextMessageBox(const char* title);
bool messageBoxWasAnswered();

// Asks the window to close as the window manager does for its close button.
void requestClose(HWND window);

// Gives the keyboard focus to a window of another program, or back to `window`, and waits
// until the change has arrived (the real system's messages meanwhile are dispatched, as the
// game's loop would); false when it did not in time.
bool otherWindowToFront();
bool windowToFront(HWND window);

// Lets at least `ms` milliseconds pass on both clocks.
void letTimePass(unsigned ms);

// Attaches one joystick with two axes and two buttons for the input cases, or detaches it;
// attachJoystick is false when the backend can have none.
bool attachJoystick();
void detachJoystick();

}  // namespace contract
