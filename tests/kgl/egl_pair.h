// Two offscreen GL contexts on Mesa's surfaceless EGL platform drawing into pbuffers of one
// size: desktop GL (the reference, real GL 1.1) and OpenGL ES 2.0 with our layer on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kgl {
struct Context;
}

class EglPair {
public:
    EglPair(int width, int height);
    ~EglPair();
    EglPair(const EglPair&) = delete;
    EglPair& operator=(const EglPair&) = delete;

    // Empty when both contexts were made; else what failed.
    const std::string& failure() const { return failure_; }

    // Fresh contexts for the next case, so that no state leaks from one case into the next.
    void renew();
    void useDesktop();
    void useLayer();  // the ES context, with the layer's context current too
    // The ES context goes, as a browser's WebGL context is lost, and an empty one takes its
    // place, current; the layer's context stays, still holding the lost context's names.
    void replaceEsContext();
    kgl::Context* layer() const { return layer_; }
    // RGBA rows, bottom row first, from the current context.
    std::vector<uint8_t> readPixels() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    int width_, height_;
    std::string failure_;
    void* display_ = nullptr;
    void* desktopConfig_ = nullptr;
    void* esConfig_ = nullptr;
    void* desktopSurface_ = nullptr;
    void* esSurface_ = nullptr;
    void* desktopContext_ = nullptr;
    void* esContext_ = nullptr;
    kgl::Context* layer_ = nullptr;
};
