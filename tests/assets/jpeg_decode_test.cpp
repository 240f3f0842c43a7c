// Decoding JPEG files into pictures, the row flip, and the files that must not decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "assets/fixtures.h"
#include "assets/jpeg_texture.h"

namespace {

using fixtures::encodeJpeg;
using fixtures::rowColours;

const std::vector<uint8_t> RED = {255, 0, 0};
const std::vector<uint8_t> BLUE = {0, 0, 255};

// Flat colours survive quality 100 without subsampling to within a few steps.
void expectNear(const uint8_t* got, const std::vector<uint8_t>& want, const std::string& where) {
    for (size_t c = 0; c < want.size(); ++c)
        EXPECT_NEAR(got[c], want[c], 4) << where << " channel " << c;
}

std::unique_ptr<JpegImage> decodeBytes(const std::vector<uint8_t>& bytes,
                                       JpegReadOptions options = {}) {
    FILE* in = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (in == nullptr) {  // fmemopen refuses an empty buffer
        in = std::tmpfile();
    }
    auto image = readJpegStream(in, options);
    std::fclose(in);
    return image;
}

std::vector<uint8_t> redOverBlue() { return encodeJpeg(3, 2, 3, rowColours(3, {RED, BLUE})); }

TEST(JpegDecode, PictureComesOutTopRowFirstWithItsHeaderSizes) {
    const std::string name = fixtures::scratchPath("red_over_blue");
    fixtures::writeFile(name + ".jpg", redOverBlue());
    const auto image = loadJpegImage(name.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->components, 3);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    for (int x = 0; x < 3; ++x) {
        expectNear(&image->pixels[3 * x], RED, "top row");
        expectNear(&image->pixels[9 + 3 * x], BLUE, "bottom row");
    }
}

TEST(JpegDecode, ComponentCountFollowsTheFile) {
    struct Case {
        int components;
        std::vector<uint8_t> top, bottom;
    } cases[] = {
        {1, {230}, {20}},
        {3, {255, 0, 0}, {0, 0, 255}},
        {4, {0, 255, 255, 0}, {255, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto image = decodeBytes(encodeJpeg(5, 2, c.components, rowColours(5, {c.top, c.bottom})));
        ASSERT_TRUE(image) << c.components;
        EXPECT_EQ(image->components, c.components);
        expectNear(&image->pixels[0], c.top, "top of " + std::to_string(c.components));
        expectNear(&image->pixels[5 * c.components], c.bottom,
                   "bottom of " + std::to_string(c.components));
    }
}

TEST(JpegDecode, ProgressiveFileDecodes) {
    const auto bytes = encodeJpeg(16, 8, 3, rowColours(16, {8, RED}), {.progressive = true});
    const auto image = decodeBytes(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    expectNear(&image->pixels[3 * (16 * 8 - 1)], RED, "last pixel");
}

TEST(JpegDecode, NameGetsJpgAppendedAndMustFitTheBuffer) {
    const std::string plain = fixtures::scratchPath("plain");
    fixtures::writeFile(plain + ".jpg", redOverBlue());
    EXPECT_TRUE(loadJpegImage(plain.c_str()));
    // A name already ending in .jpg gets a second one.
    EXPECT_FALSE(loadJpegImage((plain + ".jpg").c_str()));
    fixtures::writeFile(plain + ".jpg.jpg", redOverBlue());
    EXPECT_TRUE(loadJpegImage((plain + ".jpg").c_str()));

    // 245 characters fill the 250-byte buffer with ".jpg" and the zero; 246 do not fit.
    const std::string dir = fixtures::scratchPath("");
    ASSERT_LT(dir.size(), 200u) << "scratch directory path too long for this test";
    const std::string longest = dir + std::string(245 - dir.size(), 'n');
    const std::string tooLong = longest + "n";
    ASSERT_EQ(longest.size(), 245u);
    fixtures::writeFile(longest + ".jpg", redOverBlue());
    fixtures::writeFile(tooLong + ".jpg", redOverBlue());
    EXPECT_TRUE(loadJpegImage(longest.c_str()));
    EXPECT_FALSE(loadJpegImage(tooLong.c_str()));
    EXPECT_FALSE(loadJpegImage(std::string(5000, 'x').c_str()));
}

TEST(JpegDecode, MissingFileOrNullNameGivesNothing) {
    EXPECT_FALSE(loadJpegImage(fixtures::scratchPath("absent").c_str()));
    EXPECT_FALSE(loadJpegImage(nullptr));
    EXPECT_FALSE(readJpegStream(nullptr));
}

TEST(JpegDecode, FilesLibjpegCannotDecodeGiveNothingAndTheProcessGoesOn) {
    for (const fixtures::BrokenFile& broken : fixtures::brokenJpegFiles()) {
        EXPECT_FALSE(decodeBytes(broken.bytes, {.quiet = true})) << broken.what;
        const std::string name = fixtures::scratchPath("broken");
        fixtures::writeFile(name + ".jpg", broken.bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadJpegImage(name.c_str())) << broken.what;
        // libjpeg's own message still reaches standard error.
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << broken.what;
    }
    // And decoding works as before afterwards.
    EXPECT_TRUE(decodeBytes(redOverBlue()));
}

TEST(JpegDecode, QuietReadKeepsMessagesOffStandardError) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decodeBytes({0x00, 0x01, 0x02}, {.quiet = true}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(JpegDecode, DataCutShortIsOnlyAWarningAndStillGivesThePicture) {
    const auto good = encodeJpeg(64, 64, 3, rowColours(64, std::vector<std::vector<uint8_t>>(64, RED)));
    const size_t sos = fixtures::findMarker(good, 0xDA);
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(sos + 40));
    const auto image = decodeBytes(cut, {.quiet = true});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 64);
}

TEST(JpegDecode, PixelLimitRefusesLargerPicturesBeforeDecoding) {
    const auto bytes = redOverBlue();  // 3 x 2 x 3 = 18 bytes of pixels
    EXPECT_TRUE(decodeBytes(bytes, {.maxPixelBytes = 18}));
    EXPECT_FALSE(decodeBytes(bytes, {.maxPixelBytes = 17}));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

#ifndef _WIN32
// This process's mapped address space in bytes, from /proc.
size_t mappedBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    size_t kilobytes = 0;
    while (status >> key) {
        if (key == "VmSize:") {
            status >> kilobytes;
            break;
        }
        status.ignore(1 << 12, '\n');
    }
    return kilobytes * 1024;
}
#endif

// A header announcing a huge picture costs nothing: the load fails before any buffer is
// made. Run in a child whose address space is capped at 512 MB above what it already maps,
// so a loader that allocates first dies there instead of swamping the machine. (The
// sanitizers reserve terabytes up front and have their own cap on one allocation.)
TEST(JpegDecode, HeaderAnnouncingAHugePictureIsRefusedBeforeAnyAllocation) {
    struct Case {
        int width, height;
    // Three bytes a pixel: the budget holds 89478485 pixels, 9459 x 9459 and not 9460 x 9460.
    } cases[] = {{65500, 65500}, {65500, 1367}, {1367, 65500}, {9460, 9460}};
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height);
        const auto bytes = fixtures::jpegAnnouncing(c.width, c.height);
        ASSERT_LT(bytes.size(), 1000u);
        const std::string name = fixtures::scratchPath("huge");
        fixtures::writeFile(name + ".jpg", bytes);

        EXPECT_FALSE(decodeBytes(bytes, {.quiet = true})) << label;
#ifdef _WIN32
        EXPECT_FALSE(loadJpegImage(name.c_str())) << label;  // no fork: in this process
#else
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!SANITIZED) {
                const rlim_t cap = mappedBytes() + (rlim_t(512) << 20);
                const rlimit limit = {cap, cap};
                setrlimit(RLIMIT_AS, &limit);
            }
            std::fclose(stderr);  // libjpeg's warnings about the missing scan data
            try {
                _exit(loadJpegImage(name.c_str()) ? 1 : 0);
            } catch (...) {  // never back into the test runner from the child
                _exit(2);
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << label << ": the load died with signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_NE(code, 1) << label << " was accepted";
        EXPECT_NE(code, 2) << label << ": the load ran out of memory";
        EXPECT_EQ(code, 0) << label;
#endif
    }
    // The same header at sizes within the budget still decodes (the scan data is short:
    // libjpeg only warns), and so does one far beyond it when the texture it is meant for lets
    // libjpeg decode it at 1/8: the budget holds what is decoded, not what is announced.
    EXPECT_TRUE(decodeBytes(fixtures::jpegAnnouncing(64, 64), {.quiet = true}));
    EXPECT_TRUE(decodeBytes(fixtures::jpegAnnouncing(65500, 1), {.quiet = true}));
    const auto scaled =
        decodeBytes(fixtures::jpegAnnouncing(20000, 20000), {.quiet = true, .textureSide = 2048});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->width, 2500);
    EXPECT_EQ(scaled->fullWidth, 20000);
}

// Pixels of a smooth picture with detail, as photos are: gradients, a fine pattern, edges.
std::vector<uint8_t> photoLike(int width, int height) {
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool patch = (x / 40 + y / 40) % 3 == 0;
            pixels.push_back(static_cast<uint8_t>(x * 255 / width));
            pixels.push_back(static_cast<uint8_t>(patch ? 230 : 30 + y * 150 / height));
            pixels.push_back(static_cast<uint8_t>(((x ^ y) & 8) ? 180 : 60));
        }
    return pixels;
}

// Meant for a texture, a picture is decoded at the smallest of libjpeg's scales (1/8, 1/4,
// 1/2) that keeps both sides at least those of the texture GLU makes of the whole picture.
TEST(JpegDecode, ForATextureThePictureIsDecodedAtTheSmallestScaleThatStillCoversIt) {
    struct Case {
        int width, height, textureSide;
        int decodedWidth, decodedHeight;
    } cases[] = {
        {1000, 600, 0, 1000, 600},       // no texture: the whole picture
        {1000, 600, 16384, 1000, 600},   // 1024 x 512: even 1/2 falls short
        {1000, 600, 256, 500, 300},      // 256 x 128: 1/4 gives 250, too narrow
        {1000, 600, 128, 250, 150},      // 128 x 64: 1/8 gives 125, too narrow
        {1000, 600, 64, 125, 75},        // 64 x 32
        {1000, 600, 1, 125, 75},         // 1 x 1: 1/8 is libjpeg's smallest
        {4000, 30, 1024, 2000, 15},      // 1024 x 8 from 4096 x 32: the short side decides too
        {30, 4000, 1024, 15, 2000},
        {1001, 601, 64, 126, 76},        // libjpeg rounds the scaled sides up
    };
    std::map<std::pair<int, int>, std::vector<uint8_t>> files;
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.width) + " x " + std::to_string(c.height) +
                                  " for sides up to " + std::to_string(c.textureSide);
        auto& bytes = files[{c.width, c.height}];
        if (bytes.empty()) bytes = encodeJpeg(c.width, c.height, 3, photoLike(c.width, c.height));
        const auto image = decodeBytes(bytes, {.textureSide = c.textureSide});
        ASSERT_TRUE(image) << label;
        EXPECT_EQ(image->width, c.decodedWidth) << label;
        EXPECT_EQ(image->height, c.decodedHeight) << label;
        EXPECT_EQ(image->fullWidth, c.width) << label;
        EXPECT_EQ(image->fullHeight, c.height) << label;
    }
}

// What libjpeg's scaling gives is the picture a full decode gives averaged over the same
// blocks, within the filtering of its reduced transforms.
TEST(JpegDecode, ScaledDecodeIsTheFullPictureAveraged) {
    const int width = 1000, height = 600;
    const auto bytes = encodeJpeg(width, height, 3, photoLike(width, height));
    const auto full = decodeBytes(bytes);
    ASSERT_TRUE(full);
    for (const int scale : {2, 4, 8}) {
        SCOPED_TRACE("1/" + std::to_string(scale));
        // Texture sides that make the decoder pick exactly this scale (see the case table).
        const int side = scale == 2 ? 256 : scale == 4 ? 128 : 64;
        const auto scaled = decodeBytes(bytes, {.textureSide = side});
        ASSERT_TRUE(scaled);
        ASSERT_EQ(scaled->width, width / scale);
        ASSERT_EQ(scaled->height, height / scale);
        double total = 0;
        int worst = 0;
        for (int y = 0; y < scaled->height; ++y)
            for (int x = 0; x < scaled->width; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            sum += full->pixels[(size_t(y * scale + dy) * width + x * scale + dx) * 3 + c];
                    const int average = (sum + scale * scale / 2) / (scale * scale);
                    const int got = scaled->pixels[(size_t(y) * scaled->width + x) * 3 + c];
                    total += std::abs(got - average);
                    worst = std::max(worst, std::abs(got - average));
                }
        EXPECT_LT(total / (scaled->width * scaled->height * 3), 3.0);
        EXPECT_LT(worst, 64) << "an edge may ring, nothing more";
    }
}

// Rows of `components` bytes in a buffer with guard bytes on both sides.
TEST(FlipImageRows, ReversesRowsByTheirOwnBytesPerPixelAndStaysInside) {
    struct Case {
        int32_t width, height, components;
    } cases[] = {{3, 2, 3}, {4, 3, 1}, {2, 5, 4}, {1, 1, 3}, {7, 4, 3}};
    for (const Case& c : cases) {
        const size_t rowBytes = size_t(c.width) * c.components;
        const size_t size = rowBytes * c.height;
        std::vector<uint8_t> buffer(size + 32, 0xEE);
        uint8_t* pixels = buffer.data() + 16;
        for (size_t i = 0; i < size; ++i) pixels[i] = static_cast<uint8_t>(i);
        flipImageRows(c.width, c.height, c.components, pixels);
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                  std::to_string(c.components);
        for (int32_t r = 0; r < c.height; ++r)
            for (size_t b = 0; b < rowBytes; ++b)
                ASSERT_EQ(pixels[r * rowBytes + b],
                          static_cast<uint8_t>((c.height - 1 - r) * rowBytes + b))
                    << label << " row " << r;
        for (size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(buffer[i], 0xEE) << label;
            EXPECT_EQ(buffer[16 + size + i], 0xEE) << label;
        }
    }
}

}  // namespace
