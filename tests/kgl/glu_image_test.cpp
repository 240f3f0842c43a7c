// GLU's image work done by the layer against Mesa's libGLU: the mipmap pyramid of
// gluBuild2DMipmaps, level by level, and gluScaleImage.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "egl_pair.h"
#include "kgl.h"
#include "layer_images.h"

namespace {

// Repeatable noise from a linear congruential generator: the same seed gives the same bytes, and
// the unsigned arithmetic simply wraps.
std::vector<uint8_t> pattern(int width, int height, int components, unsigned seed) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * components);
    for (size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the lowest bits of such a generator repeat after a few
        // steps.
        pixels[i] = static_cast<uint8_t>(seed >> 16);
    }
    return pixels;
}

// Indexed by the component count, which must be 1 to 4; entry 0 only fills the gap.
GLenum formatOf(int components) {
    const GLenum formats[] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    return formats[components];
}

// Looks at the common length only, so a difference in size goes unnoticed; the caller allocates
// both buffers with one size.
int largestStep(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int step = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        step = std::max(step, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return step;
}

struct MipmapCase {
    int components, width, height;
};

// Byte for byte as GLU: powers of two (all the game makes), one-pixel-wide images, and sizes
// that GLU first scales up or down to powers of two.
const MipmapCase MIPMAP_CASES[] = {
    {3, 8, 8},  {4, 16, 4},  {1, 1, 8},   {2, 32, 1},   {3, 64, 64},
    {3, 6, 5},  {4, 12, 3},  {1, 20, 20}, {3, 100, 37}, {4, 3, 1},
};

class GluMipmaps : public testing::TestWithParam<MipmapCase> {};

// Real GLU uploads its pyramid into a desktop texture, the layer builds its own in memory, and
// each level is read back from the texture and compared. The layer's context is never made current
// here.
TEST_P(GluMipmaps, LevelsAsMesaGlu) {
    const MipmapCase& c = GetParam();
    // Static, so the cases share one display and one pair of surfaces; renew() gives each case
    // fresh contexts.
    static EglPair pair(16, 16);
    ASSERT_EQ(pair.failure(), "");
    pair.renew();
    pair.useDesktop();
    const auto pixels = pattern(c.width, c.height, c.components, 7u * c.width + c.height);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The pattern has no row padding. At the default alignment of 4, a row of six RGB pixels would
    // be read as 20 bytes instead of 18.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const GLenum format = formatOf(c.components);
    ASSERT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, c.components, c.width, c.height, format,
                                GL_UNSIGNED_BYTE, pixels.data()),
              0);
    GLint maxSize = 0;
    // The layer gets the desktop context's own limit, so that both sides would shrink an oversized
    // image from the same bound.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const auto levels = layerMipmaps(c.components, c.width, c.height, pixels.data(), maxSize);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back().width, 1);
    EXPECT_EQ(levels.back().height, 1);
    for (size_t level = 0; level < levels.size(); ++level) {
        // GLU chose these sizes, so a 6x5 image is checked for the power of two it was scaled to
        // as well as for its pixels.
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_HEIGHT,
                                 &height);
        ASSERT_EQ(levels[level].width, width) << "level " << level;
        ASSERT_EQ(levels[level].height, height) << "level " << level;
        // The size checks above are fatal, so this buffer is only made for a level that both sides
        // agree on.
        std::vector<uint8_t> stored(static_cast<size_t>(width) * height * c.components);
        glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), format, GL_UNSIGNED_BYTE,
                      stored.data());
        EXPECT_EQ(stored, levels[level].pixels) << "level " << level;
    }
    // Past the last level GLU made nothing.
    GLint width = -1;
    // GL reports width 0 for a level that was never defined; starting from -1 shows that the query
    // really wrote the value.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(levels.size()), GL_TEXTURE_WIDTH,
                             &width);
    EXPECT_EQ(width, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GluMipmaps, testing::ValuesIn(MIPMAP_CASES));

// Too large for the context: both sides halve together until the larger one fits.
TEST(GluMipmapsLimit, HalvesBothSidesToFit) {
    const auto pixels = pattern(64, 16, 3, 5);
    // With a limit of 16, 64x16 becomes 32x8 and then 16x4. The limit is passed in, so no GL
    // context is needed.
    const auto levels = layerMipmaps(3, 64, 16, pixels.data(), 16);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels[0].width, 16);
    EXPECT_EQ(levels[0].height, 4);
    EXPECT_EQ(levels.size(), 5u);  // 16x4, 8x2, 4x1, 2x1, 1x1
}

struct ScaleCase {
    int components, wIn, hIn, wOut, hOut;
};

// Covers enlarging, shrinking, an unchanged size, one side growing while the other shrinks, and a
// single pixel spread over 4x4.
const ScaleCase SCALE_CASES[] = {
    {3, 3, 3, 7, 5}, {4, 8, 8, 3, 3}, {1, 5, 7, 5, 7}, {3, 16, 4, 4, 16}, {2, 9, 9, 4, 4},
    {3, 1, 1, 4, 4}, {4, 10, 6, 6, 10},
};

class GluScale : public testing::TestWithParam<ScaleCase> {};

// Scales the same pixels with libGLU under the desktop context and with the layer under its own,
// then compares the two results.
TEST_P(GluScale, AsMesaGlu) {
    const ScaleCase& c = GetParam();
    static EglPair pair(16, 16);
    ASSERT_EQ(pair.failure(), "");
    pair.renew();
    const auto in = pattern(c.wIn, c.hIn, c.components, 31u * c.wIn + c.hOut);
    const GLenum format = formatOf(c.components);
    const size_t outSize = static_cast<size_t>(c.wOut) * c.hOut * c.components;
    std::vector<uint8_t> expected(outSize), actual(outSize);
    pair.useDesktop();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ASSERT_EQ(gluScaleImage(format, c.wIn, c.hIn, GL_UNSIGNED_BYTE, in.data(), c.wOut, c.hOut,
                            GL_UNSIGNED_BYTE, expected.data()),
              0);
    pair.useLayer();
    // Pixel store state belongs to a context, so the alignment set on the desktop side does not
    // carry over; unqualified names in this file are real GL.
    kgl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    kgl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ASSERT_EQ(kgl::gluScaleImage(format, c.wIn, c.hIn, GL_UNSIGNED_BYTE, in.data(), c.wOut,
                                 c.hOut, GL_UNSIGNED_BYTE, actual.data()),
              0);
    // One step of rounding difference is allowed here, whereas the mipmap levels must match byte
    // for byte.
    EXPECT_LE(largestStep(expected, actual), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GluScale, testing::ValuesIn(SCALE_CASES));

}  // namespace
