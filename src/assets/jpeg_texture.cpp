// Decoded JPEG pictures uploaded as mipmapped textures.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/jpeg_texture.h"

namespace {

// Upload format by bytes per pixel; 0 for counts GL has no format for.
GLenum pixelFormat(int32_t components) {
    switch (components) {
        case 1: return GL_LUMINANCE;
        case 2: return GL_LUMINANCE_ALPHA;
        case 3: return GL_RGB;
        case 4: return GL_RGBA;
        default: return 0;
    }
}

// The source pixels behind each output pixel along one axis: the same number of taps for
// every output pixel (unused ones weigh nothing), with area weights summing to WEIGHT_ONE.
// Eight bits of weight keep a sum of pixels in 16 bits, which vector units take eight at a
// time, and err by less than a step of the result.
constexpr uint32_t WEIGHT_BITS = 8;
constexpr uint32_t WEIGHT_ONE = 1 << WEIGHT_BITS;

struct Taps {
    size_t count = 0;              // taps per output pixel
    std::vector<int32_t> source;   // count per output pixel: the source pixels
    std::vector<uint16_t> weight;  // count per output pixel: their shares
};

Taps areaTaps(int32_t from, int32_t to) {
    Taps taps;
    const double scale = static_cast<double>(from) / to;
    taps.count = static_cast<size_t>(std::ceil(scale)) + 1;
    taps.source.resize(taps.count * static_cast<size_t>(to));
    taps.weight.resize(taps.count * static_cast<size_t>(to));
    for (int32_t o = 0; o < to; ++o) {
        const double start = o * scale, end = (o + 1) * scale;
        int32_t* source = &taps.source[static_cast<size_t>(o) * taps.count];
        uint16_t* weight = &taps.weight[static_cast<size_t>(o) * taps.count];
        const int32_t first = std::min(static_cast<int32_t>(start), from - 1);
        std::fill(source, source + taps.count, first);
        uint32_t given = 0;
        size_t largest = 0;
        for (size_t t = 0; t < taps.count && first + int32_t(t) < from; ++t) {
            const int32_t i = first + static_cast<int32_t>(t);
            const double share = (std::min<double>(i + 1, end) - std::max<double>(i, start)) / scale;
            if (share <= 0) break;
            source[t] = i;
            weight[t] = static_cast<uint16_t>(share * WEIGHT_ONE + 0.5);
            given += weight[t];
            if (weight[t] > weight[largest]) largest = t;
        }
        // Rounding leftovers go to the largest share, so flat colours stay exact.
        weight[largest] = static_cast<uint16_t>(weight[largest] + WEIGHT_ONE - given);
    }
    return taps;
}

// Blocks of a fixed length, which compilers turn into vector code at their usual settings.
constexpr size_t BLOCK = 32;

// sums = (or +=) weight x row, for count bytes.
void weighRow(const uint8_t* __restrict row, uint16_t weight, size_t count,
              uint16_t* __restrict sums, bool first) {
    size_t i = 0;
    if (first) {
        for (; i + BLOCK <= count; i += BLOCK)
            for (size_t j = 0; j < BLOCK; ++j)
                sums[i + j] = static_cast<uint16_t>(weight * row[i + j]);
        for (; i < count; ++i) sums[i] = static_cast<uint16_t>(weight * row[i]);
    } else {
        for (; i + BLOCK <= count; i += BLOCK)
            for (size_t j = 0; j < BLOCK; ++j)
                sums[i + j] = static_cast<uint16_t>(sums[i + j] + weight * row[i + j]);
        for (; i < count; ++i) sums[i] = static_cast<uint16_t>(sums[i] + weight * row[i]);
    }
}

// One row across, from the sums of the rows it covers (each WEIGHT_ONE times a pixel). TAPS,
// when not 0, is the taps' count fixed at compile time, for the usual scales.
template <size_t COMPONENTS, size_t TAPS>
void resampleRow(const Taps& across, const uint16_t* __restrict sums, uint8_t* __restrict out,
                 int32_t width) {
    const size_t count = TAPS ? TAPS : across.count;
    const int32_t* source = across.source.data();
    const uint16_t* weight = across.weight.data();
    constexpr uint32_t HALF = 1u << (2 * WEIGHT_BITS - 1);
    for (int32_t x = 0; x < width; ++x, out += COMPONENTS, source += count, weight += count) {
        // Sums named one by one stay in registers.
        uint32_t s0 = HALF, s1 = HALF, s2 = HALF, s3 = HALF;
        for (size_t t = 0; t < count; ++t) {
            const uint16_t* p = sums + static_cast<size_t>(source[t]) * COMPONENTS;
            const uint32_t w = weight[t];
            s0 += w * p[0];
            if constexpr (COMPONENTS > 1) s1 += w * p[1];
            if constexpr (COMPONENTS > 2) s2 += w * p[2];
            if constexpr (COMPONENTS > 3) s3 += w * p[3];
        }
        out[0] = static_cast<uint8_t>(s0 >> (2 * WEIGHT_BITS));
        if constexpr (COMPONENTS > 1) out[1] = static_cast<uint8_t>(s1 >> (2 * WEIGHT_BITS));
        if constexpr (COMPONENTS > 2) out[2] = static_cast<uint8_t>(s2 >> (2 * WEIGHT_BITS));
        if constexpr (COMPONENTS > 3) out[3] = static_cast<uint8_t>(s3 >> (2 * WEIGHT_BITS));
    }
}

template <size_t COMPONENTS>
void resampleRow(const Taps& across, const uint16_t* sums, uint8_t* out, int32_t width) {
    switch (across.count) {
        case 2: return resampleRow<COMPONENTS, 2>(across, sums, out, width);
        case 3: return resampleRow<COMPONENTS, 3>(across, sums, out, width);
        default: return resampleRow<COMPONENTS, 0>(across, sums, out, width);
    }
}

// Area-weighted resampling to width x height, rows read from the bottom up so the result is
// the picture turned for GL as well. GLU's own scaling leaves the last row black when only
// the width changes (3 x 2 to 4 x 2), so a picture reaches gluBuild2DMipmaps already a power
// of two. Each output row is summed down the rows it covers, then resampled across.
template <size_t COMPONENTS>
std::unique_ptr<uint8_t[]> resampleFlipped(const JpegImage& image, int32_t width, int32_t height) {
    const size_t sourceRow = static_cast<size_t>(image.width) * COMPONENTS;
    const size_t outRow = static_cast<size_t>(width) * COMPONENTS;
    const Taps down = areaTaps(image.height, height);
    const Taps across = areaTaps(image.width, width);
    std::unique_ptr<uint8_t[]> out(new uint8_t[outRow * static_cast<size_t>(height)]);
    std::vector<uint16_t> sums(sourceRow);
    for (int32_t y = 0; y < height; ++y) {
        for (size_t t = 0; t < down.count; ++t) {
            const size_t tap = static_cast<size_t>(y) * down.count + t;
            if (t > 0 && down.weight[tap] == 0) continue;
            const size_t row = static_cast<size_t>(image.height - 1 - down.source[tap]);
            weighRow(&image.pixels[row * sourceRow], down.weight[tap], sourceRow, sums.data(), t == 0);
        }
        resampleRow<COMPONENTS>(across, sums.data(), &out[static_cast<size_t>(y) * outRow], width);
    }
    return out;
}

std::unique_ptr<uint8_t[]> resampleFlipped(const JpegImage& image, int32_t width, int32_t height) {
    switch (image.components) {
        case 1: return resampleFlipped<1>(image, width, height);
        case 2: return resampleFlipped<2>(image, width, height);
        case 3: return resampleFlipped<3>(image, width, height);
        default: return resampleFlipped<4>(image, width, height);
    }
}

}  // namespace

bool loadJpegTexture(GLuint* textureOut, const char* name) {
    if (textureOut == nullptr || name == nullptr) return false;
    // A side longer than GL takes is halved until it fits, as GLU does: any size loads. libjpeg
    // decodes big pictures at a scale near that texture, which is most of the work saved.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::unique_ptr<JpegImage> image = loadJpegImage(name, {.textureSide = maxSize});
    if (!image) return false;
    const GLenum format = pixelFormat(image->components);
    if (format == 0) return false;

    int32_t width = 0, height = 0;
    mipmapBaseSize(image->fullWidth, image->fullHeight, maxSize, &width, &height);
    std::unique_ptr<uint8_t[]> resampled;
    if (width != image->width || height != image->height) {
        resampled = resampleFlipped(*image, width, height);
        image->pixels.reset();  // GLU and GL make copies of their own: free the larger one first
    } else {
        flipImageRows(image->width, image->height, image->components, image->pixels.get());
    }
    const uint8_t* pixels = resampled ? resampled.get() : image->pixels.get();

    glGenTextures(1, textureOut);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, *textureOut);
    gluBuild2DMipmaps(GL_TEXTURE_2D, image->components, width, height, format, GL_UNSIGNED_BYTE,
                      pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return true;
}
