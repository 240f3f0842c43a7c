// The display mode over SDL2 video, and its restoration on every way out: normal exit,
// termination signals, and crashes (from a thread kept for it).
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <thread>

#include "desktop/desktop.h"
#include "desktop/desktop_x11.h"

namespace {

volatile sig_atomic_t modeChanged = 0;
volatile sig_atomic_t inMessageBox = 0;
volatile sig_atomic_t pendingSignal = 0;
bool exitHooksInstalled = false;
pid_t gameProcess = 0;  // a forked box helper inherits the hooks and must not act on them

void (*restoreProbe)() = nullptr;

void restoreDisplayModeNow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    for (HWND w : sdl::liveWindows()) {
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) {
            SDL_SetWindowFullscreen(w->sdl, 0);
            if (restoreProbe) restoreProbe();
        }
    }
    modeChanged = 0;
}

[[noreturn]] void dieBySignal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

// SDL shows a box from a child process of the main thread; a box left behind by a killed
// game would wait for a click that nothing answers. Signal-safe: plain system calls only.
void endBoxHelpers() {
    char path[64];
    char* end = path;
    auto put = [&end](const char* text) {
        while (*text) *end++ = *text++;
    };
    auto putNumber = [&end](long value) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (n > 0) *end++ = digits[--n];
    };
    // The main thread's id is the process id.
    put("/proc/");
    putNumber(getpid());
    put("/task/");
    putNumber(getpid());
    put("/children");
    *end = 0;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buffer[256];
    ssize_t got = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    long child = 0;
    for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] >= '0' && buffer[i] <= '9') {
            child = child * 10 + (buffer[i] - '0');
        } else {
            if (child > 0) kill(static_cast<pid_t>(child), SIGTERM);
            child = 0;
        }
    }
    if (child > 0) kill(static_cast<pid_t>(child), SIGTERM);
}

void onAlarm(int) {
    // The main thread did not come back to the message loop in time: restore from here.
    // A second alarm ends the process should the restore itself get stuck.
    signal(SIGALRM, SIG_DFL);
    alarm(2);
    restoreDisplayModeNow();
    dieBySignal(pendingSignal ? static_cast<int>(pendingSignal) : SIGTERM);
}

void onTerminate(int sig) {
    if (getpid() != gameProcess) dieBySignal(sig);
    if (inMessageBox) {
        // The box owns the main thread until dismissed; nothing else is using the display.
        // Its helper goes last: once it is gone the main thread would carry on.
        if (modeChanged) restoreDisplayModeNow();
        endBoxHelpers();
        dieBySignal(sig);
    }
    if (!modeChanged) dieBySignal(sig);
    // Restore on the main thread at its next message check; the alarm covers a stuck loop.
    pendingSignal = sig;
    signal(SIGALRM, onAlarm);
    alarm(2);
}

// A crash cannot wait for the message loop, and the crashed thread may hold any lock, so the
// handler does not touch SDL itself: it wakes a thread kept for this, gives it two seconds
// to put the mode back, and then lets the signal end the process as it would have.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int RESTORE_GRACE_MS = 2000;
int restoreRequest[2] = {-1, -1};  // crash handler -> restorer
int restoreDone[2] = {-1, -1};     // restorer -> crash handler
volatile pid_t restorerThread = 0;

void restorer() {
    sigset_t async;
    sigemptyset(&async);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) sigaddset(&async, sig);
    pthread_sigmask(SIG_BLOCK, &async, nullptr);
    restorerThread = gettid();
    char sig;
    while (read(restoreRequest[0], &sig, 1) != 1) {
    }
    if (modeChanged) restoreDisplayModeNow();
    (void)!write(restoreDone[1], &sig, 1);
}

void onCrash(int sig) {
    // Our own process only, with a mode to restore, and never from the restorer itself.
    if (getpid() != gameProcess || !modeChanged || restoreRequest[1] < 0 ||
        gettid() == restorerThread)
        dieBySignal(sig);
    const char request = static_cast<char>(sig);
    if (write(restoreRequest[1], &request, 1) == 1) {
        pollfd done = {restoreDone[0], POLLIN, 0};
        poll(&done, 1, RESTORE_GRACE_MS);
    }
    if (inMessageBox) endBoxHelpers();
    dieBySignal(sig);
}

void installCrashHooks() {
    if (pipe2(restoreRequest, O_CLOEXEC) != 0) return;
    if (pipe2(restoreDone, O_CLOEXEC) != 0) {
        close(restoreRequest[0]);
        close(restoreRequest[1]);
        restoreRequest[0] = restoreRequest[1] = -1;
        return;
    }
    std::thread(restorer).detach();
    // A stack overflow leaves no stack for the handler: the main thread gets one aside.
    static char alternateStack[64 * 1024];
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    // A second fault while restoring ends the process at once.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : CRASH_SIGNALS) sigaction(sig, &action, nullptr);
}

bool anyFullscreen() {
    for (HWND w : sdl::liveWindows())
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) return true;
    return false;
}

// Puts `window` into a width x height full-screen mode, or keeps a window of that size
// when the display has no such mode but is large enough to show it whole.
LONG applyMode(HWND window, int width, int height) {
    SDL_Window* sdl = window->sdl;
    int display = SDL_GetWindowDisplayIndex(sdl);
    if (display < 0) display = 0;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) return DISP_CHANGE_FAILED;

    SDL_DisplayMode chosen{};
    bool found = false;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count && !found; ++i) {
        SDL_DisplayMode m{};
        // Modes come sorted with the highest refresh first for each size.
        if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w == width && m.h == height) {
            chosen = m;
            found = true;
        }
    }
    const bool bare = desktop::onBareXServer(sdl);
    // Whatever follows, the window shows its own pixels unless it ends in a scaled mode.
    window->frameWidth = window->frameHeight = 0;
    desktop::bindFrame(window);
    if (found && bare && desktop.w == width && desktop.h == height) {
        // A bare X server already shows this mode. Nobody there answers SDL's full-screen
        // request, so SDL would wait 100 ms for it in vain: the window covers the screen
        // by itself.
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowSize(sdl, width, height);
        SDL_SetWindowPosition(sdl, 0, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (found) {
        // SDL waits up to 100 ms for the size change that going full screen brings; under a
        // window manager a window already at the screen's size gets none, so it starts a
        // pixel short and the manager brings it to full size. Without one the window keeps
        // the size it is given, so it gets the full one.
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        const bool shortened = !bare && w == desktop.w && h == desktop.h;
        SDL_SetWindowSize(sdl, width, height - (shortened ? 1 : 0));
        if (SDL_SetWindowDisplayMode(sdl, &chosen) != 0) return DISP_CHANGE_FAILED;
        if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0) return DISP_CHANGE_FAILED;
        modeChanged = 1;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (desktop.w == width && desktop.h == height) {
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowSize(sdl, width, height);
        SDL_SetWindowPosition(sdl, 0, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (desktop.w < width || desktop.h < height) return DISP_CHANGE_BADMODE;
    // The screen lacks the mode but is larger: as a driver scales a mode a panel lacks, the
    // window covers the screen and its frame of the mode's size is fitted to it at each swap.
    window->frameWidth = width;
    window->frameHeight = height;
    if (!desktop::bindFrame(window)) {
        window->frameWidth = window->frameHeight = 0;
        return DISP_CHANGE_FAILED;
    }
    if (bare) {
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowSize(sdl, desktop.w, desktop.h);
        SDL_SetWindowPosition(sdl, 0, 0);
    } else {
        SDL_SetWindowSize(sdl, width, height);
        if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            window->frameWidth = window->frameHeight = 0;
            desktop::bindFrame(window);
            return DISP_CHANGE_FAILED;
        }
        modeChanged = 1;
    }
    return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

namespace desktop {

void serviceSignals() {
    if (pendingSignal) {
        restoreDisplayModeNow();
        dieBySignal(pendingSignal);
    }
}

void installExitHooks() {
    if (exitHooksInstalled) return;
    exitHooksInstalled = true;
    gameProcess = getpid();
    std::atexit([] {
        if (modeChanged && getpid() == gameProcess) restoreDisplayModeNow();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the process was told to ignore (nohup, background job) stays ignored.
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
    installCrashHooks();
}

void windowDestroyed() {
    if (!anyFullscreen()) modeChanged = 0;
}

void setDisplayRestoreProbe(void (*probe)()) { restoreProbe = probe; }

void setInMessageBox(bool inside) {
    inMessageBox = inside ? 1 : 0;
}

}  // namespace desktop

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    if (!mode) {
        restoreDisplayModeNow();
        // The desktop's own mode again: a window that showed a scaled one keeps its frame's
        // size and shows its own pixels.
        for (HWND w : sdl::liveWindows()) {
            if (!w->frameWidth || !w->sdl) continue;
            SDL_SetWindowSize(w->sdl, w->frameWidth, w->frameHeight);
            w->frameWidth = w->frameHeight = 0;
            desktop::bindFrame(w);
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!sdl::displayPresent()) return DISP_CHANGE_FAILED;
    if (mode->dmFields & DM_BITSPERPEL) {
        // The X server's depth is fixed; anything a true-colour screen shows is accepted.
        DWORD bits = mode->dmBitsPerPel;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DISP_CHANGE_BADMODE;
    }
    // The mode follows the program's newest window, which is the full-screen one.
    const auto& windows = sdl::liveWindows();
    if (windows.empty()) return DISP_CHANGE_FAILED;
    HWND target = windows.back();
    int width = 0, height = 0;
    SDL_GetWindowSize(target->sdl, &width, &height);
    if (mode->dmFields & DM_PELSWIDTH) width = static_cast<int>(mode->dmPelsWidth);
    if (mode->dmFields & DM_PELSHEIGHT) height = static_cast<int>(mode->dmPelsHeight);
    if (width <= 0 || height <= 0) return DISP_CHANGE_BADMODE;
    return applyMode(target, width, height);
}
