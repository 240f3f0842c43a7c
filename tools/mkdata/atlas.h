// Where the models and the pictures meet: the places of the pictures' parts (atlases) and
// the room's sizes, shared by models.cpp and textures.cpp.
#pragma once

namespace mkdata {

// mavi.jpg, 512 x 256: the whole bed once (rows 0..223, t above CUSHION_STRIP_T), its
// lamps' light baked in, and below it the cushions' strip (t 0..CUSHION_STRIP_T) across
// the rubber's profile, from the groove at the rail over the nose to the bed.
constexpr int FELT_W = 512, FELT_H = 256;
constexpr float CUSHION_STRIP_T = 32.0f / FELT_H;
constexpr float BED_T0 = CUSHION_STRIP_T + 1.5f / FELT_H, BED_T1 = 1 - 0.5f / FELT_H;
constexpr float BED_S0 = 0.5f / FELT_W, BED_S1 = 1 - 0.5f / FELT_W;

// The bed's extent in world x and z (under the cushions up to their backs).
constexpr float BED_X0 = -199, BED_X1 = 189, BED_Z0 = -114, BED_Z1 = 119;
// The lamp's three bulbs over the table (world x; they hang at world y 287).
constexpr float LAMP_X[3] = {-78, 0, 78};

// yer.jpg, 512 x 256: the floor boards (s 0..FLOOR_S1: one tile of FLOOR_TILE_X by
// FLOOR_TILE_Z world units, the boards running along z), and a strip of wall (s FLOOR_S1..1):
// one section of a wall, wainscot at the bottom (t 0) to the cornice (t 1). 0.8 texels a
// unit across the boards and 0.4 along them, 0.8 across the walls and 0.6 up them: magnified
// in most views, so drawn on llvmpipe's cheaper path.
constexpr int YER_W = 512, YER_H = 256;
constexpr float FLOOR_S1 = 384.0f / YER_W;
constexpr float FLOOR_TILE_X = 480, FLOOR_TILE_Z = 640;

// The walls: a twelve-sided ring around the table, flat sides facing +-x and +-z, from the
// floor up to WALL_TOP; each side in WALL_SECTIONS sections of the wall strip.
constexpr int WALL_SIDES = 12, WALL_SECTIONS = 2;
constexpr float WALL_APOTHEM = 580, FLOOR_Y = -110, WALL_TOP = 300;
// Wainscot and chair rail heights above the floor, for the wall strip's picture.
constexpr float WAINSCOT_TOP = 95, CHAIR_RAIL = 104, CORNICE = 388;

}  // namespace mkdata
