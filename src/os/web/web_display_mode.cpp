// The display mode in the page: the canvas is always 1024 x 768 pixels and the page scales it
// with 4:3 kept (web_page.js); "full screen" is the page's own request through the Fullscreen
// API, which only the player can make (button or F11), so a mode change only checks the mode.
// Each frame the game gives the browser its turn (yieldToBrowser).
#include <emscripten.h>

#include "sdl/sdl_internal.h"
#include "web_frame.h"

namespace {

constexpr int CANVAS_WIDTH = 1024;
constexpr int CANVAS_HEIGHT = 768;

bool swappedSinceLastPeek = true;

}  // namespace

namespace weblayer {

void frameShown() {
    swappedSinceLastPeek = true;
    // The page counts frames (tests, measurements).
    EM_ASM({ Module.framesShown = (Module.framesShown || 0) + 1; });
    emscripten_sleep(0);
}

}  // namespace weblayer

namespace sdlos {

// Called as each PeekMessage starts. A frame's swap already gave the browser its turn; a loop
// that only peeks (nothing drawn) must give it too, or the page would hang.
void serviceSignals() {
    if (!swappedSinceLastPeek) emscripten_sleep(0);
    swappedSinceLastPeek = false;
}

void installExitHooks() {}

void windowDestroyed() {}

void setDisplayRestoreProbe(void (*)()) {}

void setInMessageBox(bool) {}

// The canvas is the mode's own size: no scaled mode to map a point into.
void screenToFrame(int*, int*) {}

}  // namespace sdlos

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    if (!mode) return DISP_CHANGE_SUCCESSFUL;  // the page leaves full screen by itself
    if (!sdlos::displayPresent()) return DISP_CHANGE_FAILED;
    if (mode->dmFields & DM_BITSPERPEL) {
        DWORD bits = mode->dmBitsPerPel;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DISP_CHANGE_BADMODE;
    }
    const auto& windows = sdlos::liveWindows();
    if (windows.empty()) return DISP_CHANGE_FAILED;
    int width = CANVAS_WIDTH, height = CANVAS_HEIGHT;
    if (mode->dmFields & DM_PELSWIDTH) width = static_cast<int>(mode->dmPelsWidth);
    if (mode->dmFields & DM_PELSHEIGHT) height = static_cast<int>(mode->dmPelsHeight);
    // The canvas shows one mode only.
    if (width != CANVAS_WIDTH || height != CANVAS_HEIGHT) return DISP_CHANGE_BADMODE;
    SDL_SetWindowSize(windows.back()->sdl, width, height);
    return DISP_CHANGE_SUCCESSFUL;
}
