// A private Xvfb for the suites that run the real backend: a gtest environment that starts
// the server before the first case and ends it after the last.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Starts Xvfb on a display number of its own choosing and points DISPLAY at it; screen is
// Xvfb's WxHxDEPTH.
class XvfbEnvironment : public testing::Environment {
public:
    explicit XvfbEnvironment(std::string screen = "1024x768x24") : screen_(std::move(screen)) {}

    void SetUp() override {
        // A death-test child sets up its own display, or none.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
        // The server names its display before every client can reach it, and a number just
        // given up by another server can come back unusable: wait for a client, or start again.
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
    // The server's display name, such as ":3"; empty when it did not come up.
    std::string start() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_ = fork();
        if (pid_ < 0) return {};
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_.c_str(),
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

    std::string screen_;
    pid_t pid_ = -1;
};

}  // namespace testsupport
