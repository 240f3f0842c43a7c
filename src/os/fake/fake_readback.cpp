// Pixels read back from the current context, for tests; the same on either GL part of the
// test backend (EGL on Linux, WGL on Windows).
#include <GL/gl.h>

#include <algorithm>

#include "fake_control.h"

namespace fake {

std::vector<uint8_t> readPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || !glContextCurrent()) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return pixels;
}

std::array<uint8_t, 4> pixelAt(int x, int y) {
    std::array<uint8_t, 4> pixel{};
    auto p = readPixels(x, y, 1, 1);
    if (p.size() == 4) std::copy(p.begin(), p.end(), pixel.begin());
    return pixel;
}

}  // namespace fake
