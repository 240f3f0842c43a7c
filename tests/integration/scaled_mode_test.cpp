// The real backend on a 1920 x 1080 screen, which has no 1024 x 768 mode: the game's frame is
// what it draws and reads back, the screen shows it scaled and centred, and the pointer is
// reported in the mode's coordinates.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "os/win32.h"
#include "sdl/sdl_core.h"
#include "support/game_records.h"
#include "support/xvfb_environment.h"

namespace {

// Registered while statics are initialised, so the X server setup is in place before any test of
// this program runs; googletest takes ownership of the environment and deletes it.
const auto* const xvfb =
    testing::AddGlobalTestEnvironment(new testsupport::XvfbEnvironment("1920x1080x24"));

// Answers each message with 0 and passes none on to default handling, so what the tests see comes
// from the backend and not from a reaction of the window procedure.
LRESULT CALLBACK quietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The X screen as the player sees it, rows from the top; empty when it cannot be read.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Does no bounds check: the caller first makes sure that the picture was read and holds the
    // point. With a width of 1920, at(5, 2) starts at byte (2 * 1920 + 5) * 3 = 11535.
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// mkstemp only reserves a unique name; the screenshot command then overwrites that file, and it is
// parsed as a binary PPM. A failure at any step ends in the same empty picture, so callers can
// simply try again.
ScreenPicture screen() {
    ScreenPicture picture;
    char path[] = "/tmp/kinesis-screen-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return picture;
    close(fd);
    // The ppm: prefix sets the format, as the temporary name has no extension to tell it. Depth 8
    // gives one byte per channel, which the check for a maximum of 255 relies on.
    const std::string command = std::string("import -window root -depth 8 ppm:") + path;
    if (std::system(command.c_str()) == 0) {
        if (std::FILE* file = std::fopen(path, "rb")) {
            int maximum = 0;
            // Exactly one whitespace byte separates the header from the pixels, and fgetc takes
            // just that one. A trailing space in the format would also swallow leading pixel bytes
            // that happen to look like whitespace.
            if (std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maximum) == 3 &&
                maximum == 255 && std::fgetc(file) != EOF) {
                picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
                if (std::fread(picture.rgb.data(), 1, picture.rgb.size(), file) != picture.rgb.size())
                    picture.rgb.clear();
            }
            std::fclose(file);
        }
    }
    std::remove(path);
    // The header may have been read although the pixels were not. Zeroing the size lets callers
    // test the width alone before they call at().
    if (picture.rgb.empty()) picture.width = picture.height = 0;
    return picture;
}

// The window's size once the server's answers to the resizes have arrived; the last one seen
// when it does not become the wanted one in a generous time.
std::pair<int, int> settledSize(HWND window, int wantedWidth, int wantedHeight) {
    int width = 0, height = 0;
    // At most 200 rounds of 50 ms, about 10 s. Messages are dispatched in each round so that the
    // resize events are handled before the size is asked for.
    for (int attempt = 0; attempt < 200; ++attempt) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        SDL_GetWindowSize(sdl::sdlWindow(window), &width, &height);
        if (width == wantedWidth && height == wantedHeight) break;
        usleep(50000);
    }
    return {width, height};
}

class ScaledMode : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXA c = testsupport::gameWindowClass("Kinesis Scaled Class", quietProc);
        ASSERT_NE(RegisterClassExA(&c), 0);
        window = CreateWindowExA(WS_EX_TOPMOST, "Kinesis Scaled Class", "Kinesis 0.01",
                                 WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmBitsPerPel = 32;
        mode.dmPelsWidth = 1024;
        mode.dmPelsHeight = 768;
        // The mode changes after the window exists and before the context is made, so each test
        // starts with its context current and the scaled mode already requested.
        ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
        dc = GetDC(window);
        PIXELFORMATDESCRIPTOR pfd = testsupport::gamePixelFormat();
        // The pixel format has to be set on the device context before wglCreateContext can
        // succeed.
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
        context = wglCreateContext(dc);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(wglMakeCurrent(dc, context));
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp failed, so the context and the window may
        // still be null here. The context is made non-current before it is deleted.
        if (context) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
        ChangeDisplaySettingsA(nullptr, 0);
        if (window) DestroyWindow(window);
        UnregisterClassA("Kinesis Scaled Class", GetModuleHandleA(nullptr));
        // Drains what the teardown queued, so the next test does not start with messages of a
        // destroyed window.
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }

    // Red on the frame's left half, blue on its right, as the game draws: a 1024 x 768 viewport.
    static void drawHalves() {
        glViewport(0, 0, 1024, 768);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one frame pixel with y upwards, so the quad from 0 to 512 fills columns 0 to
        // 511 and column 512 is the first blue one.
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
    }

    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

TEST_F(ScaledMode, TheWindowCoversTheScreenAndTheGameDrawsAndReadsItsOwnFrame) {
    const auto [width, height] = settledSize(window, 1920, 1080);
    int x = -1, y = -1;
    SDL_GetWindowPosition(sdl::sdlWindow(window), &x, &y);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    drawHalves();
    // Read back, before and after the swap: the 1024 x 768 frame, corner to corner.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before the swap" : "after the swap");
        // The viewport must still be the game's 1024 x 768 after the swap: scaling to the screen
        // may not leave its own state behind.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 1024);
        EXPECT_EQ(viewport[3], 768);
        unsigned char corners[4][3] = {};
        glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corners[0]);
        // Columns 511 and 512 lie on either side of the colour edge, so a frame shifted or scaled
        // by a single pixel would fail here.
        glReadPixels(511, 767, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corners[1]);
        glReadPixels(512, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corners[2]);
        glReadPixels(1023, 767, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corners[3]);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(corners[i][0], 255) << "left corner " << i;
        for (int i = 2; i < 4; ++i) EXPECT_EQ(corners[i][2], 255) << "right corner " << i;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // OpenGL leaves the back buffer undefined after a swap; the second pass demands more, that
        // the frame keeps its contents.
        if (pass == 0) {
            ASSERT_TRUE(SwapBuffers(dc));
        }
    }
}

TEST_F(ScaledMode, TheScreenShowsTheFrameScaledCentredWithBlackBeside) {
    settledSize(window, 1920, 1080);
    drawHalves();
    ASSERT_TRUE(SwapBuffers(dc));
    // The server shows what was swapped once its copy has arrived.
    ScreenPicture picture;
    for (int attempt = 0; attempt < 50; ++attempt) {
        picture = screen();
        // The width check comes first because at() may not be called on an empty picture. The
        // point (860, 540) is in the red half, so a strong red there means the swapped frame has
        // arrived.
        if (picture.width == 1920 && picture.at(960 - 100, 540)[0] > 200) break;
        usleep(100000);
    }
    ASSERT_EQ(picture.width, 1920) << "no screenshot";
    ASSERT_EQ(picture.height, 1080);
    // 1440 x 1080 from x 240: black, red, blue, black across; the frame from top to bottom.
    struct Probe {
        // The scale is the smaller of 1920 / 1024 and 1080 / 768, 1.40625, which makes the width
        // 1440 and leaves (1920 - 1440) / 2 = 240 on each side. Probes keep about 5 pixels away
        // from the edges at 240, 960 and 1680, where filtering may blend colours.
        int x, y;
        std::array<int, 3> colour;
    } probes[] = {
        {5, 540, {0, 0, 0}},        {235, 540, {0, 0, 0}},     {245, 540, {255, 0, 0}},
        {955, 2, {255, 0, 0}},      {955, 1077, {255, 0, 0}},  {965, 540, {0, 0, 255}},
        {1675, 540, {0, 0, 255}},   {1685, 540, {0, 0, 0}},    {1914, 540, {0, 0, 0}},
    };
    for (const Probe& p : probes) {
        const auto seen = picture.at(p.x, p.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], p.colour[c], 12) << "at " << p.x << "," << p.y << " channel " << c;
    }
}

TEST_F(ScaledMode, ThePointerIsInTheModesCoordinates) {
    settledSize(window, 1920, 1080);
    // Frame x is (screen x - 240) / 1.40625 rounded down: 960 gives 512, and 1679 gives 1023.
    // Screen y 500 gives 355. Over the black bars x is clamped, to 0 on the left and 1023 on the
    // right.
    struct Case {
        int screenX, screenY, frameX, frameY;
    } cases[] = {
        {240, 0, 0, 0},       {960, 540, 512, 384}, {1679, 1079, 1023, 767},
        {0, 500, 0, 355},     {1919, 500, 1023, 355},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenX) + "," + std::to_string(c.screenY));
        SDL_WarpMouseGlobal(c.screenX, c.screenY);
        // No case expects -1, so a match can only come from a position that was really reported.
        POINT p{-1, -1};
        bool arrived = false;
        for (int attempt = 0; attempt < 50 && !arrived; ++attempt) {
            SDL_PumpEvents();
            ASSERT_TRUE(GetCursorPos(&p));
            arrived = p.x == c.frameX && p.y == c.frameY;
            if (!arrived) usleep(20000);
        }
        EXPECT_EQ(p.x, c.frameX);
        EXPECT_EQ(p.y, c.frameY);
    }
}

TEST_F(ScaledMode, RestoringTheDesktopModeShowsTheWindowAsItIs) {
    ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    const auto [width, height] = settledSize(window, 1024, 768);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // Drawing goes to the window itself again.
    drawHalves();
    glReadBuffer(GL_BACK);
    unsigned char left[3] = {}, right[3] = {};
    // Columns 100 and 900 are well inside the two halves, as this test asks only which buffer is
    // drawn to, not where the edge falls.
    glReadPixels(100, 384, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, left);
    glReadPixels(900, 384, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, right);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(right[2], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    POINT p{};
    // The point is outside 1024 x 768 on purpose: still scaled, x would read (1500 - 240) /
    // 1.40625 = 896, and clamped at most 1023, so 1500 can only be a plain screen coordinate.
    SDL_WarpMouseGlobal(1500, 900);
    for (int attempt = 0; attempt < 50 && p.x != 1500; ++attempt) {
        SDL_PumpEvents();
        GetCursorPos(&p);
        if (p.x != 1500) usleep(20000);
    }
    EXPECT_EQ(p.x, 1500) << "the pointer is in screen coordinates again";
}

}  // namespace
