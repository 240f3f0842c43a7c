// GDI device contexts, pixel formats and WGL rendering contexts in the page: SDL's WebGL 1
// (OpenGL ES 2) contexts, each with our GL 1.1 layer's state (kgl) beside it.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "kgl.h"
#include "sdl/sdl_core.h"
#include "web/web.h"

namespace {

std::vector<HGLRC> contexts;
// The layer's state of each context, and the one current. GL calls without a current context
// do nothing, as on Windows (the game sets its viewport before it has one).
struct Layer {
    HGLRC context;
    kgl::Context* state;
    HWND window;  // the one it was made for, to make it current again when it is deleted
};
std::vector<Layer> layers;
kgl::Context* currentLayer = nullptr;

kgl::Context* layerOf(HGLRC context) {
    for (const Layer& l : layers)
        if (l.context == context) return l.state;
    return nullptr;
}

void setCurrentLayer(kgl::Context* state) {
    currentLayer = state;
    kgl::makeCurrent(state);
}

bool liveContext(HGLRC context) {
    return context && std::find(contexts.begin(), contexts.end(), context) != contexts.end();
}

}  // namespace

HGLRC wglCreateContext(HDC deviceContext) {
    HDC dc = sdl::liveDc(deviceContext);
    if (!dc || !dc->window->pixelFormat) return nullptr;
    HWND w = dc->window;
    // SDL makes a new context current; WGL does not, so the previous one comes back.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    kgl::Context* previousLayer = currentLayer;
    sdl::applyGlAttributes(w->format);
    // The browser gives ES 2 (WebGL 1); our layer draws GL 1.1 on it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GLContext context = SDL_GL_CreateContext(w->sdl);
    sdl::applyGlAttributes(sdl::GlFormat{});
    kgl::Context* layer = context ? kgl::createContext() : nullptr;  // with `context` current
    if (previous) {
        SDL_GL_MakeCurrent(previousWindow, previous);
    } else {
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    kgl::makeCurrent(previousLayer);
    if (!context) return nullptr;
    auto* record = new HGLRC__;
    record->context = context;
    layers.push_back({record, layer, w});
    contexts.push_back(record);
    return record;
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
    if (!renderContext) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        setCurrentLayer(nullptr);
        return TRUE;
    }
    HDC dc = sdl::liveDc(deviceContext);
    if (!dc || !liveContext(renderContext)) return FALSE;
    if (SDL_GL_MakeCurrent(dc->window->sdl, renderContext->context) != 0) return FALSE;
    setCurrentLayer(layerOf(renderContext));
    return TRUE;
}

BOOL wglDeleteContext(HGLRC renderContext) {
    if (!liveContext(renderContext)) return FALSE;
    // The layer's programs and textures go with the ES context they live in.
    kgl::Context* layer = layerOf(renderContext);
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    if (layer) {
        // Released first (wglMakeCurrent(NULL, NULL)), it is made current on its own window
        // for the deletes; with that window gone too, its objects go with the ES context.
        HWND own = nullptr;
        for (const Layer& l : layers)
            if (l.context == renderContext) own = sdl::liveWindow(l.window);
        SDL_Window* on = previousWindow ? previousWindow : own ? own->sdl : nullptr;
        const bool esCurrent = previous == renderContext->context ||
                               (on && SDL_GL_MakeCurrent(on, renderContext->context) == 0);
        kgl::destroyContext(layer, esCurrent);  // keeps another current layer current
        if (previous != renderContext->context && on) {
            if (previous) {
                SDL_GL_MakeCurrent(previousWindow, previous);
            } else {
                SDL_GL_MakeCurrent(nullptr, nullptr);
            }
        }
    }
    if (currentLayer == layer) setCurrentLayer(nullptr);
    std::erase_if(layers, [renderContext](const Layer& l) { return l.context == renderContext; });
    SDL_GL_DeleteContext(renderContext->context);  // releases it first when current
    contexts.erase(std::find(contexts.begin(), contexts.end(), renderContext));
    delete renderContext;
    return TRUE;
}

BOOL SwapBuffers(HDC deviceContext) {
    HDC dc = sdl::liveDc(deviceContext);
    if (!dc || !dc->window->pixelFormat) return FALSE;
    SDL_GL_SwapWindow(dc->window->sdl);
    // The browser shows the canvas when it has its turn.
    web::frameShown();
    return TRUE;
}
