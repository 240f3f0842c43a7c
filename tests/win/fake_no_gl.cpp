// The GL part of the fake backend where EGL is missing (the Windows build of the unit
// suites): the calls are logged and fail as on a system with no GL driver. No suite built
// with this draws anything.
#include "fake_control.h"
#include "fake_window_internal.h"

using fake::detail::ptr;

HDC GetDC(HWND window) {
    fake::logCall("GetDC(" + ptr(window) + ")");
    return nullptr;
}

int ReleaseDC(HWND window, HDC deviceContext) {
    fake::logCall("ReleaseDC(" + ptr(window) + ", " + ptr(deviceContext) + ")");
    return 0;
}

int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR*) {
    fake::logCall("ChoosePixelFormat(" + ptr(deviceContext) + ")");
    return 0;
}

BOOL SetPixelFormat(HDC deviceContext, int formatIndex, const PIXELFORMATDESCRIPTOR*) {
    fake::logCall("SetPixelFormat(" + ptr(deviceContext) + ", " + std::to_string(formatIndex) + ")");
    return FALSE;
}

BOOL SwapBuffers(HDC deviceContext) {
    fake::logCall("SwapBuffers(" + ptr(deviceContext) + ")");
    return FALSE;
}

HGLRC wglCreateContext(HDC deviceContext) {
    fake::logCall("wglCreateContext(" + ptr(deviceContext) + ")");
    return nullptr;
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
    fake::logCall("wglMakeCurrent(" + ptr(deviceContext) + ", " + ptr(renderContext) + ")");
    return FALSE;
}

BOOL wglDeleteContext(HGLRC renderContext) {
    fake::logCall("wglDeleteContext(" + ptr(renderContext) + ")");
    return FALSE;
}
