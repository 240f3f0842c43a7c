// The layer's own image code, reachable from a file that also sees real GL: GLU's mipmap
// pyramid as the layer builds it.
#pragma once

#include <cstdint>
#include <vector>

struct ImageLevel {
    int width, height;
    std::vector<uint8_t> pixels;
};

std::vector<ImageLevel> layerMipmaps(int components, int width, int height, const uint8_t* pixels,
                                     int maxSize);
