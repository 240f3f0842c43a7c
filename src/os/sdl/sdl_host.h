// What a host gives the SDL core: the few places where the desktop and the browser differ
// under the same SDL2 calls. Each host (src/os/desktop, src/os/web) defines every entry once;
// the core calls them and never asks which host it runs on.
#pragma once

#include <SDL.h>

#include "os/win32.h"

namespace sdl::host {

// Called as each PeekMessageA starts: the host's turn in the message loop. The desktop ends
// the process there when a termination signal waits; the browser gets its turn to run its
// events when no frame gave it one since the last call.
void messageCheck();

// Before SDL video starts: false when there is nothing it could show on, so that SDL does
// not settle for a driver that draws nowhere.
bool videoMayStart();
// Whether the video driver SDL picked shows on a display the player sees.
bool showsOnDisplay(const char* driver);
// SDL video has started on a display: the host puts in place what restores the display mode
// on every way out.
void videoStarted();

// A window is gone.
void windowDestroyed();

// A point on the screen, in the coordinates of the display mode the game set.
void screenToMode(int* x, int* y);

// The left, right and middle buttons (SDL masks) as the display server knows them at this
// moment; false when the host cannot ask it.
bool serverMouseButtons(SDL_Window* window, Uint32* buttons);

// Whether an acquired mouse may put SDL into relative mode.
bool relativeMouseAllowed();

// The mouse's motion since the last read (counts) and its buttons (SDL masks), when the host
// has a source of its own for them; false: SDL's relative state and buttons are the mouse.
bool readMouse(int* dx, int* dy, Uint32* buttons);

// Whether `focus`, SDL's keyboard focus, is a window of ours in front of the player.
bool hasInputFocus(SDL_Window* focus);

// True, with the time in `nanoseconds`, when the host stands the game's clocks.
bool clockOverride(LONGLONG& nanoseconds);

// ---- GL contexts: the WGL calls over SDL's contexts (sdl_wgl.cpp) ----

// What the host keeps beside each context; it defines the record.
struct ContextState;
// Sets SDL's attributes for a new context, after the pixel format's have been set.
void contextAttributes();
// A context was made for `window` and is current for the moment: the host's record of it.
ContextState* contextMade(HWND window);
// wglMakeCurrent made `context` current, drawing into `window` (null and null: none).
void contextCurrent(HGLRC context, HWND window);
// wglDeleteContext is about to delete the live `context`: the host lets go of its record.
void contextDeleted(HGLRC context);
// SwapBuffers shows `window`'s back buffer; `current` is the context drawing into it, or
// null when none does. Called just before and just after SDL's swap.
void beforeSwap(HWND window, HGLRC current);
void afterSwap(HWND window, HGLRC current);

}  // namespace sdl::host
