// SDL's message boxes on X11 run in a helper process of the main thread; the signal and
// crash handlers end such helpers when the game goes.
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "desktop/desktop.h"

namespace desktop {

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

}  // namespace desktop
