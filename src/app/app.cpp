// The process entry, the start-up order, one frame, and the window procedure.
#include "app/app.h"

#include "assets/bitmap_font.h"
#include "assets/jpeg_texture.h"
#include "audio/sound_system.h"
#include "data/data_files.h"
#include "game/free_play.h"
#include "game/menu.h"
#include "game/pointer_images.h"
#include "game/scene.h"
#include "game/table.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"

int32_t startGame(HINSTANCE instance, int32_t width, int32_t height, int32_t bitsPerPixel,
                  const char* caption, const char* className) {
    if (!mainWindow.create(instance, width, height, bitsPerPixel, caption, className)) {
        mainWindow.showWarning(CP1254("Pencere Olusturulamadi!"));
        return 0;
    }

    // A missing file leaves its texture at 0 or its mesh empty; the game runs on.
#define LOAD_TEXTURE(name, extension, variable, writer) \
    loadJpegTexture(&variable, DATA_DIRECTORY name);
#define LOAD_MESH(name, extension, variable, writer) variable.load(DATA_DIRECTORY name extension);
    DATA_TEXTURES(LOAD_TEXTURE)
    DATA_MESHES(LOAD_MESH)
#undef LOAD_TEXTURE
#undef LOAD_MESH

    font.build(mainWindow.height);
    loadJpegTexture(&font.textureA, DATA_FONT(DATA_PATH_STEM));
    loadJpegTexture(&font.textureB, DATA_FONT(DATA_PATH_STEM));

    mainWindow.makeRawTexture(&texPointerImage, POINTER_SIZE, POINTER_SIZE, pointerImage);
    mainWindow.makeRawTexture(&texPointerMask, POINTER_SIZE, POINTER_SIZE, pointerMask);

    resetTable();
    currentMode = MODE_MENU;
    soundSystem.init(mainWindow.window);
    // The first frame's time is the whole loading time; measuring restarts here.
    mainWindow.timer.tick();
    return 1;
}

void runFrame() {
    soundSystem.update(mainWindow.window);
    mainWindow.beginFrame(true);
    switch (currentMode) {
    case MODE_MENU:
        menuFrame();
        break;
    case MODE_RESET:
        // This frame shows only the cleared screen; the menu draws from the next one.
        resetTable();
        currentMode = MODE_MENU;
        break;
    case MODE_FREE_PLAY:
        freePlayFrame();
        break;
    default:
        break;
    }
    mainWindow.endFrame();
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_SIZE:
        mainWindow.setPerspective();
        break;
    case WM_CLOSE:
        // The window stays until the shutdown destroys it.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!startGame(instance, 1024, 768, 32, CP1254("Kinesis 0.01"),
                   CP1254("Vantor Engine Game Maker"))) {
        mainWindow.showWarning(CP1254("Program acilamadi!"));
        return 0;
    }
    MSG message;
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) break;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            runFrame();
        }
    }
    mainWindow.destroy();
    return 0;
}
