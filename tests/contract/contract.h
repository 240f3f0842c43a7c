// The fixture and helpers every contract case shares: a window class with a recording
// procedure, the game's window, and a way to take what waits in the queue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "contract/adapter.h"
#include "os/win32.h"

namespace contract {

// The messages the game's window procedure and frame loop act on. The real system sends
// many more (non-client area, activation, painting); the cases look at these only.
inline bool gameMessage(UINT message) {
    return message == WM_CREATE || message == WM_SIZE || message == WM_DESTROY ||
           message == WM_CLOSE || message == WM_QUIT;
}

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the recording procedure heard, the game's messages only, in order.
std::vector<Received>& received();
// How the recording procedure answers: WM_CREATE's result, and whether WM_CLOSE goes on to
// default processing (the game's procedure keeps it).
struct ProcBehaviour {
    LRESULT createResult = 0;
    bool closeToDefault = false;
};
ProcBehaviour& procBehaviour();

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The class record the game registers, with the recording procedure.
WNDCLASSEXA gameClass(const char* name);

constexpr DWORD GAME_STYLE = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr const char* CLASS_NAME = "Kinesis Contract Class";

PIXELFORMATDESCRIPTOR gamePixelFormat();

// (message, wParam) pairs, for comparing queues.
using Taken = std::vector<std::pair<UINT, WPARAM>>;

class Contract : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers CLASS_NAME (once per case) and makes the game's full-screen window.
    HWND makeGameWindow(const char* caption = "Kinesis 0.01");
    // Takes and dispatches everything waiting; returns the game's messages among them.
    static Taken takeMessages(HWND window = nullptr);

    bool registered_ = false;
    std::vector<HWND> made_;
};

}  // namespace contract
