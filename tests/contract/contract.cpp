#include "contract/contract.h"

namespace contract {

std::vector<Received>& received() {
    static std::vector<Received> list;
    return list;
}

ProcBehaviour& procBehaviour() {
    static ProcBehaviour behaviour;
    return behaviour;
}

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (gameMessage(message)) received().push_back({window, message, wParam, lParam});
    if (message == WM_CREATE) return procBehaviour().createResult;
    if (message == WM_CLOSE && !procBehaviour().closeToDefault) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

WNDCLASSEXA gameClass(const char* name) {
    WNDCLASSEXA c{};
    c.cbSize = sizeof(WNDCLASSEXA);
    c.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    c.lpfnWndProc = recordingProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    c.hbrBackground = GetSysColorBrush(COLOR_MENU);
    c.lpszClassName = name;
    c.hIconSm = c.hIcon;
    return c;
}

PIXELFORMATDESCRIPTOR gamePixelFormat() {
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

void Contract::SetUp() {
    beginCase();
    received().clear();
    procBehaviour() = ProcBehaviour{};
    takeMessages();
}

void Contract::TearDown() {
    for (HWND w : made_) DestroyWindow(w);
    if (registered_) UnregisterClassA(CLASS_NAME, GetModuleHandleA(nullptr));
    takeMessages();
    endCase();
}

HWND Contract::makeGameWindow(const char* caption) {
    if (!registered_) {
        WNDCLASSEXA c = gameClass(CLASS_NAME);
        registered_ = RegisterClassExA(&c) != 0;
        EXPECT_TRUE(registered_) << "the class could not be registered";
    }
    HWND w = CreateWindowExA(WS_EX_TOPMOST, CLASS_NAME, caption, GAME_STYLE, 0, 0, 1024, 768,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(w, nullptr) << "no window";
    if (w) made_.push_back(w);
    return w;
}

Taken Contract::takeMessages(HWND window) {
    Taken taken;
    MSG m;
    // A real system may keep generating paint or timer messages; a bound keeps this finite.
    for (int i = 0; i < 10000 && PeekMessageA(&m, window, 0, 0, PM_REMOVE); ++i) {
        if (gameMessage(m.message)) taken.emplace_back(m.message, m.wParam);
        if (m.message != WM_QUIT) DispatchMessageA(&m);
    }
    return taken;
}

}  // namespace contract
