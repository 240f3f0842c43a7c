// The music loop and the hit effect over the sound library; every failure is shown.
#pragma once

#include <cstdint>

#include "os/fmod.h"
#include "os/win32.h"

class SoundSystem {
public:
    SoundSystem() {}
    ~SoundSystem() {}

    bool init(HWND window);
    void update(HWND window);
    void playHit(HWND window);
    void report(HWND window, FMOD_RESULT result);

    FMOD::System* system = nullptr;
    FMOD::Sound* music = nullptr;
    FMOD::Sound* hitSound = nullptr;
    FMOD::Channel* musicChannel = nullptr;
    FMOD::Channel* effectChannel = nullptr;
    FMOD_RESULT lastResult = FMOD_OK;
    uint32_t fmodVersion = 0;
    char message[252] = {};
    uint32_t musicPositionMs = 0;
    uint32_t musicLengthMs = 0;
    bool musicPlaying = false;
    bool musicPaused = false;
};

extern SoundSystem soundSystem;
