// SDL2 video: started once, on first need, only where it shows on a display the host
// counts; the GL attributes of the next window or context.
#include "sdl/sdl_core.h"
#include "sdl/sdl_host.h"

namespace {

enum class Video { Unknown, Present, Absent };
Video video = Video::Unknown;

}  // namespace

namespace sdl {

void applyGlAttributes(const GlFormat& f) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, f.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, f.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencil);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, f.accumRed);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, f.accumGreen);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, f.accumBlue);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, f.accumAlpha);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, f.doubleBuffer ? 1 : 0);
    // The game draws with the fixed-function pipeline of GL 1.1.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

bool displayPresent() {
    if (video != Video::Unknown) return video == Video::Present;
    video = Video::Absent;
    if (!host::videoMayStart()) return false;
    // Signals and the last window's close are ours to turn into messages.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !host::showsOnDisplay(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    video = Video::Present;
    host::videoStarted();
    applyGlAttributes(GlFormat{});
    applyCursor();
    return true;
}

bool videoOnDisplay() { return video == Video::Present; }

}  // namespace sdl
