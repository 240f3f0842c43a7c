// The display mode put back on every way out: normal exit, termination signals (on the
// main thread at its next message check, or from an alarm), and crashes (from a thread
// kept for it).
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <thread>

#include "desktop/desktop.h"

using desktop::endBoxHelpers;
using desktop::modeChanged;
using desktop::restoreDisplayMode;

namespace {

volatile sig_atomic_t inMessageBox = 0;
volatile sig_atomic_t pendingSignal = 0;
bool exitHooksInstalled = false;
pid_t gameProcess = 0;  // a forked box helper inherits the hooks and must not act on them

[[noreturn]] void dieBySignal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void onAlarm(int) {
    // The main thread did not come back to the message loop in time: restore from here.
    // A second alarm ends the process should the restore itself get stuck.
    signal(SIGALRM, SIG_DFL);
    alarm(2);
    restoreDisplayMode();
    dieBySignal(pendingSignal ? static_cast<int>(pendingSignal) : SIGTERM);
}

void onTerminate(int sig) {
    if (getpid() != gameProcess) dieBySignal(sig);
    if (inMessageBox) {
        // The box owns the main thread until dismissed; nothing else is using the display.
        // Its helper goes last: once it is gone the main thread would carry on.
        if (modeChanged()) restoreDisplayMode();
        endBoxHelpers();
        dieBySignal(sig);
    }
    if (!modeChanged()) dieBySignal(sig);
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
    if (modeChanged()) restoreDisplayMode();
    (void)!write(restoreDone[1], &sig, 1);
}

void onCrash(int sig) {
    // Our own process only, with a mode to restore, and never from the restorer itself.
    if (getpid() != gameProcess || !modeChanged() || restoreRequest[1] < 0 ||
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

}  // namespace

namespace desktop {

void serviceSignals() {
    if (pendingSignal) {
        restoreDisplayMode();
        dieBySignal(pendingSignal);
    }
}

void installExitHooks() {
    if (exitHooksInstalled) return;
    exitHooksInstalled = true;
    gameProcess = getpid();
    std::atexit([] {
        if (modeChanged() && getpid() == gameProcess) restoreDisplayMode();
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

void setInMessageBox(bool inside) {
    inMessageBox = inside ? 1 : 0;
}

}  // namespace desktop
