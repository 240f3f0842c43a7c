// What SDL does not tell about the X server its windows live on.
#pragma once

#include <SDL.h>

namespace desktop {

// True when the window is on an X server where no window manager takes full-screen requests
// (EWMH _NET_WM_STATE_FULLSCREEN): a kiosk or xinit session. False under such a manager and
// off X (Wayland compositors always take them).
bool onBareXServer(SDL_Window* window);

// The left, right and middle buttons (SDL masks) as the X server knows them at this moment;
// false when `window` is not on an X11 display.
bool serverMouseButtons(SDL_Window* window, Uint32* buttons);

}  // namespace desktop
