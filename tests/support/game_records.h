// The records the game hands the platform, filled as the game fills them: its window class
// (with a procedure of the test's own) and its pixel format.
#pragma once

#include "os/win32.h"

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
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

}  // namespace testsupport
