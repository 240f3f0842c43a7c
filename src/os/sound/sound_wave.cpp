// RIFF waves read into mixer samples, after repairing what the mixer's loader would choke on.
#include <cstring>

#include "sound/sound_internal.h"

namespace {

uint32_t readLittle32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeLittle32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The wave loader allocates each chunk at the length its header gives, before it finds the
// file shorter: a chunk announcing more than the file holds is cut to what is there, which
// is what the loader would make of it anyway, without the gigabytes.
void clampWaveChunks(std::vector<uint8_t>& data) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return;
    size_t at = 12;
    while (at + 8 <= data.size()) {
        const size_t room = data.size() - at - 8;
        if (readLittle32(&data[at + 4]) > room) writeLittle32(&data[at + 4], uint32_t(room));
        const size_t length = readLittle32(&data[at + 4]);
        at += 8 + length + (length & 1);
    }
}

// Sample rates sound files really use, from below telephone speech to the highest studio
// rate. The mixer converts to its own rate in one buffer: 2 KB at 1 Hz becomes 722 MB.
constexpr uint32_t MIN_WAVE_RATE = 4000;
constexpr uint32_t MAX_WAVE_RATE = 384000;

// A RIFF wave (chunks already cut to the file) whose format chunk gives a rate outside that
// range. Other files are left to the mixer.
bool waveRateAbsurd(const std::vector<uint8_t>& data) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    while (at + 8 <= data.size()) {
        const size_t length = readLittle32(&data[at + 4]);
        if (std::memcmp(&data[at], "fmt ", 4) == 0 && length >= 8) {
            const uint32_t rate = readLittle32(&data[at + 12]);
            return rate < MIN_WAVE_RATE || rate > MAX_WAVE_RATE;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

}  // namespace

namespace sound {

FMOD_RESULT loadWave(std::vector<uint8_t>& data, Mix_Chunk** chunk) {
    clampWaveChunks(data);
    if (waveRateAbsurd(data)) return FMOD_ERR_FILE_BAD;
    // Closed here: the mixer does not free it on every path where it cannot decode.
    SDL_RWops* source = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    *chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
    if (source) SDL_RWclose(source);
    if (!*chunk) return FMOD_ERR_FORMAT;
    return FMOD_OK;
}

}  // namespace sound
