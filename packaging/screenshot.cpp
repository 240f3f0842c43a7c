// Renders the free-play screenshot for the software-centre metadata: the game starts on the
// test backend's offscreen GL context (no display needed), loads the build's veri/ with its
// own loaders and draws one free-play frame, which is written as a PNG.
//
//   kinesis_screenshot OUTPUT.png DIR      (DIR holds veri/)
#include <GL/gl.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "fake_control.h"
#include "game/scene.h"
#include "game/table.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"

namespace {

constexpr int W = 1024, H = 768;

// rgba: GL order, bottom row first. Written top row first, RGB, no time stamp: the same
// frame gives the same bytes.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<uint8_t> row(W * 3);
    for (int y = H - 1; y >= 0; --y) {
        for (int x = 0; x < W; ++x) std::memcpy(&row[x * 3], &rgba[(size_t(y) * W + x) * 4], 3);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kinesis_screenshot OUTPUT.png DIR\n  DIR holds veri/\n");
        return 2;
    }
    const std::string out = argv[1];
    if (chdir(argv[2]) != 0 || access("veri", R_OK) != 0) {
        std::fprintf(stderr, "kinesis_screenshot: no veri/ in %s\n", argv[2]);
        return 1;
    }
    if (!startGame(GetModuleHandleA(nullptr), W, H, 32, CP1254("Kinesis 0.01"),
                   "Vantor Engine Game Maker")) {
        std::fprintf(stderr, "kinesis_screenshot: start-up failed (no offscreen GL?)\n");
        return 1;
    }
    if (!texMasa || !texMavi || meshMasad.groups.empty() || meshTop.groups.empty()) {
        std::fprintf(stderr, "kinesis_screenshot: the data in %s/veri did not load\n", argv[2]);
        return 1;
    }

    // A first frame sets the colour material the way the real window shows it from the start
    // (offscreen, the tracked material takes effect once the current colour changes).
    mainWindow.timer.frameTime = 0;
    currentMode = MODE_FREE_PLAY;
    runFrame();

    // The table as a stroke finds it: the point from the last stroke on the result line and
    // the power bar half charged for the next one.
    resetTable();
    currentMode = MODE_FREE_PLAY;
    objectBalls[0].hitByCue = 1;
    objectBalls[1].hitByCue = 1;
    ShotPower = 15.0f;
    mainWindow.timer.frameTime = 0;
    std::memset(mainWindow.input.keyState, 0, sizeof mainWindow.input.keyState);

    std::vector<uint8_t> frame;
    fake::setSwapHook([&frame](int) { frame = fake::readPixels(0, 0, W, H); });
    runFrame();
    fake::setSwapHook(nullptr);
    if (frame.size() != size_t(W) * H * 4) {
        std::fprintf(stderr, "kinesis_screenshot: the frame could not be read back\n");
        return 1;
    }
    if (!writePng(out, frame)) {
        std::fprintf(stderr, "kinesis_screenshot: cannot write %s\n", out.c_str());
        std::remove(out.c_str());
        return 1;
    }
    return 0;
}
