// Contract adapter of the real backend under a private Xvfb server: boxes answered with the
// Return key through xdotool, the focus handed to the root window and back (no window
// manager runs), SDL's virtual joystick, and real time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "contract/adapter.h"
#include "contract/sdl_virtual_joystick.h"
#include "support/xvfb_environment.h"
#include "sdl/sdl_core.h"

namespace contract {
namespace {

// The audio goes to SDL's silent driver: a test machine may have no sound card.
class SilentXvfbEnvironment : public testsupport::XvfbEnvironment {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        XvfbEnvironment::SetUp();
    }
};

const auto* const xvfb = testing::AddGlobalTestEnvironment(new SilentXvfbEnvironment);

pid_t boxAnswerer = -1;

// Polls for up to 30 s: a loaded machine can take seconds to hand over the focus.
template <class Condition>
bool waitFor(Condition done) {
    for (int i = 0; i < 3000; ++i) {
        SDL_PumpEvents();
        if (done()) return true;
        SDL_Delay(10);
    }
    return false;
}

}  // namespace

const char* backendName() { return "sdl"; }

bool runsUnderWine() { return false; }

void beginCase() {}
void endCase() {}

// SDL names a box with a UTF-8 property that xdotool's name search does not read, and gives
// it no class, which tells it from a game window of the same title. Under load the box has
// been seen to come up only half a minute after the call, so the wait is long; Return is
// pressed again while a box of that title is up (each case shows one).
//
// The answering script is started here, on the caller's thread, before the box call: started
// from another thread while SDL starts up, it could inherit the pipe of libdbus's autolaunch
// child and keep SDL's video start-up reading that pipe until the script gave up.
void answerNextMessageBox(const char* title) {
    std::string script =
        "pressed=; for i in $(seq 1 900); do "
        "id=$(xwininfo -root -tree 2>/dev/null | awk -v want='\"" + std::string(title) +
        "\": ()' 'index($0, want) { print $1; exit }'); "
        "if [ -z \"$id\" ]; then [ -n \"$pressed\" ] && exit 0; sleep 0.1; continue; fi; "
        "timeout 5 xdotool windowfocus --sync \"$id\" >/dev/null 2>&1 && "
        "xdotool key Return >/dev/null 2>&1 && pressed=1; "
        "sleep 0.5; done; exit 1";
    char sh[] = "sh", dashC[] = "-c";
    char* argv[] = {sh, dashC, script.data(), nullptr};
    if (posix_spawnp(&boxAnswerer, "sh", nullptr, nullptr, argv, environ) != 0) boxAnswerer = -1;
}

bool messageBoxWasAnswered() {
    if (boxAnswerer <= 0) return false;
    int status = 0;
    pid_t done = waitpid(boxAnswerer, &status, 0);
    boxAnswerer = -1;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void requestClose(HWND window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(sdl::sdlWindow(window));
    SDL_PushEvent(&e);
}

bool otherWindowToFront() {
    if (std::system("xdotool windowfocus $(xwininfo -root | awk '/Window id/ {print $4}') "
                    ">/dev/null 2>&1") != 0)
        return false;
    return waitFor([] { return SDL_GetKeyboardFocus() == nullptr; });
}

bool windowToFront(HWND window) {
    SDL_Window* sdl = sdl::sdlWindow(window);
    if (!sdl) return false;
    SDL_RaiseWindow(sdl);
    SDL_SetWindowInputFocus(sdl);
    return waitFor([sdl] { return SDL_GetKeyboardFocus() == sdl; });
}

void letTimePass(unsigned ms) { SDL_Delay(ms + 1); }

bool attachJoystick() { return sdlstick::attach(); }

void detachJoystick() { sdlstick::detach(); }

}  // namespace contract
