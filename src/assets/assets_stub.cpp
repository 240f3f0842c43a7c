// Placeholder until the loaders land; replaced by jpeg_texture.cpp, mesh.cpp, bitmap_font.cpp.
#include "assets/bitmap_font.h"
#include "assets/jpeg_texture.h"
#include "assets/mesh.h"

// Satisfies the linker with loaders that report failure and drawing calls that do nothing; only
// BitmapFont::build keeps something, the screen height. It cannot be linked together with the real
// definitions.
bool loadJpegTexture(GLuint*, const char*) { return false; }
Mesh::Mesh() {}
Mesh::~Mesh() {}
bool Mesh::load(const char*) { return false; }
void Mesh::draw() {}
void Mesh::drawTransformed(float, float, float, float, float, float, float, float, float, float) {}
void BitmapFont::build(int32_t h) { screenHeight = h; }
void BitmapFont::print(int32_t, int32_t, float, float, int32_t, float, const char*) {}
void BitmapFont::printColored(int32_t, float, float, float, const char*, uint8_t, uint8_t, uint8_t) {}
