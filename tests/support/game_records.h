// The records the game hands the platform, filled as the game fills them: its window class
// (with a procedure of the test's own), its pixel format and its full-screen display mode.
#pragma once

#include <cstring>

#include "os/win32.h"
// After the declarations it fills.
#include "common/pixel_format.h"

namespace testsupport {

inline WNDCLASSEXA gameWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSEXA c{};
    c.cbSize = sizeof(WNDCLASSEXA);
    c.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    c.hbrBackground = GetSysColorBrush(COLOR_MENU);
    c.lpszClassName = name;
    c.hIconSm = c.hIcon;
    return c;
}

inline PIXELFORMATDESCRIPTOR gamePixelFormat() {
    return oscommon::gamePixelFormat<PIXELFORMATDESCRIPTOR>();
}

// The mode the game asks for: only the size and the depth, every other member zero.
inline DEVMODEA fullScreenMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = bitsPerPixel;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    return mode;
}

}  // namespace testsupport
