// The browser's answers to the SDL core (sdl/sdl_host.h) and to the sound layer
// (sound/sound_host.h): the canvas is the display, the browser gets its turn each frame and
// the loop sleeps while the page is hidden, and the mouse is what the page gives
// (index.html's Module.pointer: a pointer lock's motion, the page pointer, a finger).
#include <emscripten.h>

#include <cstring>

#include "sdl/sdl_host.h"
#include "sound/sound_host.h"
#include "web/web.h"
#include "web/web_pointer.h"

extern "C" {
// web_page.js: the page's pointer since the last read, into eight ints (dx, dy, x, y, follow,
// buttons, width, height); 0 when the page gives none.
int kinesis_pointer_read(int* out);
}

namespace {

bool swappedSinceLastPeek = true;

// The browser's turn: its events, its drawing of the canvas. A message to ourselves comes
// back as soon as the browser is done; a zero timeout (emscripten_sleep(0)) waits at least
// 4 ms once timeouts nest, as they do in a loop that never returns.
EM_ASYNC_JS(void, giveTheBrowserItsTurn, (), {
    await new Promise(function (resolve) {
        var channel = Module.turnChannel || (Module.turnChannel = new MessageChannel());
        channel.port1.onmessage = function () { resolve(); };
        channel.port2.postMessage(0);
    });
});

// A hidden page draws nothing anyone sees: the game waits, and its clocks leave the wait out.
void sleepWhileHidden() {
    if (!EM_ASM_INT({ return document.hidden ? 1 : 0; })) return;
    const LONGLONG from = web::monotonicNanoseconds();
    EM_ASM({ Module.sleeping = true; });
    while (EM_ASM_INT({ return document.hidden ? 1 : 0; })) emscripten_sleep(100);
    EM_ASM({ Module.sleeping = false; });
    web::pageWasHidden(web::monotonicNanoseconds() - from);
}

}  // namespace

namespace web {

void frameShown() {
    swappedSinceLastPeek = true;
    // The page counts frames and the main thread's time in each, from the browser's turn to
    // this swap: the game's code and its WebGL calls (tests/web/browser/measure.py).
    EM_ASM({
        var now = performance.now();
        Module.framesShown = (Module.framesShown || 0) + 1;
        if (Module.frameResumedAt !== undefined) {
            Module.busyMs = (Module.busyMs || 0) + now - Module.frameResumedAt;
            Module.busyFrames = (Module.busyFrames || 0) + 1;
        }
    });
    giveTheBrowserItsTurn();
    sleepWhileHidden();
    EM_ASM({ Module.frameResumedAt = performance.now(); });
}

}  // namespace web

namespace sdl::host {

// A frame's swap already gave the browser its turn; a loop that only peeks (nothing drawn)
// must give it too, or the page would hang.
void messageCheck() {
    if (!swappedSinceLastPeek) {
        giveTheBrowserItsTurn();
        sleepWhileHidden();
    }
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

// The page takes the pointer lock itself, on the player's clicks (SDL's would come without
// one and fail), and turns its end into the ESC the player pressed.
bool relativeMouseAllowed() { return false; }

bool readMouse(int* dx, int* dy, Uint32* buttons) {
    int p[8] = {};
    if (!kinesis_pointer_read(p)) return false;
    static web::PointerFollower follower(p[6], p[7]);
    if (p[4]) {
        follower.follow(p[2], p[3], dx, dy);
    } else {
        *dx = p[0];
        *dy = p[1];
        follower.moved(*dx, *dy);
    }
    *buttons = ((p[5] & 1) ? SDL_BUTTON_LMASK : 0) | ((p[5] & 2) ? SDL_BUTTON_RMASK : 0) |
               ((p[5] & 4) ? SDL_BUTTON_MMASK : 0);
    return true;
}

// In a page the keyboard focus stays on the canvas's window when the tab or the browser
// loses the focus; only the window's input-focus flag follows the page's blur and focus.
bool hasInputFocus(SDL_Window* focus) {
    return focus && (SDL_GetWindowFlags(focus) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

}  // namespace sdl::host

namespace sound::host {

// In the page the output is the browser's WebAudio, which is always there (it may start
// suspended until the player's first click, and SDL resumes it then).
bool outputMayExist() { return true; }

}  // namespace sound::host
