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
    int32_t width = 0;   // as decoded: the header's size, or less when libjpeg scaled it
    int32_t height = 0;
    int32_t fullWidth = 0;  // the picture's own size, from the header
    int32_t fullHeight = 0;
};

// name is the path without ".jpg" (at most 245 characters). On success the new texture is
// bound to GL_TEXTURE_2D; on failure the variable keeps its value.
bool loadJpegTexture(GLuint* textureOut, const char* name);

// The texture gluBuild2DMipmaps makes of a width x height picture when GL takes sides up to
// maxSide: each side the nearest power of two (down, unless its two leading bits are both
// set), then both halved together until they fit.
void mipmapBaseSize(int32_t width, int32_t height, int32_t maxSide, int32_t* baseWidth,
                    int32_t* baseHeight);

// The most bytes of decoded pixels one picture may take: the guard against decompression
// bombs. A header of a few bytes can announce 65500 x 65500 pixels (12 GiB of RGB) and libjpeg
// fills whatever it announces, so the budget is checked against what libjpeg will write at the
// scale chosen for the texture, before anything is allocated. 256 MiB is then the most a
// hostile file can make the loader allocate and decode, which start-up survives; it holds any
// photo up to 64 megapixels decoded whole (8000 x 6000 is 48), and a larger one whenever the
// scale its texture allows brings it under.
constexpr size_t MAX_DECODED_PIXEL_BYTES = size_t(8192) * 8192 * 4;

// Decoding of a stream already opened for reading; the file and loadJpegImage share it.
// Pictures whose decoded pixels would exceed maxPixelBytes are refused before allocation.
// quiet keeps libjpeg's messages off standard error. With textureSide, the picture is meant
// for a texture with sides up to textureSide: libjpeg decodes it at the smallest of its scales
// 1/8, 1/4 and 1/2 that keeps both sides at least those of that texture (mipmapBaseSize), so
// scaling the result gives the texture a full decode would.
struct JpegReadOptions {
    size_t maxPixelBytes = MAX_DECODED_PIXEL_BYTES;
    bool quiet = false;
    int32_t textureSide = 0;  // 0: full size
};
std::unique_ptr<JpegImage> readJpegStream(FILE* file, const JpegReadOptions& options = {});

// Opens name + ".jpg" and decodes it; nothing when it cannot be opened or decoded, or when
// the picture is larger than the options allow.
std::unique_ptr<JpegImage> loadJpegImage(const char* name, const JpegReadOptions& options = {});

// Runs an opened decompressor whose source is set into image. Fatal libjpeg errors leave
// through the decompressor's error manager; the caller owns everything allocated here
// (pixels in image, the row table in libjpeg's pool).
bool decodeJpeg(jpeg_decompress_struct* decompressor, JpegImage& image,
                const JpegReadOptions& options = {});

// Reverses the row order in place; components is the bytes per pixel.
void flipImageRows(int32_t width, int32_t height, int32_t components, uint8_t* pixels);
