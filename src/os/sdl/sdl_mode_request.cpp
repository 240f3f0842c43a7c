// What every host checks of a display mode request before it sets the mode its own way.
#include "sdl/sdl_core.h"

namespace sdl {

LONG checkModeRequest(const DEVMODEA& mode, HWND* window) {
    if (!displayPresent()) return DISP_CHANGE_FAILED;
    if (mode.dmFields & DM_BITSPERPEL) {
        // The screen's depth is fixed; anything a true-colour screen shows is accepted.
        const DWORD bits = mode.dmBitsPerPel;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DISP_CHANGE_BADMODE;
    }
    const auto& windows = liveWindows();
    if (windows.empty()) return DISP_CHANGE_FAILED;
    *window = windows.back();
    return DISP_CHANGE_SUCCESSFUL;
}

void requestedSize(const DEVMODEA& mode, int* width, int* height) {
    if (mode.dmFields & DM_PELSWIDTH) *width = static_cast<int>(mode.dmPelsWidth);
    if (mode.dmFields & DM_PELSHEIGHT) *height = static_cast<int>(mode.dmPelsHeight);
}

}  // namespace sdl
