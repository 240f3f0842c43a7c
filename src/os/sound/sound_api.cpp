// The sound library on SDL2_mixer and libopenmpt. The mixer owns the device and the effect
// channels; the tracker module is rendered by libopenmpt into the mixer's music hook, which
// gives exact positions and lengths and clean looping. A machine without an audio device
// gets SDL's silent "dummy" output instead, so the game runs on without sound.
//
// Channel references stay valid memory for the life of the process: each playback gets a
// small record naming its mixer channel and the generation it started in. The generation
// moves on when the playback ends or the channel is reused, and the record then answers
// FMOD_ERR_INVALID_HANDLE.
#include <cmath>

#include "sound/sound_internal.h"

using namespace sound;

namespace {

SdlSound* self(FMOD::Sound* sound) { return static_cast<SdlSound*>(sound); }
SdlChannel* self(FMOD::Channel* channel) { return static_cast<SdlChannel*>(channel); }

FMOD_RESULT createSoundObject(const char* name, FMOD_MODE mode, bool stream, FMOD::Sound** out) {
    if (!out) return FMOD_ERR_INVALID_PARAM;
    *out = nullptr;
    if (!name) return FMOD_ERR_INVALID_PARAM;
    if (!mixer().open) return FMOD_ERR_UNINITIALIZED;
    std::vector<uint8_t> data;
    if (FMOD_RESULT r = readFile(name, data); r != FMOD_OK) return r;

    SdlSound made;
    made.name = name;
    made.loop = (mode & FMOD_LOOP_NORMAL) != 0;
    FMOD_RESULT loaded = stream ? loadModule(data, &made) : loadWave(data, &made.chunk);
    if (loaded != FMOD_OK) return loaded;
    *out = &mixer().sounds.emplace_back(std::move(made));
    return FMOD_OK;
}

}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system) {
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = &mixer().systems.emplace_back();
    return FMOD_OK;
}

namespace FMOD {

FMOD_RESULT System::getVersion(unsigned int* version) {
    if (!version) return FMOD_ERR_INVALID_PARAM;
    *version = FMOD_VERSION;
    return FMOD_OK;
}

FMOD_RESULT System::init(int maxChannels, FMOD_INITFLAGS, void*) {
    return openMixer(maxChannels);
}

FMOD_RESULT System::createStream(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO*,
                                 Sound** sound) {
    return createSoundObject(name, mode, true, sound);
}

FMOD_RESULT System::createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO*,
                                Sound** sound) {
    return createSoundObject(name, mode, false, sound);
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX channelId, Sound* sound, bool paused,
                              Channel** channel) {
    if (channel) *channel = nullptr;
    Mixer& m = mixer();
    if (!m.open) return FMOD_ERR_UNINITIALIZED;
    if (!sound || channelId != FMOD_CHANNEL_FREE || m.effectChannels == 0)
        return FMOD_ERR_INVALID_PARAM;
    SdlSound* s = self(sound);
    SdlChannel record;
    record.sound = s;
    record.startTicks = SDL_GetTicks();

    if (s->module) {
        // One music at a time: starting it again retires the previous reference.
        std::lock_guard<std::mutex> lock(m.musicLock);
        openmpt_module_set_position_seconds(s->module, 0.0);
        m.music.sound = s;
        m.music.paused = paused;
        m.music.ended = false;
        record.generation = ++m.music.generation;
    } else {
        int slot = effectSlot();
        record.slot = slot;
        record.generation = m.effectGeneration[slot].fetch_add(1) + 1;
        if (Mix_PlayChannel(slot, s->chunk, s->loop ? -1 : 0) < 0) {
            m.effectGeneration[slot].fetch_add(1);
            return FMOD_ERR_CHANNEL_ALLOC;
        }
        if (paused) Mix_Pause(slot);
        m.startOrder[slot] = ++m.starts;
    }
    SdlChannel& made = m.playbacks.emplace_back(record);
    if (channel) *channel = &made;
    return FMOD_OK;
}

FMOD_RESULT System::update() {
    // Mixing runs on the audio thread; nothing is left for the frame.
    return mixer().open ? FMOD_OK : FMOD_ERR_UNINITIALIZED;
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode) {
    SdlSound* s = self(this);
    std::lock_guard<std::mutex> lock(mixer().musicLock);
    if (mode & FMOD_LOOP_NORMAL) s->loop = true;
    else if (mode & FMOD_LOOP_OFF) s->loop = false;
    applyLoop(s);
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT unit) {
    if (!length || unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    SdlSound* s = self(this);
    Mixer& m = mixer();
    if (s->module) {
        std::lock_guard<std::mutex> lock(m.musicLock);
        *length = static_cast<unsigned int>(openmpt_module_get_duration_seconds(s->module) * 1000.0);
        return FMOD_OK;
    }
    const double bytesPerSecond = double(m.frequency) * m.channels * sizeof(int16_t);
    *length = static_cast<unsigned int>(s->chunk->alen / bytesPerSecond * 1000.0);
    return FMOD_OK;
}

// The mixer's own queries take the audio lock, which the audio thread holds while it waits
// for musicLock in the hook; so musicLock is never held around a mixer call.
FMOD_RESULT Channel::isPlaying(bool* playing) {
    if (!playing) return FMOD_ERR_INVALID_PARAM;
    SdlChannel* c = self(this);
    if (c->slot == MUSIC_SLOT) {
        std::lock_guard<std::mutex> lock(mixer().musicLock);
        if (!current(c)) return FMOD_ERR_INVALID_HANDLE;
        *playing = true;
        return FMOD_OK;
    }
    if (!current(c)) return FMOD_ERR_INVALID_HANDLE;
    *playing = Mix_Playing(c->slot) != 0;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* paused) {
    if (!paused) return FMOD_ERR_INVALID_PARAM;
    SdlChannel* c = self(this);
    Mixer& m = mixer();
    if (c->slot == MUSIC_SLOT) {
        std::lock_guard<std::mutex> lock(m.musicLock);
        if (!current(c)) return FMOD_ERR_INVALID_HANDLE;
        *paused = m.music.paused;
        return FMOD_OK;
    }
    if (!current(c)) return FMOD_ERR_INVALID_HANDLE;
    *paused = Mix_Paused(c->slot) != 0;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit) {
    if (!position || unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    SdlChannel* c = self(this);
    if (c->slot == MUSIC_SLOT) {
        std::lock_guard<std::mutex> lock(mixer().musicLock);
        if (!current(c)) return FMOD_ERR_INVALID_HANDLE;
        // The module's clock runs on across loops; a position lies within one pass.
        double seconds = openmpt_module_get_position_seconds(c->sound->module);
        double pass = openmpt_module_get_duration_seconds(c->sound->module);
        if (pass > 0.0 && seconds >= pass) seconds = std::fmod(seconds, pass);
        *position = static_cast<unsigned int>(seconds * 1000.0);
        return FMOD_OK;
    }
    if (!current(c)) return FMOD_ERR_INVALID_HANDLE;
    // The mixer keeps no play cursor for a sample: time since its start is close enough.
    *position = SDL_GetTicks() - c->startTicks;
    return FMOD_OK;
}

}  // namespace FMOD
