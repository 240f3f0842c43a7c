/*
 * Checks the two built-in pointer pictures pixel by pixel. The mask must be a black arrow on
 * white, and the image a white body with a grey rim and a black band, all inside that arrow.
 * Pixels are read through at in screen orientation, and the tests combine forEachPixel with
 * anyNeighbour to compare shapes, counts and the layers between them.
 */
#include "game/pointer_images.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

struct Rgb {
    int r, g, b;
    bool black() const { return r == 0 && g == 0 && b == 0; }
    bool white() const { return r == 255 && g == 255 && b == 255; }
};

// Pixels addressed as on screen: column from the left, row from the top. The pictures are
// stored bottom row first.
Rgb at(const uint8_t* picture, int col, int row) {
    // Screen row 0 is the last stored row, hence the reversed row index; each pixel takes three
    // bytes.
    const uint8_t* p = picture + ((POINTER_SIZE - 1 - row) * POINTER_SIZE + col) * 3;
    return {p[0], p[1], p[2]};
}

// Black is the arrow here, the reverse of the image, where black is the surroundings.
bool insideMask(int col, int row) { return at(pointerMask, col, row).black(); }

template <class F>
void forEachPixel(F f) {
    for (int row = 0; row < POINTER_SIZE; ++row)
        for (int col = 0; col < POINTER_SIZE; ++col) f(col, row);
}

// Looks at the eight surrounding pixels, diagonals included, and skips the pixel itself. Positions
// off the picture are skipped too, so a pixel on the border is not counted as touching the outside
// merely for being there.
template <class F>
bool anyNeighbour(int col, int row, F f) {
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            int c = col + dc, r = row + dr;
            if ((dr || dc) && c >= 0 && r >= 0 && c < POINTER_SIZE && r < POINTER_SIZE && f(c, r))
                return true;
        }
    return false;
}

TEST(PointerMask, IsPureBlackArrowOf897PixelsOnWhite) {
    int black = 0, other = 0;
    forEachPixel([&](int c, int r) {
        Rgb p = at(pointerMask, c, r);
        if (p.black()) ++black;
        else if (!p.white()) ++other;
    });
    EXPECT_EQ(black, 897);
    EXPECT_EQ(other, 0);
}

TEST(PointerMask, TipAtTopLeftAndSpansRows1To53Columns1To35) {
    // The starting values are deliberately impossible results, so a mask without black pixels
    // fails the checks below.
    int minCol = 99, maxCol = -1, minRow = 99, maxRow = -1;
    forEachPixel([&](int c, int r) {
        if (!insideMask(c, r)) return;
        minCol = std::min(minCol, c), maxCol = std::max(maxCol, c);
        minRow = std::min(minRow, r), maxRow = std::max(maxRow, r);
    });
    EXPECT_EQ(minRow, 1);
    EXPECT_EQ(maxRow, 53);
    EXPECT_EQ(minCol, 1);
    EXPECT_EQ(maxCol, 35);
    // The top row of the arrow is its tip alone; upside-down storage would put it at the bottom.
    for (int c = 0; c < POINTER_SIZE; ++c) EXPECT_EQ(insideMask(c, 1), c == 1) << "column " << c;
}

// Size and pixel count alone would accept a mirrored or distorted shape; these points fix the
// outline itself.
TEST(PointerMask, OutlinePassesThroughTheArrowsCorners) {
    const std::pair<int, int> corners[] = {{1, 1},   {35, 32}, {20, 33}, {22, 36}, {26, 42},
                                           {29, 49}, {28, 53}, {21, 53}, {19, 46}, {13, 38},
                                           {10, 37}, {9, 37},  {3, 42},  {1, 43}};
    for (auto [c, r] : corners) EXPECT_TRUE(insideMask(c, r)) << c << "," << r;
    // The notch between the head's left corner and the stem is open.
    for (auto [c, r] : {std::pair{10, 40}, {5, 45}, {12, 44}, {35, 34}})
        EXPECT_FALSE(insideMask(c, r)) << c << "," << r;
}

TEST(PointerImage, WhiteBodyOf398PixelsAndBlackOutsideTheMask) {
    int white = 0;
    forEachPixel([&](int c, int r) {
        Rgb p = at(pointerImage, c, r);
        if (p.white()) ++white;
        // With lit pixels ruled out beyond the mask here, the band test can treat each lit pixel
        // as one inside the arrow.
        if (!insideMask(c, r)) {
            EXPECT_TRUE(p.black()) << c << "," << r;
        }
    });
    EXPECT_EQ(white, 398);
}

// Black pixels are counted as band when they lie within the mask, then left. The rest are lit and
// may not have a neighbour outside the mask, so the band is at least one pixel wide all round,
// corners included.
TEST(PointerImage, BlackBandSeparatesArrowFromMaskOutline) {
    int bandPixels = 0;
    forEachPixel([&](int c, int r) {
        if (at(pointerImage, c, r).black()) {
            if (insideMask(c, r)) ++bandPixels;
            return;
        }
        EXPECT_FALSE(anyNeighbour(c, r, [](int c2, int r2) { return !insideMask(c2, r2); }))
            << "lit pixel " << c << "," << r << " touches the outside";
    });
    EXPECT_GT(bandPixels, 0);
}

TEST(PointerImage, WhiteBodyIsBorderedByGreyRim) {
    int rim = 0, tinted = 0;
    forEachPixel([&](int c, int r) {
        Rgb p = at(pointerImage, c, r);
        if (p.white()) {
            EXPECT_FALSE(anyNeighbour(c, r, [](int c2, int r2) {
                return at(pointerImage, c2, r2).black();
            })) << "white " << c << "," << r << " touches black";
        } else if (!p.black()) {
            ++rim;
            // A rim pixel is neutral when its three channels are equal. Some tint is accepted as
            // long as it stays under half: of 10 rim pixels, 4 may be tinted but not 5.
            if (p.r != p.g || p.g != p.b) ++tinted;
        }
    });
    EXPECT_GT(rim, 0);
    EXPECT_LT(tinted * 2, rim) << "the rim is mostly neutral grey";
}

}  // namespace
