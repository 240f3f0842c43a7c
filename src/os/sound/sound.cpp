// The sound library on SDL2_mixer and libopenmpt. The mixer owns the device and the effect
// channels; the tracker module is rendered by libopenmpt into the mixer's music hook, which
// gives exact positions and lengths and clean looping. A machine without an audio device
// gets SDL's silent "dummy" output instead, so the game runs on without sound.
//
// Channel references stay valid memory for the life of the process: each playback gets a
// small record naming its mixer channel and the generation it started in. The generation
// moves on when the playback ends or the channel is reused, and the record then answers
// FMOD_ERR_INVALID_HANDLE.
#include <SDL.h>
#include <SDL_mixer.h>
#include <libopenmpt/libopenmpt.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "os/fmod.h"
#include "sound/sound_output.h"
#ifndef _WIN32
#include "sound/audio_probe.h"
#endif

namespace {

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

// Never destroyed: the audio thread reads it until the device is closed, and a static that
// dies at exit could go before that, whatever order the statics are destroyed in.
Mixer& mixer() {
    static Mixer& m = *new Mixer;
    return m;
}

void onChannelFinished(int channel) {
    Mixer& m = mixer();
    if (channel >= 0 && channel < m.effectChannels) m.effectGeneration[channel].fetch_add(1);
}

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

bool openOutput() {
    // With nothing to play through, the silent output straight away: trying the default
    // driver first would only add its shutdown to every start.
#ifndef _WIN32
    // The probe knows the Unix sound devices and servers only.
    if (!sdlos::audioOutputMayExist())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, 2, OUTPUT_CHUNK) == 0)
        return true;
    // No usable device: a silent output keeps every call working.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, 2, OUTPUT_CHUNK) == 0;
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

FMOD_RESULT fileError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FMOD_ERR_FILE_NOTFOUND;
        case EACCES:
        case EPERM:
            return FMOD_ERR_FILE_ACCESS;
        case ENAMETOOLONG:
            return FMOD_ERR_FILE_NAME;
        default:
            return FMOD_ERR_FILE_BAD;
    }
}

// Far above the game's music and effect; a larger file is refused before it is read.
constexpr size_t MAX_SOUND_FILE_BYTES = size_t(64) << 20;

// Opens name for binary reading when it is a regular file. A FIFO, device or folder in its
// place is a bad file at once: opening a FIFO for reading would wait for a writer.
FMOD_RESULT openRegularFile(const char* name, std::FILE** out) {
    *out = nullptr;
#ifdef _WIN32
    std::FILE* file = std::fopen(name, "rb");
    if (!file) {
        int error = errno;
        // Windows refuses to open a folder at all (access denied); it is a bad file either way.
        std::error_code ignored;
        if (std::filesystem::is_directory(name, ignored)) return FMOD_ERR_FILE_BAD;
        return fileError(error);
    }
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return FMOD_ERR_FILE_BAD;
    }
#else
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fileError(errno);
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FMOD_ERR_FILE_BAD;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        int error = errno;
        ::close(fd);
        return fileError(error);
    }
#endif
    *out = file;
    return FMOD_OK;
}

FMOD_RESULT readFile(const char* name, std::vector<uint8_t>& data) {
    std::FILE* file = nullptr;
    if (FMOD_RESULT r = openRegularFile(name, &file); r != FMOD_OK) return r;
    uint8_t buffer[65536];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        if (got > MAX_SOUND_FILE_BYTES - data.size()) {
            tooLarge = true;
            break;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    bool failed = std::ferror(file) != 0;
    int error = errno;
    std::fclose(file);
    if (tooLarge) return FMOD_ERR_FILE_BAD;
    if (failed) return fileError(error == ENOENT ? EIO : error);
    if (data.empty()) return FMOD_ERR_FILE_EOF;
    return FMOD_OK;
}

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
// rate. The mixer converts to its own rate in one buffer: 2 KB at 1 Hz becomes 722 MB. A rate
// outside is a format this layer does not play, not a damaged file.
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

SdlSound* self(FMOD::Sound* sound) { return static_cast<SdlSound*>(sound); }
SdlChannel* self(FMOD::Channel* channel) { return static_cast<SdlChannel*>(channel); }

// Whether the playback behind a channel record is still the current one on its channel
// (for the music, with musicLock held).
bool current(const SdlChannel* channel) {
    Mixer& m = mixer();
    if (channel->slot == MUSIC_SLOT)
        return channel->generation == m.music.generation && !m.music.ended;
    return channel->generation == m.effectGeneration[channel->slot].load();
}

void applyLoop(SdlSound* sound) {
    if (sound->module)
        openmpt_module_set_repeat_count(sound->module, sound->loop ? -1 : 0);
}

// libopenmpt fills its resampling tables when it makes its first module, about 20 ms of
// sines. A tiny module made on the warm-up thread at process start takes that off the
// start-up path. The thread is started and joined only on the game's one thread, and joined
// before any module is made and before the process ends, so the library is never used from
// two threads at once.
std::thread* warmer = nullptr;

void warmModuleLibrary() {
    // A four-channel module of one empty pattern.
    static unsigned char module[1084 + 64 * 4 * 4];
    module[950] = 1;    // song length
    module[951] = 127;  // restart position, unused
    std::memcpy(module + 1080, "M.K.", 4);
    if (openmpt_module* m = openmpt_module_create_from_memory2(
            module, sizeof module, openmpt_log_func_silent, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr))
        openmpt_module_destroy(m);
}

void waitForWarmUp() {
    if (!warmer) return;
    warmer->join();
    delete warmer;
    warmer = nullptr;
}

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
    if (stream) {
        waitForWarmUp();
        made.module = openmpt_module_create_from_memory2(data.data(), data.size(),
                                                         openmpt_log_func_silent, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!made.module) return FMOD_ERR_FORMAT;
        applyLoop(&made);
    } else {
        clampWaveChunks(data);
        if (waveRateAbsurd(data)) return FMOD_ERR_FORMAT;
        // Closed here: the mixer does not free it on every path where it cannot decode.
        SDL_RWops* source = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        made.chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
        if (source) SDL_RWclose(source);
        if (!made.chunk) return FMOD_ERR_FORMAT;
    }
    *out = &mixer().sounds.emplace_back(std::move(made));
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

}  // namespace

void sdlos::closeSoundOutput() {
    waitForWarmUp();
    closeOutput();
}

void sdlos::startWarmUp(void (*first)()) {
    if (warmer) return;
    try {
        warmer = new std::thread([first] {
            if (first) first();
            warmModuleLibrary();
        });
    } catch (const std::exception&) {
        warmer = nullptr;  // no thread to spare: each library warms up on first use
    }
}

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
