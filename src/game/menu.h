/*
 * Shares the pointer position and declares the drawing that refreshes it.
 */
#pragma once

#include <cstdint>

extern int32_t pointerX;
extern int32_t pointerY;

void menuFrame();
void drawPointer(float width, float height);
