// How far two RGBA frames of one size are apart, over the colour channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FrameDifference {
    double psnr = 0;        // dB; infinity when equal
    int maxChannel = 0;     // the largest difference of one channel
};

FrameDifference compareFrames(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// Bottom-up RGBA rows as a binary PPM, for looking at a failure.
bool writePpm(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
