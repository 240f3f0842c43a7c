// The few POSIX calls the test suites use, over the Microsoft C runtime, for the Windows
// build of the suites (forced in ahead of each test source).
#pragma once

// M_PI and the other constants glibc's math.h gives.
#define _USE_MATH_DEFINES

#include <direct.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

inline char* mkdtemp(char* pattern) {
    if (_mktemp_s(pattern, std::strlen(pattern) + 1) != 0) return nullptr;
    return _mkdir(pattern) == 0 ? pattern : nullptr;
}

// Reading only: the bytes copied into a temporary file, positioned at its start.
inline FILE* fmemopen(void* buffer, size_t size, const char* mode) {
    if (mode == nullptr || mode[0] != 'r' || std::strchr(mode, '+')) return nullptr;
    FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    if (size && std::fwrite(buffer, 1, size, file) != size) {
        std::fclose(file);
        return nullptr;
    }
    std::rewind(file);
    return file;
}
