// What the sound layer's files share: the records behind the handles the game holds, the
// mixer's state, and each file's part.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <libopenmpt/libopenmpt.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "os/fmod.h"

namespace sound {

constexpr int MUSIC_SLOT = -1;
constexpr int MAX_EFFECT_CHANNELS = 4093;
constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHUNK = 1024;  // sample frames per mixer callback, about 23 ms

struct SdlSystem : FMOD::System {};

struct SdlSound : FMOD::Sound {
    std::string name;
    openmpt_module* module = nullptr;  // a stream: guarded by musicLock once created
    Mix_Chunk* chunk = nullptr;        // a sample
    bool loop = false;
};

struct SdlChannel : FMOD::Channel {
    int slot = MUSIC_SLOT;
    uint32_t generation = 0;
    SdlSound* sound = nullptr;
    uint32_t startTicks = 0;
};

// What the audio thread reads while it renders the music.
struct MusicState {
    SdlSound* sound = nullptr;
    bool paused = false;
    bool ended = false;
    uint32_t generation = 0;
};

struct Mixer {
    bool open = false;
    int frequency = OUTPUT_RATE;
    int channels = 2;
    int effectChannels = 0;
    // One per mixer channel; bumped by the mixer's finished callback on its own thread.
    std::unique_ptr<std::atomic<uint32_t>[]> effectGeneration;
    std::vector<uint64_t> startOrder;  // main thread only: for taking over the oldest channel
    uint64_t starts = 0;
    std::mutex musicLock;
    MusicState music;
    std::vector<int16_t> scratch;  // audio thread only
    std::deque<SdlSystem> systems;
    std::deque<SdlSound> sounds;
    std::deque<SdlChannel> playbacks;
};

// The one mixer (sound_mixer.cpp).
Mixer& mixer();
// Opens the output and the effect channels; closes them (at exit too).
FMOD_RESULT openMixer(int maxChannels);
void closeOutput();
// A free mixer channel, or the one whose playback started longest ago.
int effectSlot();
// Whether the playback behind a channel record is still the current one on its channel
// (for the music, with musicLock held).
bool current(const SdlChannel* channel);

// The whole of a sound file, at most a size far above the game's (sound_files.cpp).
FMOD_RESULT readFile(const char* name, std::vector<uint8_t>& data);

// A sample from a RIFF wave in memory, its chunks cut to the file first (sound_wave.cpp).
FMOD_RESULT loadWave(std::vector<uint8_t>& data, Mix_Chunk** chunk);

// A tracker module from memory, streamed into the mixer's music hook (sound_module.cpp).
FMOD_RESULT loadModule(const std::vector<uint8_t>& data, SdlSound* sound);
void applyLoop(SdlSound* sound);
void renderMusic(void*, Uint8* stream, int length);

// Waits for the warm-up thread, if one runs (sound_warm_up.cpp).
void waitForWarmUp();

}  // namespace sound
