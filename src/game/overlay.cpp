// The free-play overlay: power bar, title and result boxes, texts.
#include "game/overlay.h"

#include <GL/gl.h>

#include "assets/bitmap_font.h"
#include "game/scene.h"
#include "game/table.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"

void drawFreePlayOverlay() {
    mainWindow.setOverlayMode(1);

    // While the cue ball rolls the power is dropped, which also ends a charge after a stroke.
    if (cueBall.speed <= 0.0f)
        drawPowerBar(0.0f, 50.0f, 720.0f, ShotPower * 30.0f, 20.0f);
    else
        ShotPower = 0.0f;

    // drawPowerBar leaves the colour dark red, so white is restored before the textured boxes.
    glColor3f(1.0f, 1.0f, 1.0f);
    mainWindow.drawScreenRect(texMasa, 40.0f, 10.0f, 250.0f, 100.0f);
    font.print(0, 0, 50.0f, 40.0f, 1, 0.3f, CP1254("Serbest Mod"));
    font.print(0, 0, 50.0f, 70.0f, 1, 0.3f, CP1254("(Free Mode)"));
    font.print(0, 0, 50.0f, 100.0f, 1, 0.0f, CP1254("Zirko"));

    mainWindow.drawScreenRect(texMasa, 600.0f, 10.0f, 400.0f, 100.0f);
    // stepBalls sets these flags on contact with the cue ball; one hit alone still selects the
    // second text.
    const bool scored = objectBalls[0].hitByCue && objectBalls[1].hitByCue;
    font.print(0, 0, 610.0f, 50.0f, 1, 0.0f,
               scored ? CP1254("Tebrikler sayi. :)") : CP1254("Tekrar deneyin. :("));
    font.print(0, 0, 610.0f, 100.0f, 1, 0.4f, CP1254("Mouse Sag(Right) -Kuvvet(Force)"));

    mainWindow.setOverlayMode(0);
}

// The middle of the bar's left end sits at (x, y), and the bar turns around it by angle degrees. A
// ShotPower of 2 arrives here as length 60.
void drawPowerBar(float angle, float x, float y, float length, float halfWidth) {
    glColor3f(0.8f, 0.0f, 0.0f);
    // The quad has no texture coordinates, so texturing stays off until it is drawn.
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    // y is measured down from the top: at a window height of 768, 720 becomes 48.
    glTranslatef(x, static_cast<float>(mainWindow.height) - y, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, halfWidth);
    glVertex2f(length, halfWidth);
    glVertex2f(length, -halfWidth);
    glVertex2f(0.0f, -halfWidth);
    glEnd();
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
}
