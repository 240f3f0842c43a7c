// The real window, message, GL and clock backend against a private Xvfb server.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "os/cp1254.h"
#include "os/win32.h"
#include "desktop/desktop.h"
#include "desktop/desktop_x11.h"
#include "sdl/sdl_core.h"
#include "support/game_records.h"
#include "support/xvfb_environment.h"

// Every swap-interval request of the backend, seen on its way to SDL.
std::vector<int> swapIntervalsAsked;

// Defined in the test program with C linkage, so the dynamic linker binds calls to this symbol
// here before SDL's own. The call is recorded and passed on, so the backend still gets SDL's real
// result.
extern "C" int SDL_GL_SetSwapInterval(int interval) {
    // Recorded before forwarding, so a request that SDL refuses is listed too.
    swapIntervalsAsked.push_back(interval);
    using Real = int (*)(int);
    // RTLD_NEXT looks past this definition to the next one in the search order; a plain lookup
    // could find this function again and recurse. The static keeps the result of the first lookup,
    // and a failed lookup makes each call return -1.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_GL_SetSwapInterval"));
    return real ? real(interval) : -1;
}

namespace {

// Registered while statics are initialised, before any test runs. GoogleTest takes ownership of
// the environment and deletes it, so nothing here may.
const auto* const xvfb = testing::AddGlobalTestEnvironment(new testsupport::XvfbEnvironment);

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Written by recordingProc and read by the tests. SetUp empties it, and tests that count messages
// clear it again after creating their window, since creation adds WM_CREATE.
std::vector<Received> received;
LRESULT procResult = 0;

// WM_CREATE gets a fixed 0 because under Win32 rules -1 there cancels the creation. Every other
// message returns procResult, which lets a test recognise its own value coming back through
// DispatchMessageA.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({window, message, wParam, lParam});
    return message == WM_CREATE ? 0 : procResult;
}

WNDCLASSEXA classNamed(const char* name) { return testsupport::gameWindowClass(name, recordingProc); }

// Includes WS_VISIBLE, so a window made with it is shown at once. Tests that need a hidden window
// pass WS_POPUP alone to make().
constexpr DWORD GAME_STYLE = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

using testsupport::gamePixelFormat;

class RealWindow : public testing::Test {
protected:
    void SetUp() override {
        received.clear();
        procResult = 0;
        WNDCLASSEXA c = classNamed("Kinesis Test Class");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // class being registered.
        ASSERT_NE(RegisterClassExA(&c), 0);
    }
    // The order matters: a class cannot be unregistered while a window uses it, so the windows go
    // first. The drain comes last to take what destroying them left in the queue, so the next test
    // does not see it.
    void TearDown() override {
        for (HWND w : made) DestroyWindow(w);
        UnregisterClassA("Kinesis Test Class", GetModuleHandleA(nullptr));
        drain();
    }
    // Returns null after recording a non-fatal failure, so callers must still assert on the
    // handle. Windows made here are destroyed by TearDown; a test that destroys one itself clears
    // made.
    HWND make(DWORD style = GAME_STYLE, const char* title = "Kinesis 0.01") {
        HWND w = CreateWindowExA(WS_EX_TOPMOST, "Kinesis Test Class", title, style, 0, 0, 1024,
                                 768, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (w) made.push_back(w);
        else ADD_FAILURE() << "no window: " << SDL_GetError();
        return w;
    }
    // Everything waiting, dispatched, so a test starts from an empty queue.
    static void drain() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    // Removes messages without dispatching them, so recordingProc sees none of these. A null
    // window takes the messages of every window.
    static std::vector<MSG> takeAll(HWND window) {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) out.push_back(m);
        return out;
    }
    std::vector<HWND> made;
};

TEST_F(RealWindow, ClassesAreUniqueByNameAndHeldWhileWindowsUseThem) {
    // Differs from the name registered in SetUp by case alone, so it must be refused as a
    // duplicate.
    WNDCLASSEXA again = classNamed("KINESIS TEST CLASS");
    EXPECT_EQ(RegisterClassExA(&again), 0) << "class names ignore case";
    WNDCLASSEXA badSize = classNamed("Other");
    // The name is free here, so the size field is the one reason left for the refusal.
    badSize.cbSize = 48;
    EXPECT_EQ(RegisterClassExA(&badSize), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);

    EXPECT_EQ(CreateWindowExA(0, "No Such Class", "x", GAME_STYLE, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);

    HWND w = make();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(UnregisterClassA("Kinesis Test Class", nullptr)) << "a window still uses it";
    ASSERT_TRUE(DestroyWindow(w));
    // The handle is already destroyed; leaving it in the list would make TearDown destroy it a
    // second time.
    made.clear();
    EXPECT_TRUE(UnregisterClassA("Kinesis Test Class", nullptr));
    EXPECT_FALSE(UnregisterClassA("Kinesis Test Class", nullptr));
    WNDCLASSEXA c = classNamed("Kinesis Test Class");
    // Shows that the name is free again after unregistering, and gives TearDown its class back.
    EXPECT_NE(RegisterClassExA(&c), 0);
}

TEST_F(RealWindow, StockResourcesAndModuleHandleAreThere) {
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
    EXPECT_NE(LoadIconA(nullptr, IDI_WINLOGO), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(GetSysColorBrush(COLOR_MENU), nullptr);
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
}

TEST_F(RealWindow, GameWindowIsATopMostBorderlessGlWindowWithItsCaption) {
    // The caption goes in as code page 1254 bytes, while SDL holds titles as UTF-8. The comparison
    // at the end of the test therefore checks the conversion, with the ş as the letter outside
    // ASCII.
    HWND w = make(GAME_STYLE, CP1254("Pencere oluşturulamadi."));
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(received.empty());
    // Nothing has been pumped yet, so WM_CREATE must have reached the procedure during
    // CreateWindowExA itself, already carrying the handle that the call later returned.
    EXPECT_EQ(received.front().message, WM_CREATE);
    EXPECT_EQ(received.front().window, w);

    SDL_Window* mine = sdl::sdlWindow(w);
    ASSERT_NE(mine, nullptr);
    Uint32 flags = SDL_GetWindowFlags(mine);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_ALWAYS_ON_TOP);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    int width = 0, height = 0;
    SDL_GetWindowSize(mine, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_STREQ(SDL_GetWindowTitle(mine), "Pencere oluşturulamadi.");
}

TEST_F(RealWindow, WindowWithoutVisibleStyleStaysHiddenUntilShown) {
    HWND w = make(WS_POPUP);
    ASSERT_NE(w, nullptr);
    auto shown = [w] { return (SDL_GetWindowFlags(sdl::sdlWindow(w)) & SDL_WINDOW_SHOWN) != 0; };
    EXPECT_FALSE(shown());
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // worked. Showing a hidden window therefore gives false, and hiding it afterwards gives true.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL)) << "was hidden";
    EXPECT_TRUE(shown());
    EXPECT_TRUE(ShowWindow(w, SW_HIDE)) << "was visible";
    EXPECT_FALSE(shown());
}

// SDL's window events become the messages of the window they are for.
struct EventCase {
    const char* name;
    Uint8 event;
    Sint32 data1, data2;
    std::vector<std::pair<UINT, WPARAM>> expected;
    // Checked against the first message alone. For the size case the height is in the high word
    // and the width in the low word: 600 * 65536 + 800 = 39322400.
    LPARAM firstLParam;
};

TEST_F(RealWindow, WindowEventsBecomeWindowMessages) {
    // Hidden, so the server sends no focus changes of its own.
    HWND w = make(WS_POPUP);
    ASSERT_NE(w, nullptr);
    SDL_Window* sdl = sdl::sdlWindow(w);
    ASSERT_NE(sdl, nullptr);
    // Creating the window can leave events of its own, which would upset the exact message counts
    // below.
    drain();

    const EventCase cases[] = {
        {"close", SDL_WINDOWEVENT_CLOSE, 0, 0, {{WM_CLOSE, 0}}, 0},
        {"size", SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600, {{WM_SIZE, 0}}, (600 << 16) | 800},
        {"focus in", SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, {{WM_ACTIVATE, 1}, {WM_SETFOCUS, 0}}, 0},
        {"focus out", SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, {{WM_ACTIVATE, 0}, {WM_KILLFOCUS, 0}}, 0},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The window ID is what ties the made-up event to w; the message must come out with that
        // handle.
        e.window.windowID = SDL_GetWindowID(sdl);
        e.window.event = c.event;
        e.window.data1 = c.data1;
        e.window.data2 = c.data2;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        std::vector<MSG> got = takeAll(nullptr);
        // Fatal on purpose: the loop indexes expected by the position in got, and the check after
        // it reads got[0], so both need equal, non-zero sizes.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hwnd, w) << c.name;
            EXPECT_EQ(got[i].message, c.expected[i].first) << c.name;
            EXPECT_EQ(got[i].wParam, c.expected[i].second) << c.name;
        }
        EXPECT_EQ(got[0].lParam, c.firstLParam) << c.name;
    }

    // SDL_QUIT names no window, yet it must arrive as a close request for the existing window, not
    // as WM_QUIT.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::vector<MSG> got = takeAll(nullptr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, w);
    EXPECT_EQ(got[0].message, WM_CLOSE);
}

TEST_F(RealWindow, QuitMessageCarriesTheExitCodeAndFiltersSelect) {
    HWND w = make(WS_POPUP);
    ASSERT_NE(w, nullptr);
    drain();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdl::sdlWindow(w));
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    // Posted after the close event. The checks below show that WM_QUIT still comes out last, and
    // that posting twice leaves one request.
    PostQuitMessage(7);

    PostQuitMessage(9);  // the last code counts

    MSG m{};
    // The quit request waits behind every other message; peeking leaves a message in place.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_CLOSE);
    // The range skips the waiting WM_CLOSE and reaches the quit behind it. WM_NOREMOVE-style
    // peeking keeps both in place for the later checks.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "range filter";
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.wParam, 9u);
    // The quit request belongs to no window, yet a window filter lets it through.
    ASSERT_TRUE(PeekMessageA(&m, w, WM_SIZE, WM_SIZE, PM_NOREMOVE)) << "filters pass the quit";
    EXPECT_EQ(m.message, WM_QUIT);
    // With no range given, the close request for w is taken before the quit, although the quit
    // would pass the window filter as well.
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE)) << "window filter";
    EXPECT_EQ(m.message, WM_CLOSE);
    EXPECT_EQ(m.hwnd, w);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "one quit, however often posted";
}

TEST_F(RealWindow, DispatchCallsTheProcedureAndDestroySendsDestroyOnce) {
    HWND w = make(WS_POPUP);
    ASSERT_NE(w, nullptr);
    drain();
    received.clear();
    // A value no default path is likely to give, so getting it back from DispatchMessageA shows
    // that the procedure's own result was returned.
    procResult = 42;
    MSG m{};
    m.hwnd = w;
    m.message = WM_SIZE;
    m.wParam = 3;
    m.lParam = 4;
    EXPECT_TRUE(TranslateMessage(&m));
    EXPECT_EQ(DispatchMessageA(&m), 42);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, w);
    EXPECT_EQ(received[0].message, WM_SIZE);
    EXPECT_EQ(received[0].wParam, 3u);
    EXPECT_EQ(received[0].lParam, 4);

    // A close request still waiting when the window goes is dropped with it.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdl::sdlWindow(w));
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    MSG peeked;
    // Peeking confirms that the close request is really waiting. Without this, the empty queue
    // after DestroyWindow would prove nothing.
    ASSERT_TRUE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));

    received.clear();
    ASSERT_TRUE(DestroyWindow(w));
    made.clear();
    // Exactly one message: WM_DESTROY was sent straight to the procedure, and the waiting WM_CLOSE
    // was not delivered on the way.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_DESTROY);
    EXPECT_FALSE(PeekMessageA(&peeked, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_EQ(GetDC(w), nullptr);
    m.message = WM_CLOSE;
    // m still holds the destroyed handle. procResult is still 42, so a result of 0 shows that the
    // procedure was not called.
    EXPECT_EQ(DispatchMessageA(&m), 0);
    EXPECT_EQ(received.size(), 1u) << "a destroyed window gets no more messages";
}

TEST_F(RealWindow, DisplayModeOfTheScreenSizeIsFullScreenUntilRestored) {
    HWND w = make();
    ASSERT_NE(w, nullptr);
    SDL_Window* sdl = sdl::sdlWindow(w);
    ASSERT_NE(sdl, nullptr);

    DEVMODEA mode = testsupport::fullScreenMode(1024, 768, 32);
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // Under a window manager that is SDL's full screen; on a bare X server that already
    // shows the mode, a window covering the screen (nobody there would answer the request).
    EXPECT_EQ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0, !desktop::onBareXServer(sdl));
    // Started at -1 so that a position that was never written cannot pass for the expected 0, 0.
    int x = -1, y = -1;
    SDL_GetWindowPosition(sdl, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);

    // A null mode asks for the desktop's own mode back, which must also end SDL's full screen.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN);

    // Modes the screen cannot show.
    DEVMODEA tooBig = mode;
    tooBig.dmPelsWidth = 4096;
    tooBig.dmPelsHeight = 3072;
    EXPECT_EQ(ChangeDisplaySettingsA(&tooBig, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    DEVMODEA oddDepth = mode;
    // The size is still the one accepted above, so the refusal comes from the colour depth alone.
    oddDepth.dmBitsPerPel = 12;
    EXPECT_EQ(ChangeDisplaySettingsA(&oddDepth, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(RealWindow, CursorIsHiddenWhileTheShowCountIsNegative) {
    ASSERT_NE(make(), nullptr);
    // ShowCursor returns the count after the change, so one less is the count before it: starting
    // from 0, TRUE gives 1 and start is 0. The FALSE that follows undoes the step.
    int start = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    ASSERT_EQ(start, 0) << "the count starts at 0";
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    // Counting up from -2 to -1 is not enough to bring the cursor back; it shows again at 0.
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(RealWindow, GamePixelFormatGivesADoubleBufferedDepthContextThatDraws) {
    HWND w = make();
    ASSERT_NE(w, nullptr);
    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDC(w), dc) << "a class with its own DC keeps one";
    PIXELFORMATDESCRIPTOR pfd = gamePixelFormat();
    int format = ChoosePixelFormat(dc, &pfd);
    ASSERT_GT(format, 0);
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no pixel format set yet";
    ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));

    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "creating does not make it current";
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);

    GLint depth = 0, red = 0, stencil = -1;
    GLboolean doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    // A minimum, because a driver may offer more depth bits than were asked for.
    EXPECT_GE(depth, 24);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(doubleBuffered, GL_TRUE);

    // Fixed-function drawing works: a flat coloured quad read back from the back buffer.
    glViewport(0, 0, 1024, 768);
    // The background is blue and the quad covers x from 0 to 512 in red. The sample at x = 100
    // must read 255, 0, 0 and the one at x = 900 must read 0, 0, 255.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(512, 0);
    glVertex2f(512, 768);
    glVertex2f(0, 768);
    glEnd();
    glFinish();
    unsigned char left[3] = {}, right[3] = {};
    // Read before SwapBuffers, because the back buffer's contents are undefined after a swap.
    glReadBuffer(GL_BACK);
    glReadPixels(100, 384, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, left);
    glReadPixels(900, 384, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, right);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[2], 0);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[2], 255);
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(rc));
    // The handle is dead after the first delete: it can be neither deleted again nor made current.
    EXPECT_FALSE(wglDeleteContext(rc));
    EXPECT_FALSE(wglMakeCurrent(dc, rc));
}

// The game never asks for a swap interval, so the driver's default stays, as on Windows.
TEST_F(RealWindow, ContextKeepsTheDriversSwapInterval) {
    HWND w = make();
    ASSERT_NE(w, nullptr);
    HDC dc = GetDC(w);
    PIXELFORMATDESCRIPTOR pfd = gamePixelFormat();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    // SetUp does not reset this list, so requests from earlier tests or from creating the context
    // must be dropped here.
    swapIntervalsAsked.clear();
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    // Made current a second time, so a request on rebinding would be seen as well as one on first
    // use. The failure text may call front() because GoogleTest evaluates it only when the list is
    // not empty.
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_TRUE(swapIntervalsAsked.empty()) << "asked for interval " << swapIntervalsAsked.front();
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(rc));
}

TEST_F(RealWindow, PixelFormatIsSetOnceAndAnotherFormatRemakesTheSurface) {
    HWND w = make();
    ASSERT_NE(w, nullptr);
    HDC dc = GetDC(w);
    PIXELFORMATDESCRIPTOR pfd = gamePixelFormat();
    pfd.cStencilBits = 8;
    pfd.cDepthBits = 16;
    int format = ChoosePixelFormat(dc, &pfd);
    PIXELFORMATDESCRIPTOR plain = gamePixelFormat();
    int other = ChoosePixelFormat(dc, &plain);
    ASSERT_GT(format, 0);
    ASSERT_GT(other, 0);
    // The set-once check below needs two formats that really differ; with equal numbers it would
    // test setting the same format again.
    ASSERT_NE(format, other);
    ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
    EXPECT_TRUE(SetPixelFormat(dc, format, &pfd)) << "the same format again is fine";
    EXPECT_FALSE(SetPixelFormat(dc, other, &plain)) << "a window's format is set once";
    EXPECT_FALSE(SetPixelFormat(dc, 999, &plain));

    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(stencil, 8);
    // Taken from the current context, so the checks apply to the window actually drawn to: it must
    // keep its caption and stay shown.
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Kinesis 0.01");
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(rc));
}

TEST(RealClock, CountsNanosecondsOfTheMonotonicClock) {
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000LL);

    auto nanos = [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    // The two readings bracket the calls under test, so the result needs no tolerance.
    // Milliseconds are rounded down: 5999999 ns gives 5.
    long long before = nanos();
    LARGE_INTEGER count{};
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    DWORD ms = timeGetTime();
    long long after = nanos();
    EXPECT_GE(count.QuadPart, before);
    EXPECT_LE(count.QuadPart, after);
    EXPECT_GE(ms, static_cast<DWORD>(before / 1000000));
    EXPECT_LE(ms, static_cast<DWORD>(after / 1000000));
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

// Each case runs in a fresh process: whether a display exists is settled once per process.
class FreshProcess : public testing::Test {
protected:
    // In this style GoogleTest starts the test program anew for each death test instead of only
    // forking, so the child inherits no display state already settled in the parent.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Each step that goes wrong ends the process with its own code, from 2 to 5, so the exit status
// names the step. Code 0 means that window creation failed as expected and both boxes returned
// IDOK.
[[noreturn]] void boxesWithoutDisplay(const char* driver) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (driver) setenv("SDL_VIDEODRIVER", driver, 1);
    WNDCLASSEXA c = classNamed("Kinesis Test Class");
    if (!RegisterClassExA(&c)) _exit(2);
    HWND w = CreateWindowExA(WS_EX_TOPMOST, "Kinesis Test Class", "Kinesis 0.01", GAME_STYLE, 0, 0,
                             1024, 768, nullptr, nullptr, nullptr, nullptr);
    if (w) _exit(3);
    if (MessageBoxA(nullptr, CP1254("Pencere oluşturulamadi."), "Kinesis 0.01", MB_ICONWARNING) != IDOK)
        _exit(4);
    if (MessageBoxA(nullptr, "Program acilamadi!", "", MB_OK | MB_ICONWARNING) != IDOK) _exit(5);
    std::exit(0);
}

TEST_F(FreshProcess, WithoutDisplayWindowFailsAndBoxesGoToStandardError) {
    // The pattern is matched against the child's standard error. Each box is one line of title,
    // colon and text, so the empty title of the second box leaves a line starting with the colon.
    EXPECT_EXIT(boxesWithoutDisplay(nullptr), testing::ExitedWithCode(0),
                "Kinesis 0.01: Pencere oluşturulamadi\\.\n: Program acilamadi!\n");
}

TEST_F(FreshProcess, OffscreenDriverCountsAsNoDisplay) {
    EXPECT_EXIT(boxesWithoutDisplay("offscreen"), testing::ExitedWithCode(0),
                "Kinesis 0.01: Pencere oluşturulamadi\\.\n");
}

// In a child process: the game's window, in the game's full-screen mode when asked. A step
// that fails ends the child with 2 (window) or 3 (mode).
void openGameWindow(bool fullScreen) {
    WNDCLASSEXA wc = classNamed("Kinesis Test Class");
    // The window is tried only once the class is registered; either failure gives null and the
    // same exit code.
    HWND w = RegisterClassExA(&wc)
                 ? CreateWindowExA(WS_EX_TOPMOST, "Kinesis Test Class", "Kinesis 0.01", GAME_STYLE, 0,
                                   0, 1024, 768, nullptr, nullptr, nullptr, nullptr)
                 : nullptr;
    if (!w) _exit(2);
    if (fullScreen) {
        DEVMODEA mode = testsupport::fullScreenMode(1024, 768, 32);
        if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) _exit(3);
    }
}

// A terminating signal puts the display mode back before the process ends as the signal
// would: at the next message check, or after a short grace when the loop does not come back.
struct SignalCase {
    const char* name;
    bool fullScreen;
    // Whether the child keeps calling PeekMessageA after the signal. False stands for a loop that
    // is stuck, where the process must end without its help.
    bool pumping;
};

[[noreturn]] void signalledGame(const SignalCase& c) {
    openGameWindow(c.fullScreen);
    raise(SIGTERM);
    // Bounded, so a signal that is lost shows as a normal exit instead of a hang.
    for (int i = 0; i < 5000; ++i) {
        if (c.pumping) {
            MSG m;
            // The result does not matter; the call itself is the message check at which the signal
            // is acted on.
            PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        }
        usleep(1000);
    }
    // After 5000 waits of 1 ms, at least about five seconds, the child exits normally, which
    // KilledBySignal rejects.
    _exit(0);
}

TEST_F(FreshProcess, TerminatingSignalEndsTheProcessAsTheSignalWould) {
    const SignalCase cases[] = {
        {"full screen, loop running", true, true},
        {"full screen, loop stuck", true, false},
        {"desktop mode", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needs a process really ended by SIGTERM; a handler that merely called exit with some
        // code would not pass.
        EXPECT_EXIT(signalledGame(c), testing::KilledBySignal(SIGTERM), "");
    }
}

// A crash puts the display mode back too, then ends the process by its own signal. Under
// Xvfb the mode itself cannot change, so the restore call is what is seen.
struct CrashCase {
    const char* name;
    int signal;
    bool fullScreen;
};

void announceRestore() {
    // Uses write, which is allowed inside a signal handler, unlike the stdio functions. The length
    // leaves out the terminating zero.
    static const char text[] = "display mode restored\n";
    (void)!write(2, text, sizeof text - 1);
}

[[noreturn]] void crashingGame(const CrashCase& c) {
    // Installed before the window and the mode exist, so no restore can go unannounced.
    desktop::setDisplayRestoreProbe(announceRestore);
    openGameWindow(c.fullScreen);
    switch (c.signal) {
        case SIGSEGV: {
            // A real fault on a page that allows no access (a null pointer would be caught
            // by the undefined-behaviour checks first).
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (page == MAP_FAILED) _exit(4);
            *static_cast<volatile int*>(page) = 1;
            break;
        }
        case SIGILL:
            // Ends the process with an illegal instruction on x86 and does not return, so control
            // cannot fall into the next case.
            __builtin_trap();
        case SIGABRT:
            std::abort();
        default:
            raise(c.signal);
    }
    _exit(0);
}

// A window manager on the test's display for as long as the object lives: on a bare server
// the screen-sized mode needs no change, so there would be nothing to restore.
struct WindowManager {
    WindowManager() {
        // A death-test child runs the test from its start too: the parent's manager serves.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
            // pid stays -1 here, so the child's destructor neither kills nor waits for the
            // parent's manager, and config stays empty.
            up = true;
            return;
        }
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // created.
        char pattern[] = "/tmp/kinesis-wm-XXXXXX";
        if (!mkdtemp(pattern)) return;
        config = pattern;
        pid = fork();
        if (pid == 0) {
            // Points the manager at an empty directory, so a user's own configuration cannot
            // change how it treats the window.
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            // Reached only if openbox could not be started. _exit keeps this copy of the test
            // process from running the parent's exit handlers.
            _exit(127);
        }
        // Up to a minute: a loaded machine can take that long to start it.
        for (int i = 0; i < 600 && pid > 0; ++i) {
            // A running manager announces itself through this root property, so finding a window
            // ID means it is ready, not merely started. The loop allows 600 tries, 0.1 s apart.
            if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0) {
                up = true;
                break;
            }
            usleep(100000);
        }
    }
    ~WindowManager() {
        // The manager is stopped and waited for first, so it is gone before its configuration
        // directory is removed.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!config.empty()) std::system(("rm -rf '" + config + "'").c_str());
    }
    pid_t pid = -1;
    bool up = false;
    std::string config;
};

TEST_F(FreshProcess, CrashRestoresTheDisplayModeThenEndsAsTheSignalWould) {
    // Must be in place before the first child starts and outlive the loop, as the children open
    // their windows on the same display.
    WindowManager manager;
    ASSERT_TRUE(manager.up) << "openbox did not start";
    const CrashCase cases[] = {
        {"segmentation fault", SIGSEGV, true}, {"bus error", SIGBUS, true},
        {"arithmetic fault", SIGFPE, true},    {"illegal instruction", SIGILL, true},
        {"abort", SIGABRT, true},              {"segmentation fault in desktop mode", SIGSEGV, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullScreen) {
            EXPECT_EXIT(crashingGame(c), testing::KilledBySignal(c.signal), "display mode restored");
        } else {
            // No mode was changed in this case, so nothing may be restored: the pattern demands
            // that standard error is empty.
            EXPECT_EXIT(crashingGame(c), testing::KilledBySignal(c.signal), "^$");
        }
    }
}

}  // namespace
