// Device contexts, the pixel format and the rendering context; the performance counter and
// the millisecond clock.
#include "contract/contract.h"

#include <GL/gl.h>

namespace contract {
namespace {

using PixelFormat = Contract;
using Clocks = Contract;

TEST_F(PixelFormat, TheGamesFormatGivesADepthContextThatDrawsAndSwaps) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDC(w), dc) << "the class owns one device context per window";
    // This has to come before SetPixelFormat, because a context takes its format from the device
    // context and there is none to take yet.
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no pixel format yet";
    PIXELFORMATDESCRIPTOR pfd = gamePixelFormat();
    int format = ChoosePixelFormat(dc, &pfd);
    ASSERT_GT(format, 0);
    ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
    EXPECT_TRUE(SetPixelFormat(dc, format, &pfd)) << "the same format again";
    EXPECT_FALSE(SetPixelFormat(dc, format + 1, &pfd)) << "a window's format is set once";
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));

    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);
    glViewport(0, 0, 1024, 768);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    GLubyte pixel[4] = {};
    // The point is the middle of the window, 1024 / 2 = 512 and 768 / 2 = 384. Clearing to (0, 1,
    // 0) must read back as bytes 0, 255, 0; alpha is not compared.
    glReadPixels(512, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(SwapBuffers(dc));

    // The context is made not current first, so the delete that follows acts on one no longer in
    // use.
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(wglDeleteContext(rc)) << "already deleted";
    EXPECT_EQ(ReleaseDC(w, dc), 1);
}

TEST_F(PixelFormat, ADestroyedWindowHasNoDeviceContext) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(GetDC(w), nullptr);
    ASSERT_TRUE(DestroyWindow(w));
    EXPECT_EQ(GetDC(w), nullptr);
}

// The frame timer reads both before main; so does this.
LARGE_INTEGER frequencyBeforeMain = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f;
}();

TEST_F(Clocks, CounterRunsForwardAtItsFrequency) {
    // The record starts at zero, so a query that failed before main would leave 0 here.
    EXPECT_GT(frequencyBeforeMain.QuadPart, 0);
    LARGE_INTEGER frequency{}, before{}, after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_GE(frequency.QuadPart, 1000) << "at least a millisecond's resolution";
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    LONGLONG previous = before.QuadPart;
    for (int i = 0; i < 100; ++i) {
        LARGE_INTEGER now{};
        ASSERT_TRUE(QueryPerformanceCounter(&now));
        // Equal readings are accepted, since two reads can fall on the same tick.
        EXPECT_GE(now.QuadPart, previous);
        previous = now.QuadPart;
    }
    // The millisecond clock is read outside the two counter reads, so its span covers theirs.
    DWORD msBefore = timeGetTime();
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    letTimePass(50);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    DWORD msAfter = timeGetTime();
    // Ticks become milliseconds: at 10,000,000 ticks a second, 500,000 ticks give 500,000 * 1000 /
    // 10,000,000 = 50.
    double counted = double(after.QuadPart - before.QuadPart) * 1000.0 / double(frequency.QuadPart);
    // Lower bounds are firm; the upper ones catch a counter or clock in the wrong unit.
    EXPECT_GE(counted, 49.0);
    EXPECT_LT(counted, 5000.0);
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x22 it gives
    // 50.
    EXPECT_GE(msAfter - msBefore, 49u);
    EXPECT_LT(msAfter - msBefore, 5000u);
}

}  // namespace
}  // namespace contract
