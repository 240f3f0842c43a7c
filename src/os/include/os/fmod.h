// The sound library's interface, as the game calls it.
#pragma once

enum FMOD_RESULT : int {
    FMOD_OK = 0,
    FMOD_ERR_INVALID_HANDLE = 32,
};

namespace FMOD {
class System;
class Sound;
class Channel;
}  // namespace FMOD
