// WGL rendering contexts over SDL's GL contexts, for every host: what a host's GL adds (the
// desktop's scaled-mode frame, the browser's GL layer) comes through sdl_host.h.
#include <algorithm>
#include <vector>

#include "sdl/sdl_core.h"
#include "sdl/sdl_host.h"

namespace {

std::vector<HGLRC> contexts;
HGLRC current = nullptr;
HWND currentOn = nullptr;

bool liveContext(HGLRC context) {
    return context && std::find(contexts.begin(), contexts.end(), context) != contexts.end();
}

}  // namespace

namespace sdl {

HGLRC currentContext() { return current; }

HWND currentWindow() { return currentOn; }

}  // namespace sdl

HGLRC wglCreateContext(HDC deviceContext) {
    HDC dc = sdl::liveDc(deviceContext);
    if (!dc || !dc->window->pixelFormat) return nullptr;
    HWND w = dc->window;
    // SDL makes a new context current; WGL does not, so the previous one comes back.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    sdl::applyGlAttributes(w->format);
    sdl::host::contextAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(w->sdl);
    sdl::applyGlAttributes(sdl::GlFormat{});
    sdl::host::ContextState* state = context ? sdl::host::contextMade(w) : nullptr;
    if (previous) {
        SDL_GL_MakeCurrent(previousWindow, previous);
    } else {
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    if (!context) return nullptr;
    auto* record = new HGLRC__;
    record->context = context;
    record->window = w;
    record->host = state;
    contexts.push_back(record);
    return record;
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
    if (!renderContext) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        current = nullptr;
        currentOn = nullptr;
        sdl::host::contextCurrent(nullptr, nullptr);
        return TRUE;
    }
    HDC dc = sdl::liveDc(deviceContext);
    if (!dc || !liveContext(renderContext)) return FALSE;
    // The swap interval stays the driver's: the game never sets one.
    if (SDL_GL_MakeCurrent(dc->window->sdl, renderContext->context) != 0) return FALSE;
    current = renderContext;
    currentOn = dc->window;
    sdl::host::contextCurrent(renderContext, dc->window);
    return TRUE;
}

BOOL wglDeleteContext(HGLRC renderContext) {
    if (!liveContext(renderContext)) return FALSE;
    sdl::host::contextDeleted(renderContext);
    if (renderContext == current) current = nullptr, currentOn = nullptr;
    SDL_GL_DeleteContext(renderContext->context);  // releases it first when current
    contexts.erase(std::find(contexts.begin(), contexts.end(), renderContext));
    delete renderContext;
    return TRUE;
}

BOOL SwapBuffers(HDC deviceContext) {
    HDC dc = sdl::liveDc(deviceContext);
    if (!dc || !dc->window->pixelFormat) return FALSE;
    const bool drawing = current && currentOn == dc->window &&
                         SDL_GL_GetCurrentWindow() == dc->window->sdl;
    HGLRC on = drawing ? current : nullptr;
    sdl::host::beforeSwap(dc->window, on);
    SDL_GL_SwapWindow(dc->window->sdl);
    sdl::host::afterSwap(dc->window, on);
    return TRUE;
}
