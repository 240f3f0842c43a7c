// Contract adapter of the real system (the Windows build, run under Wine in the tests):
// boxes answered by clicking their OK button, the front given to a helper window (DirectInput
// compares the foreground window with the device's window), real time, and no joystick.
#include <windows.h>

#include <future>
#include <string>

#include "contract/adapter.h"

namespace contract {
namespace {

std::future<bool> boxAnswer;
HWND helper = nullptr;

HWND helperWindow() {
    if (helper && IsWindow(helper)) return helper;
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = DefWindowProcA;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "Kinesis Contract Other Program";
    RegisterClassExA(&c);
    helper = CreateWindowExA(0, c.lpszClassName, "Other program", WS_POPUP | WS_VISIBLE, 100, 100,
                             200, 200, nullptr, nullptr, c.hInstance, nullptr);
    return helper;
}

// Polls for up to 30 s: under load Wine can take seconds to show a box or move the focus.
template <class Condition>
bool waitFor(Condition done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        Sleep(10);
    }
    return false;
}

// Lets the system deliver what a focus change sets going (the X server's focus events, the
// activation messages DirectInput watches), dispatching as the game's message loop would.
void settle() {
    MSG m;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            DispatchMessageA(&m);
        }
        Sleep(10);
    }
}

}  // namespace

const char* backendName() { return "win32"; }

// Wine's ntdll exports its version; Windows' does not.
bool runsUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void beginCase() {}
void endCase() {}

void answerNextMessageBox(const char* title) {
    std::string wanted = title;
    boxAnswer = std::async(std::launch::async, [wanted] {
        HWND box = nullptr;
        // A message box is a dialog of the system's dialog class.
        if (!waitFor([&] { return (box = FindWindowA("#32770", wanted.c_str())) != nullptr; }))
            return false;
        HWND ok = GetDlgItem(box, IDOK);
        return ok && PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(ok)) != FALSE;
    });
}

bool messageBoxWasAnswered() { return boxAnswer.valid() && boxAnswer.get(); }

void requestClose(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

bool otherWindowToFront() {
    HWND other = helperWindow();
    if (!other) return false;
    SetForegroundWindow(other);
    bool done = waitFor([other] { return GetForegroundWindow() == other; });
    settle();
    return done;
}

bool windowToFront(HWND window) {
    SetForegroundWindow(window);
    bool done = waitFor([window] { return GetForegroundWindow() == window; });
    settle();
    return done;
}

void letTimePass(unsigned ms) { Sleep(ms + 1); }

bool attachJoystick() { return false; }
void detachJoystick() {}

}  // namespace contract
