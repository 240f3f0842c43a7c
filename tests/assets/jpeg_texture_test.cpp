// JPEG files uploaded as textures in the offscreen context: row order, state after a load,
// and failures that leave the caller's variable and the process alone.
#include <gtest/gtest.h>

#include "assets/fixtures.h"
#include "assets/gl_capture.h"
#include "assets/jpeg_texture.h"

namespace {

using fixtures::rowColours;

class JpegTexture : public glcapture::GLTest {
protected:
    std::string writePicture(const std::string& base, int width, int components,
                             const std::vector<std::vector<uint8_t>>& rows) {
        const std::string name = fixtures::scratchPath(base);
        fixtures::writeFile(name + ".jpg",
                            fixtures::encodeJpeg(width, static_cast<int>(rows.size()), components,
                                                 rowColours(width, rows)));
        return name;
    }

    // Level 0 of the bound texture in the given format, rows as stored (t = 0 first).
    static std::vector<uint8_t> levelZero(GLenum format, int channels, GLint* width, GLint* height) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
        std::vector<uint8_t> texels(static_cast<size_t>(*width) * *height * channels);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
};

TEST_F(JpegTexture, RedTopBlueBottomArrivesBlueRowFirst) {
    const std::string name = writePicture("red_blue", 3, 3, {{255, 0, 0}, {0, 0, 255}});
    GLuint texture = 0;
    ASSERT_TRUE(loadJpegTexture(&texture, name.c_str()));
    GLint width, height;
    const auto texels = levelZero(GL_RGB, 3, &width, &height);
    ASSERT_EQ(height, 2);
    ASSERT_GT(width, 0);
    const uint8_t* firstRow = texels.data();
    const uint8_t* lastRow = texels.data() + static_cast<size_t>(width) * 3;
    for (GLint x = 0; x < width; ++x) {
        EXPECT_GT(firstRow[3 * x + 2], 200) << "blue in the first stored row";
        EXPECT_LT(firstRow[3 * x], 50);
        EXPECT_GT(lastRow[3 * x], 200) << "red in the last stored row";
        EXPECT_LT(lastRow[3 * x + 2], 50);
    }
}

TEST_F(JpegTexture, PicturesOfAnySizeKeepEveryRow) {
    struct Size {
        int width, height;
    } sizes[] = {{3, 2}, {5, 4}, {7, 2}, {12, 6}, {3, 3}, {4, 5}, {33, 17}};
    for (const Size& size : sizes) {
        const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
        std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(size.height), {0, 0, 255});
        rows[0] = {255, 0, 0};
        const std::string name = writePicture("size" + label, size.width, 3, rows);
        GLuint texture = 0;
        ASSERT_TRUE(loadJpegTexture(&texture, name.c_str())) << label;
        GLint width, height;
        const auto texels = levelZero(GL_RGB, 3, &width, &height);
        ASSERT_GT(width * height, 0) << label;
        for (GLint y = 0; y < height; ++y)
            for (GLint x = 0; x < width; ++x) {
                const uint8_t* t = &texels[(static_cast<size_t>(y) * width + x) * 3];
                EXPECT_GT(t[0] + t[2], 200) << label << " texel " << x << "," << y << " is dark";
            }
        const uint8_t* last = &texels[(static_cast<size_t>(height) - 1) * width * 3];
        EXPECT_GT(last[0], 100) << label << " top row of the picture stored last";
        EXPECT_LT(texels[0], 50) << label << " bottom row stored first";
    }
}

TEST_F(JpegTexture, LoadLeavesItsTextureBoundTrilinearAndModulated) {
    const std::string name = writePicture("state", 4, 3, {{10, 200, 30}, {10, 200, 30}});
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLuint texture = 0;
    ASSERT_TRUE(loadJpegTexture(&texture, name.c_str()));
    EXPECT_NE(texture, 0u);
    GLint value;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    // The mipmap chain is complete down to 1 x 1.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(JpegTexture, TwoLoadsOfOneFileGiveTwoTextures) {
    const std::string name = writePicture("twice", 2, 3, {{255, 255, 255}, {0, 0, 0}});
    GLuint a = 0, b = 0;
    ASSERT_TRUE(loadJpegTexture(&a, name.c_str()));
    ASSERT_TRUE(loadJpegTexture(&b, name.c_str()));
    EXPECT_NE(a, b);
    EXPECT_TRUE(glIsTexture(a));
    EXPECT_TRUE(glIsTexture(b));
}

TEST_F(JpegTexture, GreyAndFourComponentPicturesFlipByTheirOwnPixelSize) {
    struct Case {
        int components;
        GLenum readFormat;
        int readChannels;
        std::vector<uint8_t> top, bottom;
        std::vector<uint8_t> topRead, bottomRead;
    } cases[] = {
        {1, GL_LUMINANCE, 1, {240}, {15}, {240}, {15}},
        {4, GL_RGBA, 4, {10, 20, 200, 250}, {200, 100, 10, 5}, {10, 20, 200, 250}, {200, 100, 10, 5}},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.components) + " components";
        const std::string name = writePicture("comp" + std::to_string(c.components), 4,
                                              c.components, {c.top, c.top, c.bottom, c.bottom});
        GLuint texture = 0;
        ASSERT_TRUE(loadJpegTexture(&texture, name.c_str())) << label;
        // One component is stored as luminance, four with alpha.
        GLint luminanceBits, alphaBits;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_LUMINANCE_SIZE, &luminanceBits);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        EXPECT_EQ(luminanceBits > 0, c.components == 1) << label;
        EXPECT_EQ(alphaBits > 0, c.components == 4) << label;
        GLint width, height;
        const auto texels = levelZero(c.readFormat, c.readChannels, &width, &height);
        ASSERT_EQ(height, 4) << label;
        const size_t rowBytes = static_cast<size_t>(width) * c.readChannels;
        for (int ch = 0; ch < c.readChannels; ++ch) {
            EXPECT_NEAR(texels[ch], c.bottomRead[ch], 6) << label << " first stored row";
            EXPECT_NEAR(texels[3 * rowBytes + ch], c.topRead[ch], 6) << label << " last stored row";
        }
    }
}

TEST_F(JpegTexture, FailuresLeaveTheVariableAndTheBindingAlone) {
    const std::string dir = fixtures::scratchPath("");
    std::vector<std::pair<std::string, std::string>> files = {{"missing file", dir + "absent"}};
    const auto broken = fixtures::brokenJpegFiles();
    for (size_t i = 0; i < broken.size(); ++i) {
        const std::string name = dir + "broken" + std::to_string(i);
        fixtures::writeFile(name + ".jpg", broken[i].bytes);
        files.emplace_back(broken[i].what, name);
    }
    // Larger than GL takes on a side, or than the pixel budget: refused like a broken file.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    ASSERT_LT(maxSize, 65500);
    const std::pair<const char*, std::vector<uint8_t>> tooLarge[] = {
        {"one pixel wider than GL takes", fixtures::jpegAnnouncing(maxSize + 1, 1)},
        {"one pixel taller than GL takes", fixtures::jpegAnnouncing(1, maxSize + 1)},
        {"65500 x 65500 announced", fixtures::jpegAnnouncing(65500, 65500)},
    };
    for (const auto& [what, bytes] : tooLarge) {
        const std::string name = dir + "large" + std::to_string(files.size());
        fixtures::writeFile(name + ".jpg", bytes);
        files.emplace_back(what, name);
    }

    GLuint sentinelTexture;
    glGenTextures(1, &sentinelTexture);
    glBindTexture(GL_TEXTURE_2D, sentinelTexture);
    for (const auto& [what, name] : files) {
        GLuint variable = 4242;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadJpegTexture(&variable, name.c_str())) << what;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(variable, 4242u) << what;
        GLint bound;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), sentinelTexture) << what;
    }
    GLuint variable = 7;
    EXPECT_FALSE(loadJpegTexture(&variable, nullptr));
    EXPECT_EQ(variable, 7u);
    EXPECT_FALSE(loadJpegTexture(nullptr, (dir + "absent").c_str()));

    // The process is still here and loads good files as before.
    const std::string good = writePicture("good", 8, 3, {{9, 9, 9}, {9, 9, 9}});
    EXPECT_TRUE(loadJpegTexture(&variable, good.c_str()));
    EXPECT_NE(variable, 7u);
}

}  // namespace
