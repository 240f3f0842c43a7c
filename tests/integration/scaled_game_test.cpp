// The game's own window start-up on the real backend, on a 1920 x 1080 screen, which has no
// 1024 x 768 mode: the game draws into the frame that the screen shows scaled.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <ios>
#include <vector>

#include "os/win32.h"
#include "platform/gl_window.h"
#include "support/xvfb_environment.h"

// GLWindow registers the program's window procedure; the game's own lives in app.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace {

const auto* const xvfb =
    testing::AddGlobalTestEnvironment(new testsupport::XvfbEnvironment("1920x1080x24"));

// The game's own start-up (window, mode, context, render state, blank texture) makes no call
// that raises a GL error, as on a real 1024 x 768 screen: its back buffer, which it reads and
// draws, is the frame, and its later calls naming it stay free of errors too.
TEST(ScaledGame, StartUpRaisesNoGlErrorAndTheBackBufferIsTheFrame) {
    GLWindow game;
    ASSERT_EQ(game.create(nullptr, 1024, 768, 32, "Kinesis 0.01", "Kinesis Scaled Game"), 1);
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    EXPECT_NE(frame, 0) << "not in the scaled mode";
    std::vector<GLenum> errors;
    for (GLenum e = glGetError(); e != GL_NO_ERROR && errors.size() < 8; e = glGetError())
        errors.push_back(e);
    EXPECT_TRUE(errors.empty()) << "first GL error 0x" << std::hex << errors.front();

    // Drawn into and read from as the back buffer.
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char seen[3] = {};
    glReadPixels(1023, 767, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, seen);
    EXPECT_EQ(seen[1], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    game.destroy();
}

}  // namespace
