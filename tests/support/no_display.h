// For the suites of the real backend that run without a display: the DISPLAY a run
// inherits is dropped before the first case, so that a message box goes to standard error
// as on a machine without one, and never to a server the test did not start.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

class NoDisplayEnvironment : public testing::Environment {
public:
    void SetUp() override {
#ifndef _WIN32
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // No session bus either: libdbus would fork an autolaunch child looking for one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
#endif
    }
};

}  // namespace testsupport
