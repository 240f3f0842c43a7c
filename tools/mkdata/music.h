// The music module and the hit effect, as file contents.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata {

std::vector<uint8_t> makeMusic();      // fantasy.xm
std::vector<uint8_t> makeHitSound();   // shoot.wav

}  // namespace mkdata
