// Overlay text: one display list per code page 1254 byte, a string drawn by one glCallLists.
#include <cstring>

#include "assets/bitmap_font.h"

namespace {

// Compiles one display list per byte value, each drawing a 16 by 16 cell of the font texture and
// moving 9 units right, so a string's bytes serve directly as list offsets. print and printColored
// choose texture, colour and scale, turn y from top-down to bottom-up, and leave the drawing to
// printRaw. build must run first with a current GL context, since it sets listBase and
// screenHeight.
constexpr GLsizei GLYPH_COUNT = 256;
constexpr double CELL = 1.0 / 16.0;
constexpr size_t WORK_BUFFER_SIZE = 124;
constexpr size_t MAX_TEXT_LENGTH = WORK_BUFFER_SIZE - 1;
constexpr float BLANKED_WIDTH = 27.0f;  // three glyph advances at scale 1

}  // namespace

void BitmapFont::build(int32_t height) {
    listBase = glGenLists(GLYPH_COUNT);
    for (int k = 0; k < GLYPH_COUNT; ++k) {
        const float s0 = static_cast<float>((k % 16) * CELL);
        const float s1 = static_cast<float>(s0 + CELL);
        // Rows count from the top of the texture while t grows upwards. Byte 65 is column 1, row
        // 4: s from 0.0625 to 0.125, t from 0.6875 to 0.75.
        const float t1 = static_cast<float>(1.0 - (k / 16) * CELL);
        const float t0 = static_cast<float>(t1 - CELL);
        glNewList(listBase + static_cast<GLuint>(k), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s0, t0);
        glVertex2i(0, 0);
        glTexCoord2f(s1, t0);
        glVertex2i(16, 0);
        glTexCoord2f(s1, t1);
        glVertex2i(16, 16);
        glTexCoord2f(s0, t1);
        glVertex2i(0, 16);
        glEnd();
        glTranslated(9, 0, 0);
        glEndList();
    }
    screenHeight = height;
}

void BitmapFont::printRaw(int32_t mode, float x, float y, float sx, float sy, float sz,
                          const char* text) {
    if (text == nullptr) return;
    // Longer texts are cut to what the working buffer holds.
    const size_t length = strnlen(text, MAX_TEXT_LENGTH);
    char work[WORK_BUFFER_SIZE] = {};
    std::memcpy(work, text, length);
    // Mode 1 overwrites the first three characters with spaces, and the shift of 27 below moves
    // the text left, so at scale 1 the fourth character starts at x.
    if (mode == 1) std::memset(work, ' ', 3);

    glEnable(GL_BLEND);
    // Black texels leave the background as it is and white ones take its place, so the font needs
    // no alpha channel.
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(mode == 1 ? x - BLANKED_WIDTH : x, y, 0);
    glScalef(sx, sy, sz);
    glListBase(listBase);
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, work);
    glPopMatrix();
    glDisable(GL_BLEND);
}

void BitmapFont::print(int32_t mode, int32_t glyphSet, float x, float y, int32_t style,
                       float amount, const char* text) {
    if (y >= static_cast<float>(screenHeight)) return;
    glBindTexture(GL_TEXTURE_2D, glyphSet == 11 ? textureA : textureB);
    glColor4ub(255, 255, 255, 255);
    if (amount > 0.8f)
        amount = 0.8f;
    else if (amount < -0.5f)
        amount = -0.5f;

    float sx = 1, sy = 1, sz = 1;
    // amount now lies between -0.5 and 0.8, so style 0 scales by 0.4 to 1.7 and style 1 by 2.3
    // down to 1.0. Style 4 keeps the width and changes only the height, from 0 to 1.3.
    switch (style) {
        case 0: sx = sy = sz = amount + 0.9f; break;
        case 1: sx = sy = sz = 1.8f - amount; break;
        case 4: sy = sz = amount + 0.5f; break;
        default: break;
    }
    printRaw(mode, x, static_cast<float>(screenHeight) - y, sx, sy, sz, text);
}

void BitmapFont::printColored(int32_t mode, float x, float y, float size, const char* text,
                              uint8_t r, uint8_t g, uint8_t b) {
    glBindTexture(GL_TEXTURE_2D, textureA);
    glColor4ub(r, g, b, 255);
    // A larger size gives smaller text: 0.5 scales by 1.5, and 1 leaves the glyphs at 16 units.
    const float scale = 2 - size;
    printRaw(mode, x, static_cast<float>(screenHeight) - y, scale, scale, scale, text);
}
