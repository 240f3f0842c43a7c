// Draws the game's menu and a free-play frame offscreen with the data of the build and writes
// them as PPM pictures into the folder given. Built twice: on real GL, and with the game's
// sources on our GL layer (KINESIS_ON_KGL), so that the two can be compared.
#ifdef KINESIS_ON_KGL
#include <EGL/egl.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "fake_control.h"
#include "game/scene.h"
#include "game/table.h"
#include "platform/gl_window.h"

namespace {

bool drawFrame(const std::string& path) {
    bool written = false;
    fake::setSwapHook([&](int) { written = fake::writeFramePpm(path); });
    runFrame();
    fake::setSwapHook(nullptr);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
#ifdef KINESIS_ON_KGL
    kgl::createContextOnFirstUse([] { return eglGetCurrentContext() != EGL_NO_CONTEXT; });
#endif
    fake::resetAll();
    std::filesystem::current_path(KINESIS_BUILD_DIR);  // where veri/ is
    if (startGame(fake::moduleHandle(), 1024, 768, 32, "Kinesis 0.01", "frames") != 1) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    mainWindow.timer.frameTime = 0;
    std::memset(mainWindow.input.keyState, 0, sizeof mainWindow.input.keyState);
    // As the picture tests do: one free-play frame first, so that Mesa's late colour material
    // has caught up on the real-GL side.
    currentMode = MODE_FREE_PLAY;
    runFrame();
    resetTable();
    spinAngle = 20;
    mainWindow.input.mouseX = 250;
    mainWindow.input.mouseY = 300;
    currentMode = MODE_MENU;
    if (!drawFrame((out / "menu.ppm").string())) return 1;
    objectBalls[0].hitByCue = 1;
    objectBalls[1].hitByCue = 1;
    currentMode = MODE_FREE_PLAY;
    if (!drawFrame((out / "freeplay.ppm").string())) return 1;
    fake::resetAll();
    return 0;
}
