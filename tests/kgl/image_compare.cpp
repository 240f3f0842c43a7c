/*
 * Measures how far two RGBA frames differ in red, green and blue, leaving alpha out, and writes
 * such a frame as a PPM.
 */
#include "image_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

FrameDifference compareFrames(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    FrameDifference d;
    // Frames that cannot be compared get the worst result, PSNR 0 and step 255.
    if (a.size() != b.size() || a.empty()) {
        d.maxChannel = 255;
        return d;
    }
    double squares = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) {
            const int diff = std::abs(static_cast<int>(a[i + k]) - static_cast<int>(b[i + k]));
            squares += static_cast<double>(diff) * diff;
            worst = std::max(worst, diff);
        }
        d.maxChannel = std::max(d.maxChannel, worst);
    }
    const double pixels = static_cast<double>(a.size() / 4);
    // If every colour channel is off by 1, mse is 1 and the PSNR about 48.13 dB.
    const double mse = squares / (pixels * 3);
    d.psnr = mse == 0 ? std::numeric_limits<double>::infinity()
                      : 10 * std::log10(255.0 * 255.0 / mse);
    return d;
}

bool writePpm(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // PPM starts with the top row, which is last in memory.
    for (int row = height - 1; row >= 0; --row)
        for (int col = 0; col < width; ++col)
            std::fwrite(&rgba[(static_cast<size_t>(row) * width + col) * 4], 1, 3, file);
    // Buffered bytes may only reach the disk here, so closing can fail too.
    return std::fclose(file) == 0;
}
