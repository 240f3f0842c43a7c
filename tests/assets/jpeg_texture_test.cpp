// JPEG files uploaded as textures in the offscreen context: row order, state after a load,
// and failures that leave the caller's variable and the process alone.
#include <gtest/gtest.h>

#include "assets/fixtures.h"
#include "assets/gl_capture.h"
#include "assets/jpeg_texture.h"
#include "support/not_regular_files.h"

namespace {

using fixtures::rowColours;

// Builds JPEG files from known colours, loads them with loadJpegTexture in an offscreen GL
// context, and compares the stored texels and the GL state with what went in. Each test starts
// from the base fixture's new context, so texture bindings and pixel store settings do not carry
// over between tests. After a successful load, levelZero reads whatever texture is bound, so the
// texel checks depend on the loader leaving its own texture bound. The failure tests turn this
// round: they bind a texture of their own first and require that neither the binding nor the
// caller's variable changes.
class JpegTexture : public glcapture::GLTest {
protected:
    // Each entry of rows is the colour of one whole picture row, top row first, so the height is
    // rows.size(). The returned name lacks ".jpg" because the loader appends it; passing the full
    // file name would make it look for ".jpg.jpg".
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
        // The size is asked of GL instead of taken from the picture, because GLU may have scaled
        // the picture to other sides. Both values also go back to the caller, who needs them to
        // index the texels.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
        std::vector<uint8_t> texels(static_cast<size_t>(*width) * *height * channels);
        // With GL's default pack alignment of 4, rows would be padded: a 2 x 2 RGB level has
        // 6-byte rows, the second would start at byte 8 and end at byte 14, past the 12 bytes
        // allocated here. Alignment 1 keeps rows tight, which the callers' index arithmetic also
        // assumes.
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
    // The height must be exactly 2, because lastRow is found by stepping over a single row. The
    // width is left open, since a 3-pixel width is not a power of two and may be rescaled.
    ASSERT_EQ(height, 2);
    ASSERT_GT(width, 0);
    const uint8_t* firstRow = texels.data();
    const uint8_t* lastRow = texels.data() + static_cast<size_t>(width) * 3;
    for (GLint x = 0; x < width; ++x) {
        // Texels are RGB triples, so offset 2 is blue and offset 0 is red. The bounds of 200 and
        // 50 leave room for JPEG loss while still telling the two colours apart.
        EXPECT_GT(firstRow[3 * x + 2], 200) << "blue in the first stored row";
        EXPECT_LT(firstRow[3 * x], 50);
        EXPECT_GT(lastRow[3 * x], 200) << "red in the last stored row";
        EXPECT_LT(lastRow[3 * x + 2], 50);
    }
}

// Only the top row is red and the rest are blue, so a lost or misplaced row shows up. Widths such
// as 5 give rows of 15 bytes, not a multiple of four, which would come out skewed if GL assumed
// padded rows.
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
                // Scaling may blend red with blue, but a blend keeps the sum of the two channels
                // near 255: half and half gives about 127 + 127. A texel taken from unfilled
                // memory that happens to be black would fall below 200.
                EXPECT_GT(t[0] + t[2], 200) << label << " texel " << x << "," << y << " is dark";
            }
        const uint8_t* last = &texels[(static_cast<size_t>(height) - 1) * width * 3];
        // The bound is looser than in the two-row test because scaling can mix the single red row
        // with the blue one beneath it, as when 5 rows become 4.
        EXPECT_GT(last[0], 100) << label << " top row of the picture stored last";
        EXPECT_LT(texels[0], 50) << label << " bottom row stored first";
    }
}

TEST_F(JpegTexture, LoadLeavesItsTextureBoundTrilinearAndModulated) {
    const std::string name = writePicture("state", 4, 3, {{10, 200, 30}, {10, 200, 30}});
    // Both settings are deliberately different from what is expected after the load, so the checks
    // on GL_MODULATE and alignment 1 cannot pass merely because the context was already in that
    // state.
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
    // The picture is 4 x 2, so the widths run 4, 2, 1 and level 2 is the last. A level that was
    // never specified would report width 0.
    EXPECT_EQ(value, 1);
    // GL keeps an error flag until it is read, so this one check covers the load as well as the
    // queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(JpegTexture, TwoLoadsOfOneFileGiveTwoTextures) {
    const std::string name = writePicture("twice", 2, 3, {{255, 255, 255}, {0, 0, 0}});
    GLuint a = 0, b = 0;
    ASSERT_TRUE(loadJpegTexture(&a, name.c_str()));
    ASSERT_TRUE(loadJpegTexture(&b, name.c_str()));
    EXPECT_NE(a, b);
    // Both names must still be textures after the second load, which rules out a loader that
    // replaces or deletes the earlier texture.
    EXPECT_TRUE(glIsTexture(a));
    EXPECT_TRUE(glIsTexture(b));
}

TEST_F(JpegTexture, GreyAndFourComponentPicturesFlipByTheirOwnPixelSize) {
    // The pictures are 4 x 4, with two equal rows for each colour, so the sides are already powers
    // of two and the colours can be compared closely. A flip that assumed three bytes a pixel
    // would use 12-byte rows where four components need 16, and mix up the channels.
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
        // The comparison works both ways: luminance bits must be present for one component and
        // absent for four, and the reverse holds for alpha.
        EXPECT_EQ(luminanceBits > 0, c.components == 1) << label;
        EXPECT_EQ(alphaBits > 0, c.components == 4) << label;
        GLint width, height;
        const auto texels = levelZero(c.readFormat, c.readChannels, &width, &height);
        ASSERT_EQ(height, 4) << label;
        const size_t rowBytes = static_cast<size_t>(width) * c.readChannels;
        for (int ch = 0; ch < c.readChannels; ++ch) {
            EXPECT_NEAR(texels[ch], c.bottomRead[ch], 6) << label << " first stored row";
            // The last of the four stored rows starts at 3 * rowBytes: byte 12 for one channel,
            // byte 48 for four. It must hold the picture's top colour.
            EXPECT_NEAR(texels[3 * rowBytes + ch], c.topRead[ch], 6) << label << " last stored row";
        }
    }
}

// A side longer than GL takes is halved until it fits: the picture loads, no side of the
// texture exceeds GL's maximum, and its halves stay where they were.
TEST_F(JpegTexture, PicturesLongerThanGLTakesAreScaledDownAndLoaded) {
    GLint maxSize = 0;
    // The limit depends on the GL implementation, so the case sizes are computed from it. With a
    // limit of 16384, the last case is 24577 pixels wide, an odd number that does not halve
    // evenly.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    ASSERT_LE(maxSize, 32768);
    const std::vector<uint8_t> red = {255, 0, 0}, blue = {0, 0, 255};
    struct Case {
        const char* what;
        int width, height;
        bool splitAcross;  // red left and blue right, or red top and blue bottom
    } cases[] = {
        {"twice as wide as GL takes", 2 * maxSize, 2, true},
        {"twice as tall as GL takes", 2, 2 * maxSize, false},
        {"a strip 65500 wide", 65500, 1, true},
        {"one and a half times as wide", maxSize + maxSize / 2 + 1, 3, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels;
        pixels.reserve(static_cast<size_t>(c.width) * c.height * 3);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The one-row strip has to be split across: with c.height / 2 equal to 0, a top
                // and bottom split would leave it entirely blue and there would be no red to look
                // for.
                const bool first = c.splitAcross ? x < c.width / 2 : y < c.height / 2;
                const auto& colour = first ? red : blue;
                pixels.insert(pixels.end(), colour.begin(), colour.end());
            }
        const std::string name = fixtures::scratchPath("long");
        fixtures::writeFile(name + ".jpg", fixtures::encodeJpeg(c.width, c.height, 3, pixels));
        GLuint texture = 0;
        ASSERT_TRUE(loadJpegTexture(&texture, name.c_str())) << c.what;
        EXPECT_NE(texture, 0u) << c.what;
        GLint width, height;
        const auto texels = levelZero(GL_RGB, 3, &width, &height);
        EXPECT_LE(width, maxSize) << c.what;
        EXPECT_LE(height, maxSize) << c.what;
        ASSERT_GT(width * height, 0) << c.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        // Stored bottom row first: across, the first texel is red and the row's last blue;
        // down, the first stored row is the picture's blue bottom and the last its red top.
        const uint8_t* first = texels.data();
        const uint8_t* last = c.splitAcross
                                  ? &texels[(static_cast<size_t>(width) - 1) * 3]
                                  : &texels[(static_cast<size_t>(height) - 1) * width * 3];
        const uint8_t* redTexel = c.splitAcross ? first : last;
        const uint8_t* blueTexel = c.splitAcross ? last : first;
        EXPECT_GT(redTexel[0], 200) << c.what;
        EXPECT_LT(redTexel[2], 50) << c.what;
        EXPECT_GT(blueTexel[2], 200) << c.what;
        EXPECT_LT(blueTexel[0], 50) << c.what;
        // Every load creates a new texture, so it is released here before the next large case.
        glDeleteTextures(1, &texture);
    }
}

// Camera photos: the texture is the one GLU makes of the whole picture, and every quarter of
// the picture lands where it belongs (the picture's top-left quarter in the texture's last
// rows, first columns). libjpeg decodes them at the scale that texture allows.
TEST_F(JpegTexture, CameraPhotosLoadWhole) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::vector<uint8_t> quarters[4] = {
        {230, 40, 40}, {40, 200, 60}, {50, 60, 220}, {230, 210, 40}};  // TL, TR, BL, BR
    struct Size {
        int width, height;
    } sizes[] = {{6000, 4000}, {8000, 6000}};
    for (const Size& size : sizes) {
        const std::string label = std::to_string(size.width) + " x " + std::to_string(size.height);
        std::vector<uint8_t> pixels(size_t(size.width) * size.height * 3);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // The index is 2 for the lower half plus 1 for the right half. In the 6000 x 4000
                // picture, x = 1000 and y = 3000 give 2 + 0, the bottom-left colour.
                const auto& colour =
                    quarters[(y < size.height / 2 ? 0 : 2) + (x < size.width / 2 ? 0 : 1)];
                std::copy(colour.begin(), colour.end(), &pixels[(size_t(y) * size.width + x) * 3]);
            }
        const std::string name = fixtures::scratchPath("photo");
        fixtures::writeFile(name + ".jpg", fixtures::encodeJpeg(size.width, size.height, 3, pixels,
                                                                {.quality = 90, .subsampled = true}));
        pixels = {};
        GLuint texture = 0;
        ASSERT_TRUE(loadJpegTexture(&texture, name.c_str())) << label;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << label;
        int32_t wantWidth = 0, wantHeight = 0;
        // The expected sides come from the full picture size, not from the size libjpeg decoded,
        // so a loader that sized its texture after the reduced decode would be caught if the two
        // differ.
        mipmapBaseSize(size.width, size.height, maxSize, &wantWidth, &wantHeight);
        GLint width, height;
        const auto texels = levelZero(GL_RGB, 3, &width, &height);
        EXPECT_EQ(width, wantWidth) << label;
        EXPECT_EQ(height, wantHeight) << label;
        struct Probe {
            double s, t;  // texture coordinates, t = 0 at the picture's bottom
            int quarter;
        } probes[] = {{0.25, 0.75, 0}, {0.75, 0.75, 1}, {0.25, 0.25, 2}, {0.75, 0.25, 3},
                      {0.01, 0.99, 0}, {0.99, 0.01, 3}};
        for (const Probe& p : probes) {
            // Coordinates below 1 truncate to an index inside the texture. With t = 0.75 the probe
            // lands in the later stored rows, the picture's upper half. The first four probes sit
            // mid-quarter, away from blended borders; the last two sit near opposite corners,
            // where a shifted or cut-off picture would show.
            const size_t x = static_cast<size_t>(p.s * width), y = static_cast<size_t>(p.t * height);
            const uint8_t* texel = &texels[(y * width + x) * 3];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(texel[c], quarters[p.quarter][c], 12)
                    << label << " at " << p.s << "," << p.t << " channel " << c;
        }
        glDeleteTextures(1, &texture);
    }
}

TEST_F(JpegTexture, FailuresLeaveTheVariableAndTheBindingAlone) {
    const std::string dir = fixtures::scratchPath("");
    // Each pair holds a description for failure messages and a name without ".jpg", as the loader
    // expects.
    std::vector<std::pair<std::string, std::string>> files = {{"missing file", dir + "absent"}};
    const auto broken = fixtures::brokenJpegFiles();
    for (size_t i = 0; i < broken.size(); ++i) {
        const std::string name = dir + "broken" + std::to_string(i);
        fixtures::writeFile(name + ".jpg", broken[i].bytes);
        files.emplace_back(broken[i].what, name);
    }
    // Larger than the pixel budget: refused like a broken file.
    {
        const std::string name = dir + "budget";
        fixtures::writeFile(name + ".jpg", fixtures::jpegAnnouncing(65500, 65500));
        files.emplace_back("65500 x 65500 announced", name);
    }

    GLuint sentinelTexture;
    glGenTextures(1, &sentinelTexture);
    // Binding a known texture first makes a stray bind visible, even one that resets the binding
    // to 0.
    glBindTexture(GL_TEXTURE_2D, sentinelTexture);
    for (const auto& [what, name] : files) {
        // A nonzero starting value reveals a loader that clears the variable on failure as well as
        // one that stores a new name.
        GLuint variable = 4242;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadJpegTexture(&variable, name.c_str())) << what;
        // The captured text is dropped, but the call is still needed: it restores standard error,
        // and googletest allows only one capture at a time, so the next pass could not start
        // another without it.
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
    // The variable still holds 7 from the failed call with a null name, so the check below shows
    // that a successful load does write to it.
    EXPECT_TRUE(loadJpegTexture(&variable, good.c_str()));
    EXPECT_NE(variable, 7u);
}

#ifndef _WIN32
// A FIFO, directory or device where a picture should be fails the load at once, as a missing
// file does: no texture, the variable and the binding unchanged.
TEST_F(JpegTexture, NamesOfWhatIsNotARegularFileFailWithoutBlocking) {
    GLuint sentinelTexture;
    glGenTextures(1, &sentinelTexture);
    glBindTexture(GL_TEXTURE_2D, sentinelTexture);
    for (const auto& c : testsupport::NOT_A_FILE_CASES) {
        const std::string name = fixtures::scratchPath("special");
        ASSERT_TRUE(testsupport::makeNotAFile(name + ".jpg", c.kind)) << c.what;
        // The image is decoded on the loader's thread; the texture needs this thread's context.
        const auto outcome = testsupport::loadBesideFifo(
            name + ".jpg", [&] { return loadJpegImage(name.c_str(), {.quiet = true}) != nullptr; });
        // The decode is tried through the helper first, so a load that blocks is reported as a
        // failure instead of hanging the test at the direct call further down.
        EXPECT_TRUE(outcome.returned) << c.what << ": the load blocked";
        EXPECT_FALSE(outcome.result) << c.what;
        if (!outcome.returned) continue;  // the whole load would block again
        GLuint variable = 4242;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadJpegTexture(&variable, name.c_str())) << c.what;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(variable, 4242u) << c.what;
        GLint bound;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), sentinelTexture) << c.what;
    }
}
#endif

}  // namespace
