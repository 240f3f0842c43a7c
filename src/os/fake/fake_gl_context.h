// The real GL behind the test backend's rendering contexts, one file per system: EGL pbuffers
// on Mesa's surfaceless platform (fake_gl_egl.cpp), hidden windows of the system's WGL
// (fake_gl_wgl.cpp). fake_gl.cpp keeps the device and rendering contexts the game sees and
// asks this part for the GL under them. Handles are opaque; null means it failed.
#pragma once

namespace fake::glcontext {

using Config = void*;
using Surface = void*;
using Context = void*;

// An RGBA8 framebuffer without stencil, with the smallest depth of at least `depthBits`.
Config choose(int depthBits);
// A drawing surface of that framebuffer, `width` x `height`; what is drawn stays readable
// after a swap.
Surface createSurface(Config config, int width, int height);
void destroySurface(Surface surface);
Context createContext(Config config);
void destroyContext(Context context);
bool makeCurrent(Surface surface, Context context);
void releaseCurrent();
// Whether a context of this part is current on the calling thread.
bool contextCurrent();

}  // namespace fake::glcontext
