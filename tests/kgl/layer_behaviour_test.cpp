// What the layer does where Mesa is not the reference: GL 1.1's own rules where Mesa differs,
// and the GL features WebGL cannot give, which the layer refuses with an error instead of
// drawing them wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "egl_pair.h"
#include "kgl.h"

namespace {

using namespace kgl;

class LayerBehaviour : public testing::Test {
protected:
    static EglPair& pair() {
        static EglPair p(16, 16);
        return p;
    }
    void SetUp() override {
        ASSERT_EQ(pair().failure(), "");
        pair().renew();
        pair().useLayer();
        glViewport(0, 0, 16, 16);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 16, 0, 16, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    static void fullQuad() {
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glVertex2f(0, 0);
        glVertex2f(16, 0);
        glVertex2f(16, 16);
        glVertex2f(0, 16);
        glEnd();
    }
};

// GL: while colour material is on, the tracked material is the current colour, from the
// moment it is turned on. (Mesa keeps the old material until the colour next changes.)
TEST_F(LayerBehaviour, ColourMaterialTracksTheColourAtOnce) {
    const GLfloat position[] = {0, 0, 1, 0}, diffuse[] = {0.5f, 0.5f, 0.5f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    const GLfloat dark[] = {0.1f, 0.1f, 0.1f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, dark);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, dark);
    glColor3f(1, 1, 1);
    glEnable(GL_COLOR_MATERIAL);  // no colour given after this
    fullQuad();
    const auto pixels = pair().readPixels();
    // White ambient x scene ambient 0.2 + white diffuse x 0.5 = 0.7 of 255.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixels[k], 178.5, 1.0) << "channel " << k;
    GLfloat tracked[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, tracked);
    EXPECT_FLOAT_EQ(tracked[0], 1.0f);
    glDisable(GL_COLOR_MATERIAL);  // the material keeps the colour it tracked
    glColor3f(0, 0, 0);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, tracked);
    EXPECT_FLOAT_EQ(tracked[0], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct Refusal {
    const char* what;
    std::function<void()> call;
    GLenum error;
};

TEST_F(LayerBehaviour, RefusesWhatItCannotDrawOrGLForbids) {
    const GLubyte pixels[16] = {};
    const Refusal refusals[] = {
        {"outlined polygons", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
         GL_INVALID_OPERATION},
        {"linear texture generation", [] { glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR); },
         GL_INVALID_OPERATION},
        {"texture borders",
         [&] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels); },
         GL_INVALID_VALUE},
        {"1D textures", [] { glBindTexture(GL_TEXTURE_1D, 1); }, GL_INVALID_ENUM},
        {"a vector light parameter as a scalar", [] { glLightf(GL_LIGHT0, GL_POSITION, 1); },
         GL_INVALID_ENUM},
        {"a colour material parameter as a scalar", [] { glMaterialf(GL_FRONT, GL_AMBIENT, 1); },
         GL_INVALID_ENUM},
        {"the front buffer", [] { glReadBuffer(GL_FRONT); }, GL_INVALID_ENUM},
        {"luminance read-back",
         [] {
             GLubyte out[4];
             glReadPixels(0, 0, 1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, out);
         },
         GL_INVALID_ENUM},
        {"a fifth projection matrix",
         [] {
             glMatrixMode(GL_PROJECTION);
             for (int i = 0; i < 3; ++i) glPushMatrix();
             glGetError();  // three pushes fit
             glPushMatrix();
         },
         GL_STACK_OVERFLOW},
    };
    for (const Refusal& r : refusals) {
        SetUp();
        r.call();
        EXPECT_EQ(glGetError(), r.error) << r.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << r.what << ": one error only";
    }
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
}

TEST_F(LayerBehaviour, ReportsVersionOnePointOne) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).rfind("1.1", 0), 0u) << version;
}

// ES reads RGBA only; RGB rows are packed by the layer with the pack alignment.
TEST_F(LayerBehaviour, ReadsRgbRowsWithThePackAlignment) {
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte out[2 * 8];
    std::memset(out, 0xAA, sizeof out);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, out);  // rows of 6 bytes padded to 8
    const GLubyte row[6] = {255, 128, 0, 255, 128, 0};
    EXPECT_EQ(std::memcmp(out, row, 6), 0);
    EXPECT_EQ(out[6], 0xAA);  // padding left alone
    EXPECT_EQ(std::memcmp(out + 8, row, 6), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
