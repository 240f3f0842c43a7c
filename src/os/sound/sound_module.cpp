// The tracker module, rendered by libopenmpt into the mixer's music hook: exact positions
// and lengths, and clean looping.
#include <cstring>

#include "sound/sound_internal.h"

namespace sound {

// Renders the module into the whole buffer (silence when nothing plays).
void renderMusic(void*, Uint8* stream, int length) {
    Mixer& m = mixer();
    std::memset(stream, 0, static_cast<size_t>(length));
    std::lock_guard<std::mutex> lock(m.musicLock);
    MusicState& music = m.music;
    if (!music.sound || !music.sound->module || music.paused || music.ended) return;
    openmpt_module* module = music.sound->module;
    const int channels = m.channels;
    const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * channels);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t rendered = 0;
    if (channels == 1) {
        rendered = openmpt_module_read_mono(module, m.frequency, frames, out);
    } else if (channels == 2) {
        rendered = openmpt_module_read_interleaved_stereo(module, m.frequency, frames, out);
    } else if (channels == 4) {
        rendered = openmpt_module_read_interleaved_quad(module, m.frequency, frames, out);
    } else {
        // Other layouts: the front pair gets the stereo mix, the rest stays silent.
        m.scratch.resize(frames * 2);
        rendered = openmpt_module_read_interleaved_stereo(module, m.frequency, frames, m.scratch.data());
        for (size_t i = 0; i < rendered; ++i) {
            out[i * channels] = m.scratch[i * 2];
            out[i * channels + 1] = m.scratch[i * 2 + 1];
        }
    }
    if (rendered == 0 && frames > 0) music.ended = true;
}

void applyLoop(SdlSound* sound) {
    if (sound->module)
        openmpt_module_set_repeat_count(sound->module, sound->loop ? -1 : 0);
}

FMOD_RESULT loadModule(const std::vector<uint8_t>& data, SdlSound* sound) {
    waitForWarmUp();
    sound->module = openmpt_module_create_from_memory2(data.data(), data.size(),
                                                       openmpt_log_func_silent, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!sound->module) return FMOD_ERR_FORMAT;
    applyLoop(sound);
    return FMOD_OK;
}

}  // namespace sound
