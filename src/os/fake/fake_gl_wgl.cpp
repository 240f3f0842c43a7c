// The test backend's GL on Windows: the system's WGL, each surface a hidden window of its
// own with a double-buffered RGBA8 format. The fake's swap never swaps, so what was drawn
// stays readable in the back buffer. Compiled against the system headers: the stand-in build
// defines GL's calling-convention names for its own headers, and windows.h defines them too.
#undef WINGDIAPI
#undef APIENTRY
#undef CALLBACK
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

#include "common/pixel_format.h"  // after windows.h, whose names it uses
#include "fake_gl_context.h"

namespace fake::glcontext {
namespace {

constexpr const char* WINDOW_CLASS = "kinesis fake GL";

struct WglSurface {
    HWND window = nullptr;
    HDC dc = nullptr;
};

// A configuration is the depth asked for, plus one so that it is never null.
int depthOf(Config config) { return static_cast<int>(reinterpret_cast<intptr_t>(config)) - 1; }

void release(WglSurface* surface) {
    if (surface->dc) ReleaseDC(surface->window, surface->dc);
    if (surface->window) DestroyWindow(surface->window);
    delete surface;
}

WglSurface* makeSurface(int depthBits, int width, int height) {
    static const ATOM windowClass = [] {
        WNDCLASSEXA c{};
        c.cbSize = sizeof c;
        c.style = CS_OWNDC;
        c.lpfnWndProc = DefWindowProcA;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = WINDOW_CLASS;
        return RegisterClassExA(&c);
    }();
    if (!windowClass) return nullptr;
    auto* surface = new WglSurface;
    surface->window = CreateWindowExA(0, WINDOW_CLASS, WINDOW_CLASS, WS_POPUP, 0, 0, width, height,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    surface->dc = surface->window ? GetDC(surface->window) : nullptr;
    if (!surface->dc) {
        release(surface);
        return nullptr;
    }
    PIXELFORMATDESCRIPTOR f = oscommon::gamePixelFormat<PIXELFORMATDESCRIPTOR>();
    f.cAlphaBits = 8;
    f.cDepthBits = static_cast<BYTE>(depthBits);
    const int index = ChoosePixelFormat(surface->dc, &f);
    if (!index || !SetPixelFormat(surface->dc, index, &f)) {
        release(surface);
        return nullptr;
    }
    return surface;
}

// A context is made on a window of its format: one small hidden one per configuration.
WglSurface* formatWindow(Config config) {
    static std::map<int, WglSurface*> windows;
    const int depth = depthOf(config);
    auto it = windows.find(depth);
    if (it != windows.end()) return it->second;
    WglSurface* surface = makeSurface(depth, 16, 16);
    if (surface) windows.emplace(depth, surface);
    return surface;
}

// Contexts still alive. A process that ends with one current can hang in the system's GL
// teardown under Wine, so whatever is left goes before the process does.
std::set<HGLRC>& liveContexts() {
    static auto& contexts = *new std::set<HGLRC>;
    return contexts;
}

void releaseAtExit() {
    wglMakeCurrent(nullptr, nullptr);
    for (HGLRC context : liveContexts()) wglDeleteContext(context);
    liveContexts().clear();
}

}  // namespace

Config choose(int depthBits) {
    if (depthBits < 0 || depthBits > 32) return nullptr;
    return reinterpret_cast<Config>(static_cast<intptr_t>(depthBits) + 1);
}

Surface createSurface(Config config, int width, int height) {
    if (!config) return nullptr;
    return makeSurface(depthOf(config), width, height);
}

void destroySurface(Surface surface) { release(static_cast<WglSurface*>(surface)); }

Context createContext(Config config) {
    WglSurface* window = config ? formatWindow(config) : nullptr;
    HGLRC context = window ? wglCreateContext(window->dc) : nullptr;
    if (context) {
        static const bool registered = std::atexit(releaseAtExit) == 0;
        (void)registered;
        liveContexts().insert(context);
    }
    return context;
}

void destroyContext(Context context) {
    if (liveContexts().erase(static_cast<HGLRC>(context))) wglDeleteContext(static_cast<HGLRC>(context));
}

bool makeCurrent(Surface surface, Context context) {
    if (!liveContexts().count(static_cast<HGLRC>(context))) return false;
    return wglMakeCurrent(static_cast<WglSurface*>(surface)->dc, static_cast<HGLRC>(context)) ==
           TRUE;
}

void releaseCurrent() { wglMakeCurrent(nullptr, nullptr); }

bool contextCurrent() { return wglGetCurrentContext() != nullptr; }

}  // namespace fake::glcontext
