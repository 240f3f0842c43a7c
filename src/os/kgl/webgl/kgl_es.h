// ES 2 in the browser: our C entry points own the GL names (kgl_entry.cpp), so the layer
// calls WebGL under Emscripten's other name for each function.
#pragma once

#include <GLES2/gl2.h>
#include <webgl/webgl1.h>

#define ES(name) ::emscripten_##name
// WebGL's finish waits for the GPU process to draw the frame, on the page's one thread; the
// browser shows the canvas only after the frame's turn anyway, so a flush does.
#define ES_FINISH() ::emscripten_glFlush()
