// What the frame benchmark needs from the system under the game, one definition per system:
// GL entry points by name, the end of the test backend's call log (on Linux the benchmark
// draws through the fake backend, whose log would grow for the whole run; the real Windows
// platform keeps none), and the number of CPUs the process may run on.
#pragma once

#ifdef _WIN32

#include "os/win32.h"

namespace benchsystem {

inline void* glProcAddress(const char* name) {
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

inline void clearCallLog() {}

inline int allowedCpus() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
    return __builtin_popcountll(process);
}

}  // namespace benchsystem

#else

#include <EGL/egl.h>
#include <sched.h>

#include "fake_control.h"

namespace benchsystem {

inline void* glProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

inline void clearCallLog() { fake::clearCalls(); }

inline int allowedCpus() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 0;
    return CPU_COUNT(&cpus);
}

}  // namespace benchsystem

#endif
