// GLWindow's render state (clear, depth, lights, material, projection, blank texture) and
// the screen-space helpers the frame, the menu and the overlay draw with.
#include <GL/glu.h>

#include <vector>

#include "platform/gl_window.h"

// Called by initGL once createContext has made a context current; GL calls made earlier would have
// no effect. It always returns 1.
int32_t GLWindow::setupRenderState() {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    // A fragment at equal depth passes, so a later pass over the same geometry replaces the
    // earlier one.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Normals are brought back to unit length after the model-view transform, so scaled models
    // keep correct lighting.
    glEnable(GL_NORMALIZE);
    glLineWidth(1.0f);
    // The lights come before the material, because setupMaterial reads the colour that setupLights
    // leaves in lightColour.
    setupLights();
    setupMaterial();
    // Clockwise polygons are the front faces, the order in which drawScreenRect gives its corners.
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT, GL_FILL);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    setPerspective();
    return 1;
}

namespace {

void setColour(float* colour, float r, float g, float b, float a) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

}  // namespace

// Set while the model-view matrix is the identity: the lights live in eye coordinates.
void GLWindow::setupLights() {
    const GLfloat ambient0[] = {0, 0, 0, 1};
    const GLfloat position0[] = {0, 50, 0, 1};
    const GLfloat specular0[] = {0.2f, 0.2f, 0.2f, 1};
    const GLfloat spotDirection0[] = {0, -1, 0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient0);
    // lightColour is refilled for each light; glLightfv copies the values, so lights already set
    // keep theirs.
    setColour(lightColour, 0.7f, 0.7f, 0.7f, 1);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightColour);
    glLightfv(GL_LIGHT0, GL_POSITION, position0);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular0);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection0);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0);
    // A cutoff of 180 means no cone: the light shines in every direction, and with attenuation 1,
    // 0, 0 it does not fade with distance.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0);
    glEnable(GL_LIGHT0);

    const GLfloat position1[] = {0, 50, -300, 1};
    // Lights 1 and 2 set no specular colour, and GL's default for them is black, so only light 0
    // makes highlights.
    setColour(lightColour, 0.5f, 0.3f, 0.3f, 1);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, lightColour);
    glLightfv(GL_LIGHT1, GL_POSITION, position1);
    glEnable(GL_LIGHT1);

    const GLfloat position2[] = {0, 25, 300, 1};
    setColour(lightColour, 0.3f, 0.4f, 0.3f, 1);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, lightColour);
    glLightfv(GL_LIGHT2, GL_POSITION, position2);
    glEnable(GL_LIGHT2);

    glEnable(GL_LIGHTING);
}

void GLWindow::setupMaterial() {
    const GLfloat ambient[] = {0.01f, 0.01f, 0.01f, 1};
    const GLfloat specular[] = {0.1f, 0.1f, 0.1f, 1};
    const GLfloat emission[] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    // lightColour still holds light 2's diffuse colour here: 0.3, 0.4, 0.3.
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, lightColour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 64);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // With GL's default colour-material mode, glColor now drives the ambient and diffuse material,
    // so the white set in setOverlayMode reaches lit surfaces too.
    glEnable(GL_COLOR_MATERIAL);
}

void GLWindow::setPerspective() {
    // Guards the division below; the 1 is stored in the member, so later users of height see it as
    // well.
    if (height == 0) height = 1;
    // The viewport is the full display whatever the stored size.
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect ratio is, for example, 1024 / 768 = 1.333; anything nearer than 15 or farther
    // than 2000 is clipped.
    gluPerspective(45, static_cast<double>(width) / static_cast<double>(height), 15, 2000);
    // Model-view stays selected on return: beginFrame loads its identity without choosing a matrix
    // first.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Needs a current context, leaves the new texture bound and hands its name to the caller. All
// 1,048,576 bytes are zero, so every texel is transparent black.
GLuint GLWindow::createBlankTexture() {
    std::vector<uint8_t> pixels(512 * 512 * 4, 0);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's default minifying filter expects mipmaps; with only level 0 loaded, the texture would
    // be incomplete and not drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

// Depth is cleared on every call; with clearColour false the colours already in the buffer stay as
// the background.
void GLWindow::beginFrame(bool clearColour) {
    input.poll();
    glClear(clearColour ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void GLWindow::endFrame() {
    glFlush();
    glFinish();
    SwapBuffers(deviceContext);
    // Ticking after the swap makes frameTime run from one swap to the next, including the turn
    // SwapBuffers gives the browser in the page.
    timer.tick();
}

// Mode 1 pushes the projection and mode 0 pops it, so calls must come in pairs; other values do
// nothing. The model-view matrix is not saved: after mode 1 it is the identity.
void GLWindow::setOverlayMode(int32_t mode) {
    if (mode == 1) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        // One unit is one pixel, with the origin at the bottom left; drawScreenRect flips its y
        // for this.
        glOrtho(0, width, 0, height, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glViewport(0, 0, width, height);
        glClear(GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        // Both modes turn blending off, so a caller that wants it must enable it after this call.
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
    } else if (mode == 0) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        glViewport(0, 0, width, height);
        glColor3f(1, 1, 1);
    }
}

// Mode 1 makes GL derive texture coordinates from the eye-space normal and view direction,
// overriding glTexCoord; any other value restores the given coordinates.
void GLWindow::setSphereMapping(int32_t mode) {
    if (mode == 1) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

// The edges are outside: with x = 10 and w = 20, px = 11 to 29 hits, while 10 and 30 miss.
int32_t GLWindow::pointInRect(float x, float y, float w, float h, float px, float py) {
    return (px > x && px < x + w && py > y && py < y + h) ? 1 : 0;
}

void GLWindow::drawScreenRect(GLuint texture, float x, float y, float w, float h) {
    // y counts down from the top of the screen, while the overlay projection counts up. With
    // height 768, y = 100 and h = 50, top is 668 and bottom is 618.
    const float top = static_cast<float>(height) - y;
    const float bottom = static_cast<float>(height) - (y + h);
    glPushMatrix();
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(x, top, 0);
    glTexCoord2f(1, 1);
    glVertex3f(x + w, top, 0);
    glTexCoord2f(1, 0);
    glVertex3f(x + w, bottom, 0);
    glTexCoord2f(0, 0);
    glVertex3f(x, bottom, 0);
    glEnd();
    glPopMatrix();
}

// Expects tightly packed RGB, textureWidth * textureHeight * 3 bytes. The caller owns the name
// written to textureOut.
void GLWindow::makeRawTexture(GLuint* textureOut, int32_t textureWidth, int32_t textureHeight,
                              const uint8_t* pixels) {
    glGenTextures(1, textureOut);
    // GL's default alignment of 4 would expect padded rows: a row 5 pixels wide has 15 bytes, but
    // GL would step 16 and skew the image. The setting stays in force for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, *textureOut);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, textureWidth, textureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
