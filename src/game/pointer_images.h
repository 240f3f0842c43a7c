// The menu pointer: a 64 x 64 RGB image and its mask, bottom row first.
#pragma once

#include <GL/gl.h>

#include <cstdint>

constexpr int POINTER_SIZE = 64;
extern const uint8_t pointerImage[POINTER_SIZE * POINTER_SIZE * 3];
extern const uint8_t pointerMask[POINTER_SIZE * POINTER_SIZE * 3];

// The textures made from them at start-up.
extern GLuint texPointerImage, texPointerMask;
