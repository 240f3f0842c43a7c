// Compares the game's frames drawn on real GL with those drawn on our layer (game_frames.cpp
// writes both) and prints the PSNR of each.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image_compare.h"

namespace {

// The frames of one PPM as bottom-up RGBA rows, as compareFrames takes them.
bool readPpm(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    // The short-circuit matters to the caller too: width and height may be unset after a failure.
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255)
        return false;
    // One whitespace byte ends the header; it must be skipped or every sample would shift by one
    // byte.
    in.get();
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
        return false;
    // PPM has no alpha, so it is filled with 255. The rows are flipped as well: with height 768,
    // file row 0 lands in row 767.
    rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                rgba[((static_cast<size_t>(height - 1 - y)) * width + x) * 4 + k] =
                    rgb[(static_cast<size_t>(y) * width + x) * 3 + k];
    return true;
}

}  // namespace

// Exits with 0 when both frames reach MIN_PSNR, 1 when one falls short or cannot be compared, and
// 2 on wrong usage.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s GL_DIR LAYER_DIR MIN_PSNR\n", argv[0]);
        return 2;
    }
    const double minPsnr = std::stod(argv[3]);
    int failures = 0;
    for (const char* name : {"menu", "freeplay"}) {
        // Unset until readPpm fills them; the sizes are compared only after both reads have
        // succeeded.
        int w1, h1, w2, h2;
        std::vector<uint8_t> a, b;
        if (!readPpm(std::string(argv[1]) + "/" + name + ".ppm", w1, h1, a) ||
            !readPpm(std::string(argv[2]) + "/" + name + ".ppm", w2, h2, b) || w1 != w2 ||
            h1 != h2) {
            std::fprintf(stderr, "%s: a frame is missing or unreadable\n", name);
            ++failures;
            continue;
        }
        const FrameDifference d = compareFrames(a, b);
        std::printf("%s: PSNR %.2f dB, largest channel step %d\n", name, d.psnr, d.maxChannel);
        // Written as a negated >= so that a NaN would fail as well; equal frames have infinite
        // PSNR and pass.
        if (!(d.psnr >= minPsnr)) {
            std::fprintf(stderr, "%s: below %.1f dB\n", name, minPsnr);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
