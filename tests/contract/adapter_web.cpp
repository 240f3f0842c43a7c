// Contract adapter of the web backend in a page of its own (tests/contract/web): boxes
// answered with the Return key that the runner presses through the browser, the focus taken
// away and given back with the window's blur and focus events (what the browser sends when
// another tab or program takes it), SDL's virtual joystick, and real time given to the
// browser while it passes.
#include <SDL.h>
#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "contract/adapter.h"
#include "contract/sdl_virtual_joystick.h"
#include "sdl/sdl_core.h"

namespace contract {
namespace {

// Polls for up to 30 s, giving the browser its turns: its events arrive only between them.
template <class Condition>
bool waitFor(Condition done) {
    for (int i = 0; i < 3000; ++i) {
        SDL_PumpEvents();
        if (done()) return true;
        emscripten_sleep(10);
    }
    return false;
}

bool hasFocus(SDL_Window* window) {
    return window && SDL_GetKeyboardFocus() == window &&
           (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::string wantedBox;
int answeredBefore = 0;

int boxesAnswered() { return EM_ASM_INT({ return Module.boxesAnswered || 0; }); }

}  // namespace

const char* backendName() { return "web"; }

bool runsUnderWine() { return false; }

void beginCase() {}
void endCase() {}

// The runner watches the page and presses Return while a box is up; the page tells which
// title it wants answered, so a box nobody asked for is left standing and shows.
void answerNextMessageBox(const char* title) {
    wantedBox = title;
    answeredBefore = boxesAnswered();
    EM_ASM({ Module.boxWanted = UTF8ToString($0); }, title);
}

bool messageBoxWasAnswered() {
    const bool titled = EM_ASM_INT({
        var t = document.getElementById('box-title');
        return t && t.textContent === Module.boxWanted ? 1 : 0;
    });
    EM_ASM({ Module.boxWanted = null; });
    return titled && boxesAnswered() == answeredBefore + 1;
}

void requestClose(HWND window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(sdl::sdlWindow(window));
    SDL_PushEvent(&e);
}

// The page cannot make the browser itself lose the focus; the events come as the browser
// sends them, on a turn of their own, after the canvas has given up the keyboard.
bool otherWindowToFront() {
    EM_ASM({
        setTimeout(function () {
            if (document.activeElement) document.activeElement.blur();
            window.dispatchEvent(new FocusEvent('blur'));
        }, 0);
    });
    return waitFor([] {
        SDL_Window* focus = SDL_GetKeyboardFocus();
        return !focus || !(SDL_GetWindowFlags(focus) & SDL_WINDOW_INPUT_FOCUS);
    });
}

bool windowToFront(HWND window) {
    SDL_Window* sdl = sdl::sdlWindow(window);
    if (!sdl) return false;
    SDL_RaiseWindow(sdl);
    if (hasFocus(sdl)) return true;
    EM_ASM({
        setTimeout(function () {
            if (Module.canvas) Module.canvas.focus();
            window.dispatchEvent(new FocusEvent('focus'));
        }, 0);
    });
    return waitFor([sdl] { return hasFocus(sdl); });
}

void letTimePass(unsigned ms) { emscripten_sleep(ms + 1); }

bool attachJoystick() { return sdlstick::attach(); }

void detachJoystick() { sdlstick::detach(); }

}  // namespace contract
