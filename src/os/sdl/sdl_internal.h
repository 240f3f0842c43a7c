// What the SDL backend files share: the records behind the window handles and the
// state of the video subsystem. Only src/os/sdl includes this.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "os/win32.h"

namespace sdlos {

// The GL framebuffer a window is made with. On X11 the visual is fixed when the window is
// created, so a different pixel format means a new SDL window behind the same handle.
struct GlFormat {
    int red = 8, green = 8, blue = 8, alpha = 0;
    int depth = 24, stencil = 0;
    int accumRed = 0, accumGreen = 0, accumBlue = 0, accumAlpha = 0;
    bool doubleBuffer = true;
    bool operator==(const GlFormat&) const = default;
};

// Sets SDL's GL attributes for the next window or context.
void applyGlAttributes(const GlFormat& format);

// True when SDL video runs on a real display (x11 or wayland). Initialises SDL video on
// first use; any other driver (offscreen, kmsdrm, dummy) counts as no display.
bool displayPresent();

// The live windows, oldest first.
const std::vector<HWND>& liveWindows();

// The window behind a handle, or null when the handle is not a live window.
HWND liveWindow(HWND window);
// The device context itself while its window lives; null otherwise.
HDC liveDc(HDC deviceContext);
SDL_Window* sdlWindow(HWND window);
HWND windowFromSdl(SDL_Window* window);

// Makes the SDL window again with another GL format, keeping title, size, position,
// visibility and full-screen state. False (old window kept) when that fails.
bool recreateWindow(HWND window, const GlFormat& format);

// The display mode (sdl_display_mode.cpp). The hooks that put it back on exit, termination
// signals and crashes, installed once when video starts.
void installExitHooks();
// A termination signal is waiting: restores the mode and ends the process by that signal.
void serviceSignals();
// A window is gone: the mode counts as the desktop's once no window is full screen.
void windowDestroyed();

// Tests: called after each window the backend takes out of full screen to restore the mode,
// on whichever thread restores it (a crash restores from a thread of its own).
void setDisplayRestoreProbe(void (*probe)());

// A display mode the screen lacks is shown as a driver shows it on a fixed panel: the window
// covers the screen, the program draws into a frame of the mode's size (a framebuffer object
// while its context is current), and each swap fits that frame to the screen, aspect kept,
// centred, black beside it. frameWidth 0: the window shows its own pixels.
struct FrameFit {
    int x = 0, y = 0, width = 0, height = 0;  // in window pixels, y from the top
};
FrameFit fitFrame(HWND window);
// Binds the frame of `window` (or the window's own framebuffer, when it has none) if the
// current context draws into that window. False when a frame is needed but GL has no
// framebuffer objects.
bool bindFrame(HWND window);
// A point on the screen in the coordinates of the scaled mode, when a window shows one.
void screenToFrame(int* x, int* y);

// A message box is up: the main thread sits in it and does not pump messages.
void setInMessageBox(bool inside);

}  // namespace sdlos

struct HDC__ {
    HWND window = nullptr;
};

struct HWND__ {
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    std::string className;
    DWORD style = 0;
    DWORD exStyle = 0;
    sdlos::GlFormat format;  // what `sdl` was created with
    int pixelFormat = 0;     // 0 until SetPixelFormat
    HDC__ dc;                // the window's own device context (CS_OWNDC)
    int frameWidth = 0;      // the scaled mode's size, 0 when none (see FrameFit)
    int frameHeight = 0;
};

struct HGLRC__ {
    SDL_GLContext context = nullptr;
    // The frame it draws into for a window showing a scaled mode, made on first need.
    unsigned frameBuffer = 0, colourBuffer = 0, depthBuffer = 0;
    int frameWidth = 0, frameHeight = 0;
};
