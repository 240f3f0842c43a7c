// The one EGL call the frame benchmark makes, over WGL, for its Windows build.
#pragma once

#include "os/win32.h"

inline void* eglGetProcAddress(const char* name) {
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}
