// JPEG file contents of any shape through the same stream decoder the texture loader uses,
// then the row flip on whatever came out. Inputs of odd length are decoded for a small
// texture, so libjpeg's scaled decoding is walked too.
#include <cstdio>
#include <cstdlib>

#include "assets/jpeg_texture.h"

namespace {
// Keeps each input fast: a header may announce 65500 x 65500 pixels from a few bytes.
constexpr size_t MAX_PIXEL_BYTES = size_t(1) << 20;
constexpr int32_t TEXTURE_SIDE = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // fmemopen wants a buffer
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (in == nullptr) return 0;
    const bool forTexture = size % 2 == 1;
    std::unique_ptr<JpegImage> image =
        readJpegStream(in, {MAX_PIXEL_BYTES, true, forTexture ? TEXTURE_SIDE : 0});
    std::fclose(in);
    if (!image) return 0;
    if (!image->pixels || image->width <= 0 || image->height <= 0 || image->components <= 0 ||
        size_t(image->width) * size_t(image->height) * size_t(image->components) > MAX_PIXEL_BYTES)
        std::abort();
    if (image->width > image->fullWidth || image->height > image->fullHeight) std::abort();
    if (forTexture) {
        // Scaled only down to the texture the whole picture makes.
        int32_t needWidth = 0, needHeight = 0;
        mipmapBaseSize(image->fullWidth, image->fullHeight, TEXTURE_SIDE, &needWidth, &needHeight);
        const bool scaled = image->width < image->fullWidth || image->height < image->fullHeight;
        if (scaled && (image->width < needWidth || image->height < needHeight)) std::abort();
    } else if (image->width != image->fullWidth || image->height != image->fullHeight) {
        std::abort();
    }
    flipImageRows(image->width, image->height, image->components, image->pixels.get());
    return 0;
}
