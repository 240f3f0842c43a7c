// GLWindow's window, display mode and GL context: creation and tear-down.
#include "platform/gl_window.h"

#include <cstring>

#include "os/cp1254.h"

namespace {

// Shared by both pixel-format calls; the sizes are filled by the first context creation.
PIXELFORMATDESCRIPTOR pixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    0,                    // colour bits
    0, 0, 0, 0, 0, 0, 0, 0,  // channel bits and shifts
    0, 0, 0, 0, 0,        // accumulation
    0,                    // depth bits
    0, 0,                 // stencil, auxiliary buffers
    PFD_MAIN_PLANE,
    0,
    0, 0, 0,
};
// Set by the first createContext; later contexts in the process reuse the bit depths stored then,
// whatever they ask for.
bool pixelFormatFilled = false;

// Names longer than the buffer are cut, never overrun.
void copyBounded(char* destination, size_t capacity, const char* source) {
    // The capacity must be at least 1, since capacity - 1 is unsigned and would wrap. With
    // capacity 8, a 10-character name keeps 7 characters and the terminator.
    size_t length = std::strlen(source);
    if (length > capacity - 1) length = capacity - 1;
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

}  // namespace

// Acquires no window or context: the null handles let destroy() skip what was never made. The
// timer starts measuring here, and create() replaces the size and view values.
GLWindow::GLWindow()
    : instance(nullptr),
      window(nullptr),
      deviceContext(nullptr),
      renderContext(nullptr),
      timer(),
      className{},
      caption{},
      width(1024),
      height(768),
      fieldOfView(55),
      nearPlane(10),
      farPlane(10000),
      input(),
      lightColour{},
      blankTexture(0) {}

// The window and contexts are released by destroy(); the input system goes with the object.
GLWindow::~GLWindow() = default;

// Before the window exists the box simply has no owner, and until create() has copied the caption
// its title is empty.
void GLWindow::showWarning(const char* text) {
    MessageBoxA(window, text, caption, MB_OK | MB_ICONWARNING);
}

// Returns 1 on success, or 0 after a warning box. A failed step does not undo the earlier ones;
// destroy() releases what the stored handles show was made. The passed instance is ignored in
// favour of the module's own handle.
int32_t GLWindow::create(HINSTANCE, int32_t newWidth, int32_t newHeight, int32_t bitsPerPixel,
                         const char* newCaption, const char* newClassName) {
    if (!newClassName) {
        showWarning(CP1254("Pencere sinifi girilmemis."));
        return 0;
    }
    // The member copy is kept because destroy() needs the same name to unregister the class.
    copyBounded(className, sizeof className, newClassName);
    if (!newCaption) {
        showWarning(CP1254("Pencere adi girilmemis."));
        return 0;
    }
    copyBounded(caption, sizeof caption, newCaption);

    width = newWidth;
    height = newHeight;
    fieldOfView = 45;
    nearPlane = 10;
    farPlane = 2500;
    instance = GetModuleHandleA(nullptr);

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    // CS_OWNDC gives the window a private device context for its whole life, so the one
    // createContext stores keeps its pixel format.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_MENU);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = className;
    windowClass.hIconSm = LoadIconA(nullptr, IDI_WINLOGO);
    if (!RegisterClassExA(&windowClass)) {
        showWarning(CP1254("Pencere Kayit edilemedi."));
        return 0;
    }

    ShowCursor(FALSE);

    // A popup has no border, so the drawing area is the full width by height. OpenGL windows need
    // the two clip styles, or SetPixelFormat may fail.
    window = CreateWindowExA(WS_EX_TOPMOST, className, caption,
                             WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                             width, height, nullptr, nullptr, instance, nullptr);
    if (!window) {
        MessageBoxA(nullptr, CP1254("Pencere oluşturulamadi."), caption, MB_ICONWARNING);
        return 0;
    }

    DEVMODEA mode;
    // Zeroed first, so that only the three fields named in dmFields carry a request.
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    // The window must exist by now: the page's ChangeDisplaySettingsA fails without a live one,
    // and accepts no size but 1024 x 768.
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        MessageBoxA(nullptr, CP1254("Tam Ekran acilamiyor program kapatilacak!"), CP1254("Hata"),
                    MB_ICONWARNING);
        return 0;
    }

    // Asks for 24 depth bits and uses the display's bits per pixel as the colour depth.
    if (!initGL(24, bitsPerPixel)) {
        showWarning(CP1254("Giris degerleri girilemedi."));
        return 0;
    }

    input.init(instance, window);
    // For a 1024 x 768 window the rectangle is 0, 0, 1014, 763.
    input.setMouseRect(0, 0, width - 10, height - 5);

    ShowCursor(FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    return 1;
}

// Takes things down in dependency order: display mode, rendering context, device context, window,
// class. A failing step warns and the rest still run. The class comes last because Windows refuses
// to unregister one that still has a window.
void GLWindow::destroy() {
    // A null mode returns the display to its stored desktop settings; in the page it does nothing.
    ChangeDisplaySettingsA(nullptr, 0);
    ShowCursor(TRUE);
    if (renderContext) {
        // The context is released before it is deleted, so no deleted context is left current.
        if (!wglMakeCurrent(nullptr, nullptr)) showWarning(CP1254("DC ve RC kaldirilamadi!"));
        if (!wglDeleteContext(renderContext)) showWarning(CP1254("RC context kaldirilamadi!"));
        renderContext = nullptr;
    }
    if (deviceContext && !ReleaseDC(window, deviceContext))
        showWarning(CP1254("DC kaldirilamadi!"));
    if (window && !DestroyWindow(window)) showWarning(CP1254("Pencere Kaldirilamadi!"));
    // The window is gone by now, so this box has no owner.
    if (!UnregisterClassA(className, instance))
        MessageBoxA(nullptr, CP1254("Pencere Kayittan kaldirilamadi!"), caption,
                    MB_OK | MB_ICONWARNING);
}

// The order matters: the render state and the blank texture both need the context createContext
// makes current, and the short circuit skips setup when that fails.
int32_t GLWindow::initGL(int32_t depthBits, int32_t colorBits) {
    if (!createContext(depthBits, colorBits) || !setupRenderState()) return 0;
    blankTexture = createBlankTexture();
    return 1;
}

// Each step needs the one before: the device context, then its pixel format, then a rendering
// context, then making it current. In the page wglCreateContext returns null for a window without
// a pixel format.
int32_t GLWindow::createContext(int32_t depthBits, int32_t colorBits) {
    if (!pixelFormatFilled) {
        pixelFormat.cColorBits = static_cast<BYTE>(colorBits);
        pixelFormat.cDepthBits = static_cast<BYTE>(depthBits);
        pixelFormatFilled = true;
    }
    deviceContext = GetDC(window);
    if (!deviceContext) {
        showWarning(CP1254("OpenGL hatasi Opengl Context aygiti olusuturulamadi."));
        return 0;
    }
    // Returns the closest format on offer, not necessarily an exact match, so the real depths may
    // differ from those requested; 0 means failure.
    const int format = ChoosePixelFormat(deviceContext, &pixelFormat);
    if (!format) {
        showWarning(CP1254("Suitable PikselFormat bulunamadi!"));
        return 0;
    }
    // Windows lets a window's pixel format be set only once, so changing it later takes a new
    // window.
    if (!SetPixelFormat(deviceContext, format, &pixelFormat)) {
        showWarning(CP1254("PikselFormat ayarlanamadi!"));
        return 0;
    }
    renderContext = wglCreateContext(deviceContext);
    if (!renderContext) {
        showWarning(CP1254("OpenGL rendering context olusturulamadi!"));
        return 0;
    }
    if (!wglMakeCurrent(deviceContext, renderContext)) {
        showWarning(CP1254("OpenGL rendering context aktif hale getirilemedi."));
        return 0;
    }
    return 1;
}
