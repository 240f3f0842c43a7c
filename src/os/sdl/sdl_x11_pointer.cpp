// The pointer buttons as the X server knows them. Kept apart: Xlib's names (None, Status,
// Window...) would collide with the platform declarations the other files use.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "sdl/sdl_internal.h"

bool sdlos::serverMouseButtons(SDL_Window* window, Uint32* buttons) {
    if (!window || !buttons) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    ::Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                       &mask))
        return false;
    *buttons = ((mask & Button1Mask) ? SDL_BUTTON_LMASK : 0) |
               ((mask & Button2Mask) ? SDL_BUTTON_MMASK : 0) |
               ((mask & Button3Mask) ? SDL_BUTTON_RMASK : 0);
    return true;
}
