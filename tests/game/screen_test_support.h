// Common ground for the screen tests: a reset table, idle input and a current GL context.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/bitmap_font.h"
#include "fake/fake_control.h"
#include "game/scene.h"
#include "game/table.h"
#include "input/key_codes.h"
#include "platform/gl_window.h"

inline void setKey(EngineKeyCode code, KeyState state) { mainWindow.input.keyState[code] = state; }

inline void setMouseDelta(int32_t dx, int32_t dy) {
    mainWindow.input.mouseDeltaX = dx;
    mainWindow.input.mouseDeltaY = dy;
}

inline void setMousePosition(int32_t x, int32_t y) {
    mainWindow.input.mouseX = x;
    mainWindow.input.mouseY = y;
}

inline bool quitPosted() {
    const auto names = fake::callNames();
    return std::find(names.begin(), names.end(), "PostQuitMessage") != names.end();
}

class ScreenTest : public testing::Test {
protected:
    void SetUp() override {
        fake::resetAll();
        ASSERT_TRUE(fake::makeGLCurrent());
        mainWindow.width = 1024;
        mainWindow.height = 768;
        std::memset(mainWindow.input.keyState, 0, sizeof mainWindow.input.keyState);
        setMouseDelta(0, 0);
        setMousePosition(0, 0);
        mainWindow.timer.frameTime = 1.0f / 60.0f;
        resetTable();
        currentMode = MODE_MENU;
        fake::clearCalls();
    }
};

// Rendering: synthetic textures that make every glyph and box visible, and a frame readback.
namespace screen_test {

struct Pixel {
    int r, g, b;
};

// 16 x 16 cells; cell k shows the eight bits of k as white 4 x 8 blocks on black, so
// every glyph differs from every other.
inline GLuint makeGlyphTexture() {
    static uint8_t pixels[256 * 256 * 3];
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Stored bottom row first: image row 255 - y.
            int row = 255 - y, k = (row / 16) * 16 + x / 16;
            int bit = (row % 16) / 8 * 4 + (x % 16) / 4;
            uint8_t v = (k >> bit) & 1 ? 255 : 0;
            uint8_t* p = pixels + (y * 256 + x) * 3;
            p[0] = p[1] = p[2] = v;
        }
    GLuint t = 0;
    mainWindow.makeRawTexture(&t, 256, 256, pixels);
    return t;
}

inline GLuint makeFlatTexture(uint8_t r, uint8_t g, uint8_t b) {
    uint8_t pixels[4 * 3];
    for (int i = 0; i < 4; ++i) pixels[i * 3] = r, pixels[i * 3 + 1] = g, pixels[i * 3 + 2] = b;
    GLuint t = 0;
    mainWindow.makeRawTexture(&t, 2, 2, pixels);
    return t;
}

constexpr Pixel BOX_COLOUR{40, 80, 120};

// Font lists and textures, the box backdrop and the pointer pictures.
inline void prepareTextures() {
    font.build(768);
    font.textureA = font.textureB = makeGlyphTexture();
    texMasa = makeFlatTexture(BOX_COLOUR.r, BOX_COLOUR.g, BOX_COLOUR.b);
}

inline void clearScreen() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The whole 1024 x 768 frame; `at` takes y measured down from the top edge.
struct Frame {
    std::vector<uint8_t> rgb = std::vector<uint8_t>(1024 * 768 * 3);
    Frame() {
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
    Pixel at(int x, int y) const {
        const uint8_t* p = rgb.data() + ((767 - y) * 1024 + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Count of pixels in [x0, x1) x [y0, y1) for which f holds.
    template <class F>
    int count(int x0, int y0, int x1, int y1, F f) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += f(at(x, y)) ? 1 : 0;
        return n;
    }
    bool sameRegion(const Frame& other, int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel a = at(x, y), b = other.at(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
            }
        return true;
    }
};

inline bool isWhite(Pixel p) { return p.r == 255 && p.g == 255 && p.b == 255; }
inline bool isBarRed(Pixel p) { return std::abs(p.r - 204) <= 1 && p.g == 0 && p.b == 0; }

}  // namespace screen_test
