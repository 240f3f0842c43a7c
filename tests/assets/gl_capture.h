// A current offscreen GL context for rendering tests, and the primitives a draw call produced,
// captured with GL_FEEDBACK (positions in window coordinates, colours and texture coordinates
// exactly as the vertices carried them).
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "fake_control.h"

namespace glcapture {

struct Vertex {
    float x, y, z;
    float r, g, b, a;
    float s, t;
};
using Polygon = std::vector<Vertex>;

// Every polygon drawn by `draw`, in order. Primitives clipped away do not appear.
inline std::vector<Polygon> capture(const std::function<void()>& draw) {
    static std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    std::vector<Polygon> polygons;
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLenum>(buffer[i++]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        }
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const int count = static_cast<int>(buffer[i++]);
        Polygon polygon;
        for (int v = 0; v < count; ++v, i += 11) {
            const GLfloat* f = &buffer[i];
            polygon.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// Each test gets a fresh 1024 x 768 context.
class GLTest : public testing::Test {
protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;
    void SetUp() override {
        fake::resetAll();
        ASSERT_TRUE(fake::makeGLCurrent()) << "no offscreen GL context";
        glViewport(0, 0, WIDTH, HEIGHT);
    }
};

}  // namespace glcapture
