// JPEG files turned into mipmapped GL textures, bottom row first.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

struct jpeg_decompress_struct;

struct JpegImage {
    int32_t components = 0;  // bytes per pixel
    std::unique_ptr<uint8_t[]> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// name is the path without ".jpg" (at most 245 characters). On success the new texture is
// bound to GL_TEXTURE_2D; on failure the variable keeps its value.
bool loadJpegTexture(GLuint* textureOut, const char* name);

// A header of a few bytes may announce 65500 x 65500 pixels; no texture here comes near
// 4096 x 4096, so a larger picture is refused as a broken file rather than allocated.
constexpr size_t MAX_PICTURE_PIXEL_BYTES = size_t(4096) * 4096 * 4;

// Decoding of a stream already opened for reading; the file and loadJpegImage share it.
// Pictures whose pixel buffer would exceed maxPixelBytes are refused before allocation. quiet keeps libjpeg's messages off standard error.
struct JpegReadOptions {
    size_t maxPixelBytes = MAX_PICTURE_PIXEL_BYTES;
    bool quiet = false;
};
std::unique_ptr<JpegImage> readJpegStream(FILE* file, const JpegReadOptions& options = {});

// Opens name + ".jpg" and decodes it; nothing when it cannot be opened or decoded, or when
// the picture is larger than the options allow.
std::unique_ptr<JpegImage> loadJpegImage(const char* name, const JpegReadOptions& options = {});

// Runs an opened decompressor whose source is set into image. Fatal libjpeg errors leave
// through the decompressor's error manager; the caller owns everything allocated here
// (pixels in image, the row table in libjpeg's pool).
bool decodeJpeg(jpeg_decompress_struct* decompressor, JpegImage& image,
                size_t maxPixelBytes = MAX_PICTURE_PIXEL_BYTES);

// Reverses the row order in place; components is the bytes per pixel.
void flipImageRows(int32_t width, int32_t height, int32_t components, uint8_t* pixels);
