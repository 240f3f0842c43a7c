// A player's own camera photo in place of one of the game's pictures: start-up loads it with
// the rest of veri/ and the scene draws it. Offscreen, on the test backend.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "assets/fixtures.h"
#include "fake_control.h"
#include "game/scene.h"
#include "game/table.h"
#include "platform/gl_window.h"
#include "support/fresh_game.h"

namespace {

constexpr int W = 1024, H = 768;

// A copy of the data directory whose cloth picture is a photo of the given size: warm red
// with light falling across it and the grain of a real photo, 4:2:0 at quality 90 as cameras
// write.
std::filesystem::path dataWithClothPhoto(int width, int height) {
    const std::filesystem::path root =
        fixtures::scratchPath("own_" + std::to_string(width) + "x" + std::to_string(height));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::filesystem::copy(KINESIS_DATA_DIR, root / "veri", std::filesystem::copy_options::recursive);
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    uint32_t noise = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 28) - 8;
            uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(200 + 40 * x / width + grain);
            p[1] = static_cast<uint8_t>(50 + 20 * y / height + grain);
            p[2] = static_cast<uint8_t>(40 + grain);
        }
    fixtures::writeFile((root / "veri" / "resim" / "mavi.jpg").string(),
                        fixtures::encodeJpeg(width, height, 3, pixels,
                                             {.quality = 90, .subsampled = true}));
    return root;
}

// Share of the rectangle's pixels (y down from the top) that are the photo's red.
double redShare(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
    int red = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const uint8_t* p = &rgba[(size_t(H - 1 - y) * W + x) * 4];
            if (p[0] > p[1] + 60 && p[0] > p[2] + 60) ++red;
        }
    return double(red) / all;
}

class OwnPictures : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        testsupport::freshGame();
        here_ = std::filesystem::current_path();
    }
    void TearDown() override {
        fake::setSwapHook(nullptr);
        std::filesystem::current_path(here_);
        fake::resetAll();
    }
    std::filesystem::path here_;
};

// The cloth, drawn with the photo, is the photo's red where the shipped picture is blue.
TEST_P(OwnPictures, ACameraPhotoAsTheClothIsDrawn) {
    const auto [width, height] = GetParam();
    std::filesystem::current_path(dataWithClothPhoto(width, height));
    ASSERT_EQ(startGame(fake::moduleHandle(), W, H, 32, "Kinesis 0.01", "own pictures"), 1);
    ASSERT_NE(texMavi, 0u) << "the photo did not load";
    mainWindow.timer.frameTime = 0;
    objectBalls[0].hitByCue = objectBalls[1].hitByCue = 1;
    currentMode = MODE_FREE_PLAY;
    runFrame();  // the first frame's material, as the scene's own pictures test explains
    resetTable();
    std::vector<uint8_t> frame;
    fake::setSwapHook([&frame](int) { frame = fake::readPixels(0, 0, W, H); });
    runFrame();
    ASSERT_EQ(frame.size(), size_t(W) * H * 4);
    EXPECT_GT(redShare(frame, 440, 460, 580, 540), 0.6);
}

INSTANTIATE_TEST_SUITE_P(Photos, OwnPictures,
                         testing::Values(std::pair{6000, 4000}, std::pair{8000, 6000}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
