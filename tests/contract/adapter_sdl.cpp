// Contract adapter of the real backend under a private Xvfb server: boxes answered with the
// Return key through xdotool, the focus handed to the root window and back (no window
// manager runs), SDL's virtual joystick, and real time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <future>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "contract/adapter.h"
#include "sdl/sdl_internal.h"

namespace contract {
namespace {

// Starts Xvfb on a display number of its own choosing and points DISPLAY at it. The audio
// goes to SDL's silent driver: a test machine may have no sound card.
class XvfbEnvironment : public testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::string display = start();
            ASSERT_FALSE(display.empty()) << "Xvfb did not start";
            std::string probe = "xdpyinfo -display " + display + " >/dev/null 2>&1";
            for (int tries = 0; tries < 20; ++tries) {
                if (std::system(probe.c_str()) == 0) {
                    setenv("DISPLAY", display.c_str(), 1);
                    unsetenv("WAYLAND_DISPLAY");
                    unsetenv("SDL_VIDEODRIVER");
                    return;
                }
                usleep(50000);
            }
            stop();
        }
        FAIL() << "no usable Xvfb display";
    }
    void TearDown() override { stop(); }

private:
    std::string start() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_ = fork();
        if (pid_ < 0) return {};
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n <= 0) return {};
        std::string display = ":" + std::string(buffer, buffer + n);
        while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
            display.pop_back();
        return display;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
};

const auto* const xvfb = testing::AddGlobalTestEnvironment(new XvfbEnvironment);

std::future<bool> boxAnswer;

template <class Condition>
bool waitFor(Condition done) {
    for (int i = 0; i < 200; ++i) {
        SDL_PumpEvents();
        if (done()) return true;
        SDL_Delay(10);
    }
    return false;
}

SDL_Joystick* stick = nullptr;
int virtualIndex = -1;

}  // namespace

const char* backendName() { return "sdl"; }

bool runsUnderWine() { return false; }

void beginCase() {}
void endCase() {}

// SDL names a box with a UTF-8 property that xdotool's name search does not read, and gives
// it no class, which tells it from a game window of the same title. Under load the box has
// been seen to come up only half a minute after the call, so the wait is long; Return is
// pressed again while a box of that title is up (each case shows one).
void answerNextMessageBox(const char* title) {
    std::string script =
        "pressed=; for i in $(seq 1 900); do "
        "id=$(xwininfo -root -tree 2>/dev/null | awk -v want='\"" + std::string(title) +
        "\": ()' 'index($0, want) { print $1; exit }'); "
        "if [ -z \"$id\" ]; then [ -n \"$pressed\" ] && exit 0; sleep 0.1; continue; fi; "
        "timeout 5 xdotool windowfocus --sync \"$id\" && xdotool key Return && pressed=1; "
        "sleep 0.5; done; exit 1";
    boxAnswer = std::async(std::launch::async, [script] {
        std::string command = "sh -c '" ;
        for (char c : script) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    });
}

bool messageBoxWasAnswered() { return boxAnswer.valid() && boxAnswer.get(); }

void requestClose(HWND window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(sdlos::sdlWindow(window));
    SDL_PushEvent(&e);
}

bool otherWindowToFront() {
    if (std::system("xdotool windowfocus $(xwininfo -root | awk '/Window id/ {print $4}') "
                    ">/dev/null 2>&1") != 0)
        return false;
    return waitFor([] { return SDL_GetKeyboardFocus() == nullptr; });
}

bool windowToFront(HWND window) {
    SDL_Window* sdl = sdlos::sdlWindow(window);
    if (!sdl) return false;
    SDL_RaiseWindow(sdl);
    SDL_SetWindowInputFocus(sdl);
    return waitFor([sdl] { return SDL_GetKeyboardFocus() == sdl; });
}

void letTimePass(unsigned ms) { SDL_Delay(ms + 1); }

bool attachJoystick() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    if (virtualIndex < 0) return false;
    stick = SDL_JoystickOpen(virtualIndex);
    return stick != nullptr;
}

void detachJoystick() {
    if (stick) SDL_JoystickClose(stick);
    stick = nullptr;
    if (virtualIndex >= 0 && SDL_JoystickIsVirtual(virtualIndex))
        SDL_JoystickDetachVirtual(virtualIndex);
    virtualIndex = -1;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace contract
