// What SDL does not tell about the X server its windows live on.
#pragma once

#include <SDL.h>

namespace sdlos {

// True when the window is on X and a window manager runs there that takes full-screen
// requests (EWMH _NET_WM_STATE_FULLSCREEN). False on a bare X server and off X.
bool fullScreenManagerRunning(SDL_Window* window);

}  // namespace sdlos
