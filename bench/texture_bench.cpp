// Load time of JPEG textures in the test backend's offscreen context: camera photos of
// 4000 x 3000, 6000 x 4000 and 8000 x 6000 pixels against the shipped pictures, in one run. Prints the
// median of the runs for each picture (the whole loadJpegTexture, finished on the GPU side),
// the texture it gave, and its cost over the mean of the shipped ones.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/fixtures.h"
#include "assets/jpeg_texture.h"
#include "fake_control.h"

namespace {

using Clock = std::chrono::steady_clock;

// A camera-like picture: smooth light across the frame, fine texture and hard edges, so that
// the coder has the work of a real photo (4:2:0 chroma, quality 90, as cameras write).
std::vector<uint8_t> photoPixels(int width, int height) {
    // The product is taken in size_t because the cast comes first. The largest photo, 8000 x 6000,
    // needs 144,000,000 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    // The fixed seed makes the grain repeat, so each run of the benchmark encodes the same pixels
    // for a given size.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double u = double(x) / width, v = double(y) / height;
            // Integer division cuts the frame into cells of 97 x 61 pixels, and a cell is striped
            // when its column plus row is a multiple of 5. The bands therefore run diagonally:
            // cell (0, 0) is striped, and so are (5, 0) and (4, 1).
            const bool stripe = ((x / 97) + (y / 61)) % 5 == 0;
            // The top five bits give 0 to 31, so grain runs from -16 to 15.
            const int grain = static_cast<int>(noise >> 27) - 16;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            const double light = 0.5 + 0.5 * std::sin(6.0 * u + 3.0 * v);
            // Clamping comes before the cast because converting a double outside the range of
            // uint8_t is undefined. Red can reach 40 + 180 + 15 + 60 = 295, and blue can fall to
            // about 200 - 150 - 16 - 80 = -46.
            p[0] = static_cast<uint8_t>(std::clamp(40 + 180 * light + grain + (stripe ? 60 : 0), 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(90 + 120 * v + grain, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(200 - 150 * u + grain - (stripe ? 80 : 0), 0.0, 255.0));
        }
    }
    return pixels;
}

// Returns the path without its extension, because loadJpegImage appends ".jpg" itself; whoever
// opens or removes the file directly must add it. An empty string means the file could not be
// created.
std::string writePhoto(const std::string& dir, int width, int height) {
    const std::string name = dir + "/photo" + std::to_string(width) + "x" + std::to_string(height);
    FILE* out = std::fopen((name + ".jpg").c_str(), "wb");
    if (!out) return "";
    fixtures::writeJpeg(out, width, height, 3, photoPixels(width, height),
                        {.quality = 90, .subsampled = true});
    std::fclose(out);
    return name;
}

// One printed line. The sizes come from the last run, while the two times are medians over all
// runs.
struct Result {
    std::string label;
    double ms = 0;
    double decodeMs = 0;  // loadJpegImage alone, at the scale the texture asks for
    // The picture size is the one of the whole image; the decoded size is that of the pixel buffer
    // the decoder returned.
    int32_t pictureWidth = 0, pictureHeight = 0, decodedWidth = 0, decodedHeight = 0;
    GLint width = 0, height = 0;
};

// Takes a copy, so the caller's order survives the sort. The list must not be empty. With an even
// count the upper of the two middle values is returned: 4 runs give the third smallest.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median time of `runs` loads of name, each texture deleted after it is measured, and of as
// many decodes alone.
bool timeLoads(const std::string& name, int runs, GLint maxSize, Result& result) {
    std::vector<double> times, decodes;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        // maxSize is the same limit loadJpegTexture queries and passes on, so this decode matches
        // the one inside the full load.
        const auto image = loadJpegImage(name.c_str(), {.textureSide = maxSize});
        if (!image) return false;
        decodes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        result.pictureWidth = image->fullWidth;
        result.pictureHeight = image->fullHeight;
        result.decodedWidth = image->width;
        result.decodedHeight = image->height;
    }
    // Decoding has succeeded by now, so a picture that cannot be read returns before any texture
    // work.
    for (int i = 0; i < runs; ++i) {
        GLuint texture = 0;
        // Drains GL work still queued, such as the previous texture's deletion, so it is not
        // charged to this load. The second glFinish makes the clock wait for the upload and
        // mipmaps.
        glFinish();
        const auto start = Clock::now();
        if (!loadJpegTexture(&texture, name.c_str())) return false;
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The size query reads whatever texture is bound; loadJpegTexture leaves its new one
        // bound. Both queries and the deletion come after the clock has stopped.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &result.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &result.height);
        glDeleteTextures(1, &texture);
    }
    result.ms = median(times);
    result.decodeMs = median(decodes);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = KINESIS_BUILD_DIR;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without a value fails this test and ends in the usage message.
        if (a == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (a == "--runs" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number; raising it to 1 keeps the lists handed
            // to median from being empty.
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench_textures [--runs N] [--data DIR]\n"
                                 "  DIR holds veri/ (default: the build directory)\n");
            return 2;
        }
    }
    // Has to come before the first GL call, as those need a current context.
    if (!fake::makeGLCurrent()) {
        std::fprintf(stderr, "bench_textures: no offscreen GL context\n");
        return 1;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    std::printf("renderer: %s | GL_MAX_TEXTURE_SIZE %d | median of %d loads\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), maxSize, runs);

    std::vector<std::string> shipped;
    for (const char* folder : {"/veri/resim", "/veri/arabirim"}) {
        // With an error code, a folder that cannot be opened gives an empty range instead of an
        // exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir + folder, error))
            if (entry.path().extension() == ".jpg")
                shipped.push_back((entry.path().parent_path() / entry.path().stem()).string());
    }
    // Directory order is unspecified; sorting keeps the report's lines in the same order between
    // runs.
    std::sort(shipped.begin(), shipped.end());
    // Checked before the scratch directory is made, so this exit leaves nothing behind.
    if (shipped.empty()) {
        std::fprintf(stderr, "bench_textures: no pictures in %s/veri\n", dataDir.c_str());
        return 1;
    }

    // A writable array, because mkdtemp replaces the X characters in place.
    char scratch[] = "/tmp/kinesis-bench-textures-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("mkdtemp");
        return 1;
    }
    // photoNames is filled in this order, and the last loop uses one index for both.
    struct Photo {
        int width, height;
    } photos[] = {{4000, 3000}, {6000, 4000}, {8000, 6000}};
    std::vector<std::string> photoNames;
    for (const Photo& p : photos) photoNames.push_back(writePhoto(scratch, p.width, p.height));

    std::vector<Result> results;
    double shippedTotal = 0;
    // A picture that fails is reported and skipped; the rest are still measured, and the exit
    // status becomes 1.
    bool failed = false;
    for (const std::string& name : shipped) {
        Result r;
        r.label = std::filesystem::path(name).filename().string() + ".jpg";
        if (!timeLoads(name, runs, maxSize, r)) {
            std::fprintf(stderr, "bench_textures: %s did not load\n", name.c_str());
            failed = true;
            continue;
        }
        shippedTotal += r.ms;
        results.push_back(r);
    }
    // Must be computed before the photos join results: at this point the list holds just the
    // shipped pictures that loaded. The lower bound of 1 avoids dividing by zero.
    const double shippedMean = shippedTotal / std::max<size_t>(1, results.size());
    for (size_t i = 0; i < photoNames.size(); ++i) {
        Result r;
        std::error_code error;
        r.label = "photo, " +
                  std::to_string(std::filesystem::file_size(photoNames[i] + ".jpg", error) >> 10) +
                  " KB";
        if (photoNames[i].empty() || !timeLoads(photoNames[i], runs, maxSize, r)) {
            std::fprintf(stderr, "bench_textures: %s did not load\n", r.label.c_str());
            failed = true;
        } else {
            results.push_back(r);
        }
    }

    // The ratio uses the full load time: with a shipped mean of 4 ms, a photo taking 100 ms prints
    // as 25.0.
    for (const Result& r : results)
        std::printf("%-28s %4d x %-4d %8.2f ms = %6.1f x shipped mean | decoded %4d x %-4d in "
                    "%7.2f ms | texture %d x %d\n",
                    r.label.c_str(), r.pictureWidth, r.pictureHeight, r.ms, r.ms / shippedMean,
                    r.decodedWidth, r.decodedHeight, r.decodeMs, r.width, r.height);
    std::printf("shipped pictures: %zu, mean %.2f ms\n", shipped.size(), shippedMean);

    // On a GL that takes smaller textures libjpeg's scaling does the first halvings: the
    // decode alone for the sides such a GL would allow.
    std::printf("decode alone for a GL whose largest texture side is 4096 / 2048 / 1024:\n");
    for (size_t i = 0; i < photoNames.size(); ++i) {
        std::printf("  %4d x %-4d", photos[i].width, photos[i].height);
        for (const int32_t side : {4096, 2048, 1024}) {
            // Fresh for each side, so medians do not mix texture limits.
            std::vector<double> times;
            int32_t width = 0, height = 0;
            for (int run = 0; run < runs; ++run) {
                const auto start = Clock::now();
                const auto image = loadJpegImage(photoNames[i].c_str(), {.textureSide = side});
                // Runs already timed still count; the failure message appears only when none
                // succeeded.
                if (!image) break;
                times.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                width = image->width;
                height = image->height;
            }
            if (times.empty()) {
                std::printf("  (did not decode)");
                failed = true;
                continue;
            }
            std::printf("  %4d x %-4d in %6.2f ms", width, height, median(times));
        }
        std::printf("\n");
        // Deleted after its last decode. The scratch directory must be empty by the end, since
        // std::filesystem::remove does not delete a directory with contents.
        std::filesystem::remove(photoNames[i] + ".jpg");
    }
    std::filesystem::remove(scratch);

    return failed ? 1 : 0;
}
