// The mixer: SDL2_mixer owns the device and the effect channels; each playback's generation
// tells whether the channel still plays it.
#include <cstdlib>

#include "sound/sound_host.h"
#include "sound/sound_internal.h"

using namespace sound;

namespace {

void onChannelFinished(int channel) {
    Mixer& m = mixer();
    if (channel >= 0 && channel < m.effectChannels) m.effectGeneration[channel].fetch_add(1);
}

bool openOutput() {
    // With nothing to play through, the silent output straight away.
    if (!host::outputMayExist())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, 2, OUTPUT_CHUNK) == 0)
        return true;
    // No usable device: a silent output keeps every call working.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, 2, OUTPUT_CHUNK) == 0;
}

}  // namespace

namespace sound {

// Never destroyed: the audio thread reads it until the device is closed, and a static that
// dies at exit could go before that, whatever order the statics are destroyed in.
Mixer& mixer() {
    static Mixer& m = *new Mixer;
    return m;
}

// Stops the audio thread: once the device is closed no callback runs again. Runs when the
// process ends, before the statics registered before the device opened are destroyed.
void closeOutput() {
    Mixer& m = mixer();
    if (!m.open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();  // halts the channels and waits for the audio thread
    Mix_ChannelFinished(nullptr);
    m.open = false;
}

FMOD_RESULT openMixer(int maxChannels) {
    Mixer& m = mixer();
    if (m.open) return FMOD_ERR_INITIALIZED;
    if (maxChannels <= 0 || maxChannels > MAX_EFFECT_CHANNELS) return FMOD_ERR_INVALID_PARAM;
    if (!openOutput()) return FMOD_ERR_OUTPUT_INIT;
    Uint16 format = 0;
    if (Mix_QuerySpec(&m.frequency, &format, &m.channels) == 0 || format != AUDIO_S16SYS ||
        m.channels <= 0) {
        Mix_CloseAudio();
        return FMOD_ERR_OUTPUT_FORMAT;
    }
    m.effectChannels = Mix_AllocateChannels(maxChannels);
    m.effectGeneration = std::make_unique<std::atomic<uint32_t>[]>(m.effectChannels);
    m.startOrder.assign(m.effectChannels, 0);
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusic(renderMusic, nullptr);
    m.open = true;
    static const bool closesAtExit = std::atexit(closeOutput) == 0;
    (void)closesAtExit;
    return FMOD_OK;
}

// A free mixer channel, or the one whose playback started longest ago.
int effectSlot() {
    Mixer& m = mixer();
    int oldest = 0;
    for (int i = 0; i < m.effectChannels; ++i) {
        if (!Mix_Playing(i)) return i;
        if (m.startOrder[i] < m.startOrder[oldest]) oldest = i;
    }
    Mix_HaltChannel(oldest);  // its finished callback retires the old reference
    return oldest;
}

// Whether the playback behind a channel record is still the current one on its channel
// (for the music, with musicLock held).
bool current(const SdlChannel* channel) {
    Mixer& m = mixer();
    if (channel->slot == MUSIC_SLOT)
        return channel->generation == m.music.generation && !m.music.ended;
    return channel->generation == m.effectGeneration[channel->slot].load();
}

}  // namespace sound
