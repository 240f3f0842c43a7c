// The one window object: full-screen window and display mode, GL context and render
// state, the screen-space helpers and the per-frame begin and end.
#pragma once

#include <GL/gl.h>

#include "input/input_system.h"
#include "os/win32.h"
#include "platform/frame_timer.h"

class GLWindow {
public:
    GLWindow();
    ~GLWindow();

    int32_t create(HINSTANCE instance, int32_t width, int32_t height, int32_t bitsPerPixel,
                   const char* caption, const char* className);
    void destroy();
    void showWarning(const char* text);

    // Context and render state.
    int32_t initGL(int32_t depthBits, int32_t colorBits);
    int32_t createContext(int32_t depthBits, int32_t colorBits);
    int32_t setupRenderState();
    void setupLights();
    void setupMaterial();
    void setPerspective();
    GLuint createBlankTexture();

    // Screen-space helpers.
    void beginFrame(bool clearColour);
    void endFrame();
    void setOverlayMode(int32_t mode);
    void setSphereMapping(int32_t mode);
    int32_t pointInRect(float x, float y, float w, float h, float px, float py);
    void drawScreenRect(GLuint texture, float x, float y, float w, float h);
    void makeRawTexture(GLuint* textureOut, int32_t width, int32_t height, const uint8_t* pixels);

    HINSTANCE instance;
    HWND window;
    HDC deviceContext;
    HGLRC renderContext;
    FrameTimer timer;
    char className[150];
    char caption[150];
    int32_t width;
    int32_t height;
    float fieldOfView;
    float nearPlane;
    float farPlane;
    InputSystem input;
    float lightColour[4];
    GLuint blankTexture;
};

// The one window, defined with the other long-lived objects by the program.
extern GLWindow mainWindow;

// The window procedure GLWindow::create registers; the program defines it, as it does WinMain.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
