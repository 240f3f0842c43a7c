// Placeholder until the screens land; replaced by free_play.cpp, menu.cpp, scene.cpp,
// overlay.cpp and pointer_images.cpp.
#include "game/free_play.h"
#include "game/menu.h"
#include "game/pointer_images.h"

int32_t pointerX, pointerY;
const uint8_t pointerImage[POINTER_SIZE * POINTER_SIZE * 3] = {};
const uint8_t pointerMask[POINTER_SIZE * POINTER_SIZE * 3] = {};
void freePlayFrame() {}
void menuFrame() {}
