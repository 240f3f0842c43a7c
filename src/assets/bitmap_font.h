// Text on the overlay from a 16 x 16 glyph image, one display list per code page byte.
#pragma once

#include <GL/gl.h>

#include <cstdint>

class BitmapFont {
public:
    void build(int32_t screenHeight);
    void print(int32_t mode, int32_t glyphSet, float x, float y, int32_t style, float amount,
               const char* text);
    void printColored(int32_t mode, float x, float y, float size, const char* text, uint8_t r,
                      uint8_t g, uint8_t b);
    void printRaw(int32_t mode, float x, float y, float sx, float sy, float sz, const char* text);

    GLuint listBase;
    GLuint textureA;
    GLuint textureB;
    int32_t screenHeight;
};

// The game's one font.
extern BitmapFont font;
