// The pixel format the game asks for (double-buffered RGBA, 32-bit colour, 24-bit depth),
// for the places that make a context as the game would: the test backend's own context for
// tests, its GL part on Windows, and the suites. Written for whichever windows.h the includer
// has, the system's or ours, so it names no type of its own; include it after that header.
#pragma once

namespace oscommon {

template <class PixelFormatDescriptor>
PixelFormatDescriptor gamePixelFormat() {
    PixelFormatDescriptor f{};
    f.nSize = sizeof f;
    f.nVersion = 1;
    f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    f.iPixelType = PFD_TYPE_RGBA;
    f.cColorBits = 32;
    f.cDepthBits = 24;
    f.iLayerType = PFD_MAIN_PLANE;
    return f;
}

}  // namespace oscommon
