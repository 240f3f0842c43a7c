// The 3D scene: the table and room, the three spinning balls and the cue.
#include "game/scene.h"

#include <GL/gl.h>

#include "game/table.h"
#include "platform/gl_window.h"

namespace {

constexpr float BALL_CENTRE_HEIGHT = 8.0f;
constexpr float SPIN_RATE = 15.0f;  // degrees per second
constexpr float CUE_TILT = -15.0f;

void enableLitTexturing() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
}

// The table and room meshes are modelled in world coordinates.
void drawInPlace(GLuint texture, Mesh& mesh) {
    glBindTexture(GL_TEXTURE_2D, texture);
    mesh.drawTransformed(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
}

// Table z runs along negative world z.
void drawBall(GLuint texture, const Ball& ball) {
    glBindTexture(GL_TEXTURE_2D, texture);
    meshTop.drawTransformed(ball.x, BALL_CENTRE_HEIGHT, -ball.z, spinAngle, 1.0f, 1.0f, 1.0f,
                            1.0f, 1.0f, 1.0f);
}

}  // namespace

void drawRoom(float angle) {
    enableLitTexturing();

    drawInPlace(texMavi, meshMasai);
    drawInPlace(texMasa, meshMasad);
    drawInPlace(texOrta, meshTakalar);
    drawInPlace(texBas, meshTakasi);
    drawInPlace(texMasa, meshAski);
    drawInPlace(texYer, meshYer);

    // The ceiling twice, environment-mapped, turning against itself so its pattern drifts.
    mainWindow.setSphereMapping(1);
    glBindTexture(GL_TEXTURE_2D, texTavan);
    meshTavan.drawTransformed(0.0f, 0.0f, 0.0f, -angle, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    meshTavan.drawTransformed(0.0f, 0.0f, 0.0f, angle, 0.8f, 0.8f, 0.8f, 0.0f, 1.0f, 0.0f);
    glDisable(GL_BLEND);
    mainWindow.setSphereMapping(0);
}

void drawBalls() {
    enableLitTexturing();

    spinAngle += SPIN_RATE * mainWindow.timer.frameTime;
    if (spinAngle > 360.0f) spinAngle -= 360.0f;

    glColor3f(1.0f, 1.0f, 1.0f);
    mainWindow.setSphereMapping(1);
    drawBall(texBeyaz, cueBall);
    // Mapping goes off after the yellow ball, so the red one keeps its stored coordinates.
    for (int i = 0; i < 2; ++i) {
        drawBall(i == 0 ? texSari : texKirmizi, objectBalls[i]);
        mainWindow.setSphereMapping(0);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
}

void drawCue(float heading) {
    enableLitTexturing();
    glPushMatrix();
    glTranslatef(cueBall.x, BALL_CENTRE_HEIGHT, -cueBall.z);
    glRotatef(heading, 0.0f, 1.0f, 0.0f);
    glRotatef(CUE_TILT, 1.0f, 0.0f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, texBas);
    meshOrta.draw();
    glBindTexture(GL_TEXTURE_2D, texOrta);
    meshBasi.draw();
    glPopMatrix();
}
