// What the SDL core's files share with each other, with their hosts (src/os/desktop,
// src/os/web) and with the tests that drive SDL itself: the records behind the window handles
// and the state of the video subsystem.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "os/win32.h"

namespace sdl::host {
struct ContextState;  // what a host keeps beside each GL context (sdl_host.h)
}

namespace sdl {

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

// True when SDL video runs on a display the host shows (sdl_host.h). Initialises SDL video
// on first use; any other driver (offscreen, kmsdrm, dummy) counts as no display.
bool displayPresent();
// True once displayPresent has started video on a display; never starts it.
bool videoOnDisplay();
// Shows or hides the cursor as ShowCursor's count says, when video is on a display.
void applyCursor();

// The live windows, oldest first.
const std::vector<HWND>& liveWindows();

// The window behind a handle, or null when the handle is not a live window.
HWND liveWindow(HWND window);
// The device context itself while its window lives; null otherwise.
HDC liveDc(HDC deviceContext);
SDL_Window* sdlWindow(HWND window);
HWND windowFromSdl(SDL_Window* window);

// The context wglMakeCurrent made current and the window it draws into; null when none
// (sdl_wgl.cpp).
HGLRC currentContext();
HWND currentWindow();

// What every host checks of a display mode request (sdl_mode_request.cpp): a display, a
// colour depth a true-colour screen shows, and a window to take the mode, the program's
// newest (the full-screen one). DISP_CHANGE_SUCCESSFUL with `window` set, or the answer.
LONG checkModeRequest(const DEVMODEA& mode, HWND* window);
// The size the request asks for; what it leaves out stays as `width` and `height` are.
void requestedSize(const DEVMODEA& mode, int* width, int* height);

// Makes the SDL window again with another GL format, keeping title, size, position,
// visibility and full-screen state. False (old window kept) when that fails.
bool recreateWindow(HWND window, const GlFormat& format);

}  // namespace sdl

struct HDC__ {
    HWND window = nullptr;
};

struct HWND__ {
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    std::string className;
    DWORD style = 0;
    DWORD exStyle = 0;
    sdl::GlFormat format;  // what `sdl` was created with
    int pixelFormat = 0;   // 0 until SetPixelFormat
    HDC__ dc;              // the window's own device context (CS_OWNDC)
    int frameWidth = 0;    // the size of a scaled mode the host shows it in, 0 when none
    int frameHeight = 0;
};

struct HGLRC__ {
    SDL_GLContext context = nullptr;
    HWND window = nullptr;                     // the one it was made for
    sdl::host::ContextState* host = nullptr;  // the host's, from contextMade
};
