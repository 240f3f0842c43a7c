// The display mode over SDL2 video: the full-screen mode the game asks for, a window that
// covers a screen already in that mode, or a scaled mode where the screen lacks it.
#include <csignal>

#include "desktop/desktop.h"
#include "desktop/desktop_x11.h"

namespace {

volatile sig_atomic_t changed = 0;
void (*restoreProbe)() = nullptr;

bool anyFullscreen() {
    for (HWND w : sdl::liveWindows())
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) return true;
    return false;
}

// Puts `window` into a width x height full-screen mode, or keeps a window of that size
// when the display has no such mode but is large enough to show it whole.
LONG applyMode(HWND window, int width, int height) {
    SDL_Window* sdl = window->sdl;
    int display = SDL_GetWindowDisplayIndex(sdl);
    if (display < 0) display = 0;
    SDL_DisplayMode desktopMode{};
    if (SDL_GetDesktopDisplayMode(display, &desktopMode) != 0) return DISP_CHANGE_FAILED;

    SDL_DisplayMode chosen{};
    bool found = false;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count && !found; ++i) {
        SDL_DisplayMode m{};
        // Modes come sorted with the highest refresh first for each size.
        if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w == width && m.h == height) {
            chosen = m;
            found = true;
        }
    }
    const bool bare = desktop::onBareXServer(sdl);
    // Whatever follows, the window shows its own pixels unless it ends in a scaled mode.
    window->frameWidth = window->frameHeight = 0;
    desktop::bindFrame(window);
    if (found && bare && desktopMode.w == width && desktopMode.h == height) {
        // A bare X server already shows this mode. Nobody there answers SDL's full-screen
        // request, so SDL would wait 100 ms for it in vain: the window covers the screen
        // by itself.
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowSize(sdl, width, height);
        SDL_SetWindowPosition(sdl, 0, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (found) {
        // SDL waits up to 100 ms for the size change that going full screen brings; under a
        // window manager a window already at the screen's size gets none, so it starts a
        // pixel short and the manager brings it to full size. Without one the window keeps
        // the size it is given, so it gets the full one.
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        const bool shortened = !bare && w == desktopMode.w && h == desktopMode.h;
        SDL_SetWindowSize(sdl, width, height - (shortened ? 1 : 0));
        if (SDL_SetWindowDisplayMode(sdl, &chosen) != 0) return DISP_CHANGE_FAILED;
        if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0) return DISP_CHANGE_FAILED;
        changed = 1;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (desktopMode.w == width && desktopMode.h == height) {
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowSize(sdl, width, height);
        SDL_SetWindowPosition(sdl, 0, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (desktopMode.w < width || desktopMode.h < height) return DISP_CHANGE_BADMODE;
    // The screen lacks the mode but is larger: as a driver scales a mode a panel lacks, the
    // window covers the screen and its frame of the mode's size is fitted to it at each swap.
    window->frameWidth = width;
    window->frameHeight = height;
    if (!desktop::bindFrame(window)) {
        window->frameWidth = window->frameHeight = 0;
        return DISP_CHANGE_FAILED;
    }
    if (bare) {
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowSize(sdl, desktopMode.w, desktopMode.h);
        SDL_SetWindowPosition(sdl, 0, 0);
    } else {
        SDL_SetWindowSize(sdl, width, height);
        if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            window->frameWidth = window->frameHeight = 0;
            desktop::bindFrame(window);
            return DISP_CHANGE_FAILED;
        }
        changed = 1;
    }
    return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

namespace desktop {

bool modeChanged() { return changed != 0; }

void restoreDisplayMode() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    for (HWND w : sdl::liveWindows()) {
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) {
            SDL_SetWindowFullscreen(w->sdl, 0);
            if (restoreProbe) restoreProbe();
        }
    }
    changed = 0;
}

void windowDestroyed() {
    if (!anyFullscreen()) changed = 0;
}

void setDisplayRestoreProbe(void (*probe)()) { restoreProbe = probe; }

}  // namespace desktop

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    if (!mode) {
        desktop::restoreDisplayMode();
        // The desktop's own mode again: a window that showed a scaled one keeps its frame's
        // size and shows its own pixels.
        for (HWND w : sdl::liveWindows()) {
            if (!w->frameWidth || !w->sdl) continue;
            SDL_SetWindowSize(w->sdl, w->frameWidth, w->frameHeight);
            w->frameWidth = w->frameHeight = 0;
            desktop::bindFrame(w);
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    HWND target = nullptr;
    if (LONG refused = sdl::checkModeRequest(*mode, &target); refused != DISP_CHANGE_SUCCESSFUL)
        return refused;
    int width = 0, height = 0;
    SDL_GetWindowSize(target->sdl, &width, &height);
    sdl::requestedSize(*mode, &width, &height);
    if (width <= 0 || height <= 0) return DISP_CHANGE_BADMODE;
    return applyMode(target, width, height);
}
