// Text on the overlay: glyph placement, scale by style and amount, the glyph chosen for each
// byte, and the state a print leaves. Geometry is captured with GL feedback, glyph images
// checked as pixels of a font texture made by the test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "assets/bitmap_font.h"
#include "assets/gl_capture.h"
#include "os/cp1254.h"

namespace {

using Colour = std::array<uint8_t, 3>;

// One glyph as drawn: its code from the texture cell, its square in window pixels.
struct Glyph {
    // Row times 16 plus column in the 16 x 16 grid of cells, which is also the byte that selects
    // the glyph.
    int code;
    float left, right, bottom, top;
    float r, g, b;
};

// Turns captured polygons back into characters: the position gives the square, and the texture
// coordinates give the code.
std::vector<Glyph> glyphsOf(const std::vector<glcapture::Polygon>& polygons) {
    std::vector<Glyph> glyphs;
    for (const auto& polygon : polygons) {
        // The bounds start inside out, so the first vertex replaces all of them. The colour is
        // taken from the first vertex alone.
        Glyph g{0, 1e9f, -1e9f, 1e9f, -1e9f, polygon[0].r, polygon[0].g, polygon[0].b};
        float sMin = 1e9f, tMax = -1e9f;
        for (const auto& v : polygon) {
            g.left = std::min(g.left, v.x);
            g.right = std::max(g.right, v.x);
            g.bottom = std::min(g.bottom, v.y);
            g.top = std::max(g.top, v.y);
            sMin = std::min(sMin, v.s);
            tMax = std::max(tMax, v.t);
        }
        // The smallest s is the cell's left edge and the largest t its top edge, with t counted
        // from the bottom. For 'A', code 65, s is 1/16 and t is 0.75, giving column 1 and row 4,
        // and 4 * 16 + 1 is 65. Rounding absorbs small errors in the captured floats.
        const int column = static_cast<int>(std::lround(sMin * 16));
        const int row = static_cast<int>(std::lround((1 - tMax) * 16));
        g.code = row * 16 + column;
        // A quad may come back as two triangles: same cell, same square.
        if (!glyphs.empty() && glyphs.back().code == g.code && glyphs.back().left == g.left &&
            glyphs.back().bottom == g.bottom) {
            // Cut along a diagonal, each half still touches all four sides, so both have the same
            // bounds. Neighbouring equal letters are not merged, because their left edges differ.
            glyphs.back().right = std::max(glyphs.back().right, g.right);
            glyphs.back().top = std::max(glyphs.back().top, g.top);
            continue;
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

// A 256 x 256 font image of 16 x 16 cells, colour by code and texel inside the cell,
// uploaded top row last as the JPEG loader stores it; sampled without filtering.
GLuint fontTexture(const std::function<Colour(int code, int u, int v)>& cell) {
    std::vector<uint8_t> texels(256 * 256 * 3);
    for (int stored = 0; stored < 256; ++stored) {
        // GL takes the first stored row as the bottom of the image, so the row is flipped before
        // the cell is worked out. Code 0xFD, row 15 and column 13, lands in stored rows 0 to 15
        // and texels 208 to 223.
        const int rowFromTop = 255 - stored;
        for (int x = 0; x < 256; ++x) {
            const Colour c = cell((rowFromTop / 16) * 16 + x / 16, x % 16, rowFromTop % 16);
            std::copy(c.begin(), c.end(), &texels[(stored * 256 + x) * 3]);
        }
    }
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Needed for more than sharp edges: the default minifying filter expects mipmaps, and without
    // them this texture would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Multiplies texel by current colour, so a white cell shows the colour the print has set.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return texture;
}

// The overlay state: orthographic, one unit per pixel, origin bottom left.
class FontTest : public glcapture::GLTest {
protected:
    BitmapFont font{};

    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, so captured window coordinates can be compared directly with the
        // numbers passed to print.
        glOrtho(0, WIDTH, 0, HEIGHT, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        // Glyph quads must reach the capture whichever way their corners are wound.
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        // The font needs the screen height because callers count y downwards from the top, while
        // GL counts upwards: y 40 puts a glyph's bottom edge at HEIGHT - 40.
        font.build(HEIGHT);
        // Both textures are plain white, so they draw alike, but they have separate names, which
        // lets boundTexture() tell which one a print chose.
        font.textureA = fontTexture([](int, int, int) { return Colour{255, 255, 255}; });
        font.textureB = fontTexture([](int, int, int) { return Colour{255, 255, 255}; });
    }

    // In feedback mode GL returns the geometry and writes no pixels, so a test that also checks
    // the screen has to print a second time.
    std::vector<Glyph> drawn(const std::function<void()>& print) {
        return glyphsOf(glcapture::capture(print));
    }

    static std::vector<int> codesOf(const std::string& text) {
        std::vector<int> codes;
        // The cast matters where char is signed: 0xFD would otherwise become -3 and match no glyph
        // code.
        for (char c : text) codes.push_back(static_cast<uint8_t>(c));
        return codes;
    }
    static std::vector<int> codesOf(const std::vector<Glyph>& glyphs) {
        std::vector<int> codes;
        for (const Glyph& g : glyphs) codes.push_back(g.code);
        return codes;
    }
    static GLuint boundTexture() {
        GLint bound;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        return static_cast<GLuint>(bound);
    }
    static bool isWhite(int x, int yFromTop) {
        // Rows are given from the top as print takes them, and pixelAt counts from the bottom, so
        // row 0 is HEIGHT - 1.
        const auto p = fake::pixelAt(x, HEIGHT - 1 - yFromTop);
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
};

TEST_F(FontTest, FreePlayTitleCoversRowsSixteenToFortyWithAdvanceThirteenAndAHalf) {
    const std::string text = CP1254("Serbest Mod");
    // Style 1 with amount 0.3 gives scale 1.5. The 16-unit cell becomes 24 wide and high, the
    // 9-unit advance becomes 13.5, and a bottom edge at 40 puts the top at 16.
    const auto glyphs = drawn([&] { font.print(0, 0, 50, 40, 1, 0.3f, text.c_str()); });
    ASSERT_EQ(codesOf(glyphs), codesOf(text));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_NEAR(glyphs[i].left, 50 + 13.5f * i, 1e-3) << i;
        EXPECT_NEAR(glyphs[i].right - glyphs[i].left, 24, 1e-3) << i;
        EXPECT_NEAR(glyphs[i].bottom, HEIGHT - 40, 1e-3) << i;
        EXPECT_NEAR(glyphs[i].top, HEIGHT - 16, 1e-3) << i;
    }

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    font.print(0, 0, 50, 40, 1, 0.3f, text.c_str());
    // Column 60 lies in the first glyph, which spans 50 to 73. The checks on either side show that
    // the square includes its first row and column and stops before row 40.
    for (int row = 16; row < 40; ++row) EXPECT_TRUE(isWhite(60, row)) << "row " << row;
    EXPECT_FALSE(isWhite(60, 15));
    EXPECT_FALSE(isWhite(60, 40));
    EXPECT_FALSE(isWhite(49, 30));
    EXPECT_TRUE(isWhite(50, 30));
}

TEST_F(FontTest, StyleAndClampedAmountSetTheScale) {
    // The rows fit 1.8 - amount for style 1, 0.9 + amount for style 0, and height 0.5 + amount for
    // style 4, each with the amount held between -0.5 and 0.8. The other styles listed stay at
    // scale 1.
    struct Case {
        int style;
        float amount;
        float sx, sy;
    } cases[] = {
        {1, 1.0f, 1.0f, 1.0f},   // amount clamped to 0.8
        {1, 0.8f, 1.0f, 1.0f},  {1, 0.3f, 1.5f, 1.5f},
        {1, -2.0f, 2.3f, 2.3f},  // clamped to -0.5
        {0, -2.0f, 0.4f, 0.4f},  {0, 0.8f, 1.7f, 1.7f}, {0, 5.0f, 1.7f, 1.7f},
        {0, 0.1f, 1.0f, 1.0f},
        {4, 0.3f, 1.0f, 0.8f},   // 16 wide, 12.8 high, advance still 9
        {4, 2.0f, 1.0f, 1.3f},  {4, -0.2f, 1.0f, 0.3f},
        {2, 0.3f, 1.0f, 1.0f},  {-1, -0.4f, 1.0f, 1.0f}, {11, 0.7f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const std::string label = "style " + std::to_string(c.style) + " amount " +
                                  std::to_string(c.amount);
        // Two letters, because the advance shows up just as the distance between neighbouring
        // glyphs.
        const auto glyphs = drawn([&] { font.print(0, 0, 100, 300, c.style, c.amount, "AB"); });
        ASSERT_EQ(glyphs.size(), 2u) << label;
        EXPECT_NEAR(glyphs[0].right - glyphs[0].left, 16 * c.sx, 1e-3) << label;
        EXPECT_NEAR(glyphs[0].top - glyphs[0].bottom, 16 * c.sy, 1e-3) << label;
        EXPECT_NEAR(glyphs[1].left - glyphs[0].left, 9 * c.sx, 1e-3) << label;
        EXPECT_NEAR(glyphs[0].left, 100, 1e-3) << label;
        EXPECT_NEAR(glyphs[0].bottom, HEIGHT - 300, 1e-3) << label;
    }
}

TEST_F(FontTest, ColouredPrintScalesByTwoMinusSizeInItsColourWithTextureA) {
    struct Case {
        // The size works against the scale: 0 draws at double size and 1.5 at half. The -0.5 row
        // gives 2.5.
        float size, scale;
    } cases[] = {{0, 2}, {1, 1}, {1.5f, 0.5f}, {-0.5f, 2.5f}};
    for (const Case& c : cases) {
        const auto glyphs = drawn([&] { font.printColored(0, 350, 260, c.size, "Mod", 255, 0, 51); });
        ASSERT_EQ(glyphs.size(), 3u) << c.size;
        EXPECT_NEAR(glyphs[0].right - glyphs[0].left, 16 * c.scale, 1e-3) << c.size;
        EXPECT_NEAR(glyphs[0].top - glyphs[0].bottom, 16 * c.scale, 1e-3) << c.size;
        EXPECT_NEAR(glyphs[2].left - glyphs[1].left, 9 * c.scale, 1e-3) << c.size;
        EXPECT_NEAR(glyphs[0].bottom, HEIGHT - 260, 1e-3) << c.size;
        EXPECT_NEAR(glyphs[0].r, 1.0f, 1e-3);
        EXPECT_NEAR(glyphs[0].g, 0.0f, 1e-3);
        // Colour arguments are bytes, and 51 / 255 is 0.2.
        EXPECT_NEAR(glyphs[0].b, 0.2f, 1e-3);
    }
    EXPECT_EQ(boundTexture(), font.textureA);
}

TEST_F(FontTest, ModeOneBlanksThreeCharactersAndStartsTwentySevenUnitsLeft) {
    // The three dots turn into spaces, which are still drawn as glyphs and still advance, so six
    // glyphs come back.
    const auto atScale1 = drawn([&] { font.print(1, 0, 100, 200, 2, 0, "...Mod"); });
    EXPECT_EQ(codesOf(atScale1), codesOf("   Mod"));
    ASSERT_EQ(atScale1.size(), 6u);
    // Three advances of 9 make the 27, so the text begins at 100 - 27 = 73 and the blanks carry
    // the word back to 100.
    EXPECT_NEAR(atScale1[0].left, 73, 1e-3);
    EXPECT_NEAR(atScale1[3].left, 100, 1e-3);  // the word starts at x

    // The 27 is taken before scaling: at scale 2 the word starts 27 further right.
    const auto atScale2 = drawn([&] { font.printColored(1, 100, 200, 0, "...Mod", 255, 255, 255); });
    ASSERT_EQ(atScale2.size(), 6u);
    EXPECT_NEAR(atScale2[0].left, 73, 1e-3);
    // At scale 2 each blank advances 18, so the word starts at 73 + 54 = 127.
    EXPECT_NEAR(atScale2[3].left, 127, 1e-3);

    // Mode 0 draws the text unchanged; a text shorter than three becomes blanks only.
    EXPECT_EQ(codesOf(drawn([&] { font.print(0, 0, 100, 200, 2, 0, "...Mod"); })),
              codesOf("...Mod"));
    // Blanking stops at the end of a short text: two characters give two blanks, not three.
    EXPECT_EQ(codesOf(drawn([&] { font.print(1, 0, 100, 200, 2, 0, "ab"); })), codesOf("  "));
}

TEST_F(FontTest, PrintBelowTheScreenDrawsNothingButColouredPrintHasNoSuchCheck) {
    // This is the case that proves the check. With its bottom edge at 0 the glyph would be fully
    // on the screen, while the one 50 units lower would be clipped away in any case.
    EXPECT_TRUE(drawn([&] { font.print(0, 0, 100, HEIGHT, 2, 0, "A"); }).empty());
    EXPECT_TRUE(drawn([&] { font.print(0, 0, 100, HEIGHT + 50.0f, 2, 0, "A"); }).empty());
    const auto oneAbove = drawn([&] { font.print(0, 0, 100, HEIGHT - 1, 2, 0, "A"); });
    ASSERT_EQ(oneAbove.size(), 1u);
    EXPECT_NEAR(oneAbove[0].bottom, 1, 1e-3);
    const auto coloured = drawn([&] { font.printColored(0, 100, HEIGHT, 0, "A", 1, 2, 3); });
    ASSERT_EQ(coloured.size(), 1u);
    EXPECT_NEAR(coloured[0].bottom, 0, 1e-3);
}

TEST_F(FontTest, NullTextDrawsNothingAfterBindingAndColouring) {
    // Green differs from what either print sets, so the colours read back below show that each set
    // its own even with no text to draw.
    glColor3f(0, 1, 0);
    EXPECT_TRUE(drawn([&] { font.print(0, 0, 10, 10, 0, 0, nullptr); }).empty());
    EXPECT_EQ(boundTexture(), font.textureB);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[0], 1.0f);

    EXPECT_TRUE(drawn([&] { font.printColored(0, 10, 10, 0, nullptr, 0, 0, 255); }).empty());
    EXPECT_EQ(boundTexture(), font.textureA);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_TRUE(drawn([&] { font.printRaw(0, 10, 10, 1, 1, 1, nullptr); }).empty());
}

TEST_F(FontTest, GlyphSetElevenSelectsTextureA) {
    // Values on both sides of 11, and its negative, show that the test is for equality and not for
    // a range or a magnitude.
    const int sets[] = {11, 0, 1, 10, 12, -11};
    for (int set : sets) {
        font.print(0, set, 10, 100, 0, 0, "x");
        EXPECT_EQ(boundTexture(), set == 11 ? font.textureA : font.textureB) << set;
    }
}

TEST_F(FontTest, PrintLeavesBlendingOffFillOnAndTheMatrixAsItWas) {
    // Blending, polygon mode and matrix all start different from what is expected afterwards or
    // during the print, so none of the checks can pass by default.
    glEnable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glTranslatef(300, 100, 0);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    // The caller's matrix does not move the text.
    const auto glyphs = drawn([&] { font.print(0, 0, 20, 100, 2, 0, "A"); });
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_NEAR(glyphs[0].left, 20, 1e-3);

    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint polygonMode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    EXPECT_EQ(polygonMode[1], GL_FILL);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Compared bit for bit: a matrix moved back by an opposite translation could differ by
    // rounding, a saved and restored one does not.
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontTest, TextLongerThanTheWorkingBufferIsCutTo123Characters) {
    std::string text(200, 'A');
    // Index 122 is the last character that fits and index 123 the first one cut, so ending on Z
    // fixes the limit from both sides.
    text[122] = 'Z';
    text[123] = 'Q';
    // At scale 0.05 the advance is 0.45, so even all 200 characters would take 90 units. Missing
    // glyphs are then due to the cut and not to clipping at the screen's edge.
    const auto glyphs = drawn([&] { font.printRaw(0, 0, 300, 0.05f, 0.05f, 1, text.c_str()); });
    ASSERT_EQ(glyphs.size(), 123u);
    EXPECT_EQ(glyphs.back().code, 'Z');
}

TEST_F(FontTest, EveryByteDrawsTheGlyphOfItsCell) {
    // Starts at 1 because a zero byte ends the string. Blocks of 100 stay under the 123-character
    // limit: 1 to 100, 101 to 200 and 201 to 255.
    for (int first = 1; first < 256; first += 100) {
        std::string text;
        for (int code = first; code < std::min(first + 100, 256); ++code)
            text.push_back(static_cast<char>(code));
        const auto glyphs = drawn([&] { font.printRaw(0, 0, 300, 0.5f, 0.5f, 1, text.c_str()); });
        EXPECT_EQ(codesOf(glyphs), codesOf(text));
    }
}

TEST_F(FontTest, DotlessIUsesColumnThirteenRowFifteenAndBlackLeavesTheScreenAlone) {
    // Only the cell of 0xFD is white; every other cell is black.
    font.textureB = fontTexture([](int code, int, int) {
        // 0xFD is 253, or 15 * 16 + 13, so a lookup that flips the rows or swaps row and column
        // hits a black cell.
        return code == 0xFD ? Colour{255, 255, 255} : Colour{0, 0, 0};
    });
    // On mid-grey both outcomes are visible: an opaque black cell would darken it, and a white one
    // would brighten it.
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Read back instead of computed, because 0.5 may be stored as 127 or 128.
    const auto grey = fake::pixelAt(5, 5);

    const std::string dotlessI = CP1254("ı");
    ASSERT_EQ(dotlessI, "\xFD");
    font.print(0, 0, 200, 300, 2, 0, dotlessI.c_str());
    // Column 13 row 0 and column 15 row 13 are the cells a flipped or swapped lookup would use.
    font.print(0, 0, 400, 300, 2, 0, "\x0D");
    font.print(0, 0, 600, 300, 2, 0, "\xDF");
    // At scale 1 the glyph covers 16 columns from 200 and the 16 rows above 300, and every pixel
    // of that square must be white.
    for (int y = 284; y < 300; ++y)
        for (int x = 200; x < 216; ++x) ASSERT_TRUE(isWhite(x, y)) << x << "," << y;
    EXPECT_FALSE(isWhite(199, 290));
    EXPECT_FALSE(isWhite(216, 290));
    EXPECT_EQ(fake::pixelAt(216, HEIGHT - 290), grey);
    // The left, middle and right of the two black glyphs must equal the untouched background,
    // which shows that black texels add nothing to the screen.
    for (int x : {400, 408, 415, 600, 608, 615}) EXPECT_EQ(fake::pixelAt(x, HEIGHT - 290), grey) << x;
}

}  // namespace
