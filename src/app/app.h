// Process entry, start-up, one frame, the window procedure.
#pragma once

#include "os/win32.h"

int32_t startGame(HINSTANCE instance, int32_t width, int32_t height, int32_t bitsPerPixel,
                  const char* caption, const char* className);
void runFrame();
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
