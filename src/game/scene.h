// The 3D scene: table and room, the three spinning balls, the cue.
#pragma once

void drawRoom(float angle);
void drawBalls();
void drawCue(float heading);
