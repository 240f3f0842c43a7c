// A private Xvfb for the suites that run the real backend: a gtest environment that starts
// the server before the first case and ends it after the last.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

// The session bus address the tests run with: a socket that is not there, so libdbus fails
// at once instead of forking an autolaunch child during SDL's start-up.
inline constexpr const char* NO_SESSION_BUS = "unix:path=/dev/null";

// Starts Xvfb on a display number of its own choosing and points DISPLAY at it. A server
// that does not come up is ended and another started (on another number); when none does,
// the process ends with a failure before any case runs, so none ever reaches a server it did
// not start.
class XvfbEnvironment : public testing::Environment {
public:
    explicit XvfbEnvironment(std::string screen = "1024x768x24") : screen_(std::move(screen)) {}

    void SetUp() override {
        // A death-test child sets up its own display, or none.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("DBUS_SESSION_BUS_ADDRESS", NO_SESSION_BUS, 1);
        std::string why;
        for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
            std::string display = start(why);
            if (!display.empty() && answers(display)) {
                setenv("DISPLAY", display.c_str(), 1);
                return;
            }
            if (!display.empty()) why = "display " + display + " did not answer xdpyinfo";
            why += "; server log: " + log();
            stop();
        }
        // Ended here, not failed: gtest would report every case as skipped, which CTest
        // counts as no failure.
        std::fprintf(stderr, "FAIL: no private Xvfb came up in %d attempts: %s\n", ATTEMPTS,
                     why.c_str());
        std::exit(1);
    }
    void TearDown() override { stop(); }

private:
    static constexpr int ATTEMPTS = 5;
    // Limits sized for a loaded 2-core machine; an idle one needs a fraction of a second.
    static constexpr int START_LIMIT_MS = 60000;
    static constexpr int ANSWER_LIMIT_MS = 30000;

    static long nowMs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
    }

    // Spawned, not forked: nothing of this process but the pipe's write end reaches the server.
    std::string start(std::string& why) {
        char logName[] = "/tmp/kinesis-xvfb.XXXXXX";
        int logFd = mkstemp(logName);
        if (logFd >= 0) {
            logPath_ = logName;
            close(logFd);
        }
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            why = "no pipe";
            return {};
        }
        // Only the write end goes to the server.
        fcntl(fds[1], F_SETFD, 0);
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_.c_str(),
                              "-nolisten", "tcp", "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, logPath_.empty() ? "/dev/null" : logPath_.c_str(),
                                         O_WRONLY | O_APPEND, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            why = "cannot run Xvfb";
            return {};
        }
        pid_ = pid;
        // The server writes its number and a newline once it listens. Signals may interrupt
        // the wait; the read end stays open until the line is in, or the server could fail
        // on writing it.
        std::string number;
        long deadline = nowMs() + START_LIMIT_MS;
        bool done = false;
        while (!done) {
            long left = deadline - nowMs();
            if (left <= 0) {
                why = "Xvfb named no display within " + std::to_string(START_LIMIT_MS / 1000) + " s";
                break;
            }
            pollfd ready{fds[0], POLLIN, 0};
            int polled = poll(&ready, 1, static_cast<int>(left));
            if (polled < 0 && errno == EINTR) continue;
            if (polled <= 0) continue;
            char c;
            ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = "Xvfb exited before naming a display";
                break;
            }
            if (c == '\n') done = true;
            else if (c >= '0' && c <= '9') number += c;
        }
        close(fds[0]);
        if (!done || number.empty()) return {};
        return ":" + number;
    }

    // The server names its display before every client can reach it, and a number just
    // given up by another server can come back unusable: a client must get in.
    bool answers(const std::string& display) {
        std::string probe = "xdpyinfo -display " + display + " >/dev/null 2>&1";
        long deadline = nowMs() + ANSWER_LIMIT_MS;
        do {
            if (std::system(probe.c_str()) == 0) return true;
            if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            usleep(100000);
        } while (nowMs() < deadline);
        return false;
    }

    std::string log() const {
        std::ifstream in(logPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().empty() ? "(empty)" : text.str();
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
        }
        pid_ = -1;
        if (!logPath_.empty()) std::remove(logPath_.c_str());
        logPath_.clear();
    }

    std::string screen_;
    pid_t pid_ = -1;
    std::string logPath_;
};

}  // namespace testsupport
