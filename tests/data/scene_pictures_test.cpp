// The generated data seen through the game itself: start-up loads the build's veri/ with
// the game's loaders, then a menu frame and free-play frames are drawn offscreen and read
// back. With KINESIS_SHOTS_DIR set, each frame is also written there as a PPM picture.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/app.h"
#include "fake_control.h"
#include "game/scene.h"
#include "game/table.h"
#include "platform/gl_window.h"
#include "support/fresh_game.h"

namespace {

constexpr int W = 1024, H = 768;

struct Frame {
    std::vector<uint8_t> rgba;  // bottom row first
    // (x, y) with y counted down from the top, as the screens place things.
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(H - 1 - y) * W + x) * 4]; }
};

class ScenePictures : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::freshGame();
        here_ = std::filesystem::current_path();
        std::filesystem::current_path(KINESIS_BUILD_DIR);
        ASSERT_EQ(startGame(fake::moduleHandle(), W, H, 32, "Kinesis 0.01", "pictures"), 1);
        ASSERT_NE(texMavi, 0u) << "veri/ was not generated";
        mainWindow.timer.frameTime = 0;  // keep the spin where the test puts it
        std::memset(mainWindow.input.keyState, 0, sizeof mainWindow.input.keyState);
        // On the offscreen context the tracked colour material takes effect only once the
        // current colour changes (here by the power bar's red), so a first frame is lit
        // with the set-up material's dim green. One free-play frame first shows the scene
        // as it looks from then on (and as the real window shows it from the start).
        currentMode = MODE_FREE_PLAY;
        runFrame();
        resetTable();
    }
    void TearDown() override {
        fake::setSwapHook(nullptr);
        std::filesystem::current_path(here_);
        fake::resetAll();
    }

    // Runs one frame of the current mode and returns what it drew.
    static Frame draw(const std::string& name) {
        Frame frame;
        fake::setSwapHook([&frame, name](int) {
            frame.rgba = fake::readPixels(0, 0, W, H);
            if (const char* dir = std::getenv("KINESIS_SHOTS_DIR"))
                fake::writeFramePpm(std::string(dir) + "/" + name + ".ppm");
        });
        runFrame();
        fake::setSwapHook(nullptr);
        return frame;
    }

    // Share of pixels in the rectangle that are cloth blue.
    static double blueShare(const Frame& f, int x0, int y0, int x1, int y1) {
        int blue = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const uint8_t* p = f.at(x, y);
                if (p[2] > p[0] + 40 && p[2] > p[1] + 20) ++blue;
            }
        return double(blue) / all;
    }
    // Pixels in the rectangle bright enough to be white text.
    static int whitePixels(const Frame& f, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = f.at(x, y);
                if (p[0] > 210 && p[1] > 210 && p[2] > 210) ++n;
            }
        return n;
    }

    static double litShare(const Frame& f, int x0, int y0, int x1, int y1) {
        int lit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const uint8_t* p = f.at(x, y);
                if (p[0] + p[1] + p[2] > 12) ++lit;
            }
        return double(lit) / all;
    }

    std::filesystem::path here_;
};

TEST_F(ScenePictures, MenuShowsTheTableUnderItsButtonsAndReadableText) {
    spinAngle = 20;
    mainWindow.input.mouseX = 250;  // the pointer away from both buttons
    mainWindow.input.mouseY = 300;
    currentMode = MODE_MENU;
    Frame f = draw("menu");
    // The table's middle lies below the screen's centre, between the boxes.
    EXPECT_GT(blueShare(f, 420, 470, 600, 560), 0.6);
    // "Çıkış (Exit)(F12)" stands in white in the glyph squares above y 420.
    EXPECT_GT(whitePixels(f, 350, 388, 350 + 17 * 18, 420), 400);
    // Above the table the room is drawn all the way to the top edge: nothing is black.
    EXPECT_GT(litShare(f, 0, 0, W, 120), 0.98);
}

TEST_F(ScenePictures, FreePlayShowsTheTableTheCueAndTheResultLine) {
    objectBalls[0].hitByCue = 1;
    objectBalls[1].hitByCue = 1;
    currentMode = MODE_FREE_PLAY;
    Frame f = draw("freeplay");
    EXPECT_GT(blueShare(f, 440, 460, 580, 540), 0.6);
    // "Tebrikler sayi. :)" at x 610, glyph squares 28.8 pixels high above y 50.
    EXPECT_GT(whitePixels(f, 610, 22, 610 + 18 * 16, 50), 300);
}

struct View {
    const char* name;
    float distance, height, pitch, yaw;
};
void PrintTo(const View& v, std::ostream* os) { *os << v.name; }

class OrbitViews : public ScenePictures, public testing::WithParamInterface<View> {};

// From every corner of the orbit's range the room closes around the camera: no pixel is
// left at the clear colour.
TEST_P(OrbitViews, SeeNothingButTheRoomAroundTheTable) {
    const View& v = GetParam();
    Camera.distance = v.distance;
    Camera.height = v.height;
    Camera.pitch = v.pitch;
    Camera.yaw = v.yaw;
    currentMode = MODE_FREE_PLAY;
    Frame f = draw(std::string("view-") + v.name);
    EXPECT_GT(litShare(f, 0, 0, W, H), 0.995);
}

INSTANTIATE_TEST_SUITE_P(Range, OrbitViews,
                         testing::Values(View{"closeup", 150, 20, 25, 0}, View{"overhead", 500, 250, 60, 0},
                                         View{"low", 500, 0, -10, 90}, View{"near", 40, 0, -10, 200},
                                         View{"high-side", 500, 250, 20, 300}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
