/*
 * Gives each case a clean start and end, and records the game's messages along two paths. The
 * recording procedure adds what reaches a window to the shared list. The queue reader returns what
 * it takes and also dispatches it, so a message posted to the test window shows up in both.
 */
#include "contract/contract.h"

#include "support/game_records.h"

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
    // Default processing would destroy the window, so keeping WM_CLOSE here leaves it standing.
    if (message == WM_CLOSE && !procBehaviour().closeToDefault) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

WNDCLASSEXA gameClass(const char* name) { return testsupport::gameWindowClass(name, recordingProc); }

PIXELFORMATDESCRIPTOR gamePixelFormat() { return testsupport::gamePixelFormat(); }

void Contract::SetUp() {
    beginCase();
    received().clear();
    procBehaviour() = ProcBehaviour{};
    takeMessages();
}

void Contract::TearDown() {
    // Windows go before their class, which cannot be unregistered while one is open. A case may
    // have destroyed its window already, so the result is not checked.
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
        // WM_QUIT belongs to no window, so it is reported but not dispatched.
        if (m.message != WM_QUIT) DispatchMessageA(&m);
    }
    return taken;
}

}  // namespace contract
