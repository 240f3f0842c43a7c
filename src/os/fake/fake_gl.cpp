// Test backend for device contexts, pixel formats and rendering contexts. Each rendering
// context is a real OpenGL context (fake_gl_context.h), drawing into a 1024 x 768 surface per
// device context, so tests can read state and pixels back.
#include <GL/gl.h>

#include <cstdio>
#include <map>
#include <memory>

#include "fake_control.h"
#include "fake_gl_context.h"
#include "fake_window_internal.h"
// After the declarations it fills.
#include "common/pixel_format.h"

namespace fake {
namespace {

// Plays the device context and WGL calls of Windows on top of real GL contexts from glcontext.
// GetDC makes an entry, SetPixelFormat fixes its format, wglCreateContext picks a config and makes
// the context, and wglMakeCurrent adds the surface on first use and binds both. These calls must
// come in that order, as each refuses a device context that lacks the step before. Handles are
// made-up numbers that serve as keys into the maps of one shared State. Each Win32 function logs
// its call first, then honours an injected failure, and only then checks its arguments.
constexpr int SURFACE_WIDTH = 1024;
constexpr int SURFACE_HEIGHT = 768;
constexpr int ONLY_PIXEL_FORMAT = 1;

// A pixelFormat of 0 means none has been set. Config and surface stay null until wglCreateContext
// or wglMakeCurrent needs them.
struct DcEntry {
    HWND window;
    int pixelFormat = 0;
    PIXELFORMATDESCRIPTOR format{};
    glcontext::Config config = nullptr;
    glcontext::Surface surface = nullptr;
};

struct RcEntry {
    HDC dc;
    glcontext::Context context;
};

struct State {
    std::map<HDC, DcEntry> dcs;
    std::map<HGLRC, RcEntry> rcs;
    HGLRC current = nullptr;
    // Handles count up by 0x10, so the device contexts are 0x20010, 0x20020 and so on. They are
    // map keys and must not be dereferenced.
    uintptr_t nextDc = 0x20010;
    uintptr_t nextRc = 0x30010;
    int swaps = 0;
    std::function<void(int)> swapHook;
    HDC helperDc = nullptr;
    HGLRC helperRc = nullptr;

    // Contexts and surfaces go back to the system.
    void reset();
};

State& state() { return detail::area<State>(); }

void releaseCurrent() {
    glcontext::releaseCurrent();
    state().current = nullptr;
}

void destroyContext(HGLRC rc) {
    auto& s = state();
    auto it = s.rcs.find(rc);
    if (it == s.rcs.end()) return;
    // Unbinding before the erase keeps `current` either null or a key of rcs. destroyDc relies on
    // this, because its rcs[s.current] would insert an empty entry for an unknown handle.
    if (s.current == rc) releaseCurrent();
    glcontext::destroyContext(it->second.context);
    s.rcs.erase(it);
}

void destroyDc(HDC dc) {
    auto& s = state();
    auto it = s.dcs.find(dc);
    if (it == s.dcs.end()) return;
    // The surface about to be destroyed may be the one bound, so the context is released first.
    if (s.current && s.rcs[s.current].dc == dc) releaseCurrent();
    if (it->second.surface) glcontext::destroySurface(it->second.surface);
    s.dcs.erase(it);
}

void State::reset() {
    auto& s = *this;
    // With nothing made, GL is left alone; on EGL, releaseCurrent would otherwise initialise the
    // display just for a reset.
    if (!s.rcs.empty() || !s.dcs.empty()) {
        releaseCurrent();
        // The handles are plain pointers without destructors, so clearing the maps alone would
        // leak what they stand for.
        for (auto& [rc, entry] : s.rcs) glcontext::destroyContext(entry.context);
        for (auto& [dc, entry] : s.dcs)
            if (entry.surface) glcontext::destroySurface(entry.surface);
    }
    // Also drops the swap hook, the swap count and the helper handles, and starts the handle
    // numbers again.
    s = State{};
}

// The pointer stays good while other entries are added, since std::map does not move its nodes,
// but not after this entry is erased or the state is reset.
DcEntry* findDc(HDC dc) {
    auto it = state().dcs.find(dc);
    return it == state().dcs.end() ? nullptr : &it->second;
}

}  // namespace

bool glContextCurrent() {
    // The record and the real GL must agree; the second part answers for the calling thread only.
    return state().current != nullptr && glcontext::contextCurrent();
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

    static const PIXELFORMATDESCRIPTOR format = oscommon::gamePixelFormat<PIXELFORMATDESCRIPTOR>();
    HDC dc = GetDC(nullptr);
    if (!dc) return false;
    int index = ChoosePixelFormat(dc, &format);
    if (!index || !SetPixelFormat(dc, index, &format)) return false;
    HGLRC rc = wglCreateContext(dc);
    if (!rc) return false;
    // Remembered before the bind, so the next call clears this pair away even if wglMakeCurrent
    // fails.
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
    // GL rows start at the bottom and PPM rows at the top, so row 767 is written first, from byte
    // 767 * 1024 * 4 = 3141632. Three of the four bytes are written, leaving out alpha, which PPM
    // does not have.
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
    // A null window always gets here, so each GetDC(nullptr) gives a new device context with no
    // pixel format or surface yet.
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
    // The entry stays in dcs, so a later GetDC for the same window finds it with its pixel format
    // and surface intact.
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
    // The surface keeps what was drawn readable after the swap.
    if (fake::glContextCurrent()) glFinish();
    // Failed swaps are not counted: after two good swaps and an injected failure, the next good
    // one is number 3.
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
    // Chosen once and kept, so that the context made here and the surface made later in
    // wglMakeCurrent come from the same config.
    if (!dc->config) dc->config = fake::glcontext::choose(dc->format.cDepthBits);
    if (!dc->config) return nullptr;
    fake::glcontext::Context context = fake::glcontext::createContext(dc->config);
    if (!context) return nullptr;
    HGLRC rc = reinterpret_cast<HGLRC>(s.nextRc);
    s.nextRc += 0x10;
    s.rcs.emplace(rc, fake::RcEntry{deviceContext, context});
    return rc;
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
    auto& s = fake::state();
    fake::logCall("wglMakeCurrent(" + ptr(deviceContext) + ", " + ptr(renderContext) + ")");
    if (auto f = fake::takeFailure("wglMakeCurrent")) return static_cast<BOOL>(*f);
    // A null context means release, whatever the device context is, so this comes before the
    // handle checks.
    if (!renderContext) {
        fake::releaseCurrent();
        return TRUE;
    }
    auto rc = s.rcs.find(renderContext);
    fake::DcEntry* dc = fake::findDc(deviceContext);
    if (rc == s.rcs.end() || !dc || !dc->pixelFormat) return FALSE;
    // Still null when the context was created on another device context, because wglCreateContext
    // fills in only its own.
    if (!dc->config) dc->config = fake::glcontext::choose(dc->format.cDepthBits);
    // Later binds reuse the surface, so what was drawn on this device context outlasts a change of
    // rendering context.
    if (!dc->surface) {
        dc->surface = fake::glcontext::createSurface(dc->config, fake::SURFACE_WIDTH,
                                                     fake::SURFACE_HEIGHT);
        if (!dc->surface) return FALSE;
    }
    if (!fake::glcontext::makeCurrent(dc->surface, rc->second.context)) return FALSE;
    // Recorded only after the real bind worked; a failed one leaves the former handle in place.
    s.current = renderContext;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC renderContext) {
    fake::logCall("wglDeleteContext(" + ptr(renderContext) + ")");
    if (auto f = fake::takeFailure("wglDeleteContext")) return static_cast<BOOL>(*f);
    // destroyContext ignores unknown handles without a word, so this check is what makes a second
    // delete answer FALSE.
    if (!fake::state().rcs.count(renderContext)) return FALSE;
    fake::destroyContext(renderContext);
    return TRUE;
}
