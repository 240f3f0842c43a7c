/*
 * Declares the frame function of free play and the camera update.
 */
#pragma once

void freePlayFrame();
void updateCamera();
