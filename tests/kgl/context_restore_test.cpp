// A lost ES context given back empty, as a browser gives back a WebGL context after a GPU
// reset: the layer puts back what the program had made and set, and the next frame is the
// frame it drew before.
#include <gtest/gtest.h>

#include <vector>

#include "egl_pair.h"
#include "kgl.h"

namespace {

using namespace kgl;

constexpr int SIZE = 32;
// GL 1.1 values the game never reads, so kgl.h does not name them.
constexpr GLenum SCISSOR_BOX = 0x0C10, COLOR_WRITEMASK = 0x0C23, LINE_WIDTH = 0x0B21;

struct Scene {
    GLuint mipmapped = 0, plain = 0, list = 0;

    // What a program sets once: textures, a list, the passed-on and the layer's own state.
    void setUp() {
        glViewport(4, 2, 26, 28);
        glScissor(1, 3, 29, 27);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClearDepth(0.9);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glFrontFace(GL_CW);  // the quads below wind anticlockwise: back faces, drawn
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        GLubyte checks[8 * 8 * 3];
        for (int i = 0; i < 64; ++i)
            for (int k = 0; k < 3; ++k)
                checks[i * 3 + k] = ((i / 8 + i % 8) % 2) ? 250 : static_cast<GLubyte>(40 + 60 * k);
        glGenTextures(1, &mipmapped);
        glBindTexture(GL_TEXTURE_2D, mipmapped);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, 8, 8, GL_RGB, GL_UNSIGNED_BYTE, checks);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        const GLubyte four[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 0, 64};
        glGenTextures(1, &plain);
        glBindTexture(GL_TEXTURE_2D, plain);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, four);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);

        const GLfloat position[] = {0.3f, 0.5f, 1, 0}, diffuse[] = {0.9f, 0.7f, 0.5f, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glEnable(GL_LIGHT0);

        list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mipmapped);
        quad(0.05f, 0.05f, 0.6f, 0.6f, 0.2f, 3);
        glEndList();
        glBindTexture(GL_TEXTURE_2D, plain);  // left bound for the first draw of a frame
    }

    static void quad(float x0, float y0, float x1, float y1, float z, float repeat) {
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glTexCoord2f(-0.5f, 0);
        glVertex3f(x0, y0, z);
        glTexCoord2f(repeat, 0);
        glVertex3f(x1, y0, z);
        glTexCoord2f(repeat, repeat);
        glVertex3f(x1, y1, z);
        glTexCoord2f(-0.5f, repeat);
        glVertex3f(x0, y1, z);
        glEnd();
    }

    // One frame: the texture bound from the frame before, the list, a lit, blended quad.
    void frame() const {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        quad(0.4f, 0.4f, 0.95f, 0.95f, 0.5f, 1.5f);
        glCallList(list);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glColor4f(1, 1, 1, 0.5f);
        quad(0.3f, 0.1f, 0.8f, 0.7f, 0.0f, 1);
        glDisable(GL_LIGHTING);
        glBindTexture(GL_TEXTURE_2D, plain);
    }
};

// The colour inside the scissor box, the only pixels a frame writes (alpha is masked).
std::vector<uint8_t> drawn(const EglPair& pair) {
    const auto pixels = pair.readPixels();
    std::vector<uint8_t> out;
    for (int y = 3; y < 30; ++y)
        for (int x = 1; x < 30; ++x)
            for (int k = 0; k < 3; ++k) out.push_back(pixels[(y * SIZE + x) * 4 + k]);
    return out;
}

// The state a program may read back, as numbers.
std::vector<float> readBack() {
    const GLenum names[] = {GL_VIEWPORT,        SCISSOR_BOX,     GL_COLOR_CLEAR_VALUE,
                            GL_DEPTH_CLEAR_VALUE, GL_DEPTH_FUNC,      GL_DEPTH_WRITEMASK,
                            GL_CULL_FACE_MODE,  GL_FRONT_FACE,      COLOR_WRITEMASK,
                            LINE_WIDTH,      GL_BLEND_SRC,       GL_BLEND_DST,
                            GL_TEXTURE_BINDING_2D};
    std::vector<float> out;
    for (GLenum name : names) {
        GLfloat v[4] = {-1, -1, -1, -1};
        glGetFloatv(name, v);
        out.insert(out.end(), v, v + 4);
    }
    for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_LIGHT0})
        out.push_back(glIsEnabled(cap));
    return out;
}

TEST(ContextRestore, TheFrameAfterARestoreIsTheFrameBeforeTheLoss) {
    EglPair pair(SIZE, SIZE);
    ASSERT_EQ(pair.failure(), "");
    pair.useLayer();
    Scene scene;
    scene.setUp();
    scene.frame();
    scene.frame();  // a frame that starts from the state the one before left
    const auto before = drawn(pair);
    const auto state = readBack();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    pair.replaceEsContext();
    ASSERT_EQ(pair.failure(), "");
    scene.frame();
    ASSERT_NE(drawn(pair), before) << "the replaced context lost nothing";

    restoreContext(pair.layer());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(readBack(), state);
    EXPECT_TRUE(glIsTexture(scene.mipmapped));
    EXPECT_TRUE(glIsTexture(scene.plain));
    scene.frame();
    EXPECT_EQ(drawn(pair), before);
    scene.frame();
    EXPECT_EQ(drawn(pair), before);
}

}  // namespace
