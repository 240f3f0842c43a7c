// The system's sched.h plus the CPU-set calls the frame benchmark reports with, over the
// process affinity mask, for its Windows build.
#pragma once

#include_next <sched.h>

#include "os/win32.h"

struct cpu_set_t {
    DWORD_PTR mask;
};
#define CPU_ZERO(set) ((set)->mask = 0)
#define CPU_COUNT(set) __builtin_popcountll((set)->mask)

inline int sched_getaffinity(int, size_t, cpu_set_t* set) {
    DWORD_PTR system = 0;
    return GetProcessAffinityMask(GetCurrentProcess(), &set->mask, &system) ? 0 : -1;
}
