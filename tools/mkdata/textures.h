// The scene's pictures, made from code.
#pragma once

#include "geometry.h"
#include "image.h"

namespace mkdata {

Image makeTableWood();     // masa.jpg, with a light inlay stripe along its bottom edge
Image makeFelt();          // mavi.jpg: the lit bed and the cushions' strip
Image makeCeiling();       // tavan.jpg, an environment picture
Image makeBallMatcap(Rgb base, float pitchDegrees);  // a glossy ball of colour base
Image makeWhiteBall();     // beyaz.jpg
Image makeYellowBall();    // sari.jpg
Image makeRedBall();       // kirmizi.jpg
Image makeFloorBoards();   // yer.jpg: floor boards and a section of wall
Image makeCueWoods();      // orta.jpg
Image makeButtWoods();     // bas.jpg

}  // namespace mkdata
