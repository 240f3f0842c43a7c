// A real WGL context for the GL suites on the fake backend in the Windows build: a hidden
// window of the asked size with a double-buffered RGBA8 + 24-bit depth format. Compiled
// against the system headers; the fake backend reaches it through these C names.
#include <windows.h>

namespace {
HWND window = nullptr;
HDC dc = nullptr;
HGLRC rc = nullptr;

void release() {
    wglMakeCurrent(nullptr, nullptr);
    if (rc) wglDeleteContext(rc);
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
    rc = nullptr;
    dc = nullptr;
    window = nullptr;
}
}  // namespace

extern "C" bool kinesis_wgl_make_current(int width, int height) {
    release();
    static ATOM windowClass = [] {
        WNDCLASSEXA c{};
        c.cbSize = sizeof c;
        c.style = CS_OWNDC;
        c.lpfnWndProc = DefWindowProcA;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "kinesis test GL";
        return RegisterClassExA(&c);
    }();
    if (!windowClass) return false;
    window = CreateWindowExA(0, "kinesis test GL", "kinesis test GL", WS_POPUP, 0, 0,
                             width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return false;
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR f{};
    f.nSize = sizeof f;
    f.nVersion = 1;
    f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    f.iPixelType = PFD_TYPE_RGBA;
    f.cColorBits = 32;
    f.cDepthBits = 24;
    f.iLayerType = PFD_MAIN_PLANE;
    int index = dc ? ChoosePixelFormat(dc, &f) : 0;
    if (!index || !SetPixelFormat(dc, index, &f) || !(rc = wglCreateContext(dc)) ||
        !wglMakeCurrent(dc, rc)) {
        release();
        return false;
    }
    return true;
}

extern "C" bool kinesis_wgl_current() { return rc != nullptr && wglGetCurrentContext() == rc; }
