// The program's long-lived objects, all with static storage.
#pragma once

#include <GL/gl.h>

#include "assets/bitmap_font.h"
#include "assets/mesh.h"
#include "audio/sound_system.h"
#include "platform/gl_window.h"

// Gives other sources access to the objects defined in globals.cpp; the order of definitions there
// decides construction and destruction, and the order of these declarations has no effect.
extern GLWindow mainWindow;
extern Mesh meshMasad, meshMasai, meshTavan, meshTop, meshYer, meshOrta, meshBasi, meshTakalar,
    meshTakasi, meshAski;
extern SoundSystem soundSystem;
extern BitmapFont font;
extern GLuint texMasa, texMavi, texTavan, texBeyaz, texKirmizi, texSari, texYer, texOrta, texBas;
extern GLuint texPointerImage, texPointerMask;
