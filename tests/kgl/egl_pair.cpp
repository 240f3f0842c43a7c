/*
 * Keeps a desktop GL context and an ES 2.0 context on one surfaceless EGL display, each with its
 * own pbuffer, and switches the thread between them. The constructor takes the display, configs
 * and surfaces once; renew() then makes the contexts and the layer's context, after release() has
 * dropped the previous ones. A step that fails leaves its text in failure_, which nothing here
 * clears, so a failure stays visible after a later renew().
 */
#include "egl_pair.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "kgl.h"

namespace {

EGLDisplay surfacelessDisplay() {
    // The lambda runs once per process, so every pair shares one initialised display, and a failed
    // attempt is remembered as well.
    static EGLDisplay display = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return EGL_NO_DISPLAY;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

// RGBA8 with a 24-bit depth buffer and no stencil, the game's pixel format.
EGLConfig chooseConfig(EGLDisplay d, EGLint renderable) {
    // EGL reads these sizes as minimums, and alpha and stencil are not asked for at all, so the
    // loop below looks for the exact sizes among the matches.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderable,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                 EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig configs[128];
    EGLint count = 0;
    if (!eglChooseConfig(d, attributes, configs, 128, &count)) return nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLint r, g, b, a, depth, stencil;
        eglGetConfigAttrib(d, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(d, configs[i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(d, configs[i], EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(d, configs[i], EGL_ALPHA_SIZE, &a);
        eglGetConfigAttrib(d, configs[i], EGL_DEPTH_SIZE, &depth);
        eglGetConfigAttrib(d, configs[i], EGL_STENCIL_SIZE, &stencil);
        if (r == 8 && g == 8 && b == 8 && a == 8 && depth == 24 && stencil == 0) return configs[i];
    }
    return nullptr;
}

}  // namespace

EglPair::EglPair(int width, int height) : width_(width), height_(height) {
    EGLDisplay d = surfacelessDisplay();
    if (d == EGL_NO_DISPLAY) {
        failure_ = "no surfaceless EGL display";
        return;
    }
    // Stored before the steps that can fail, so that the destructor can still free one surface
    // when the other could not be made.
    display_ = d;
    desktopConfig_ = chooseConfig(d, EGL_OPENGL_BIT);
    esConfig_ = chooseConfig(d, EGL_OPENGL_ES2_BIT);
    if (!desktopConfig_ || !esConfig_) {
        failure_ = "no RGBA8 + depth 24 pbuffer config for GL and ES 2";
        return;
    }
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    desktopSurface_ = eglCreatePbufferSurface(d, desktopConfig_, size);
    esSurface_ = eglCreatePbufferSurface(d, esConfig_, size);
    if (desktopSurface_ == EGL_NO_SURFACE || esSurface_ == EGL_NO_SURFACE) {
        failure_ = "pbuffer creation failed";
        return;
    }
    renew();
}

void EglPair::release() {
    EGLDisplay d = display_;
    if (!d) return;
    // The layer's context goes first, while the ES context it was made on is current. The
    // unbinding after it matters too: EGL only marks a context for deletion as long as it is
    // current.
    if (layer_) {
        eglMakeCurrent(d, esSurface_, esSurface_, esContext_);
        kgl::destroyContext(layer_);
        layer_ = nullptr;
    }
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (desktopContext_) eglDestroyContext(d, desktopContext_);
    if (esContext_) eglDestroyContext(d, esContext_);
    desktopContext_ = esContext_ = nullptr;
}

void EglPair::renew() {
    // A constructor that gave up early leaves some of these null, and renew() then does nothing.
    if (!display_ || !desktopSurface_ || !esSurface_) return;
    release();
    EGLDisplay d = display_;
    // The bound API decides which kind of context eglCreateContext makes, so it is set before each
    // of the two calls.
    eglBindAPI(EGL_OPENGL_API);
    desktopContext_ = eglCreateContext(d, desktopConfig_, EGL_NO_CONTEXT, nullptr);
    eglBindAPI(EGL_OPENGL_ES_API);
    // Without a client version EGL would make an ES 1 context.
    const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    esContext_ = eglCreateContext(d, esConfig_, EGL_NO_CONTEXT, es2);
    if (desktopContext_ == EGL_NO_CONTEXT || esContext_ == EGL_NO_CONTEXT) {
        failure_ = "context creation failed";
        return;
    }
    if (!eglMakeCurrent(d, esSurface_, esSurface_, esContext_)) {
        failure_ = "the ES context cannot be made current";
        return;
    }
    layer_ = kgl::createContext();
}

void EglPair::replaceEsContext() {
    EGLDisplay d = display_;
    eglBindAPI(EGL_OPENGL_ES_API);
    // Unbound first, so that the old context is destroyed now and not kept alive by being current.
    // The pbuffer is used again.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d, esContext_);
    const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    esContext_ = eglCreateContext(d, esConfig_, EGL_NO_CONTEXT, es2);
    if (esContext_ == EGL_NO_CONTEXT || !eglMakeCurrent(d, esSurface_, esSurface_, esContext_))
        failure_ = "no second ES context";
}

void EglPair::useDesktop() {
    eglBindAPI(EGL_OPENGL_API);
    eglMakeCurrent(display_, desktopSurface_, desktopSurface_, desktopContext_);
    kgl::makeCurrent(nullptr);
}

void EglPair::useLayer() {
    eglBindAPI(EGL_OPENGL_ES_API);
    eglMakeCurrent(display_, esSurface_, esSurface_, esContext_);
    kgl::makeCurrent(layer_);
}

std::vector<uint8_t> EglPair::readPixels() const {
    // Four bytes a pixel make every row a multiple of 4, so pack alignment 4 adds no padding; the
    // context keeps that alignment afterwards.
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    ::glFinish();
    ::glPixelStorei(GL_PACK_ALIGNMENT, 4);
    ::glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Contexts go before the surfaces they draw to. The display stays initialised, since other pairs
// may be using it.
EglPair::~EglPair() {
    release();
    EGLDisplay d = display_;
    if (!d) return;
    if (desktopSurface_) eglDestroySurface(d, desktopSurface_);
    if (esSurface_) eglDestroySurface(d, esSurface_);
}
