// Window classes, windows, the message queue and the cursor over SDL2 video.
#include <algorithm>
#include <deque>
#include <vector>

#include "common/cp1254_utf8.h"
#include "common/window_rules.h"
#include "sdl/sdl_core.h"
#include "sdl/sdl_host.h"

// Emulates the Win32 window and message calls on SDL2, with each HWND pointing to a record that
// wraps one SDL window. SDL events become MSG entries in one queue when PeekMessageA runs, and
// DispatchMessageA hands them to the window's procedure; creation and destruction call that
// procedure directly instead. The list of live windows decides which handles are valid, so calls
// taking a handle look it up there before using it. A class must be registered before a window of
// it is created, and creating a window is what starts SDL video here.
struct HINSTANCE__ {
    int unused;
};
struct HICON__ {
    int unused;
};
struct HCURSOR__ {
    int unused;
};
struct HBRUSH__ {
    int unused;
};

namespace {

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM SIZE_RESTORED = 0;
constexpr int SYS_COLOR_COUNT = 31;

// These records carry no data; their addresses alone serve as the handles given out below.
HINSTANCE__ moduleRecord;
HICON__ stockIcon;
HCURSOR__ stockCursor;
HBRUSH__ sysColorBrushes[SYS_COLOR_COUNT];

using oscommon::isIntResource;

oscommon::WindowClasses classes;
// Creation appends, and checkModeRequest takes back() as the window to change, so the order
// matters.
std::vector<HWND> windows;  // live windows, oldest first
std::deque<MSG> queue;
// Kept out of the queue, so PeekMessageA can hold it back until no queued message matches, and
// purging a destroyed window's messages cannot lose it.
oscommon::QuitRequest quit;
oscommon::CursorCount cursor;
HWND focusWindow = nullptr;  // SetFocus answers at once; the server's focus follows later

// ---- Messages ----

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = timeGetTime();
    queue.push_back(m);
}

void translateEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        // Asked to end from outside (session end): every window gets its close request.
        for (HWND w : windows) post(w, WM_CLOSE, 0, 0);
        return;
    }
    if (e.type != SDL_WINDOWEVENT) return;
    // An event can outlive its window, or name the old SDL window after recreateWindow; the lookup
    // then gives null and the event is dropped.
    HWND w = sdl::windowFromSdl(SDL_GetWindowFromID(e.window.windowID));
    if (!w) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        post(w, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A window showing a scaled mode is the mode's size to the program.
        auto width = static_cast<uint32_t>(w->frameWidth ? w->frameWidth : e.window.data1) & 0xFFFF;
        auto height = static_cast<uint32_t>(w->frameHeight ? w->frameHeight : e.window.data2) & 0xFFFF;
        // WM_SIZE packs the height in the high word and the width in the low one: 640 by 480 gives
        // 0x01E00280.
        post(w, WM_SIZE, SIZE_RESTORED, static_cast<LPARAM>((height << 16) | width));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusWindow = w;
        post(w, WM_ACTIVATE, WA_ACTIVE, 0);
        post(w, WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Focus may already have moved to another window, through SetFocus or a gain event; a late
        // loss for this one must not clear that.
        if (focusWindow == w) focusWindow = nullptr;
        post(w, WM_ACTIVATE, WA_INACTIVE, 0);
        post(w, WM_KILLFOCUS, 0, 0);
        break;
    default:
        break;
    }
}

void pumpEvents() {
    // Asks only whether video is running, so peeking for messages never starts it. The loop below
    // empties SDL's queue, and events without a case in translateEvent are discarded.
    if (!sdl::videoOnDisplay()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translateEvent(e);
}

Uint32 sdlFlags(DWORD style, DWORD exStyle) {
    // Windows start hidden so that ShowWindow, or the end of recreateWindow, decides when they
    // appear. The OpenGL flag is needed for a GL context to be created on them later.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

}  // namespace

// ---- Shared with the other backend files ----

namespace sdl {

void applyCursor() {
    // Does nothing before video runs; displayPresent calls this once video has started, so counts
    // changed earlier still take effect.
    if (videoOnDisplay()) SDL_ShowCursor(cursor.shown() ? SDL_ENABLE : SDL_DISABLE);
}

const std::vector<HWND>& liveWindows() { return windows; }

// Compares the pointer with the list and never dereferences it, so a handle already deleted can be
// passed in and gives null.
HWND liveWindow(HWND window) {
    if (!window) return nullptr;
    return std::find(windows.begin(), windows.end(), window) != windows.end() ? window : nullptr;
}

SDL_Window* sdlWindow(HWND window) {
    HWND w = liveWindow(window);
    return w ? w->sdl : nullptr;
}

HWND windowFromSdl(SDL_Window* sdl) {
    if (!sdl) return nullptr;
    for (HWND w : windows)
        if (w->sdl == sdl) return w;
    return nullptr;
}

// SDL fixes a window's GL format when it is created, so a new format needs a new SDL window. The
// HWND record stays the same, and handles the program holds remain valid.
bool recreateWindow(HWND window, const GlFormat& format) {
    SDL_Window* old = window->sdl;
    Uint32 oldFlags = SDL_GetWindowFlags(old);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(old, &x, &y);
    SDL_GetWindowSize(old, &width, &height);
    SDL_DisplayMode mode{};
    bool haveMode = SDL_GetWindowDisplayMode(old, &mode) == 0;
    std::string title = SDL_GetWindowTitle(old);

    applyGlAttributes(format);
    SDL_Window* fresh =
        SDL_CreateWindow(title.c_str(), x, y, width, height, sdlFlags(window->style, window->exStyle));
    // Reset before the failure check, so the defaults return on both paths.
    applyGlAttributes(GlFormat{});
    // The old window is still untouched here; on failure it stays in use with its old format.
    if (!fresh) return false;
    if (haveMode) SDL_SetWindowDisplayMode(fresh, &mode);
    window->sdl = fresh;
    window->format = format;
    SDL_DestroyWindow(old);
    if (oldFlags & SDL_WINDOW_SHOWN) {
        SDL_ShowWindow(fresh);
        SDL_RaiseWindow(fresh);
    }
    // The desktop full-screen constant includes the plain full-screen bit, so the mask keeps
    // whichever kind was set: 0x1 stays 0x1 and 0x1001 stays 0x1001. The display mode was copied
    // above because plain full screen uses it.
    if (oldFlags & SDL_WINDOW_FULLSCREEN)
        SDL_SetWindowFullscreen(fresh, oldFlags & SDL_WINDOW_FULLSCREEN_DESKTOP);
    return true;
}

}  // namespace sdl

// ---- Modules and stock resources ----

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return moduleName ? nullptr : &moduleRecord;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR iconName) {
    // Only the system's stock icons exist; the program carries no resources.
    return instance == nullptr && iconName && isIntResource(iconName) ? &stockIcon : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
    return instance == nullptr && cursorName && isIntResource(cursorName) ? &stockCursor : nullptr;
}

HBRUSH GetSysColorBrush(int index) {
    // Valid indexes are 0 to 30; 31 or a negative one gives null.
    return index >= 0 && index < SYS_COLOR_COUNT ? &sysColorBrushes[index] : nullptr;
}

// ---- Window classes ----

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    return windowClass ? classes.add(*windowClass) : 0;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    const auto* c = classes.find(className);
    if (!c) return FALSE;
    for (HWND w : windows)
        if (oscommon::sameClassName(w->className, c->name)) return FALSE;  // still in use
    classes.remove(c);
    return TRUE;
}

// ---- Windows ----

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    const auto* c = classes.find(className);
    if (!c) return nullptr;
    if (!sdl::displayPresent()) return nullptr;

    std::string title = oscommon::cp1254ToUtf8(windowName);
    // A zero or negative width or height becomes 1.
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), x, y, std::max(width, 1), std::max(height, 1),
                                       sdlFlags(style, exStyle));
    if (!sdl) return nullptr;

    auto* window = new HWND__;
    window->sdl = sdl;
    window->proc = c->record.lpfnWndProc;
    window->className = c->name;
    window->style = style;
    window->exStyle = exStyle;
    window->dc.window = window;
    // Listed before WM_CREATE is sent, because calls the procedure makes with this handle succeed
    // only for live windows.
    windows.push_back(window);

    // An answer of -1 refuses the window: it is destroyed, WM_DESTROY included, and the caller
    // gets null.
    if (window->proc && window->proc(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    // As the real call does, the procedure hears the window's size before it returns.
    if (window->proc && sdl::liveWindow(window)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        auto lParam = static_cast<LPARAM>((static_cast<uint32_t>(h & 0xFFFF) << 16) |
                                          static_cast<uint32_t>(w & 0xFFFF));
        window->proc(window, WM_SIZE, SIZE_RESTORED, lParam);
    }
    // The procedure may have destroyed the window while handling either message, and the record
    // would then be deleted memory.
    if (!sdl::liveWindow(window)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

BOOL DestroyWindow(HWND window) {
    HWND w = sdl::liveWindow(window);
    if (!w) return FALSE;
    // Sent while the window is still listed, so the procedure can go on using the handle.
    if (w->proc) w->proc(w, WM_DESTROY, 0, 0);
    // The procedure may have destroyed it already.
    if (!sdl::liveWindow(w)) return TRUE;
    windows.erase(std::find(windows.begin(), windows.end(), w));
    // Messages left behind would carry a dangling handle, and a later window allocated at the same
    // address could receive them.
    std::erase_if(queue, [w](const MSG& m) { return m.hwnd == w; });
    if (focusWindow == w) focusWindow = nullptr;
    SDL_DestroyWindow(w->sdl);  // leaves a full-screen mode as it goes
    sdl::host::windowDestroyed();
    delete w;
    return TRUE;
}

BOOL ShowWindow(HWND window, int showCommand) {
    SDL_Window* sdl = sdl::sdlWindow(window);
    if (!sdl) return FALSE;
    // Read before the change, since the result reports the earlier visibility, not success.
    BOOL wasVisible = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(sdl);
    } else {
        SDL_ShowWindow(sdl);
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    return sdl::liveWindow(window) ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND window) {
    SDL_Window* sdl = sdl::sdlWindow(window);
    if (!sdl) return FALSE;
    SDL_RaiseWindow(sdl);
    return TRUE;
}

HWND SetFocus(HWND window) {
    // Taken before the focus moves. SDL's own answer serves only when no focus is recorded here.
    HWND previous = focusWindow ? focusWindow : sdl::windowFromSdl(SDL_GetKeyboardFocus());
    SDL_Window* sdl = sdl::sdlWindow(window);
    if (!sdl) return nullptr;
    SDL_SetWindowInputFocus(sdl);
    focusWindow = window;
    return previous;
}

int ShowCursor(BOOL show) {
    const int count = cursor.change(show);
    sdl::applyCursor();
    return count;
}

// ---- Messages ----

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    sdl::host::messageCheck();
    if (!msg) return FALSE;
    pumpEvents();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!oscommon::messageMatches(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        // Erasing invalidates the iterator, which is harmless only because the function returns at
        // once. Without PM_REMOVE the message stays and the next peek finds it again.
        if (removeMessage & PM_REMOVE) queue.erase(it);
        return TRUE;
    }
    // Reached only when no queued message passes the filter, so pending messages come out before
    // the quit.
    if (quit.peek(msg, removeMessage)) {
        msg->time = timeGetTime();
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG*) {
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    // The caller's copy of a message can outlast its window, so the handle is checked again before
    // its procedure is called.
    HWND w = sdl::liveWindow(msg->hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(w, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    // A close request nobody handled ends the window, as the real default does.
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

void PostQuitMessage(int exitCode) {
    quit.post(exitCode);
}
