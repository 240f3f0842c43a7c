// GDI device contexts and pixel formats over SDL windows: the part of WGL that the desktop and
// the browser backends share (each makes its own rendering contexts).
#include <algorithm>
#include <vector>

#include "sdl/sdl_core.h"

namespace {

std::vector<sdl::GlFormat> formats;  // chosen formats; a format's index is its position + 1

sdl::GlFormat formatFrom(const PIXELFORMATDESCRIPTOR& pfd) {
    sdl::GlFormat f;
    if (pfd.cRedBits || pfd.cGreenBits || pfd.cBlueBits) {
        f.red = pfd.cRedBits;
        f.green = pfd.cGreenBits;
        f.blue = pfd.cBlueBits;
    } else if (pfd.cColorBits == 16) {
        f.red = 5, f.green = 6, f.blue = 5;
    } else if (pfd.cColorBits == 15) {
        f.red = f.green = f.blue = 5;
    } else if (pfd.cColorBits != 0 && pfd.cColorBits <= 8) {
        f.red = 3, f.green = 3, f.blue = 2;
    } else {
        // 24 and 32 both mean 8 bits a channel; 32 counts the unused byte, not alpha.
        f.red = f.green = f.blue = 8;
    }
    f.alpha = pfd.cAlphaBits;
    f.depth = pfd.cDepthBits;
    f.stencil = pfd.cStencilBits;
    if (pfd.cAccumRedBits || pfd.cAccumGreenBits || pfd.cAccumBlueBits || pfd.cAccumAlphaBits) {
        f.accumRed = pfd.cAccumRedBits;
        f.accumGreen = pfd.cAccumGreenBits;
        f.accumBlue = pfd.cAccumBlueBits;
        f.accumAlpha = pfd.cAccumAlphaBits;
    } else {
        f.accumRed = f.accumGreen = f.accumBlue = f.accumAlpha = pfd.cAccumBits / 4;
    }
    f.doubleBuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0;
    return f;
}

}  // namespace

namespace sdl {

HDC liveDc(HDC deviceContext) {
    if (!deviceContext) return nullptr;
    HWND w = liveWindow(deviceContext->window);
    return w && &w->dc == deviceContext ? deviceContext : nullptr;
}

}  // namespace sdl

HDC GetDC(HWND window) {
    HWND w = sdl::liveWindow(window);
    return w ? &w->dc : nullptr;
}

int ReleaseDC(HWND window, HDC deviceContext) {
    // A class with its own device context keeps it for the window's life.
    HDC dc = sdl::liveDc(deviceContext);
    return dc && dc->window == window ? 1 : 0;
}

int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* format) {
    if (!sdl::liveDc(deviceContext) || !format) return 0;
    if (!(format->dwFlags & PFD_SUPPORT_OPENGL) || format->iPixelType != PFD_TYPE_RGBA) return 0;
    sdl::GlFormat f = formatFrom(*format);
    auto it = std::find(formats.begin(), formats.end(), f);
    if (it == formats.end()) it = formats.insert(formats.end(), f);
    return static_cast<int>(it - formats.begin()) + 1;
}

BOOL SetPixelFormat(HDC deviceContext, int formatIndex, const PIXELFORMATDESCRIPTOR*) {
    HDC dc = sdl::liveDc(deviceContext);
    if (!dc || formatIndex < 1 || formatIndex > static_cast<int>(formats.size())) return FALSE;
    HWND w = dc->window;
    // A window's pixel format is set once.
    if (w->pixelFormat) return w->pixelFormat == formatIndex ? TRUE : FALSE;
    const sdl::GlFormat& f = formats[formatIndex - 1];
    if (!(f == w->format) && !sdl::recreateWindow(w, f)) return FALSE;
    w->pixelFormat = formatIndex;
    return TRUE;
}
