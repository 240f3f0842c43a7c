// Placeholder until the sound system lands; replaced by sound_system.cpp.
#include "audio/sound_system.h"

bool SoundSystem::init(HWND) { return true; }
void SoundSystem::update(HWND) {}
void SoundSystem::playHit(HWND) {}
