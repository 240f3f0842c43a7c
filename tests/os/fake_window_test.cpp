// The fake window, GL and clock backend that the other tests stand on.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_control.h"
#include "os/win32.h"

namespace {

// The fake keeps its state in globals, so it is reset before each test and again afterwards for
// whatever runs next in the process.
class FakeWindowBackend : public ::testing::Test {
protected:
    void SetUp() override { fake::resetAll(); }
    void TearDown() override { fake::resetAll(); }
};

// Writes to the same log as the fake's own calls, so a test can see where the procedure ran among
// them. The 42 lets a test tell its answer from the 0 of a message that reached no procedure.
LRESULT CALLBACK recordingProc(HWND, UINT message, WPARAM, LPARAM) {
    fake::logCall("proc(" + std::to_string(message) + ")");
    return 42;
}

// Also returns null when the class name is taken, which WindowsAndMessages uses by calling it
// twice with the default name.
HWND makeWindow(const char* className = "test class") {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    if (!RegisterClassExA(&wc)) return nullptr;
    return CreateWindowExA(0, className, "title", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

TEST_F(FakeWindowBackend, MakeGLCurrentGivesARealOffscreenContext) {
    ASSERT_TRUE(fake::makeGLCurrent());
    EXPECT_TRUE(fake::glContextCurrent());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL sets the first viewport to the size of the surface the context is bound to, so this shows
    // the surface is 1024 by 768.
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);

    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    auto p = fake::pixelAt(512, 384);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);

    // A second call starts from a fresh context, so no state leaks between tests.
    ASSERT_TRUE(fake::makeGLCurrent());
    // The first context had its clear green set to 1. GL's default is 0, so reading 0 here proves
    // that the context is new.
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FakeWindowBackend, FramePpmIsTopRowFirst) {
    ASSERT_TRUE(fake::makeGLCurrent());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor limits the second clear to one pixel. A single red corner in a blue frame shows
    // which row the file begins with.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 767, 1, 1);  // the top-left pixel in GL's bottom-up rows
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const auto path = std::filesystem::temp_directory_path() / "kinesis-fake-frame.ppm";
    ASSERT_TRUE(fake::writeFramePpm(path.string()));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);  // closed before the remove: Windows refuses an open file
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    const std::string header = "P6\n1024 768\n255\n";
    // Three bytes a pixel and no row padding: 1024 * 768 * 3 = 2359296 bytes after the header.
    ASSERT_EQ(bytes.size(), header.size() + 1024u * 768u * 3u);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    // The length 6 is given because the literal contains zero bytes, where a plain C string would
    // stop. The pixels are red, then blue.
    EXPECT_EQ(bytes.substr(header.size(), 6), std::string("\xFF\x00\x00\x00\x00\xFF", 6));
}

TEST_F(FakeWindowBackend, ContextCreationFollowsThePixelFormat) {
    HWND window = makeWindow();
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDC(window), dc) << "a class-owned DC is the same every time";
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no pixel format set yet";
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    int format = ChoosePixelFormat(dc, &pfd);
    ASSERT_NE(format, 0);
    // Only the number that ChoosePixelFormat returned is accepted. The refusal must not use up the
    // window's one chance, as the next call has to succeed.
    EXPECT_FALSE(SetPixelFormat(dc, format + 1, &pfd));
    ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_TRUE(fake::glContextCurrent());
    EXPECT_TRUE(SwapBuffers(dc));
    // Counts from the reset in SetUp, so the one SwapBuffers call gives exactly 1.
    EXPECT_EQ(fake::swapCount(), 1);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_FALSE(fake::glContextCurrent());
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(wglDeleteContext(rc)) << "already deleted";
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "not the window's DC";
}

TEST_F(FakeWindowBackend, InjectedFailuresAreConsumedOneAtATime) {
    // Makes the next two GetDC calls return 0. The third works again, even for a null window.
    fake::failCall("GetDC", 0, 2);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_NE(GetDC(nullptr), nullptr);
    // Without a count one failure is set up, so the same call succeeds the second time.
    fake::failCall("ChangeDisplaySettingsA", DISP_CHANGE_BADMODE);
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(fake::displayModeChanged());
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(fake::displayModeChanged());
    // A null mode restores the desktop and also forgets the last mode that was asked for.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(fake::displayModeChanged());
    EXPECT_FALSE(fake::lastDisplayMode().has_value());
}

TEST_F(FakeWindowBackend, WindowsAndMessages) {
    HWND window = makeWindow();
    ASSERT_NE(window, nullptr);
    // Creation tells the procedure about the window and its size, as the real call does.
    std::vector<std::string> expected = {"proc(" + std::to_string(WM_CREATE) + ")",
                                         "proc(" + std::to_string(WM_SIZE) + ")"};
    std::vector<std::string> procCalls;
    // The log also holds the API calls, so only entries beginning with "proc(" are kept. rfind
    // from position 0 can match only at the start.
    for (const auto& c : fake::calls())
        if (c.rfind("proc(", 0) == 0) procCalls.push_back(c);
    EXPECT_EQ(procCalls, expected);
    EXPECT_EQ(makeWindow(), nullptr) << "class names are unique";

    MSG size{window, WM_SIZE, 0, 0, 0, {}};
    MSG thread{nullptr, WM_NULL, 0, 0, 0, {}};
    // Queued before the size message, so the range filter has something older to skip.
    fake::queueMessage(thread);
    fake::queueMessage(size);
    MSG taken{};
    ASSERT_TRUE(PeekMessageA(&taken, nullptr, WM_SIZE, WM_SIZE, PM_NOREMOVE));
    EXPECT_EQ(taken.hwnd, window) << "the range filter skips the older WM_NULL";
    // PM_NOREMOVE left both messages in place, so the unfiltered peek that follows gets the older
    // WM_NULL first.
    EXPECT_EQ(fake::pendingMessages().size(), 2u);
    ASSERT_TRUE(PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageA(&taken), 0) << "a thread message reaches no procedure";
    ASSERT_TRUE(PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(taken.message, WM_SIZE);
    EXPECT_EQ(DispatchMessageA(&taken), 42);
    EXPECT_FALSE(PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE));

    PostQuitMessage(3);
    ASSERT_TRUE(PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(taken.message, WM_QUIT);
    EXPECT_EQ(taken.wParam, 3u);

    EXPECT_FALSE(UnregisterClassA("test class", GetModuleHandleA(nullptr)))
        << "a class with a live window stays";
    // Empties the log so the positions below count from DestroyWindow. The WM_DESTROY call to the
    // procedure must be the second entry.
    fake::clearCalls();
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(fake::calls().at(1), "proc(" + std::to_string(WM_DESTROY) + ")");
    // The fake keeps the record after the window is destroyed, so its state can still be read.
    EXPECT_FALSE(fake::windowRecord(window)->alive);
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetDC(window), nullptr);
    EXPECT_TRUE(UnregisterClassA("test class", GetModuleHandleA(nullptr)));
    EXPECT_FALSE(fake::registeredClass("test class").has_value());
}

TEST_F(FakeWindowBackend, DefaultProcessingOfCloseDestroysTheWindow) {
    HWND window = makeWindow();
    ASSERT_NE(window, nullptr);
    // Called directly, so recordingProc has no say: the default handling alone must destroy the
    // window.
    DefWindowProcA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(fake::windowRecord(window)->alive);
}

TEST_F(FakeWindowBackend, CounterFollowsScriptThenStepsOn) {
    fake::setPerformanceFrequency(3579545);
    LARGE_INTEGER value{};
    ASSERT_TRUE(QueryPerformanceFrequency(&value));
    EXPECT_EQ(value.QuadPart, 3579545);
    // The scripted readings come first. After them each reading is the previous one plus the step:
    // 10, 20, then 20 + 5 = 25 and 30.
    fake::queueCounterReadings({10, 20});
    fake::setCounterStep(5);
    std::vector<int64_t> readings;
    for (int i = 0; i < 4; ++i) {
        QueryPerformanceCounter(&value);
        readings.push_back(value.QuadPart);
    }
    EXPECT_EQ(readings, (std::vector<int64_t>{10, 20, 25, 30}));

    fake::failCall("QueryPerformanceFrequency", FALSE);
    EXPECT_FALSE(QueryPerformanceFrequency(&value));
    // value still held the last counter reading, 30, so 0 shows that a failed call overwrites its
    // output.
    EXPECT_EQ(value.QuadPart, 0);

    // The first read returns the start value itself, and the step is added for the next one: 500,
    // then 510.
    fake::setMillisecondClock(500, 10);
    EXPECT_EQ(timeGetTime(), 500u);
    EXPECT_EQ(timeGetTime(), 510u);
}

}  // namespace
