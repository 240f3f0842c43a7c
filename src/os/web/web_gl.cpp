// The browser's side of the WGL contexts (sdl/sdl_host.h): SDL's WebGL 1 (OpenGL ES 2)
// contexts, each with our GL 1.1 layer's state (kgl) beside it. A WebGL context the browser
// loses (a GPU reset, a driver update, memory pressure) comes back empty: the layer makes
// its objects again from what it keeps, at the first swap after, and the game goes on.
#include <algorithm>
#include <vector>

#include "kgl.h"
#include "sdl/sdl_core.h"
#include "sdl/sdl_host.h"
#include "web/web.h"

extern "C" {
// web_page.js: watches the canvas for the loss (and says so on the page while it lasts);
// kinesis_context_take_restore() is true once after the context is back.
void kinesis_context_watch();
int kinesis_context_take_restore();
void kinesis_context_restored();
}

struct sdl::host::ContextState {
    kgl::Context* layer;
};

namespace {

// Every layer's state: SDL's contexts in a page all draw on the canvas's one WebGL context,
// which is lost and given back as one.
std::vector<kgl::Context*> liveLayers;

void restoreWhenGivenBack() {
    if (!kinesis_context_take_restore()) return;
    for (kgl::Context* layer : liveLayers) kgl::restoreContext(layer);  // keeps the current one
    kinesis_context_restored();
}

// The layer's state of the current context. GL calls without a current context do nothing,
// as on Windows (the game sets its viewport before it has one).
kgl::Context* currentLayer = nullptr;

void setCurrentLayer(kgl::Context* state) {
    currentLayer = state;
    kgl::makeCurrent(state);
}

}  // namespace

namespace sdl::host {

// The browser gives ES 2 (WebGL 1); our layer draws GL 1.1 on it.
void contextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

// The layer's state is made with its ES context current; the current layer stays current.
ContextState* contextMade(HWND) {
    kinesis_context_watch();
    auto* state = new ContextState{kgl::createContext()};
    liveLayers.push_back(state->layer);
    return state;
}

void contextCurrent(HGLRC context, HWND) { setCurrentLayer(context ? context->host->layer : nullptr); }

void contextDeleted(HGLRC renderContext) {
    // The layer's programs and textures go with the ES context they live in.
    kgl::Context* layer = renderContext->host->layer;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    if (layer) {
        // Released first (wglMakeCurrent(NULL, NULL)), it is made current on its own window
        // for the deletes; with that window gone too, its objects go with the ES context.
        HWND own = sdl::liveWindow(renderContext->window);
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
    liveLayers.erase(std::remove(liveLayers.begin(), liveLayers.end(), layer), liveLayers.end());
    delete renderContext->host;
}

void beforeSwap(HWND, HGLRC) {}

// The browser shows the canvas when it has its turn; a context given back meanwhile is
// filled again before the next frame draws.
void afterSwap(HWND, HGLRC) {
    web::frameShown();
    restoreWhenGivenBack();
}

}  // namespace sdl::host
