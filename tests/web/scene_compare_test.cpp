// Each scene drawn through real GL 1.1 on Mesa and through our layer on Mesa's ES 2, and the
// frames compared. Both run on llvmpipe, so rasterisation, sampling and blending are the same
// code; what may differ is the arithmetic of transforms and lighting (float rounding, done per
// vertex in a shader instead of Mesa's own code), which moves a channel by a step or two.
#include <gtest/gtest.h>

#include <cstdlib>

#include "egl_pair.h"
#include "image_compare.h"
#include "scene.h"

namespace {

// At most a channel step of 2 on nearly every pixel; a larger step on a few edge pixels, where
// a vertex computed a little differently moves an edge by a pixel (0.5% of 128 x 96 is 61
// pixels). A missing feature moves whole areas, far past both limits.
constexpr double MAX_SHARE_OVER_TWO = 0.005;
constexpr double MIN_PSNR = 40.0;

class SceneCompare : public testing::TestWithParam<size_t> {};

TEST_P(SceneCompare, LayerDrawsAsRealGL) {
    static EglPair pair(SCENE_WIDTH, SCENE_HEIGHT);
    ASSERT_EQ(pair.failure(), "");
    const size_t index = GetParam();
    ASSERT_LT(index, desktopScenes().size());
    ASSERT_EQ(desktopScenes().size(), layerScenes().size());
    pair.renew();
    ASSERT_EQ(pair.failure(), "");

    pair.useDesktop();
    desktopScenes()[index].draw();
    const auto expected = pair.readPixels();
    EXPECT_EQ(desktopError(), 0u) << "the scene itself is not valid GL";

    pair.useLayer();
    layerScenes()[index].draw();
    const auto actual = pair.readPixels();
    EXPECT_EQ(layerError(), 0u);

    const FrameDifference d = compareFrames(expected, actual);
    RecordProperty("psnr", std::to_string(d.psnr));
    std::printf("%-22s PSNR %6.2f dB, max channel step %3d, pixels over 2: %.3f%%\n",
                desktopScenes()[index].name, d.psnr, d.maxChannel, 100 * d.overTwo);
    if (const char* dir = std::getenv("KGL_FRAME_DIR")) {
        const std::string base = std::string(dir) + "/" + desktopScenes()[index].name;
        writePpm(base + "-gl.ppm", expected, SCENE_WIDTH, SCENE_HEIGHT);
        writePpm(base + "-layer.ppm", actual, SCENE_WIDTH, SCENE_HEIGHT);
    }
    EXPECT_LE(d.overTwo, MAX_SHARE_OVER_TWO);
    EXPECT_GE(d.psnr, MIN_PSNR);
}

std::string sceneName(const testing::TestParamInfo<size_t>& info) {
    return desktopScenes()[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneCompare,
                         testing::Range<size_t>(0, desktopScenes().size()), sceneName);

}  // namespace
