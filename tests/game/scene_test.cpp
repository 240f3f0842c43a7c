// The scene: spin of the balls, and the GL state the three drawing operations leave.
#include "game/scene.h"

#include <gtest/gtest.h>

#include "screen_test_support.h"

namespace {

class Scene : public ScreenTest {};

struct SpinCase {
    float start, dt, expected;
};

class Spin : public Scene, public testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, AdvancesFifteenDegreesPerSecondWithOneWrap) {
    spinAngle = GetParam().start;
    mainWindow.timer.frameTime = GetParam().dt;
    drawBalls();
    EXPECT_NEAR(spinAngle, GetParam().expected, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Spin,
                         testing::Values(SpinCase{100.0f, 0.0f, 100.0f},      // dt 0
                                         SpinCase{100.0f, 0.2f, 103.0f},
                                         SpinCase{359.0f, 2.0f / 15, 1.0f},  // wraps
                                         SpinCase{360.0f, 0.0f, 360.0f},     // 360 stays
                                         // A frame over 24 s: one subtraction only.
                                         SpinCase{359.0f, 30.0f, 449.0f}));

TEST_F(Scene, DrawingLeavesBlendAndSphereMappingOffAndTheMatrixAsFound) {
    GLfloat before[16], after[16];
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

    drawRoom(30.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "balls and cue are drawn opaque";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    drawBalls();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S)) << "mapping ends with the red ball";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    drawCue(0.0f);

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

}  // namespace
