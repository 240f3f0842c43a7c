// mkdata OUTPUT_DIR: writes the game's whole data directory (models, pictures, font,
// music, effect) into OUTPUT_DIR.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "font.h"
#include "models.h"
#include "music.h"
#include "textures.h"

namespace fs = std::filesystem;
using namespace mkdata;

namespace {

constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool failed = false;

void report(bool ok, const fs::path& path, const std::string& what) {
    if (ok) {
        std::printf("  %-22s %8ju bytes  %s\n", path.filename().c_str(),
                    static_cast<uintmax_t>(fs::file_size(path)), what.c_str());
    } else {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        failed = true;
    }
}

void mesh(const fs::path& dir, const char* name, const MeshBuilder& m) {
    fs::path p = dir / name;
    report(writeMesh(p.string(), m), p, std::to_string(m.triangleCount()) + " triangles");
}

void picture(const fs::path& dir, const char* name, const Image& img, int quality = 92) {
    fs::path p = dir / name;
    report(writeJpeg(p.string(), img, quality), p,
           std::to_string(img.width) + "x" + std::to_string(img.height));
}

void bytes(const fs::path& p, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(p.c_str(), "wb");
    bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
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
    for (const char* sub : {"model", "resim", "arabirim"}) {
        fs::create_directories(root / sub, ec);
        if (ec) {
            std::fprintf(stderr, "mkdata: cannot create %s: %s\n", (root / sub).c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    const fs::path models = root / "model";
    mesh(models, "masad.bin", makeFrame());
    mesh(models, "masai.bin", makeCloth());
    mesh(models, "tavan.bin", makeRoom());
    mesh(models, "top.bin", makeBall());
    mesh(models, "yer.bin", makeFloor());
    mesh(models, "orta.bin", makeCueBack());
    mesh(models, "basi.bin", makeCueFront());
    mesh(models, "takalar.bin", makeRackCues());
    mesh(models, "takasi.bin", makeRack());
    mesh(models, "aski.bin", makeLamp());

    const fs::path pictures = root / "resim";
    picture(pictures, "masa.jpg", makeTableWood());
    picture(pictures, "mavi.jpg", makeFelt());
    picture(pictures, "tavan.jpg", makeCeiling());
    picture(pictures, "beyaz.jpg", makeBallMatcap({0.98f, 0.97f, 0.93f}, 35));
    picture(pictures, "sari.jpg", makeBallMatcap({0.95f, 0.74f, 0.10f}, 35));
    picture(pictures, "kirmizi.jpg", makeRedBall());
    picture(pictures, "yer.jpg", makeFloorBoards());
    picture(pictures, "orta.jpg", makeCueWoods());
    picture(pictures, "bas.jpg", makeButtWoods());

    Image font(1, 1);
    std::string error;
    if (!makeFontImage(fontFile, FALLBACK_FONT, font, error)) {
        std::fprintf(stderr, "mkdata: %s\n", error.c_str());
        return 1;
    }
    picture(root / "arabirim", "font.jpg", font, 95);

    bytes(root / "fantasy.xm", makeMusic());
    bytes(root / "shoot.wav", makeHitSound());

    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("mkdata: %s written in %.0f ms\n", root.c_str(), ms);
    return failed ? 1 : 0;
}
