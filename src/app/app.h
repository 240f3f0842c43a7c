// Start-up and one frame; the program also defines WinMain (os/win32.h) and windowProc
// (platform/gl_window.h).
#pragma once

#include "os/win32.h"

int32_t startGame(HINSTANCE instance, int32_t width, int32_t height, int32_t bitsPerPixel,
                  const char* caption, const char* className);
void runFrame();
