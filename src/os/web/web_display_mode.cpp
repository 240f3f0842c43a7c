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
    if (!sdl::displayPresent()) return DISP_CHANGE_FAILED;
    if (mode->dmFields & DM_BITSPERPEL) {
        DWORD bits = mode->dmBitsPerPel;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DISP_CHANGE_BADMODE;
    }
    const auto& windows = sdl::liveWindows();
    if (windows.empty()) return DISP_CHANGE_FAILED;
    int width = CANVAS_WIDTH, height = CANVAS_HEIGHT;
    if (mode->dmFields & DM_PELSWIDTH) width = static_cast<int>(mode->dmPelsWidth);
    if (mode->dmFields & DM_PELSHEIGHT) height = static_cast<int>(mode->dmPelsHeight);
    // The canvas shows one mode only.
    if (width != CANVAS_WIDTH || height != CANVAS_HEIGHT) return DISP_CHANGE_BADMODE;
    SDL_SetWindowSize(windows.back()->sdl, width, height);
    return DISP_CHANGE_SUCCESSFUL;
}
