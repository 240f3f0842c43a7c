// mkdata OUTPUT_DIR: writes the game's whole data directory (models, pictures, font,
// music, effect) into OUTPUT_DIR.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/data_files.h"
#include "font.h"
#include "models.h"
#include "music.h"
#include "textures.h"

namespace fs = std::filesystem;
using namespace mkdata;

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Set by report on a failed write and turned into the exit status at the end of main, so one bad
// file does not stop the others from being written.
bool failed = false;

void report(bool ok, const fs::path& path, const std::string& what) {
    if (ok) {
        // The size is read back from disk, so the writer must have closed the file before report
        // runs; mesh and picture ensure this by calling the writer in the argument list.
        std::printf("  %-22s %8ju bytes  %s\n", path.filename().c_str(),
                    static_cast<uintmax_t>(fs::file_size(path)), what.c_str());
    } else {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        failed = true;
    }
}

void mesh(const fs::path& path, const MeshBuilder& m) {
    report(writeMesh(path.string(), m), path, std::to_string(m.triangleCount()) + " triangles");
}

void picture(const fs::path& path, const Image& img, int quality = 92) {
    report(writeJpeg(path.string(), img, quality), path,
           std::to_string(img.width) + "x" + std::to_string(img.height));
}

void bytes(const fs::path& p, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(p.c_str(), "wb");
    bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing also flushes, so a full disk may show up only here. The file is closed even after a
    // short write, and a failed open skips both steps.
    if (f && std::fclose(f) != 0) ok = false;
    report(ok, p, "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mkdata OUTPUT_DIR [FONT_FILE]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path root = argv[1];
    const char* fontFile = argc > 2 ? argv[2] : FONT;
    std::error_code ec;
// Each list entry expands to its parent folder plus a comma; the trailing comma is legal in the
// braced list below.
#define FOLDER(name, extension, variable, writer) (root / name).parent_path(),
    for (const fs::path& folder : {DATA_FILES(FOLDER)}) {
        // A folder that already exists is not an error, so repeated folders and reruns into the
        // same directory pass.
        fs::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "mkdata: cannot create %s: %s\n", folder.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    // The file list's names lie below the data directory root.
#define FILE_PATH(name, extension, variable, writer) (root / (name extension))
// The writer argument is a function name; the added () builds the mesh, which is a temporary freed
// once its file is written, before the next entry is built.
#define WRITE_MESH(name, extension, variable, writer) \
    mesh(FILE_PATH(name, extension, variable, writer), writer());
#define WRITE_PICTURE(name, extension, variable, writer) \
    picture(FILE_PATH(name, extension, variable, writer), writer());
    DATA_MESHES(WRITE_MESH)
    DATA_TEXTURES(WRITE_PICTURE)

    Image font(1, 1);
    std::string error;
    if (!makeFontImage(fontFile, FALLBACK_FONT, font, error)) {
        std::fprintf(stderr, "mkdata: %s\n", error.c_str());
        return 1;
    }
    picture(DATA_FONT(FILE_PATH), font, 95);

    bytes(DATA_MUSIC(FILE_PATH), makeMusic());
    bytes(DATA_HIT_SOUND(FILE_PATH), makeHitSound());

    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("mkdata: %s written in %.0f ms\n", root.c_str(), ms);
    // Failed writes surface here as status 1; a folder or font error has already returned 1
    // earlier, and a missing argument returned 2.
    return failed ? 1 : 0;
}
