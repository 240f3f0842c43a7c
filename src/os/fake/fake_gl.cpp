// Test backend for device contexts, pixel formats and rendering contexts. Each rendering
// context is a real OpenGL context on Mesa's surfaceless EGL platform, drawing into a
// 1024 x 768 pbuffer per device context, so tests can read state and pixels back.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <map>
#include <memory>

#include "common/color_material.h"
#include "fake_control.h"
#include "fake_window_internal.h"

namespace fake {
namespace {

constexpr int SURFACE_WIDTH = 1024;
constexpr int SURFACE_HEIGHT = 768;
constexpr int ONLY_PIXEL_FORMAT = 1;

struct DcEntry {
    HWND window;
    int pixelFormat = 0;
    PIXELFORMATDESCRIPTOR format{};
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
};

struct RcEntry {
    HDC dc;
    EGLContext context;
};

struct State {
    std::map<HDC, DcEntry> dcs;
    std::map<HGLRC, RcEntry> rcs;
    HGLRC current = nullptr;
    uintptr_t nextDc = 0x20010;
    uintptr_t nextRc = 0x30010;
    int swaps = 0;
    std::function<void(int)> swapHook;
    HDC helperDc = nullptr;
    HGLRC helperRc = nullptr;

    // Contexts and surfaces go back to EGL.
    void reset();
};

State& state() { return detail::area<State>(); }

// The EGL display, initialised on first use; EGL_NO_DISPLAY when there is no Mesa.
EGLDisplay display() {
    static EGLDisplay d = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return EGL_NO_DISPLAY;
        EGLDisplay candidate =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (candidate == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(candidate, &major, &minor)) return EGL_NO_DISPLAY;
        return candidate;
    }();
    return d;
}

// An RGBA8 pbuffer config with at least the depth bits asked for. Deeper colour configs
// sort first in eglChooseConfig, so the exact channel sizes are checked here.
EGLConfig chooseConfig(int depthBits) {
    EGLDisplay d = display();
    if (d == EGL_NO_DISPLAY) return nullptr;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,   EGL_RED_SIZE,    8,
                                 EGL_GREEN_SIZE,   8,               EGL_BLUE_SIZE,
                                 8,                EGL_DEPTH_SIZE,  depthBits,
                                 EGL_NONE};
    EGLConfig configs[128];
    EGLint count = 0;
    if (!eglChooseConfig(d, attributes, configs, 128, &count)) return nullptr;
    EGLConfig best = nullptr;
    EGLint bestDepth = 0;
    for (EGLint i = 0; i < count; ++i) {
        EGLint r, g, b, a, depth, stencil;
        eglGetConfigAttrib(d, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(d, configs[i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(d, configs[i], EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(d, configs[i], EGL_ALPHA_SIZE, &a);
        eglGetConfigAttrib(d, configs[i], EGL_DEPTH_SIZE, &depth);
        eglGetConfigAttrib(d, configs[i], EGL_STENCIL_SIZE, &stencil);
        if (r != 8 || g != 8 || b != 8 || a != 8 || stencil != 0) continue;
        if (!best || depth < bestDepth) {  // the smallest depth that satisfies the request
            best = configs[i];
            bestDepth = depth;
        }
    }
    return best;
}

void releaseCurrent() {
    if (display() != EGL_NO_DISPLAY)
        eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    state().current = nullptr;
}

void destroyContext(HGLRC rc) {
    auto& s = state();
    auto it = s.rcs.find(rc);
    if (it == s.rcs.end()) return;
    if (s.current == rc) releaseCurrent();
    eglDestroyContext(display(), it->second.context);
    s.rcs.erase(it);
}

void destroyDc(HDC dc) {
    auto& s = state();
    auto it = s.dcs.find(dc);
    if (it == s.dcs.end()) return;
    if (s.current && s.rcs[s.current].dc == dc) releaseCurrent();
    if (it->second.surface != EGL_NO_SURFACE) eglDestroySurface(display(), it->second.surface);
    s.dcs.erase(it);
}

void State::reset() {
    auto& s = *this;
    if (!s.rcs.empty() || !s.dcs.empty()) {
        releaseCurrent();
        for (auto& [rc, entry] : s.rcs) eglDestroyContext(display(), entry.context);
        for (auto& [dc, entry] : s.dcs)
            if (entry.surface != EGL_NO_SURFACE) eglDestroySurface(display(), entry.surface);
    }
    s = State{};
}

DcEntry* findDc(HDC dc) {
    auto it = state().dcs.find(dc);
    return it == state().dcs.end() ? nullptr : &it->second;
}

}  // namespace

bool glContextCurrent() {
    return state().current != nullptr && eglGetCurrentContext() != EGL_NO_CONTEXT;
}

int swapCount() { return state().swaps; }

void setSwapHook(std::function<void(int)> hook) { state().swapHook = std::move(hook); }

bool makeGLCurrent() {
    auto& s = state();
    // The previous helper context goes quietly: it belongs to the test harness.
    if (s.helperRc) destroyContext(s.helperRc);
    if (s.helperDc) destroyDc(s.helperDc);
    s.helperRc = nullptr;
    s.helperDc = nullptr;

    static PIXELFORMATDESCRIPTOR format = [] {
        PIXELFORMATDESCRIPTOR f{};
        f.nSize = sizeof(PIXELFORMATDESCRIPTOR);
        f.nVersion = 1;
        f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        f.iPixelType = PFD_TYPE_RGBA;
        f.cColorBits = 32;
        f.cDepthBits = 24;
        f.iLayerType = PFD_MAIN_PLANE;
        return f;
    }();
    HDC dc = GetDC(nullptr);
    if (!dc) return false;
    int index = ChoosePixelFormat(dc, &format);
    if (!index || !SetPixelFormat(dc, index, &format)) return false;
    HGLRC rc = wglCreateContext(dc);
    if (!rc) return false;
    s.helperDc = dc;
    s.helperRc = rc;
    return wglMakeCurrent(dc, rc) == TRUE;
}

bool writeFramePpm(const std::string& path) {
    auto pixels = readPixels(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT);
    if (pixels.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    std::fprintf(file.get(), "P6\n%d %d\n255\n", SURFACE_WIDTH, SURFACE_HEIGHT);
    for (int row = SURFACE_HEIGHT - 1; row >= 0; --row)
        for (int col = 0; col < SURFACE_WIDTH; ++col)
            std::fwrite(&pixels[(static_cast<size_t>(row) * SURFACE_WIDTH + col) * 4], 1, 3,
                        file.get());
    return std::ferror(file.get()) == 0;
}

}  // namespace fake

using fake::detail::ptr;

HDC GetDC(HWND window) {
    auto& s = fake::state();
    fake::logCall("GetDC(" + ptr(window) + ")");
    if (auto f = fake::takeFailure("GetDC")) return nullptr;
    if (window) {
        if (!fake::detail::windowAlive(window)) return nullptr;
        // Class-owned device context: the same one every time.
        for (auto& [dc, entry] : s.dcs)
            if (entry.window == window) return dc;
    }
    HDC dc = reinterpret_cast<HDC>(s.nextDc);
    s.nextDc += 0x10;
    s.dcs.emplace(dc, fake::DcEntry{window});
    return dc;
}

int ReleaseDC(HWND window, HDC deviceContext) {
    fake::logCall("ReleaseDC(" + ptr(window) + ", " + ptr(deviceContext) + ")");
    if (auto f = fake::takeFailure("ReleaseDC")) return static_cast<int>(*f);
    fake::DcEntry* dc = fake::findDc(deviceContext);
    if (!dc || dc->window != window) return 0;
    return 1;
}

int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* format) {
    fake::logCall("ChoosePixelFormat(" + ptr(deviceContext) + ", " +
                  (format ? "{flags " + fake::detail::hex(format->dwFlags) + ", colour " +
                                std::to_string(format->cColorBits) + ", depth " +
                                std::to_string(format->cDepthBits) + "}"
                          : std::string("null")) +
                  ")");
    if (auto f = fake::takeFailure("ChoosePixelFormat")) return static_cast<int>(*f);
    if (!fake::findDc(deviceContext) || !format) return 0;
    if (format->nSize != sizeof(PIXELFORMATDESCRIPTOR) || format->nVersion != 1) return 0;
    if (!(format->dwFlags & PFD_SUPPORT_OPENGL) || format->iPixelType != PFD_TYPE_RGBA) return 0;
    return fake::ONLY_PIXEL_FORMAT;
}

BOOL SetPixelFormat(HDC deviceContext, int formatIndex, const PIXELFORMATDESCRIPTOR* format) {
    fake::logCall("SetPixelFormat(" + ptr(deviceContext) + ", " + std::to_string(formatIndex) +
                  ", " + ptr(format) + ")");
    if (auto f = fake::takeFailure("SetPixelFormat")) return static_cast<BOOL>(*f);
    fake::DcEntry* dc = fake::findDc(deviceContext);
    if (!dc || !format || formatIndex != fake::ONLY_PIXEL_FORMAT) return FALSE;
    // A window's pixel format can be set once.
    if (dc->pixelFormat) return dc->pixelFormat == formatIndex ? TRUE : FALSE;
    dc->pixelFormat = formatIndex;
    dc->format = *format;
    return TRUE;
}

BOOL SwapBuffers(HDC deviceContext) {
    auto& s = fake::state();
    fake::logCall("SwapBuffers(" + ptr(deviceContext) + ")");
    if (auto f = fake::takeFailure("SwapBuffers")) return static_cast<BOOL>(*f);
    if (!fake::findDc(deviceContext)) return FALSE;
    // A pbuffer has one buffer; what was drawn stays readable after the swap.
    if (fake::glContextCurrent()) {
        glFinish();
        oscommon::resyncColorMaterial();  // as the real backend does, for the same pixels
    }
    int number = ++s.swaps;
    if (s.swapHook) {
        auto hook = s.swapHook;  // the hook may replace itself
        hook(number);
    }
    return TRUE;
}

HGLRC wglCreateContext(HDC deviceContext) {
    auto& s = fake::state();
    fake::logCall("wglCreateContext(" + ptr(deviceContext) + ")");
    if (auto f = fake::takeFailure("wglCreateContext")) return nullptr;
    fake::DcEntry* dc = fake::findDc(deviceContext);
    if (!dc || !dc->pixelFormat) return nullptr;
    if (!dc->config) dc->config = fake::chooseConfig(dc->format.cDepthBits);
    if (!dc->config) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
    EGLContext context = eglCreateContext(fake::display(), dc->config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return nullptr;
    HGLRC rc = reinterpret_cast<HGLRC>(s.nextRc);
    s.nextRc += 0x10;
    s.rcs.emplace(rc, fake::RcEntry{deviceContext, context});
    return rc;
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
    auto& s = fake::state();
    fake::logCall("wglMakeCurrent(" + ptr(deviceContext) + ", " + ptr(renderContext) + ")");
    if (auto f = fake::takeFailure("wglMakeCurrent")) return static_cast<BOOL>(*f);
    if (!renderContext) {
        fake::releaseCurrent();
        return TRUE;
    }
    auto rc = s.rcs.find(renderContext);
    fake::DcEntry* dc = fake::findDc(deviceContext);
    if (rc == s.rcs.end() || !dc || !dc->pixelFormat) return FALSE;
    if (!dc->config) dc->config = fake::chooseConfig(dc->format.cDepthBits);
    if (dc->surface == EGL_NO_SURFACE) {
        const EGLint size[] = {EGL_WIDTH, fake::SURFACE_WIDTH, EGL_HEIGHT, fake::SURFACE_HEIGHT,
                               EGL_NONE};
        dc->surface = eglCreatePbufferSurface(fake::display(), dc->config, size);
        if (dc->surface == EGL_NO_SURFACE) return FALSE;
    }
    if (!eglMakeCurrent(fake::display(), dc->surface, dc->surface, rc->second.context))
        return FALSE;
    s.current = renderContext;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC renderContext) {
    fake::logCall("wglDeleteContext(" + ptr(renderContext) + ")");
    if (auto f = fake::takeFailure("wglDeleteContext")) return static_cast<BOOL>(*f);
    if (!fake::state().rcs.count(renderContext)) return FALSE;
    fake::destroyContext(renderContext);
    return TRUE;
}
