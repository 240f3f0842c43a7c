// JPEG files turned into mipmapped GL textures, bottom row first.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <memory>

struct jpeg_decompress_struct;

struct JpegImage {
    int32_t components = 0;
    std::unique_ptr<uint8_t[]> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// name is the path without ".jpg". On failure the variable keeps its value.
bool loadJpegTexture(GLuint* textureOut, const char* name);
std::unique_ptr<JpegImage> loadJpegImage(const char* name);
bool decodeJpeg(jpeg_decompress_struct* decompressor, JpegImage& image);
void flipImageRows(int32_t width, int32_t height, int32_t components, uint8_t* pixels);
