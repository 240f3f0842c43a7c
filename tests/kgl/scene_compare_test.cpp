// Each scene drawn through real GL 1.1 on Mesa and through our layer on Mesa's ES 2, and the
// frames compared. Both run on llvmpipe, so rasterisation, texture sampling and blending are
// the same code; what differs is the per-vertex arithmetic of transforms and lighting (float
// rounding in a different order), which moves a channel by a step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "egl_pair.h"
#include "image_compare.h"
#include "scene.h"

namespace {

struct Tolerance {
    double minPsnr;
    int maxStep;
};

// Most scenes: a step of 2 at most anywhere (measured: 1). A missing or wrong feature moves
// whole areas by tens of steps (a quad split along the other diagonal: 248; a light's default
// colour wrong: 155).
constexpr Tolerance EXACT{50.0, 2};
// Positional lights with specular highlights and the spot cone. Mesa's fixed-function vertex
// program raises the highlight power with its own approximation where the layer calls GLSL's
// pow, and a steep highlight turns that into a few steps; the cone test is made per vertex, so
// a vertex within that difference of the cone's edge lights its quads differently (measured:
// PSNR 43-47 dB, steps up to 20, only along the cone's edge).
constexpr Tolerance POWER_APPROXIMATION{40.0, 24};
const std::set<std::string> APPROXIMATE_POWER_SCENES = {"positionalLighting", "spotLighting"};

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
    std::printf("%-22s PSNR %6.2f dB, largest channel step %3d\n", desktopScenes()[index].name,
                d.psnr, d.maxChannel);
    if (const char* dir = std::getenv("KGL_FRAME_DIR")) {
        const std::string base = std::string(dir) + "/" + desktopScenes()[index].name;
        writePpm(base + "-gl.ppm", expected, SCENE_WIDTH, SCENE_HEIGHT);
        writePpm(base + "-layer.ppm", actual, SCENE_WIDTH, SCENE_HEIGHT);
    }
    const Tolerance t = APPROXIMATE_POWER_SCENES.count(desktopScenes()[index].name)
                            ? POWER_APPROXIMATION
                            : EXACT;
    EXPECT_GE(d.psnr, t.minPsnr);
    EXPECT_LE(d.maxChannel, t.maxStep);
}

std::string sceneName(const testing::TestParamInfo<size_t>& info) {
    return desktopScenes()[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneCompare,
                         testing::Range<size_t>(0, desktopScenes().size()), sceneName);

}  // namespace
