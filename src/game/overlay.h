/*
 * Declares the free-play overlay and the power bar it uses.
 */
#pragma once

void drawFreePlayOverlay();
void drawPowerBar(float angle, float x, float y, float length, float halfWidth);
