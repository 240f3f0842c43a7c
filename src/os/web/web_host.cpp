// The browser's answers to the SDL core (sdl/sdl_host.h) and to the sound layer
// (sound/sound_host.h): the canvas is the display, the browser gets its turn each frame,
// the page may stand the clocks, and the mouse moves without a pointer lock.
#include <emscripten.h>

#include <cstring>

#include "sdl/sdl_host.h"
#include "sound/sound_host.h"
#include "web/web.h"

namespace {

bool swappedSinceLastPeek = true;

}  // namespace

namespace web {

void frameShown() {
    swappedSinceLastPeek = true;
    // The page counts frames (tests, measurements).
    EM_ASM({ Module.framesShown = (Module.framesShown || 0) + 1; });
    emscripten_sleep(0);
}

}  // namespace web

namespace sdl::host {

// A frame's swap already gave the browser its turn; a loop that only peeks (nothing drawn)
// must give it too, or the page would hang.
void messageCheck() {
    if (!swappedSinceLastPeek) emscripten_sleep(0);
    swappedSinceLastPeek = false;
}

// The canvas is always there.
bool videoMayStart() { return true; }

// The browser's canvas.
bool showsOnDisplay(const char* driver) { return std::strcmp(driver, "emscripten") == 0; }

// The page's mode is the canvas's; nothing to put back.
void videoStarted() {}

// The mode stays the canvas's whatever window goes.
void windowDestroyed() {}

// The canvas is the mode's own size: no scaled mode to map a point into.
void screenToMode(int*, int*) {}

// The page has no display server to ask; SDL's own button state stands.
bool serverMouseButtons(SDL_Window*, Uint32*) { return false; }

// Relative mode is a pointer lock in the page, and the browser keeps ESC to leave the lock,
// so the game would never see it; motion comes without one.
bool relativeMouseAllowed() { return false; }

// In a page the keyboard focus stays on the canvas's window when the tab or the browser
// loses the focus; only the window's input-focus flag follows the page's blur and focus.
bool hasInputFocus(SDL_Window* focus) {
    return focus && (SDL_GetWindowFlags(focus) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool clockOverride(LONGLONG& nanoseconds) { return web::testClockNanoseconds(nanoseconds); }

}  // namespace sdl::host

namespace sound::host {

// In the page the output is the browser's WebAudio, which is always there (it may start
// suspended until the player's first click, and SDL resumes it then).
bool outputMayExist() { return true; }

}  // namespace sound::host
