// The scene: spin of the balls, and the GL state the three drawing operations leave.
#include "game/scene.h"

#include <gtest/gtest.h>

#include "screen_test_support.h"

namespace {

// Gives these tests their own suite name while keeping the GL context and table reset of
// ScreenTest.
class Scene : public ScreenTest {};

struct SpinCase {
    float start, dt, expected;
};

class Spin : public Scene, public testing::WithParamInterface<SpinCase> {};

// drawBalls itself advances spinAngle from the frame time, so it must be called once per frame to
// keep the rate. At 15 degrees a second, 359 + 2 = 361 wraps to 1, whereas exactly 360 is not
// above the limit. A 30 second frame adds 450, and 809 - 360 leaves 449.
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
    // A matrix other than the identity is needed here, or drawing code that reset it instead of
    // restoring it would go unnoticed.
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
    // The depth is checked besides the contents, because an unmatched push can leave equal values
    // on top while the stack fills up over later frames.
    EXPECT_EQ(depthAfter, depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Exact equality holds when the matrix is pushed and popped. Undoing a rotation with its
    // inverse would leave rounding differences.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

// Meshes and textures that show how the scene was drawn: a square facing the viewer whose
// stored texture coordinates pick a red corner of an otherwise green texture, while
// sphere-mapped coordinates land near the middle, in the green.
class SceneLook : public Scene {
protected:
    // Both balls and ceiling share one texture, so colour tells which coordinates were used and
    // not which texture was bound.
    void SetUp() override {
        Scene::SetUp();
        static uint8_t pixels[16 * 16 * 3];
        for (int t = 0; t < 16; ++t)
            for (int s = 0; s < 16; ++s) {
                uint8_t* p = pixels + (t * 16 + s) * 3;
                // The corner covers a quarter of each axis, so the stored coordinate 0.1, at texel
                // 1.6 of 16, falls well within the red.
                bool corner = s < 4 && t < 4;
                p[0] = corner ? 255 : 0;
                p[1] = corner ? 0 : 255;
                p[2] = 0;
            }
        GLuint tex = 0;
        mainWindow.makeRawTexture(&tex, 16, 16, pixels);
        texBeyaz = texSari = texKirmizi = texTavan = tex;
        square.groups.resize(1);
        MeshGroup& g = square.groups[0];
        g.positions = {-6, -6, 0, 6, -6, 0, 6, 6, 0, -6, -6, 0, 6, 6, 0, -6, 6, 0};
        g.normals.assign(18, 0.0f);
        // Normals point straight at the viewer, which is what makes sphere mapping yield
        // coordinates near 0.5.
        for (int v = 0; v < 6; ++v) g.normals[v * 3 + 2] = 1.0f;
        g.texCoords.assign(12, 0.1f);
        g.vertexCount = 6;

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // At a distance of 100 this view is 200 units wide over 1024 pixels, or 5.12 pixels per
        // unit. The pixel offsets probed in the tests below come from that scale.
        glFrustum(-1, 1, -0.75, 0.75, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Without the depth test, draws in the same plane cannot reject one another.
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The meshes and texture names are globals that ScreenTest's SetUp does not empty, so they are
    // cleared here to keep later tests from drawing the square.
    void TearDown() override {
        meshTop.groups.clear();
        meshTavan.groups.clear();
        texBeyaz = texSari = texKirmizi = texTavan = 0;
    }
    Mesh square;
};

TEST_F(SceneLook, RedBallKeepsStoredCoordinatesWhiteAndYellowAreSphereMapped) {
    meshTop.groups = square.groups;
    cueBall.x = -30;
    objectBalls[0].x = 0;
    objectBalls[1].x = 30;
    cueBall.z = objectBalls[0].z = objectBalls[1].z = 0;
    spinAngle = 0;
    // No time passes, so drawBalls leaves the angle at 0 and the squares stay turned to the
    // viewer.
    mainWindow.timer.frameTime = 0;
    glTranslatef(0, -8, -100);  // balls centred on the view axis row, 100 ahead
    drawBalls();
    // The frame is read back as the object is constructed, so it has to come after the drawing.
    screen_test::Frame f;
    const struct {
        int x;
        // Balls 30 units to either side appear 30 * 5.12, about 154 pixels, from the centre.
        bool red;
    } balls[] = {{512 - 154, false}, {512, false}, {512 + 154, true}};
    for (auto b : balls) {
        screen_test::Pixel p = f.at(b.x, 384);
        // This guards the colour check: an undrawn ball leaves black, where red is not greater
        // than green, and would pass as green.
        EXPECT_GT(p.r + p.g, 0) << "ball at " << b.x << " not drawn";
        EXPECT_EQ(p.r > p.g, b.red) << "ball at " << b.x << ": " << p.r << "," << p.g;
    }
}

TEST_F(SceneLook, CeilingSecondPassIsAddedAtFourFifthsTheSize) {
    meshTavan.groups = square.groups;
    glTranslatef(0, 0, -100);
    drawRoom(0.0f);
    screen_test::Frame f;
    // The full square reaches 6 * 5.12, about 30.7 pixels from the centre, and the smaller one
    // about 24.6. Column 28 therefore sees one pass, the centre sees both, and column 40 sees
    // neither.
    const int outerOnly = f.at(512 + 28, 384).g;  // inside the full square, outside 0.8 of it
    const int both = f.at(512, 384).g;
    EXPECT_GT(outerOnly, 0);
    // The sum doubles only while a single pass is dim enough; additive blending stops at 255.
    EXPECT_NEAR(both, 2 * outerOnly, 2) << "the smaller pass is added on top";
    EXPECT_EQ(f.at(512 + 40, 384).g, 0) << "nothing beyond the square";
}

}  // namespace
