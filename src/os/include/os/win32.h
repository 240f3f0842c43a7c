// The Win32, GDI and WGL services the game calls, declared in the platform's own
// vocabulary. Only what the game uses is here. Integer types keep their Windows widths.
#pragma once

// The Windows build of the unit suites sets KINESIS_STAND_IN_PLATFORM to run them on the fake backend.
#if defined(_WIN32) && !defined(KINESIS_STAND_IN_PLATFORM)

// On Windows the system's own declarations serve; everything the game calls is there.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

#else

#include <cstddef>
#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using INT = int32_t;
using SHORT = int16_t;
using HRESULT = int32_t;
using LONGLONG = int64_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = uint16_t;
using CHAR = char;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;

#ifndef TRUE
// The guards leave a TRUE, FALSE, WINAPI or CALLBACK that an earlier header defined as it is.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif

// Handles are opaque pointers to records the backend owns.
struct HWND__;
// In the SDL backend this record sits inside the window's own record and GetDC returns its
// address, so a device context is valid exactly as long as its window.
struct HDC__;
// Made by wglCreateContext and freed by wglDeleteContext; unlike a device context it has its own
// lifetime, apart from the window's.
struct HGLRC__;
struct HINSTANCE__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
using HWND = HWND__*;
using HDC = HDC__*;
using HGLRC = HGLRC__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;
using HMENU = HMENU__*;

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// Two views of the same eight bytes. With the low half first, as on a little-endian machine, a
// QuadPart of 0x100000002 reads as HighPart 1 and LowPart 2.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

struct POINTL {
    LONG x;
    LONG y;
};

// The layout must stay byte for byte as Windows has it: 104 bytes up to and including dmLogPixels,
// then thirteen DWORDs, which gives the 156 asserted below.
struct DEVMODEA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    // Says which members carry a value. The SDL backend reads depth, width and height only when
    // their DM_ bit is set; a missing width or height is taken from the window's current size.
    DWORD dmFields;
    // Both views take 16 bytes, eight SHORTs or a POINTL and two DWORDs, so the members after the
    // union keep their offsets.
    union {
        struct {
            SHORT dmOrientation;
            SHORT dmPaperSize;
            SHORT dmPaperLength;
            SHORT dmPaperWidth;
            SHORT dmScale;
            SHORT dmCopies;
            SHORT dmDefaultSource;
            SHORT dmPrintQuality;
        } printer;
        struct {
            POINTL dmPosition;
            DWORD dmDisplayOrientation;
            DWORD dmDisplayFixedOutput;
        } display;
    };
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    BYTE dmFormName[32];
    WORD dmLogPixels;
    // The SDL backend accepts 8, 16, 24 or 32 here and answers DISP_CHANGE_BADMODE to anything
    // else; the value does not alter the screen's depth.
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    // The SDL backend picks a mode by size alone and takes the first match, so a rate asked for
    // here has no effect there.
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    // ChoosePixelFormat in the SDL backend returns 0 unless PFD_SUPPORT_OPENGL is set and
    // iPixelType is PFD_TYPE_RGBA.
    DWORD dwFlags;
    BYTE iPixelType;
    // Counts only when the red, green and blue bits are all zero: 16 then means 5-6-5 and 15 means
    // 5 bits each.
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    // Split evenly over four channels when the single accumulation counts are all zero, so 64
    // gives 16 bits each.
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// Win32 hands this to the message loop through the queue, not to a window procedure, so the loop
// itself has to look for it.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_MOUSEMOVE = 0x0200;

constexpr UINT PM_NOREMOVE = 0x0000;
// Without this flag PeekMessageA leaves the message queued, and the next peek finds it again.
constexpr UINT PM_REMOVE = 0x0001;

// Class and window styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_OWNDC = 0x0020;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// Stock resources, passed as integer resource names.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
// The name is a number in a pointer's type, here 0x7F05, and must not be read as a string. The
// cast through WORD keeps it within 16 bits, which is how Win32 tells it from a real name.
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDC_ARROW MAKEINTRESOURCEA(32512)
constexpr int COLOR_MENU = 4;

// Display modes.
constexpr DWORD CDS_FULLSCREEN = 0x00000004u;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
// From the SDL backend this means no display, no window or a refusal by SDL, while
// DISP_CHANGE_BADMODE means that the requested depth or size cannot be used.
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
// These bits combine: a request that sets depth, width and height carries 0x001C0000.
constexpr DWORD DM_BITSPERPEL = 0x00040000u;
constexpr DWORD DM_PELSWIDTH = 0x00080000u;
constexpr DWORD DM_PELSHEIGHT = 0x00100000u;

// Message boxes.
constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_ICONWARNING = 0x00000030u;
constexpr int IDOK = 1;

// Pixel formats.
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001u;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004u;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020u;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// HRESULT values shared with DirectInput.
constexpr HRESULT S_OK = 0;
// The literal does not fit a positive int32_t; the cast turns it into -2147467259, and that sign
// bit is what marks a failure.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
// Only the sign is tested, so positive codes count as success too. The cast matters: an unsigned
// value would never be below zero.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// Modules.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// Window classes and windows.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
HICON LoadIconA(HINSTANCE instance, LPCSTR iconName);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName);
HBRUSH GetSysColorBrush(int index);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int showCommand);
BOOL UpdateWindow(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND SetFocus(HWND window);
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* point);

// Display mode.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// Message boxes (code page 1254 text).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Messages.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// GDI and WGL.
HDC GetDC(HWND window);
// In the SDL backend this frees nothing; it returns 1 if the device context is live and belongs to
// the window, otherwise 0.
int ReleaseDC(HWND window, HDC deviceContext);
// Returns an index counted from 1, with 0 for refusal. In the SDL backend equal requests get the
// same index.
int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* format);
// Call this before wglCreateContext, which needs a format. In the SDL backend it may recreate the
// SDL window, and a second call succeeds only with the index already set.
BOOL SetPixelFormat(HDC deviceContext, int formatIndex, const PIXELFORMATDESCRIPTOR* format);
BOOL SwapBuffers(HDC deviceContext);
HGLRC wglCreateContext(HDC deviceContext);
BOOL wglMakeCurrent(HDC deviceContext, HGLRC renderContext);
BOOL wglDeleteContext(HGLRC renderContext);

// Clocks. Both work before main: the frame timer is built during static construction.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Divide a difference of two counts by the frequency to get seconds. The SDL clock counts
// nanoseconds, so 2,500,000 counts are 2.5 ms.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Subtract readings as DWORDs so that a wrap does no harm: from 0xFFFFFFF0 to 0x00000010 the
// difference is still 32 ms.
DWORD timeGetTime();

// The game's entry point, called by the layer's main.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

#endif

// Record sizes the game hands to the system, the same on both sides.
static_assert(sizeof(DEVMODEA) == 156);
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
static_assert(sizeof(POINT) == 8);
// With 8-byte pointers, four bytes of padding follow message and four more end the record: 44
// bytes become 48. With 4-byte pointers there is no padding.
static_assert(sizeof(MSG) == (sizeof(void*) == 8 ? 48 : 28));
static_assert(sizeof(WNDCLASSEXA) == (sizeof(void*) == 8 ? 80 : 48));
