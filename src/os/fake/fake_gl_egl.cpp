// The test backend's GL on Linux: contexts on Mesa's surfaceless EGL platform, each surface
// a pbuffer (one buffer, so what was drawn stays readable after a swap).
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "fake_gl_context.h"

namespace fake::glcontext {
namespace {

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

}  // namespace

Config choose(int depthBits) { return chooseConfig(depthBits); }

Surface createSurface(Config config, int width, int height) {
    if (!config || display() == EGL_NO_DISPLAY) return nullptr;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(display(), config, size);
}

void destroySurface(Surface surface) { eglDestroySurface(display(), surface); }

Context createContext(Config config) {
    if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
    return eglCreateContext(display(), config, EGL_NO_CONTEXT, nullptr);
}

void destroyContext(Context context) { eglDestroyContext(display(), context); }

bool makeCurrent(Surface surface, Context context) {
    return eglMakeCurrent(display(), surface, surface, context) == EGL_TRUE;
}

void releaseCurrent() {
    if (display() != EGL_NO_DISPLAY)
        eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool contextCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

}  // namespace fake::glcontext
