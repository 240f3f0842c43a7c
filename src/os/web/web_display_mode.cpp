// The display mode in the page: the canvas is always 1024 x 768 pixels and the page scales it
// with 4:3 kept (web_page.js); "full screen" is the page's own request through the Fullscreen
// API, which only the player can make (button or F11), so a mode change only checks the mode.
#include "sdl/sdl_core.h"

namespace {

constexpr int CANVAS_WIDTH = 1024;
constexpr int CANVAS_HEIGHT = 768;

}  // namespace

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    if (!mode) return DISP_CHANGE_SUCCESSFUL;  // the page leaves full screen by itself
    HWND target = nullptr;
    if (LONG refused = sdl::checkModeRequest(*mode, &target); refused != DISP_CHANGE_SUCCESSFUL)
        return refused;
    int width = CANVAS_WIDTH, height = CANVAS_HEIGHT;
    sdl::requestedSize(*mode, &width, &height);
    // The canvas shows one mode only.
    if (width != CANVAS_WIDTH || height != CANVAS_HEIGHT) return DISP_CHANGE_BADMODE;
    SDL_SetWindowSize(target->sdl, width, height);
    return DISP_CHANGE_SUCCESSFUL;
}
