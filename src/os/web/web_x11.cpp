// The browser has no X server: what the SDL files ask of one has the answer "not on X11".
#include "sdl/sdl_x11.h"

namespace sdlos {

bool onBareXServer(SDL_Window*) { return false; }

bool serverMouseButtons(SDL_Window*, Uint32*) { return false; }

}  // namespace sdlos
