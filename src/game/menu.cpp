// The main menu over the turning table: two buttons, credits, key hints, the pointer.
#include "game/menu.h"

#include <GL/gl.h>

#include "assets/bitmap_font.h"
#include "game/pointer_images.h"
#include "game/scene.h"
#include "game/table.h"
#include "input/key_codes.h"
#include "os/cp1254.h"
#include "os/win32.h"
#include "platform/gl_window.h"

int32_t pointerX = 0;
int32_t pointerY = 0;

namespace {

bool keyActive(EngineKeyCode code) {
    return mainWindow.input.getKeyState(code) != KEY_STATE_IDLE;
}

void printWhite(float x, float y, const char* text) {
    font.printColored(0, x, y, 0.0f, text, 255, 255, 255);
}

// A button under the pointer shows its text red and shifted by (5, 5); a left button
// that is down or just went up over it triggers it. Returns whether it was triggered.
bool button(float x, float y, const char* text) {
    glColor3f(1.0f, 1.0f, 1.0f);
    mainWindow.drawScreenRect(texMasa, x, y, 450.0f, 60.0f);
    if (mainWindow.pointInRect(x, y, 450.0f, 60.0f, static_cast<float>(pointerX),
                               static_cast<float>(pointerY))) {
        font.printColored(0, x + 5.0f, y + 45.0f, 0.0f, text, 255, 0, 0);
        return keyActive(KEY_MOUSE_LEFT);
    }
    printWhite(x, y + 40.0f, text);
    return false;
}

}  // namespace

void menuFrame() {
    if (keyActive(KEY_F12)) PostQuitMessage(0);

    mainWindow.setPerspective();
    glTranslatef(0.0f, -60.0f, -400.0f);
    glRotatef(40.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(spinAngle, 0.0f, 1.0f, 0.0f);

    glPushMatrix();
    drawRoom(spinAngle);
    drawBalls();
    glPopMatrix();

    mainWindow.setOverlayMode(1);
    glColor3f(1.0f, 1.0f, 1.0f);

    // The hit tests use the pointer of the previous menu frame; drawPointer refreshes it.
    if (button(350.0f, 220.0f, CP1254("Serbest Mod (Free Mode)"))) currentMode = MODE_FREE_PLAY;
    if (button(350.0f, 380.0f, CP1254("Çıkış (Exit)(F12)"))) PostQuitMessage(0);

    glColor3f(1.0f, 1.0f, 1.0f);
    mainWindow.drawScreenRect(texMasa, 590.0f, 600.0f, 410.0f, 120.0f);
    printWhite(590.0f, 630.0f, CP1254("Kinesis 0.01"));
    printWhite(590.0f, 680.0f, CP1254("Bir karambol oyunu"));
    printWhite(590.0f, 720.0f, CP1254("Teşekkürler! :)"));

    mainWindow.drawScreenRect(texMasa, 40.0f, 540.0f, 340.0f, 180.0f);
    printWhite(40.0f, 580.0f, CP1254("A-Z = CAM. UP/DOWN"));
    printWhite(40.0f, 640.0f, CP1254("S-X = CAM. ANGLE"));
    printWhite(40.0f, 700.0f, CP1254("UP/DOWN/LEFT/RIGHT"));

    drawPointer(25.0f, 35.0f);
    mainWindow.setOverlayMode(0);
}

void drawPointer(float width, float height) {
    glColor3f(1.0f, 1.0f, 1.0f);
    mainWindow.input.getMousePosition(pointerX, pointerY);
    const float x = static_cast<float>(pointerX);
    const float y = static_cast<float>(pointerY);

    // Multiply by the mask to cut a black hole, then add the white arrow into it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    mainWindow.drawScreenRect(texPointerMask, x, y, width, height);
    glBlendFunc(GL_ONE, GL_ONE);
    mainWindow.drawScreenRect(texPointerImage, x, y, width, height);
    glDisable(GL_BLEND);
}
