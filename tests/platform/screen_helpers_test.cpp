// Frame begin and end, overlay mode, sphere mapping, screen rectangles and raw textures,
// drawn into the real offscreen context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "fake_control.h"
#include "platform/gl_window.h"

namespace {

using Rgb = std::array<int, 3>;

// Draws through GLWindow's screen helpers and checks the result by reading pixels, matrices and
// enable flags from the offscreen context. The fixture creates a window and then clears the call
// log, so that only later calls are seen. Pixel rows count from the bottom, as in OpenGL, while
// drawScreenRect and pointInRect take y from the top. Many tests first leave the state as a scene
// might, then check which parts a helper resets and which it leaves alone. Overlay mode is
// switched on before screen rectangles are drawn and off afterwards.
Rgb rgbAt(int x, int y) {
    auto p = fake::pixelAt(x, y);
    return {p[0], p[1], p[2]};
}

GLint integer(GLenum name) {
    GLint v = -1;
    glGetIntegerv(name, &v);
    return v;
}

class ScreenHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        fake::resetAll();
        ASSERT_EQ(window.create(nullptr, 1024, 768, 32, "Kinesis 0.01", "screen helpers"), 1);
        // Creation makes many calls of its own, and the frame-end test needs a log that starts
        // after them.
        fake::clearCalls();
    }
    void TearDown() override { fake::resetAll(); }

    // A texture whose lower half (first stored rows) is red and upper half green.
    GLuint twoBandTexture() {
        std::vector<uint8_t> pixels(64 * 64 * 3, 0);
        // Three bytes a pixel, rows without padding: red goes to channel 0 up to row 31, green to
        // channel 1 from row 32. The first green byte is at (32 * 64 + 0) * 3 + 1 = 6145.
        for (int row = 0; row < 64; ++row)
            for (int col = 0; col < 64; ++col) pixels[(row * 64 + col) * 3 + (row < 32 ? 0 : 1)] = 255;
        GLuint texture = 0;
        window.makeRawTexture(&texture, 64, 64, pixels.data());
        return texture;
    }

    GLWindow window;
};

struct PointCase {
    float px, py;
    int32_t inside;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << "(" << c.px << ", " << c.py << ")"; }

class PointInRect : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointInRect, EdgesAreOutside) {
    GLWindow window;
    // The last two rectangle numbers are a width and a height, so the right edge is 350 + 450 =
    // 800 and the lower edge 220 + 60 = 280. Comparisons are strict: 799.5 is inside and 800 is
    // not. No created window is needed.
    EXPECT_EQ(window.pointInRect(350, 220, 450, 60, GetParam().px, GetParam().py), GetParam().inside)
        << "(" << GetParam().px << ", " << GetParam().py << ")";
}

INSTANTIATE_TEST_SUITE_P(ButtonRect, PointInRect,
                         ::testing::Values(PointCase{351, 221, 1}, PointCase{799.5f, 279.5f, 1},
                                           PointCase{350, 250, 0}, PointCase{800, 250, 0},
                                           PointCase{500, 220, 0}, PointCase{500, 280, 0},
                                           PointCase{349, 250, 0}, PointCase{500, 281, 0}));

TEST_F(ScreenHelpers, ScreenRectIsPlacedFromTheTopWithTheFirstRowAtTheBottom) {
    GLuint texture = twoBandTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    // The rectangle is given in overlay pixels, so the overlay projection must be on while it is
    // drawn. It also turns lighting off, which keeps the texture colours pure.
    window.setOverlayMode(1);
    window.drawScreenRect(texture, 100, 0, 200, 100);
    window.setOverlayMode(0);
    // y 0 and h 100 cover overlay rows 668 to 767: the top 100 rows of the screen.
    EXPECT_EQ(rgbAt(150, 667), (Rgb{0, 0, 0}));
    // The 64 texture rows are stretched over 100 screen rows, so red meets green at row 668 + 50 =
    // 718. The sampled rows keep away from that line and from the outer edges, where linear
    // filtering could mix the colours.
    EXPECT_EQ(rgbAt(150, 670), (Rgb{255, 0, 0})) << "first stored rows at the bottom edge";
    EXPECT_EQ(rgbAt(150, 765), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgbAt(99, 700), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbAt(100, 690), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbAt(299, 745), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgbAt(300, 700), (Rgb{0, 0, 0}));
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), texture) << "stays bound";
}

TEST_F(ScreenHelpers, OverlayCoversTheSceneAndOffRestoresTheProjection) {
    std::array<GLdouble, 16> projection{};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    // The overlay saves the projection by pushing it, so the depth must rise by one and return. An
    // unmatched call would slowly fill the small projection stack.
    const GLint stackDepth = integer(GL_PROJECTION_STACK_DEPTH);

    // Something near the viewer in the depth buffer, and lighting and blending as a scene
    // might leave them.
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The clear value goes back to 1 before the overlay is turned on. Otherwise the overlay's own
    // clear would write 0 again and the depth check would fail.
    glClearDepth(1.0);
    glEnable(GL_BLEND);
    glColor3f(0.2f, 0.2f, 0.2f);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(5, 5, 5);

    window.setOverlayMode(1);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), stackDepth + 1);
    GLfloat depth = 0;
    glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f) << "depth buffer cleared";
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    std::array<GLdouble, 16> ortho{}, modelView{};
    glGetDoublev(GL_PROJECTION_MATRIX, ortho.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.data());
    // The overlay maps one unit to one pixel: x 0 goes to -1, and x 1024 to 1024 * 2 / 1024 - 1 =
    // 1. The depth range is 20 units.
    EXPECT_NEAR(ortho[0], 2.0 / 1024, 1e-7);
    EXPECT_NEAR(ortho[5], 2.0 / 768, 1e-7);
    EXPECT_NEAR(ortho[10], -2.0 / 20, 1e-7);
    EXPECT_NEAR(ortho[12], -1, 1e-7);
    EXPECT_NEAR(ortho[13], -1, 1e-7);
    EXPECT_EQ(modelView[12], 0.0) << "model-view replaced by the identity";

    // A quad drawn at the top-left corner in overlay pixels, untextured.
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 758);
    glVertex2f(10, 758);
    glVertex2f(10, 768);
    glVertex2f(0, 768);
    glEnd();
    EXPECT_EQ(rgbAt(5, 763), (Rgb{0, 0, 255}));
    EXPECT_EQ(rgbAt(15, 763), (Rgb{0, 0, 0}));
    glEnable(GL_TEXTURE_2D);

    // Blending was on before the overlay too, yet it must be off afterwards. Leaving the overlay
    // sets fixed values rather than restoring what the scene had.
    glEnable(GL_BLEND);
    window.setOverlayMode(0);
    std::array<GLdouble, 16> restored{};
    glGetDoublev(GL_PROJECTION_MATRIX, restored.data());
    // Exact equality holds because the matrix is popped from the stack, not computed again.
    EXPECT_EQ(restored, projection);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), stackDepth);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing stays on";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[2], 1.0f);
    // The quad left the colour at 0, 0, 1, so red at 1 shows the reset to white.
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenHelpers, OverlayModeTwoChangesNothing) {
    glEnable(GL_BLEND);
    glColor3f(0.5f, 0.25f, 0.75f);
    const GLint stackDepth = integer(GL_PROJECTION_STACK_DEPTH);
    // Only 1 and 0 are acted on. If any value other than 0 counted as on, the colour, the blending
    // and the stack depth would change here. The colour values are exact in binary, so they can be
    // compared without a tolerance.
    window.setOverlayMode(2);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.5f);
    EXPECT_EQ(colour[1], 0.25f);
    EXPECT_EQ(colour[2], 0.75f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), stackDepth);
}

TEST_F(ScreenHelpers, SphereMappingOnAndOff) {
    window.setSphereMapping(1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    // Here 2 switches the mapping off, unlike setOverlayMode, which ignores it. Only the two
    // enables change, so the generation mode is still sphere mapping.
    window.setSphereMapping(2);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP) << "the mode is left as it was";
}

TEST_F(ScreenHelpers, RawTextureKeepsTightlyPackedRows) {
    // Two pixels a row: six bytes, so rows are only right with an unpacking alignment of 1.
    const uint8_t pixels[] = {255, 0, 0, 0, 255, 0,     // first row: red, green
                              0, 0, 255, 255, 255, 255};  // second row: blue, white
    GLuint texture = 0;
    // With the default alignment of 4 the second row would be read from byte 8 instead of 6, and
    // its end at byte 14 would lie beyond the 12 bytes given.
    window.makeRawTexture(&texture, 2, 2, pixels);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), texture);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
    uint8_t back[12] = {};
    // Reading back needs the same packing, or the second row would be written past the end of the
    // 12-byte buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 12), std::vector<uint8_t>(pixels, pixels + 12));
    GLint filter = 0, level1 = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    EXPECT_EQ(level1, 0);

    GLuint second = 0;
    window.makeRawTexture(&second, 2, 2, pixels);
    EXPECT_NE(second, texture) << "a new name every time";
}

TEST_F(ScreenHelpers, BeginFrameClearsColourOnlyWhenAsked) {
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The screen is now red while the clear colour is black, so a colour clear would be visible.
    // Depth is prepared the same way: filled with 0 while the clear value is 1.
    glClearColor(0, 0, 0, 1);
    glTranslatef(3, 0, 0);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);

    window.beginFrame(false);
    EXPECT_EQ(rgbAt(512, 384), (Rgb{255, 0, 0}));
    GLfloat depth = 0;
    glReadPixels(512, 384, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
    GLdouble modelView[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    // The translation by 3 is gone, so beginFrame loads the identity even when it keeps the
    // colours.
    EXPECT_EQ(modelView[12], 0.0);

    window.beginFrame(true);
    EXPECT_EQ(rgbAt(512, 384), (Rgb{0, 0, 0}));
}

TEST_F(ScreenHelpers, EndFrameSwapsThenTicks) {
    fake::setPerformanceFrequency(window.timer.frequency);
    // One reading is enough because endFrame ticks once. It lies a quarter of the frequency after
    // the last tick, which gives 0.25 s.
    fake::queueCounterReadings({window.timer.previous + window.timer.frequency / 4});
    window.endFrame();
    std::vector<std::string> names;
    for (const auto& name : fake::callNames())
        if (name == "SwapBuffers" || name == "QueryPerformanceCounter") names.push_back(name);
    // Since the tick follows the swap, time spent waiting in SwapBuffers counts towards the frame
    // that just ended.
    EXPECT_EQ(names, (std::vector<std::string>{"SwapBuffers", "QueryPerformanceCounter"}));
    EXPECT_EQ(fake::swapCount(), 1);
    EXPECT_FLOAT_EQ(window.timer.frameTime, 0.25f);
}

}  // namespace
