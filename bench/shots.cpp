// Pictures of the game's screens for comparing two builds: the menu, free play from six
// fixed camera positions and the rolling overview, drawn at 1024 x 768 into the test
// backend's offscreen context.
//
//   bench_shots --out DIR [--data DIR]   writes DIR/<name>.ppm (and the rolling overview)
//   bench_shots --menu-at MS --out DIR [--data DIR]
//                                        writes DIR/menu-at-MS.ppm: the menu as the game draws
//                                        it with its clock standing at 0, then stepped to MS
//                                        (the browser page's ?clock=0, then Module.testClockMs)
//   bench_shots --compare A B            PSNR of each picture in A against the same in B
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "fake_control.h"
#include "game/scene.h"
#include "game/table.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"

namespace {

struct View {
    const char* name;
    float distance, height, pitch, yaw;
};

// The first free-play view, the corners of the orbit's range, the nearest the camera
// comes to the balls and the highest near camera tilted up (the lamp from below).
constexpr View views[] = {{"view-start", 400, 50, 30, 0},
                          {"view-closeup", 150, 20, 25, 0},
                          {"view-overhead", 500, 250, 60, 0},
                          {"view-low", 500, 0, -10, 90},
                          {"view-near", 40, 0, -10, 200},
                          {"view-high-side", 500, 250, 20, 300},
                          {"view-under-lamp", 40, 250, -10, 0}};

bool shoot(const std::string& path) {
    bool ok = false;
    fake::setSwapHook([&](int) { ok = fake::writeFramePpm(path); });
    runFrame();
    fake::setSwapHook(nullptr);
    if (!ok) std::fprintf(stderr, "bench_shots: could not write %s\n", path.c_str());
    return ok;
}

int takeShots(const std::string& out, const std::string& data) {
    if (chdir(data.c_str()) != 0) {
        std::perror(data.c_str());
        return 1;
    }
    if (!startGame(GetModuleHandleA(nullptr), 1024, 768, 32, CP1254("Kinesis 0.01"), "shots") ||
        !texMavi) {
        std::fprintf(stderr, "bench_shots: start-up or data load failed\n");
        return 1;
    }
    mainWindow.timer.frameTime = 0;  // nothing moves between pictures
    std::memset(mainWindow.input.keyState, 0, sizeof mainWindow.input.keyState);
    // The offscreen context applies the tracked colour material only after the first colour
    // change, so one frame first brings the scene to the look it keeps.
    currentMode = MODE_FREE_PLAY;
    runFrame();
    resetTable();
    spinAngle = 20;
    mainWindow.input.mouseX = 250;
    mainWindow.input.mouseY = 300;
    currentMode = MODE_MENU;
    bool ok = shoot(out + "/menu.ppm");
    currentMode = MODE_FREE_PLAY;
    for (const View& v : views) {
        resetTable();
        Camera.distance = v.distance;
        Camera.height = v.height;
        Camera.pitch = v.pitch;
        Camera.yaw = v.yaw;
        ok = shoot(out + "/" + v.name + ".ppm") && ok;
    }
    // The fixed overview that free play shows while the cue ball rolls (it stays in place:
    // the clock stands still).
    resetTable();
    cueBall.speed = 1;
    ok = shoot(out + "/overview.ppm") && ok;
    resetTable();
    return ok ? 0 : 1;
}

// The game as it runs, every frame through runFrame, with the counter standing still: the
// table does not turn, and the pointer stays where the start-up found the cursor, (0, 0).
int menuAt(const std::string& out, const std::string& data, long ms) {
    if (chdir(data.c_str()) != 0) {
        std::perror(data.c_str());
        return 1;
    }
    fake::setCounterStep(0);
    if (!startGame(GetModuleHandleA(nullptr), 1024, 768, 32, CP1254("Kinesis 0.01"), "shots") ||
        !texMavi) {
        std::fprintf(stderr, "bench_shots: start-up or data load failed\n");
        return 1;
    }
    for (int i = 0; i < 5; ++i) runFrame();
    // One step of the clock: the frame after it turns the table by the whole step.
    fake::queueCounterReadings(
        {fake::counterValue() + int64_t(ms) * mainWindow.timer.frequency / 1000});
    for (int i = 0; i < 3; ++i) runFrame();
    return shoot(out + "/menu-at-" + std::to_string(ms) + ".ppm") ? 0 : 1;
}

// A binary PPM as written by the test backend: "P6\n<w> <h>\n255\n" and the pixels.
bool readPpm(const std::string& path, int& w, int& h, std::vector<unsigned char>& rgb) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> w >> h >> maxValue) || magic != "P6" || maxValue != 255 || w <= 0 ||
        h <= 0 || w > 16384 || h > 16384)
        return false;
    in.get();
    rgb.resize(size_t(w) * h * 3);
    return bool(in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
}

int compare(const std::string& a, const std::string& b) {
    std::printf("%-16s %10s %12s %14s\n", "picture", "PSNR dB", "max diff", "pixels > 8");
    int status = 0;
    std::vector<std::string> names = {"menu"};
    for (const View& v : views) names.push_back(v.name);
    names.push_back("overview");
    for (const auto& n : names) {
        int wa, ha, wb, hb;
        std::vector<unsigned char> pa, pb;
        if (!readPpm(a + "/" + n + ".ppm", wa, ha, pa) || !readPpm(b + "/" + n + ".ppm", wb, hb, pb) ||
            wa != wb || ha != hb) {
            std::printf("%-16s missing or of different sizes\n", n.c_str());
            status = 1;
            continue;
        }
        double sum = 0;
        int maxDiff = 0;
        long far = 0;
        for (size_t i = 0; i < pa.size(); i += 3) {
            int pixelMax = 0;
            for (int c = 0; c < 3; ++c) {
                int d = int(pa[i + c]) - int(pb[i + c]);
                sum += double(d) * d;
                pixelMax = std::max(pixelMax, std::abs(d));
            }
            maxDiff = std::max(maxDiff, pixelMax);
            if (pixelMax > 8) ++far;
        }
        double mse = sum / double(pa.size());
        if (mse == 0)
            std::printf("%-16s %10s %12d %14ld\n", n.c_str(), "identical", maxDiff, far);
        else
            std::printf("%-16s %10.2f %12d %14ld\n", n.c_str(), 10 * std::log10(255.0 * 255.0 / mse),
                        maxDiff, far);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, data = KINESIS_BUILD_DIR;
    long menuMs = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--compare" && i + 2 < argc) return compare(argv[i + 1], argv[i + 2]);
        if (arg == "--menu-at" && i + 1 < argc) {
            char* end = nullptr;
            menuMs = std::strtol(argv[++i], &end, 10);
            if (*end || menuMs < 0 || menuMs > 86400000) {
                out.clear();
                break;
            }
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr,
                     "usage: bench_shots --out DIR [--data DIR]   (DIR holds veri/)\n"
                     "       bench_shots --menu-at MS --out DIR [--data DIR]\n"
                     "       bench_shots --compare DIR_A DIR_B\n");
        return 2;
    }
    if (out[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) out = std::string(cwd) + "/" + out;
    }
    int status = menuMs >= 0 ? menuAt(out, data, menuMs) : takeShots(out, data);
    std::fflush(stdout);
    std::_Exit(status);
}
