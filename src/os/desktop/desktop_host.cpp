// The desktop's answers to the SDL core (sdl/sdl_host.h) and to the sound layer
// (sound/sound_host.h): an X11 or Wayland display, the mode put back on every way out, the
// buttons from the X server, relative mouse motion, the monotonic clock as it is.
#include <cstdlib>
#include <cstring>

#include "desktop/desktop.h"
#include "desktop/desktop_audio_probe.h"
#include "desktop/desktop_x11.h"
#include "sdl/sdl_host.h"
#include "sound/sound_host.h"

namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

namespace sdl::host {

void messageCheck() { desktop::serviceSignals(); }

bool videoMayStart() {
    // Without a display server to talk to SDL would settle for a driver that draws nowhere.
    return envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

bool showsOnDisplay(const char* driver) {
    return std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0;
}

void videoStarted() { desktop::installExitHooks(); }

void windowDestroyed() { desktop::windowDestroyed(); }

void screenToMode(int* x, int* y) { desktop::screenToFrame(x, y); }

bool serverMouseButtons(SDL_Window* window, Uint32* buttons) {
    return desktop::serverMouseButtons(window, buttons);
}

bool relativeMouseAllowed() { return true; }

// SDL's relative state and buttons are the mouse.
bool readMouse(int*, int*, Uint32*) { return false; }

// SDL's keyboard focus leaves our windows when another program takes it.
bool hasInputFocus(SDL_Window* focus) { return focus != nullptr; }

// The game's time is the monotonic clock's.
bool clockOverride(LONGLONG&) { return false; }

}  // namespace sdl::host

namespace sound::host {

bool outputMayExist() { return desktop::audioOutputMayExist(); }

}  // namespace sound::host
