// The GL part of the fake backend where EGL is missing (the Windows build of the unit
// suites): the game's WGL calls are logged and fail as on a system with no GL driver, so no
// suite built with this starts the game's window.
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

// The test harness's own context, for suites that capture geometry or read pixels: a real
// one from the system (tests/win/wgl_bridge.cpp), not made through the calls above.
extern "C" bool kinesis_wgl_make_current(int width, int height);
extern "C" bool kinesis_wgl_current();

namespace fake {

bool makeGLCurrent() { return kinesis_wgl_make_current(1024, 768); }

bool glContextCurrent() { return kinesis_wgl_current(); }

}  // namespace fake
