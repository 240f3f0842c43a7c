// ES 2 natively: Mesa's libGLESv2. Our entry points live in namespace kgl, so the ES names
// stay free for the layer to call.
#pragma once

#include <GLES2/gl2.h>

#define ES(name) ::name
// A finish waits for the frame to be drawn, as GL's does.
#define ES_FINISH() ::glFinish()
