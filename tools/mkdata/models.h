// The game's ten models, built from code.
#pragma once

#include "geometry.h"

namespace mkdata {

MeshBuilder makeCloth();      // masai.bin: cloth bed and cushion rubber
MeshBuilder makeFrame();      // masad.bin: rails with diamonds, apron, cabinet body
MeshBuilder makeBall();       // top.bin
MeshBuilder makeCueFront();   // basi.bin: tip, ferrule and shaft (drawn with orta.jpg)
MeshBuilder makeCueBack();    // orta.bin: butt (drawn with bas.jpg)
MeshBuilder makeFloor();      // yer.bin: floor boards and the panelled walls
MeshBuilder makeRoom();       // tavan.bin: the ceiling above the walls
MeshBuilder makeRackCues();   // takalar.bin
MeshBuilder makeRack();       // takasi.bin
MeshBuilder makeLamp();       // aski.bin

}  // namespace mkdata
