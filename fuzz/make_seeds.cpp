// Writes the small starting corpora for the fuzz targets: a few valid mesh files and JPEG
// pictures of each kind libjpeg decodes, plus a list file of each set for -seed_inputs=@.
#include <cstdio>
#include <string>
#include <vector>

#include "assets/fixtures.h"

namespace {

// Builds two sets of seed inputs, mesh and jpeg, under the directory given on the command line.
// main makes the file contents in memory with meshFile and the fixtures encoder, and writeSet
// stores them as seed0, seed1 and so on, with their paths in a list file beside the set's
// directory.
void writeSet(const std::string& dir, const std::string& set,
              const std::vector<std::vector<uint8_t>>& files) {
    std::filesystem::create_directories(dir + "/" + set);
    std::string list;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = dir + "/" + set + "/seed" + std::to_string(i);
        fixtures::writeFile(path, files[i]);
        // Paths are joined by commas without a trailing one, as in out/mesh/seed0,out/mesh/seed1,
        // so the output directory's name must not contain a comma.
        list += (i ? "," : "") + path;
    }
    FILE* out = std::fopen((dir + "/" + set + ".list").c_str(), "w");
    std::fputs(list.c_str(), out);
    std::fclose(out);
}

// Takes one vertex count per group; an empty list gives a file without groups. The size passed at
// the end is 20 bytes, 48 per group and 44 per vertex, so {3, 3} gives 20 + 96 + 264 = 380. The
// mesh fuzz target checks accepted input against the same sum.
std::vector<uint8_t> meshFile(const std::vector<int32_t>& counts) {
    fixtures::MeshBytes file;
    file.header(static_cast<int32_t>(counts.size()), 1, 2);
    size_t total = 0;
    for (int32_t v : counts) {
        file.group(v);
        total += static_cast<size_t>(v);
    }
    for (size_t g = 0; g < counts.size(); ++g) file.auxRecord(g);
    return file.offsetTaggedUpTo(20 + 48 * counts.size() + 44 * total).bytes;
}

// Components of a pixel lie side by side, row after row. Values wrap at 256: x 23, y 15, c 2 gives
// 616, stored as 104.
std::vector<uint8_t> gradient(int width, int height, int components) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels.push_back(static_cast<uint8_t>(x * 16 + y * 8 + c * 64));
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    writeSet(dir, "mesh", {meshFile({}), meshFile({3}), meshFile({3, 3}), meshFile({0, 6}),
                           meshFile({36})});

    using fixtures::encodeJpeg;
    writeSet(dir, "jpeg",
             {encodeJpeg(3, 2, 3, gradient(3, 2, 3)),
              encodeJpeg(8, 8, 1, gradient(8, 8, 1), {.quality = 75}),
              encodeJpeg(5, 3, 4, gradient(5, 3, 4), {.quality = 90}),
              encodeJpeg(16, 16, 3, gradient(16, 16, 3), {.quality = 60, .progressive = true}),
              encodeJpeg(17, 9, 3, gradient(17, 9, 3), {.quality = 50, .subsampled = true}),
              encodeJpeg(24, 16, 3, gradient(24, 16, 3), {.quality = 80, .restartRows = 1}),
              encodeJpeg(9, 9, 3, gradient(9, 9, 3), {.quality = 70, .arithmetic = true}),
              // A few hundred bytes announcing 65500 x 65500 pixels.
              fixtures::jpegAnnouncing(65500, 65500)});
    return 0;
}
