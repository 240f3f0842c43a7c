// The fixed render state, read back from the real offscreen context after creation.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

#include "fake_control.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"

namespace {

using Vec4 = std::array<GLfloat, 4>;

// Creates a window over a real offscreen context and reads the OpenGL state back with glGet calls,
// covering clear values, enables, lights, material, projection and the blank texture. The fixture
// builds a fresh window for each test, and the small query helpers start from impossible values so
// that an unanswered query shows. Expected projections are computed by GLU in the same context.
// The perspective tests then disturb the state and call setPerspective again, and one test calls
// it with no context at all.
class RenderState : public ::testing::Test {
protected:
    void SetUp() override {
        fake::resetAll();
        // Both checks are fatal, because the queries in the test bodies mean nothing without a
        // current context.
        ASSERT_EQ(window.create(nullptr, 1024, 768, 32, "Kinesis 0.01", "render state"), 1);
        ASSERT_TRUE(fake::glContextCurrent());
    }
    void TearDown() override { fake::resetAll(); }

    static Vec4 light(GLenum light, GLenum parameter) {
        // Some parameters return fewer than four values: an exponent or cutoff fills only the
        // first, a spot direction three. The rest stay -9, so callers compare only the elements
        // they asked for.
        Vec4 v{-9, -9, -9, -9};
        glGetLightfv(light, parameter, v.data());
        return v;
    }
    static Vec4 material(GLenum face, GLenum parameter) {
        Vec4 v{-9, -9, -9, -9};
        glGetMaterialfv(face, parameter, v.data());
        return v;
    }
    static GLint integer(GLenum name) {
        // Use this only for names that return a single value. GL_POLYGON_MODE and GL_VIEWPORT
        // write several and need an array, or they would write past v.
        GLint v = -1;
        glGetIntegerv(name, &v);
        return v;
    }
    static std::array<GLdouble, 16> matrix(GLenum name) {
        // OpenGL returns matrices column by column, so the translation is in elements 12 to 14.
        std::array<GLdouble, 16> m{};
        glGetDoublev(name, m.data());
        return m;
    }
    static std::array<GLdouble, 16> perspective(double aspect) {
        glMatrixMode(GL_PROJECTION);
        // The push and pop put back the projection under test, so this can run before or after
        // matrix() within one argument list. It ends in model-view mode whatever mode it found.
        glPushMatrix();
        glLoadIdentity();
        // The planes 15 and 2000 are written out because the projection does not follow the
        // window's nearPlane and farPlane, which creation sets to 10 and 2500.
        gluPerspective(45, aspect, 15, 2000);
        auto m = matrix(GL_PROJECTION_MATRIX);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        return m;
    }

    GLWindow window;
};

void expectVec(const Vec4& actual, const Vec4& expected, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << "[" << i << "]";
}

void expectMatrix(const std::array<GLdouble, 16>& actual, const std::array<GLdouble, 16>& expected) {
    // The tolerance is finer than float precision. That works because both projections are built
    // and read back by the same context, so they round alike.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "element " << i;
}

TEST_F(RenderState, ClearFacesDepthAndHints) {
    Vec4 clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    expectVec(clear, {0, 0, 0, 1}, "clear colour");
    // The start value differs from the expected 1, so a query that writes nothing cannot pass.
    GLdouble depthClear = 0;
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depthClear);
    EXPECT_EQ(depthClear, 1.0);
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(integer(GL_LINE_SMOOTH_HINT), GL_NICEST);
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
    GLfloat lineWidth = 0;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    EXPECT_EQ(lineWidth, 1.0f);
    // Clockwise is not the OpenGL default, so front faces depend on creation setting this.
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CW);
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    EXPECT_EQ(integer(GL_READ_BUFFER), GL_BACK);
    EXPECT_EQ(integer(GL_DRAW_BUFFER), GL_BACK);
    // OpenGL keeps an error until it is read, so a bad name in any query above would also show up
    // here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderState, EnablesExactlyWhatTheGameDrawsWith) {
    for (GLenum on : {GL_LINE_SMOOTH, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_NORMALIZE, GL_LIGHTING,
                      GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_COLOR_MATERIAL})
        EXPECT_TRUE(glIsEnabled(on)) << std::hex << on;
    // GL_LIGHT3 is listed to show that the lights stop at three. Face culling is off, so both
    // sides of a polygon are drawn.
    for (GLenum off : {GL_CULL_FACE, GL_BLEND, GL_LIGHT3, GL_TEXTURE_GEN_S, GL_FOG})
        EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;
}

TEST_F(RenderState, ThreeLightsInEyeCoordinates) {
    expectVec(light(GL_LIGHT0, GL_AMBIENT), {0, 0, 0, 1}, "light 0 ambient");
    expectVec(light(GL_LIGHT0, GL_DIFFUSE), {0.7f, 0.7f, 0.7f, 1}, "light 0 diffuse");
    expectVec(light(GL_LIGHT0, GL_SPECULAR), {0.2f, 0.2f, 0.2f, 1}, "light 0 specular");
    // Positions come back in eye coordinates: set under an identity model-view they are
    // the given numbers.
    expectVec(light(GL_LIGHT0, GL_POSITION), {0, 50, 0, 1}, "light 0 position");
    Vec4 spot = light(GL_LIGHT0, GL_SPOT_DIRECTION);
    EXPECT_NEAR(spot[1], -1, 1e-6);
    EXPECT_EQ(light(GL_LIGHT0, GL_SPOT_EXPONENT)[0], 0.0f);
    // A cutoff of 180 makes the light shine in all directions, so the spot direction has no
    // effect. Attenuation 1, 0, 0 gives a factor of 1 / 1 at any distance, so the light does not
    // fade.
    EXPECT_EQ(light(GL_LIGHT0, GL_SPOT_CUTOFF)[0], 180.0f);
    EXPECT_EQ(light(GL_LIGHT0, GL_CONSTANT_ATTENUATION)[0], 1.0f);
    EXPECT_EQ(light(GL_LIGHT0, GL_LINEAR_ATTENUATION)[0], 0.0f);
    EXPECT_EQ(light(GL_LIGHT0, GL_QUADRATIC_ATTENUATION)[0], 0.0f);

    expectVec(light(GL_LIGHT1, GL_DIFFUSE), {0.5f, 0.3f, 0.3f, 1}, "light 1 diffuse");
    expectVec(light(GL_LIGHT1, GL_POSITION), {0, 50, -300, 1}, "light 1 position");
    // Black is the OpenGL default specular for lights other than light 0, so creation leaves it
    // alone.
    expectVec(light(GL_LIGHT1, GL_SPECULAR), {0, 0, 0, 1}, "light 1 keeps no specular");
    expectVec(light(GL_LIGHT2, GL_DIFFUSE), {0.3f, 0.4f, 0.3f, 1}, "light 2 diffuse");
    expectVec(light(GL_LIGHT2, GL_POSITION), {0, 25, 300, 1}, "light 2 position");

    Vec4 globalAmbient{};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, globalAmbient.data());
    expectVec(globalAmbient, {0.2f, 0.2f, 0.2f, 1}, "initial global ambient");
    // The lights' diffuse colours pass through this one field, and light 2 comes last. The
    // material takes its diffuse from the same field, so a change in the order of the lights would
    // change the material too.
    expectVec({window.lightColour[0], window.lightColour[1], window.lightColour[2],
               window.lightColour[3]},
              {0.3f, 0.4f, 0.3f, 1}, "lightColour keeps the last diffuse");
}

TEST_F(RenderState, MaterialWithColourTracking) {
    // glGetMaterialfv takes one face at a time and rejects GL_FRONT_AND_BACK, hence the loop.
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        expectVec(material(face, GL_SPECULAR), {0.1f, 0.1f, 0.1f, 1}, "specular");
        expectVec(material(face, GL_EMISSION), {0, 0, 0, 1}, "emission");
        EXPECT_EQ(material(face, GL_SHININESS)[0], 64.0f);
        // Mesa applies colour tracking when drawing, so the values as set still read back.
        expectVec(material(face, GL_AMBIENT), {0.01f, 0.01f, 0.01f, 1}, "ambient");
        expectVec(material(face, GL_DIFFUSE), {0.3f, 0.4f, 0.3f, 1}, "diffuse from lightColour");
    }
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_FACE), GL_FRONT_AND_BACK);
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_PARAMETER), GL_AMBIENT_AND_DIFFUSE);
}

TEST_F(RenderState, PerspectiveProjectionAndFixedViewport) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    expectMatrix(matrix(GL_PROJECTION_MATRIX), perspective(1024.0 / 768.0));
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    std::array<GLdouble, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(matrix(GL_MODELVIEW_MATRIX), identity);
}

TEST_F(RenderState, BlankTextureIsA512SquareLeftBound) {
    ASSERT_NE(window.blankTexture, 0u);
    // The texture queries below read whatever is bound, so this check ties them to blankTexture.
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), window.blankTexture);
    GLint w = 0, h = 0, minFilter = 0, magFilter = 0, level1 = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    // A width of 0 means that level 1 does not exist. With one level the minifying filter has to
    // be one without mipmaps; the OpenGL default would leave the texture incomplete.
    EXPECT_EQ(level1, 0) << "no mipmaps";
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
}

// heightAfter is the height field once setPerspective has run. It differs from height only for 0,
// which becomes 1 to avoid a division by zero: 640 by 0 gives an aspect of 640 / 1.
struct AspectCase {
    int32_t width;
    int32_t height;
    int32_t heightAfter;
    double aspect;
};

void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class PerspectiveAspect : public RenderState, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(PerspectiveAspect, FollowsTheFieldsWhileTheViewportStaysFixed) {
    window.width = GetParam().width;
    window.height = GetParam().height;
    // The viewport and projection are spoiled on purpose. If setPerspective multiplied onto the
    // old matrix instead of starting from the identity, the translation would show in the result.
    glViewport(1, 2, 3, 4);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 2, 3);
    window.setPerspective();
    EXPECT_EQ(window.height, GetParam().heightAfter);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport stays 1024 by 768 even for an 800 by 600 window; only the aspect follows the
    // fields.
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    expectMatrix(matrix(GL_PROJECTION_MATRIX), perspective(GetParam().aspect));
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PerspectiveAspect,
                         ::testing::Values(AspectCase{1024, 768, 768, 1024.0 / 768.0},
                                           AspectCase{800, 600, 600, 800.0 / 600.0},
                                           AspectCase{640, 0, 1, 640.0},
                                           AspectCase{1024, 100, 100, 10.24}));

TEST(PerspectiveWithoutContext, OnlyGuardsTheHeight) {
    fake::resetAll();
    GLWindow window;
    // Without create there is no current context to draw into, but the height guard must still
    // work.
    window.height = 0;
    window.setPerspective();
    EXPECT_EQ(window.height, 1);
    EXPECT_FALSE(fake::glContextCurrent());
}

}  // namespace
