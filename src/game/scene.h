// The 3D scene: table and room, the three spinning balls, the cue.
#pragma once

#include <GL/gl.h>

#include "assets/mesh.h"

// The scene's textures and meshes, loaded once at start-up; a missing file leaves 0 or an
// empty mesh.
extern GLuint texMasa, texMavi, texTavan, texBeyaz, texKirmizi, texSari, texYer, texOrta, texBas;
extern Mesh meshMasad, meshMasai, meshTavan, meshTop, meshYer, meshOrta, meshBasi, meshTakalar,
    meshTakasi, meshAski;

void drawRoom(float angle);
void drawBalls();
void drawCue(float heading);
