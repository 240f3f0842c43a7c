// Test backend for window classes, windows, the message queue, message boxes, the cursor
// counter and the display mode. It keeps state like a small window system so tests can ask
// what the game did; nothing is shown.
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "common/window_rules.h"
#include "fake_control.h"
#include "fake_window_internal.h"

namespace fake {
namespace {

using oscommon::isIntResource;

// The largest mode the made-up display offers.
constexpr DWORD LARGEST_MODE_WIDTH = 4096;
// Both limits are inclusive: ChangeDisplaySettingsA accepts a width or height of 4096 and refuses
// 4097.
constexpr DWORD LARGEST_MODE_HEIGHT = 4096;

// The record is what tests get to see; the procedure stays beside it, so windowRecord can hand out
// a plain copy of the record alone.
struct WindowEntry {
    WindowRecord record;
    WNDPROC proc;
};

// It has no reset() member, so resetAll assigns a fresh State{}: the initial value of each field
// here is also its value after a reset. The object stays at its address, so a State& survives a
// reset, but pointers to window entries do not.
struct State {
    oscommon::WindowClasses classes;
    // Handles in order of creation. Destroying a window does not take its handle out.
    std::vector<HWND> order;
    // Dead windows stay here with alive false, so being found is not the same as being alive. Map
    // nodes do not move, so an entry pointer stays good when a procedure creates further windows.
    std::map<HWND, WindowEntry> windows;
    std::deque<MSG> queue;
    std::vector<MessageBoxRecord> boxes;
    oscommon::CursorCount cursor;
    // The mode of the latest request, even a refused one; empty after a call with a null mode.
    std::optional<DEVMODEA> lastMode;
    bool modeChanged = false;
    // Grows by 0x10 for each window (0x10010, 0x10020, ...) and never goes back before a reset, so
    // an old handle cannot come to mean a newer window.
    uintptr_t nextWindow = 0x10010;
    // The focused flag in the window records mirrors this; SetFocus and DestroyWindow change both
    // together.
    HWND focus = nullptr;
    // Kept apart from the queue, so that PeekMessageA can hold it back until no queued message
    // matches.
    oscommon::QuitRequest quit;
};

State& state() { return detail::area<State>(); }

// Finds destroyed windows too; callers that need a live one must check alive. The pointer dangles
// once the state is reset, which a window procedure may do.
WindowEntry* findWindow(HWND window) {
    auto it = state().windows.find(window);
    return it == state().windows.end() ? nullptr : &it->second;
}

// Builds one log line from arguments that are already text: "SetFocus" with {"0x10010"} gives
// SetFocus(0x10010).
std::string withArgs(const char* name, std::initializer_list<std::string> args) {
    std::string entry = name;
    entry += '(';
    bool first = true;
    for (const auto& a : args) {
        if (!first) entry += ", ";
        entry += a;
        first = false;
    }
    entry += ')';
    return entry;
}

// Calls the procedure directly, past the queue and without a log entry. An unknown window answers
// 0. The procedure can call back into this backend, so a caller must look its entry up again
// afterwards.
LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowEntry* w = findWindow(window);
    if (!w || !w->proc) return 0;
    return w->proc(window, message, wParam, lParam);
}

}  // namespace

namespace detail {

// Formats the number itself because the text %p gives differs between C libraries; log lines stay
// the same everywhere.
std::string ptr(const void* p) {
    if (!p) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

std::string str(const char* s) {
    if (!s) return "null";
    // This test must come before the value is read as text: an integer resource is a small number
    // in a pointer's place, not an address. Id 101 becomes #101.
    if (isIntResource(s)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(s));
    return std::string("\"") + s + "\"";
}

std::string hex(uint64_t value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(value));
    return buf;
}

bool windowAlive(HWND window) {
    const WindowEntry* w = findWindow(window);
    return w && w->record.alive;
}

}  // namespace detail

using detail::hex;
using detail::ptr;
using detail::str;

// A reference to the live list, not a snapshot: later message boxes appear in it and a reset
// empties it.
const std::vector<MessageBoxRecord>& messageBoxes() { return state().boxes; }

void queueMessage(const MSG& message) { state().queue.push_back(message); }

const std::deque<MSG>& pendingMessages() { return state().queue; }

std::optional<WindowClassRecord> registeredClass(const std::string& name) {
    const auto* c = state().classes.find(name.c_str());
    if (!c) return std::nullopt;
    return WindowClassRecord{c->record, c->name};
}

// Still answers for a destroyed window, with alive false; empty only for a handle not created
// since the last reset.
std::optional<WindowRecord> windowRecord(HWND window) {
    const WindowEntry* w = findWindow(window);
    if (!w) return std::nullopt;
    return w->record;
}

std::vector<HWND> windows() { return state().order; }

int cursorShowCount() { return state().cursor.count(); }

// Only looks at the request, which stays in place for PeekMessageA.
std::optional<int> quitPosted() {
    const auto& quit = state().quit;
    return quit.posted() ? std::optional<int>(quit.code()) : std::nullopt;
}

std::optional<DEVMODEA> lastDisplayMode() { return state().lastMode; }

bool displayModeChanged() { return state().modeChanged; }

HINSTANCE moduleHandle() { return reinterpret_cast<HINSTANCE>(0x400000); }

}  // namespace fake

using fake::detail::hex;
using fake::detail::ptr;
using fake::detail::str;

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    fake::logCall(fake::withArgs("GetModuleHandleA", {str(moduleName)}));
    // The failure's value is not used, since the result is a handle: any failure set up by a test
    // gives null. The call is already logged by then.
    if (auto f = fake::takeFailure("GetModuleHandleA")) return nullptr;
    // Only the program's own module is known here.
    return moduleName ? nullptr : fake::moduleHandle();
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    auto& s = fake::state();
    if (!windowClass) {
        fake::logCall("RegisterClassExA(null)");
        return 0;
    }
    fake::logCall(fake::withArgs(
        "RegisterClassExA",
        {std::to_string(windowClass->cbSize), hex(windowClass->style),
         ptr(reinterpret_cast<const void*>(windowClass->lpfnWndProc)),
         std::to_string(windowClass->cbClsExtra), std::to_string(windowClass->cbWndExtra),
         ptr(windowClass->hInstance), ptr(windowClass->hIcon), ptr(windowClass->hCursor),
         ptr(windowClass->hbrBackground), str(windowClass->lpszMenuName),
         str(windowClass->lpszClassName), ptr(windowClass->hIconSm)}));
    // The test's value becomes the result and nothing is registered.
    if (auto f = fake::takeFailure("RegisterClassExA")) return static_cast<ATOM>(*f);
    // The real call refuses a missing procedure too.
    if (!windowClass->lpfnWndProc) return 0;
    return s.classes.add(*windowClass);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    auto& s = fake::state();
    fake::logCall(fake::withArgs("UnregisterClassA", {str(className), ptr(instance)}));
    if (auto f = fake::takeFailure("UnregisterClassA")) return static_cast<BOOL>(*f);
    // Classes are looked up by text only, so a class given as an integer is refused before find
    // could read it as a string.
    if (!className || oscommon::isIntResource(className)) return FALSE;
    const auto* c = s.classes.find(className);
    // A class goes only for the same instance it was registered with.
    if (!c || c->record.hInstance != instance) return FALSE;
    // A class with live windows cannot go.
    for (const auto& [handle, w] : s.windows)
        if (w.record.alive && oscommon::sameClassName(w.record.className, className)) return FALSE;
    s.classes.remove(c);
    return TRUE;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR iconName) {
    fake::logCall(fake::withArgs("LoadIconA", {ptr(instance), str(iconName)}));
    if (auto f = fake::takeFailure("LoadIconA")) return nullptr;
    if (!oscommon::isIntResource(iconName)) return nullptr;  // only stock icons exist here
    // The base keeps handle kinds apart: id 32512 (0x7F00) gives icon 0x57F00 here and cursor
    // 0x67F00 in LoadCursorA.
    return reinterpret_cast<HICON>(0x50000 + reinterpret_cast<uintptr_t>(iconName));
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
    fake::logCall(fake::withArgs("LoadCursorA", {ptr(instance), str(cursorName)}));
    if (auto f = fake::takeFailure("LoadCursorA")) return nullptr;
    if (!oscommon::isIntResource(cursorName)) return nullptr;
    return reinterpret_cast<HCURSOR>(0x60000 + reinterpret_cast<uintptr_t>(cursorName));
}

HBRUSH GetSysColorBrush(int index) {
    fake::logCall(fake::withArgs("GetSysColorBrush", {std::to_string(index)}));
    if (auto f = fake::takeFailure("GetSysColorBrush")) return nullptr;
    return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x70000 + index));
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto& s = fake::state();
    fake::logCall(fake::withArgs(
        "CreateWindowExA",
        {hex(exStyle), str(className), str(windowName), hex(style), std::to_string(x),
         std::to_string(y), std::to_string(width), std::to_string(height), ptr(parent), ptr(menu),
         ptr(instance), ptr(param)}));
    if (auto f = fake::takeFailure("CreateWindowExA")) return nullptr;
    if (!className || oscommon::isIntResource(className)) return nullptr;
    const auto* cls = s.classes.find(className);
    if (!cls) return nullptr;

    HWND handle = reinterpret_cast<HWND>(s.nextWindow);
    s.nextWindow += 0x10;
    fake::WindowEntry entry;
    entry.record = fake::WindowRecord{exStyle, className, windowName ? windowName : "", style,
                                      x, y, width, height, parent, menu, instance, true,
                                      (style & WS_VISIBLE) != 0, false, false};
    // Copied from the class now, so later messages to this window need no class lookup.
    entry.proc = cls->record.lpfnWndProc;
    // The entry must be stored before WM_CREATE goes out: sendToWindow finds the procedure through
    // the map, and the procedure may ask about its own window.
    s.windows.emplace(handle, entry);
    s.order.push_back(handle);

    // Like the real call, the procedure hears about the new window and its size at once;
    // a creation it refuses leaves no window (and, as on the real system, no WM_DESTROY).
    if (fake::sendToWindow(handle, WM_CREATE, 0, 0) == -1) {
        // Looked up again because the procedure may have reset the backend. The refused window's
        // record stays, marked dead, so windows() still lists its handle.
        if (fake::WindowEntry* w = fake::findWindow(handle)) {
            w->record.alive = false;
            w->record.visible = false;
        }
        return nullptr;
    }
    // Width goes in the low 16 bits and height in the high 16: 640x480 gives 0x01E00280. The masks
    // keep a negative or larger width from spilling into the height.
    fake::sendToWindow(handle, WM_SIZE, 0,
                       static_cast<LPARAM>((static_cast<uint32_t>(height & 0xFFFF) << 16) |
                                           static_cast<uint32_t>(width & 0xFFFF)));
    return handle;
}

BOOL DestroyWindow(HWND window) {
    fake::logCall(fake::withArgs("DestroyWindow", {ptr(window)}));
    if (auto f = fake::takeFailure("DestroyWindow")) return static_cast<BOOL>(*f);
    fake::WindowEntry* w = fake::findWindow(window);
    if (!w || !w->record.alive) return FALSE;
    // Sent while the window still counts as alive, so the procedure can use it during WM_DESTROY;
    // the flags are cleared only afterwards.
    fake::sendToWindow(window, WM_DESTROY, 0, 0);
    w = fake::findWindow(window);  // the procedure may have reset the backend
    if (!w) return TRUE;
    w->record.alive = false;
    w->record.visible = false;
    w->record.focused = false;
    w->record.foreground = false;
    if (fake::state().focus == window) fake::state().focus = nullptr;
    return TRUE;
}

// The result is the earlier visibility, not success: showing a hidden window returns FALSE. Any
// command except SW_HIDE makes the window visible.
BOOL ShowWindow(HWND window, int showCommand) {
    fake::logCall(fake::withArgs("ShowWindow", {ptr(window), std::to_string(showCommand)}));
    fake::WindowEntry* w = fake::findWindow(window);
    if (!w || !w->record.alive) return FALSE;
    bool wasVisible = w->record.visible;
    w->record.visible = showCommand != SW_HIDE;
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    fake::logCall(fake::withArgs("UpdateWindow", {ptr(window)}));
    if (auto f = fake::takeFailure("UpdateWindow")) return static_cast<BOOL>(*f);
    return fake::detail::windowAlive(window) ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND window) {
    fake::logCall(fake::withArgs("SetForegroundWindow", {ptr(window)}));
    if (auto f = fake::takeFailure("SetForegroundWindow")) return static_cast<BOOL>(*f);
    if (!fake::detail::windowAlive(window)) return FALSE;
    // One pass sets the flag on this window and clears it on the others, so at most one is in the
    // foreground.
    for (auto& [handle, w] : fake::state().windows) w.record.foreground = handle == window;
    return TRUE;
}

HWND SetFocus(HWND window) {
    auto& s = fake::state();
    fake::logCall(fake::withArgs("SetFocus", {ptr(window)}));
    // Null is allowed and takes the focus from every window; a dead or unknown window leaves the
    // focus as it was.
    if (window && !fake::detail::windowAlive(window)) return nullptr;
    HWND previous = s.focus;
    s.focus = window;
    for (auto& [handle, w] : s.windows) w.record.focused = handle == window;
    return previous;
}

int ShowCursor(BOOL show) {
    auto& s = fake::state();
    fake::logCall(fake::withArgs("ShowCursor", {show ? "TRUE" : "FALSE"}));
    return s.cursor.change(show);
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    auto& s = fake::state();
    if (mode)
        fake::logCall(fake::withArgs(
            "ChangeDisplaySettingsA",
            {"{size " + std::to_string(mode->dmSize) + ", fields " + hex(mode->dmFields) +
                 ", bits " + std::to_string(mode->dmBitsPerPel) + ", " +
                 std::to_string(mode->dmPelsWidth) + "x" + std::to_string(mode->dmPelsHeight) +
                 ", frequency " + std::to_string(mode->dmDisplayFrequency) + "}",
             hex(flags)}));
    else
        fake::logCall(fake::withArgs("ChangeDisplaySettingsA", {"null", hex(flags)}));
    // Stored before any check, so lastDisplayMode also shows a mode that is then refused.
    if (mode) s.lastMode = *mode;
    else s.lastMode.reset();
    if (auto f = fake::takeFailure("ChangeDisplaySettingsA")) return static_cast<LONG>(*f);
    if (!mode) {
        s.modeChanged = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (mode->dmSize != sizeof(DEVMODEA)) return DISP_CHANGE_BADMODE;
    // A size counts only when dmFields names it: a width of 5000 without DM_PELSWIDTH does not
    // cause a refusal.
    if (((mode->dmFields & DM_PELSWIDTH) && mode->dmPelsWidth > fake::LARGEST_MODE_WIDTH) ||
        ((mode->dmFields & DM_PELSHEIGHT) && mode->dmPelsHeight > fake::LARGEST_MODE_HEIGHT))
        return DISP_CHANGE_BADMODE;
    // Without CDS_FULLSCREEN a valid mode still succeeds, but displayModeChanged keeps its earlier
    // answer.
    if (flags & CDS_FULLSCREEN) s.modeChanged = true;
    return DISP_CHANGE_SUCCESSFUL;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    fake::logCall(fake::withArgs("MessageBoxA", {ptr(owner), str(text), str(caption), hex(type)}));
    // Recorded before the failure check, so tests see the box even when the call is made to fail.
    // Null texts are kept as empty strings.
    fake::state().boxes.push_back(
        fake::MessageBoxRecord{owner, text ? text : "", caption ? caption : "", type});
    if (auto f = fake::takeFailure("MessageBoxA")) return static_cast<int>(*f);
    return IDOK;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    auto& s = fake::state();
    fake::logCall(fake::withArgs("PeekMessageA", {ptr(window), std::to_string(filterMin),
                                                  std::to_string(filterMax),
                                                  std::to_string(removeMessage)}));
    if (!msg) return FALSE;
    // Takes the oldest message that passes the filter; those skipped keep their place in the
    // queue.
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (!oscommon::messageMatches(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        // Erasing makes the iterator invalid, so the loop must end here. Without PM_REMOVE the
        // next matching call finds the same message again.
        if (removeMessage & PM_REMOVE) s.queue.erase(it);
        return TRUE;
    }
    // Reached only when no queued message matches, so messages posted before or after
    // PostQuitMessage are delivered ahead of the quit.
    return s.quit.peek(msg, removeMessage) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    fake::logCall(fake::withArgs("TranslateMessage", {msg ? hex(msg->message) : "null"}));
    return FALSE;  // no character messages are made
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) {
        fake::logCall("DispatchMessageA(null)");
        return 0;
    }
    fake::logCall(fake::withArgs("DispatchMessageA", {ptr(msg->hwnd), hex(msg->message)}));
    if (!fake::detail::windowAlive(msg->hwnd)) return 0;  // thread messages go nowhere
    return fake::sendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    fake::logCall(fake::withArgs("DefWindowProcA", {ptr(window), hex(message),
                                                    std::to_string(wParam),
                                                    std::to_string(lParam)}));
    // The window's procedure gets WM_DESTROY before this returns, and DestroyWindow adds its own
    // line to the log after this one.
    if (message == WM_CLOSE) DestroyWindow(window);  // what the real default does
    return 0;
}

// Puts nothing in the queue, so pendingMessages does not show it; quitPosted does.
void PostQuitMessage(int exitCode) {
    fake::logCall(fake::withArgs("PostQuitMessage", {std::to_string(exitCode)}));
    fake::state().quit.post(exitCode);
}
