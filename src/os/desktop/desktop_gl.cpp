// The desktop's side of the WGL contexts (sdl/sdl_host.h): desktop GL 2.1 contexts, and
// the frame a scaled mode draws into, fitted to the screen at each swap.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "common/color_material.h"
#include "desktop/desktop.h"
#include "sdl/sdl_host.h"

// The frame a context draws into for a window showing a scaled mode, made on first need.
struct sdl::host::ContextState {
    // GL names that belong to the context holding this state, 0 for none. makeFrame creates the
    // three together and dropFrame releases them together, so a non-zero frameBuffer is the sign
    // that the context has a frame.
    unsigned frameBuffer = 0, colourBuffer = 0, depthBuffer = 0;
    // The size the buffers were made at. makeFrame compares it with the window's mode size, and
    // presentFrame takes it as the source rectangle of the blit.
    int frameWidth = 0, frameHeight = 0;
};

using Frame = sdl::host::ContextState;

namespace {

// Framebuffer objects, from the context (GL 3.0 or ARB_framebuffer_object).
struct FrameBufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

template <typename T>
void load(T& call, const char* name) {
    call = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

// Looks the entry points up on the first call and keeps them for later ones. bindFrame makes that
// first call only after it has found a current context, which the lookup needs. The result is all
// or nothing: one missing function gives null, so callers test the table once and not each
// pointer.
const FrameBufferCalls* frameBufferCalls() {
    static FrameBufferCalls calls;
    static bool tried = false;
    if (!tried) {
        tried = true;
        load(calls.genFramebuffers, "glGenFramebuffers");
        load(calls.deleteFramebuffers, "glDeleteFramebuffers");
        load(calls.bindFramebuffer, "glBindFramebuffer");
        load(calls.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        load(calls.checkFramebufferStatus, "glCheckFramebufferStatus");
        load(calls.genRenderbuffers, "glGenRenderbuffers");
        load(calls.deleteRenderbuffers, "glDeleteRenderbuffers");
        load(calls.bindRenderbuffer, "glBindRenderbuffer");
        load(calls.renderbufferStorage, "glRenderbufferStorage");
        load(calls.blitFramebuffer, "glBlitFramebuffer");
    }
    const bool complete = calls.genFramebuffers && calls.deleteFramebuffers &&
                          calls.bindFramebuffer && calls.framebufferRenderbuffer &&
                          calls.checkFramebufferStatus && calls.genRenderbuffers &&
                          calls.deleteRenderbuffers && calls.bindRenderbuffer &&
                          calls.renderbufferStorage && calls.blitFramebuffer;
    return complete ? &calls : nullptr;
}

// Needs the context that made the objects to be current, since the names mean nothing in another.
// The names go back to 0, so a second call deletes nothing.
void dropFrame(Frame* context, const FrameBufferCalls& gl) {
    if (context->frameBuffer) gl.deleteFramebuffers(1, &context->frameBuffer);
    if (context->colourBuffer) gl.deleteRenderbuffers(1, &context->colourBuffer);
    if (context->depthBuffer) gl.deleteRenderbuffers(1, &context->depthBuffer);
    context->frameBuffer = context->colourBuffer = context->depthBuffer = 0;
    context->frameWidth = context->frameHeight = 0;
}

// The current context's frame at the window's mode size, made when missing.
bool makeFrame(Frame* context, HWND window, const FrameBufferCalls& gl) {
    // A frame of the right size is kept with its picture. This path binds nothing, which is why
    // bindFrame binds the frame itself afterwards.
    if (context->frameBuffer && context->frameWidth == window->frameWidth &&
        context->frameHeight == window->frameHeight)
        return true;
    dropFrame(context, gl);
    gl.genRenderbuffers(1, &context->colourBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, context->colourBuffer);
    // The frame has alpha only when the window's pixel format does, so blending with destination
    // alpha finds what that format promises.
    gl.renderbufferStorage(GL_RENDERBUFFER, window->format.alpha ? GL_RGBA8 : GL_RGB8,
                           window->frameWidth, window->frameHeight);
    gl.genRenderbuffers(1, &context->depthBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, context->depthBuffer);
    // Depth and stencil share one packed buffer, attached below to both points at once.
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, window->frameWidth,
                           window->frameHeight);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.genFramebuffers(1, &context->frameBuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, context->frameBuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               context->colourBuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               context->depthBuffer);
    context->frameWidth = window->frameWidth;
    context->frameHeight = window->frameHeight;
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // It starts black, as a freshly set mode does.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return true;
    }
    // The window's own framebuffer is bound again before the incomplete one is deleted. The false
    // travels through bindFrame to applyMode, which then refuses the mode.
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    dropFrame(context, gl);
    return false;
}

// Fits the frame to the window: draws it scaled into the back buffer, black around it.
// Only the state the blit depends on is touched, and it is put back.
void presentFrame(HWND window, Frame* context, const FrameBufferCalls& gl) {
    const desktop::FrameFit fit = desktop::fitFrame(window);
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window->sdl, &drawableWidth, &drawableHeight);
    // The scissor test would cut both the clear and the blit, and the colour mask would limit the
    // clear, so the program's settings are saved and lifted for the moment.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Drawing goes to the window while reading stays on the frame. The bindings are left split
    // like this on return; afterSwap binds the frame for both again.
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, context->frameBuffer);
    glClearColor(0, 0, 0, 1);
    // The whole back buffer is cleared each time, as its contents are undefined after a swap and
    // the blit leaves the bars untouched.
    glClear(GL_COLOR_BUFFER_BIT);
    // With 1025 rows, fit.y 112 and fit.height 800, the picture starts at row 113 from the bottom.
    const int bottom = drawableHeight - fit.y - fit.height;  // GL counts rows from the bottom
    gl.blitFramebuffer(0, 0, context->frameWidth, context->frameHeight, fit.x, bottom,
                       fit.x + fit.width, bottom + fit.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace

namespace desktop {

FrameFit fitFrame(HWND window) {
    FrameFit fit;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    // No scaled mode: the picture is the whole window, at offset 0,0.
    if (window->frameWidth <= 0 || window->frameHeight <= 0) {
        fit.width = width;
        fit.height = height;
        return fit;
    }
    // The largest size of the frame's shape that fits, in whole pixels.
    if (int64_t(width) * window->frameHeight <= int64_t(height) * window->frameWidth) {
        fit.width = width;
        fit.height = static_cast<int>(int64_t(width) * window->frameHeight / window->frameWidth);
    } else {
        // The window is wider than the frame's shape, so the height limits. For 800x600 on
        // 1920x1080, 1920 * 600 exceeds 1080 * 800: the height is 1080, the width 1440 and x
        // becomes 240.
        fit.height = height;
        fit.width = static_cast<int>(int64_t(height) * window->frameWidth / window->frameHeight);
    }
    // Division rounds down, so the fitted size never exceeds the window, and an odd spare pixel
    // falls to the right or below.
    fit.x = (width - fit.width) / 2;
    fit.y = (height - fit.height) / 2;
    return fit;
}

// Returns true without doing anything when the window is not the current drawing target;
// contextCurrent calls again once a context is made current, and the frame is made or dropped
// then.
bool bindFrame(HWND window) {
    HGLRC current = sdl::currentContext();
    if (!current || sdl::currentWindow() != window ||
        SDL_GL_GetCurrentContext() != current->context)
        return true;
    Frame* currentContext = current->host;
    const FrameBufferCalls* gl = frameBufferCalls();
    if (window->frameWidth > 0) {
        if (!gl || !makeFrame(currentContext, window, *gl)) return false;
        gl->bindFramebuffer(GL_FRAMEBUFFER, currentContext->frameBuffer);
        return true;
    }
    // No frame is wanted: drawing returns to the window before the old frame is deleted. Missing
    // framebuffer objects are no failure here.
    if (gl && currentContext->frameBuffer) {
        gl->bindFramebuffer(GL_FRAMEBUFFER, 0);
        dropFrame(currentContext, *gl);
    }
    return true;
}

// The first live window with a scaled mode decides. Without one the point is left as it is.
void screenToFrame(int* x, int* y) {
    for (HWND w : sdl::liveWindows()) {
        if (w->frameWidth <= 0 || !w->sdl) continue;
        const FrameFit fit = fitFrame(w);
        // An empty fit would mean dividing by zero below.
        if (fit.width <= 0 || fit.height <= 0) return;
        int left = 0, top = 0;
        SDL_GetWindowPosition(w->sdl, &left, &top);
        // For 800x600 on a 1920x1080 window at 0,0, x 960 gives (960 - 240) * 800 / 1440 = 400. In
        // the left bar x 100 gives -77, which the clamp turns into 0.
        const int64_t fx = int64_t(*x - left - fit.x) * w->frameWidth / fit.width;
        const int64_t fy = int64_t(*y - top - fit.y) * w->frameHeight / fit.height;
        *x = static_cast<int>(std::clamp<int64_t>(fx, 0, w->frameWidth - 1));
        *y = static_cast<int>(std::clamp<int64_t>(fy, 0, w->frameHeight - 1));
        return;
    }
}

}  // namespace desktop

namespace sdl::host {

// The pixel format's attributes ask for GL 2.1 with the fixed-function pipeline already.
void contextAttributes() {}

// Starts without buffers; bindFrame makes them when a scaled mode needs them. contextDeleted frees
// this object.
ContextState* contextMade(HWND) { return new ContextState; }

void contextCurrent(HGLRC context, HWND window) {
    if (context) desktop::bindFrame(window);
}

// The frame's objects go with the GL context.
void contextDeleted(HGLRC context) { delete context->host; }

// The context's own frame decides, not the window's mode size, so a context that never made one
// swaps as usual.
void beforeSwap(HWND window, HGLRC current) {
    const FrameBufferCalls* gl = current && current->host->frameBuffer ? frameBufferCalls() : nullptr;
    if (gl) presentFrame(window, current->host, *gl);
}

// Later drawing must land in the frame again, not in the window's back buffer. The frame itself is
// not swapped, so its picture is still there.
void afterSwap(HWND, HGLRC current) {
    const FrameBufferCalls* gl = current && current->host->frameBuffer ? frameBufferCalls() : nullptr;
    if (gl) gl->bindFramebuffer(GL_FRAMEBUFFER, current->host->frameBuffer);
    if (current) oscommon::resyncColorMaterial();
}

}  // namespace sdl::host
