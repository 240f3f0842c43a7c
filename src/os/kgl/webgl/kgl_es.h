// ES 2 in the browser: our C entry points own the GL names (kgl_entry.cpp), so the layer
// calls WebGL under Emscripten's other name for each function.
#pragma once

#include <GLES2/gl2.h>
#include <webgl/webgl1.h>

#define ES(name) ::emscripten_##name
