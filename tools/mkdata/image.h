// Float RGB pictures, tileable noise, and the JPEG writer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb mix(Rgb a, Rgb b, float f) { return a * (1 - f) + b * f; }

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row 0 is the top row
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {}
    Rgb& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Three-component baseline JPEG, no chroma subsampling; false on an I/O error.
bool writeJpeg(const std::string& path, const Image& image, int quality);

// Value noise that tiles with the given integer periods (in lattice cells).
float tileNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Sum of octaves of tileNoise, each twice the frequency; result about 0..1.
float tileFbm(float x, float y, int periodX, int periodY, int octaves, uint32_t seed);
float hash01(uint32_t a, uint32_t b, uint32_t seed);

inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float smoothstep(float a, float b, float v) {
    float t = clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}

}  // namespace mkdata
