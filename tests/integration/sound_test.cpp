// The real sound backend on SDL's disk output: what the player would hear ends up in a
// file, which the tests read back.
#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_system.h"
#include "os/fmod.h"
#include "sound/sound_output.h"
#include "support/not_regular_files.h"
#include "support/no_display.h"

namespace {

const auto* const noDisplay = testing::AddGlobalTestEnvironment(new testsupport::NoDisplayEnvironment);

namespace fs = std::filesystem;

constexpr int OUTPUT_BYTES_PER_SECOND = 44100 * 2 * 2;  // the backend asks for 44.1 kHz stereo 16-bit
constexpr int PATTERN_ROWS = 8;                          // 8 rows at speed 6, 125 BPM: 0.96 s

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? text[i] : 0);
}

// A one-pattern tracker module: one note of a looping square-wave sample, held for the
// whole pattern, at a moderate volume.
std::vector<uint8_t> tinyModule() {
    std::vector<uint8_t> xm;
    putText(xm, "Extended Module: ", 17);
    putText(xm, "test loop", 20);
    xm.push_back(0x1A);
    putText(xm, "kinesis tests", 20);
    put16(xm, 0x0104);
    put32(xm, 276);  // header size from here: itself, ten words, the order table
    put16(xm, 1);    // song length
    put16(xm, 0);    // restart position
    put16(xm, 2);    // channels
    put16(xm, 1);    // patterns
    put16(xm, 1);    // instruments
    put16(xm, 1);    // linear frequencies
    put16(xm, 6);    // speed
    put16(xm, 125);  // tempo
    for (int i = 0; i < 256; ++i) xm.push_back(0);

    std::vector<uint8_t> rows;
    rows.insert(rows.end(), {0x83, 49, 1, 0x80});  // C-4 with instrument 1; second channel empty
    for (int r = 1; r < PATTERN_ROWS; ++r) rows.insert(rows.end(), {0x80, 0x80});
    put32(xm, 9);
    xm.push_back(0);
    put16(xm, PATTERN_ROWS);
    put16(xm, static_cast<uint16_t>(rows.size()));
    xm.insert(xm.end(), rows.begin(), rows.end());

    const int period = 32;
    const int length = period * 8;
    put32(xm, 263);
    putText(xm, "square", 22);
    xm.push_back(0);
    put16(xm, 1);
    put32(xm, 40);
    for (int i = 0; i < 96 + 48 + 48; ++i) xm.push_back(0);  // keymap and envelopes
    for (int i = 0; i < 14; ++i) xm.push_back(0);            // envelope settings, vibrato
    put16(xm, 0);                                             // fadeout
    for (int i = 0; i < 22; ++i) xm.push_back(0);
    put32(xm, length);
    put32(xm, 0);       // loop start
    put32(xm, length);  // loop length
    xm.push_back(40);   // volume of 64
    xm.push_back(0);
    xm.push_back(1);  // forward loop, 8-bit
    xm.push_back(128);
    xm.push_back(0);
    xm.push_back(0);
    putText(xm, "square", 22);
    int8_t previous = 0;
    for (int i = 0; i < length; ++i) {
        int8_t value = (i % period) < period / 2 ? 100 : -100;
        xm.push_back(static_cast<uint8_t>(value - previous));  // samples are stored as deltas
        previous = value;
    }
    return xm;
}

// A loud square wave, mono 16-bit: by default 0.1 s at 22.05 kHz.
std::vector<uint8_t> tinyWave(uint32_t rate = 22050, uint32_t frames = 2205) {
    std::vector<uint8_t> wav;
    putText(wav, "RIFF", 4);
    put32(wav, 36 + frames * 2);
    putText(wav, "WAVEfmt ", 8);
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, rate);
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    putText(wav, "data", 4);
    put32(wav, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) put16(wav, static_cast<uint16_t>((i / 25) % 2 ? 30000 : -30000));
    return wav;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<int16_t> readSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

struct Level {
    double rms;
    int peak;
};

Level level(const std::vector<int16_t>& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    double sum = 0;
    int peak = 0;
    for (size_t i = from; i < to; ++i) {
        sum += double(s[i]) * s[i];
        peak = std::max(peak, std::abs(int(s[i])));
    }
    return {to > from ? std::sqrt(sum / double(to - from)) : 0.0, peak};
}

size_t sampleOffset(const fs::path& output) { return fs::file_size(output) / 2; }

// A private directory with veri/fantasy.xm and veri/shoot.wav, made the working directory,
// and the disk output pointed into it.
class RealSound : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kinesis-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directory(dir / "veri");
        writeFile(dir / "veri/fantasy.xm", tinyModule());
        writeFile(dir / "veri/shoot.wav", tinyWave());
        output = dir / "output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.string().c_str(), 1);
        previous = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Runs frames of about 10 ms for `ms` milliseconds.
    void play(SoundSystem& sound, int ms) {
        for (int t = 0; t < ms; t += 10) {
            sound.update(nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Runs frames until `done` holds, for at most a minute: the mix runs on SDL's audio
    // thread, which a loaded machine may hold back.
    template <class Done>
    void playUntil(SoundSystem& sound, Done done) {
        for (int i = 0; i < 6000 && !done(); ++i) play(sound, 10);
    }

    fs::path dir, output, previous;
};

TEST_F(RealSound, LoopingMusicIsHeardAndAHitIsMixedIn) {
    SoundSystem sound;
    ASSERT_TRUE(sound.init(nullptr));
    ASSERT_EQ(sound.lastResult, FMOD_OK);
    ASSERT_NE(sound.music, nullptr);
    ASSERT_NE(sound.hitSound, nullptr);
    ASSERT_NE(sound.musicChannel, nullptr);
    EXPECT_GE(sound.fmodVersion, 0x40036u);

    play(sound, 600);
    playUntil(sound, [&] { return sound.musicPositionMs > 100u; });
    EXPECT_TRUE(sound.musicPlaying);
    EXPECT_FALSE(sound.musicPaused);
    EXPECT_NEAR(sound.musicLengthMs, 960u, 5u);
    EXPECT_GT(sound.musicPositionMs, 100u);
    const size_t beforeHit = sampleOffset(output);

    sound.playHit(nullptr);
    EXPECT_EQ(sound.lastResult, FMOD_OK);
    FMOD::Channel* hit = sound.effectChannel;
    ASSERT_NE(hit, nullptr);
    bool playing = false;
    EXPECT_EQ(hit->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    play(sound, 400);
    const size_t afterHit = sampleOffset(output);
    EXPECT_EQ(hit->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE) << "a finished effect's channel is gone";

    // Past the end of the pattern: the music has come round again.
    play(sound, 1200);
    EXPECT_TRUE(sound.musicPlaying);
    EXPECT_LT(sound.musicPositionMs, sound.musicLengthMs);
    EXPECT_EQ(sound.lastResult, FMOD_OK);

    const std::vector<int16_t> mix = readSamples(output);
    const size_t second = OUTPUT_BYTES_PER_SECOND / 2;
    ASSERT_GT(mix.size(), size_t(4 * second / 2)) << "the disk output stopped";
    const Level music = level(mix, second / 10, beforeHit);
    const Level withHit = level(mix, beforeHit, afterHit);
    const Level lastPass = level(mix, mix.size() - second * 3 / 10, mix.size());
    EXPECT_GT(music.rms, 500.0) << "music is silent";
    EXPECT_LT(music.peak, 20000) << "the fixture's music is meant to be moderate";
    EXPECT_GT(withHit.peak, music.peak + 10000) << "the hit was not mixed in";
    EXPECT_GT(lastPass.rms, 500.0) << "the music did not loop";
}

TEST_F(RealSound, QuickHitsOverlapOnSeparateChannels) {
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Sound* hit = nullptr;
    ASSERT_EQ(system->createSound("veri/shoot.wav", FMOD_HARDWARE, nullptr, &hit), FMOD_OK);
    unsigned int length = 0;
    EXPECT_EQ(hit->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_NEAR(length, 100u, 2u);

    FMOD::Channel* channels[3] = {};
    for (auto& c : channels) ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, hit, false, &c), FMOD_OK);
    EXPECT_NE(channels[0], channels[1]);
    EXPECT_NE(channels[1], channels[2]);
    for (auto* c : channels) {
        bool playing = false;
        EXPECT_EQ(c->isPlaying(&playing), FMOD_OK);
        EXPECT_TRUE(playing);
    }

    // More hits than channels: the oldest is taken over and its reference turns invalid.
    FMOD::Channel* extra = nullptr;
    for (int i = 0; i < 32; ++i) ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, hit, false, &extra), FMOD_OK);
    bool playing = false;
    EXPECT_EQ(channels[0]->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(extra->isPlaying(&playing), FMOD_OK);
}

struct BadFile {
    const char* name;
    bool stream;
    FMOD_RESULT result;
};

TEST_F(RealSound, BadFilesGiveTheirOwnResultAndNoSound) {
    writeFile("veri/empty.wav", {});
    writeFile("veri/text.xm", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
    writeFile("veri/text.wav", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound("veri/shoot.wav", FMOD_HARDWARE, nullptr, &sound), FMOD_ERR_UNINITIALIZED);
    ASSERT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);

    const BadFile cases[] = {
        {"veri/missing.xm", true, FMOD_ERR_FILE_NOTFOUND},
        {"veri/missing.wav", false, FMOD_ERR_FILE_NOTFOUND},
        {"veri/shoot.wav/inside", false, FMOD_ERR_FILE_NOTFOUND},
        {"veri", true, FMOD_ERR_FILE_BAD},
        {"veri/empty.wav", false, FMOD_ERR_FILE_EOF},
        {"veri/text.xm", true, FMOD_ERR_FORMAT},
        {"veri/text.wav", false, FMOD_ERR_FORMAT},
        {"veri/shoot.wav", true, FMOD_ERR_FORMAT},  // a stream must be a tracker module
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sound = reinterpret_cast<FMOD::Sound*>(1);
        FMOD_RESULT r = c.stream ? system->createStream(c.name, FMOD_LOOP_NORMAL, nullptr, &sound)
                                 : system->createSound(c.name, FMOD_HARDWARE, nullptr, &sound);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(sound, nullptr);
    }
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, nullptr, false, &channel), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);
}

#ifndef _WIN32
// A FIFO nobody writes to, a directory or an endless device in place of a sound file fails
// at once as a bad file, and the sounds already made keep working.
TEST_F(RealSound, NamesOfWhatIsNotARegularFileFailWithoutBlocking) {
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Sound* hit = nullptr;
    ASSERT_EQ(system->createSound("veri/shoot.wav", FMOD_HARDWARE, nullptr, &hit), FMOD_OK);
    for (const auto& c : testsupport::NOT_A_FILE_CASES) {
        for (const bool stream : {true, false}) {
            const std::string name = stream ? "veri/special.xm" : "veri/special.wav";
            SCOPED_TRACE(std::string(c.what) + " as " + name);
            ASSERT_TRUE(testsupport::makeNotAFile(name, c.kind));
            FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(1);
            FMOD_RESULT result = FMOD_OK;
            const auto outcome = testsupport::loadBesideFifo(name, [&] {
                result = stream ? system->createStream(name.c_str(), FMOD_LOOP_NORMAL, nullptr, &sound)
                                : system->createSound(name.c_str(), FMOD_HARDWARE, nullptr, &sound);
                return result == FMOD_OK;
            });
            EXPECT_TRUE(outcome.returned) << "the load blocked";
            EXPECT_EQ(result, FMOD_ERR_FILE_BAD);
            EXPECT_EQ(sound, nullptr);
        }
    }
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, hit, false, &channel), FMOD_OK);
}
#endif

// A wave's sample rate is one a sound file really uses, or the file is bad: the mixer would
// stretch 2 KB at 1 Hz into hundreds of MB before the game could answer anything.
TEST_F(RealSound, WavesWithAbsurdSampleRatesAreRefusedAsBadFiles) {
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    struct Case {
        uint32_t rate;
        FMOD_RESULT result;
    } cases[] = {
        {0, FMOD_ERR_FILE_BAD},         {1, FMOD_ERR_FILE_BAD},
        {1000, FMOD_ERR_FILE_BAD},      {3999, FMOD_ERR_FILE_BAD},
        {4000, FMOD_OK},                {8000, FMOD_OK},
        {44100, FMOD_OK},               {192000, FMOD_OK},
        {384000, FMOD_OK},              {384001, FMOD_ERR_FILE_BAD},
        {0x7FFFFFFFu, FMOD_ERR_FILE_BAD}, {0xFFFFFFFFu, FMOD_ERR_FILE_BAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate));
        writeFile("veri/rate.wav", tinyWave(c.rate, 1024));
        FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(1);
        EXPECT_EQ(system->createSound("veri/rate.wav", FMOD_HARDWARE, nullptr, &sound), c.result);
        EXPECT_EQ(sound == nullptr, c.result != FMOD_OK);
        if (c.result == FMOD_OK && sound) {
            // 1024 frames at the file's own rate.
            unsigned int length = 0;
            EXPECT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
            EXPECT_NEAR(length, 1024.0 * 1000 / c.rate, 2.0);
        }
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;  // they reserve terabytes up front and cap allocations themselves
#else
constexpr bool SANITIZED = false;
#endif

// Runs `body` in a child whose address space may grow by 512 MB at most; its exit code.
template <typename Body>
int inCappedChild(Body body) {
#ifdef _WIN32
    return body();  // no fork: in this process
#else
    const pid_t child = fork();
    if (child == 0) {
        if (!SANITIZED) {
            std::ifstream status("/proc/self/status");
            std::string key;
            rlim_t kilobytes = 0;
            while (status >> key && key != "VmSize:") status.ignore(1 << 12, '\n');
            status >> kilobytes;
            const rlim_t cap = kilobytes * 1024 + (rlim_t(512) << 20);
            const rlimit limit = {cap, cap};
            setrlimit(RLIMIT_AS, &limit);
        }
        try {
            _exit(body());
        } catch (...) {
            _exit(99);
        }
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

// Sizes in a sound file's header or the file's own size never turn into an allocation
// beyond what a game sound needs.
TEST_F(RealSound, FileSizesAreCheckedBeforeAnythingIsAllocated) {
    // A wave whose data chunk announces 4 GB but holds 0.1 s: it plays what is there.
    std::vector<uint8_t> wave = tinyWave();
    const uint32_t huge = 0xFFFFFF00u;
    for (int i = 0; i < 4; ++i) wave[40 + i] = static_cast<uint8_t>(huge >> (8 * i));
    writeFile("veri/announces.wav", wave);
    // A file far larger than any game sound (sparse: it takes no disk).
    for (const char* name : {"veri/huge.wav", "veri/huge.xm"}) {
        writeFile(name, {});
        fs::resize_file(name, std::uintmax_t(1) << 30);
    }

    const int code = inCappedChild([] {
        FMOD::System* system = nullptr;
        if (FMOD_System_Create(&system) != FMOD_OK ||
            system->init(32, FMOD_INIT_NORMAL, nullptr) != FMOD_OK)
            return 10;
        FMOD::Sound* sound = nullptr;
        if (system->createSound("veri/announces.wav", FMOD_HARDWARE, nullptr, &sound) != FMOD_OK)
            return 11;
        unsigned int length = 0;
        if (sound->getLength(&length, FMOD_TIMEUNIT_MS) != FMOD_OK || length < 90 || length > 110)
            return 12;
        if (system->createSound("veri/huge.wav", FMOD_HARDWARE, nullptr, &sound) != FMOD_ERR_FILE_BAD)
            return 13;
        if (system->createStream("veri/huge.xm", FMOD_LOOP_NORMAL, nullptr, &sound) != FMOD_ERR_FILE_BAD)
            return 14;
        return sound == nullptr ? 0 : 15;
    });
    EXPECT_NE(code, 11) << "the wave announcing 4 GB was not loaded";
    EXPECT_NE(code, 12) << "the wave announcing 4 GB has the wrong length";
    EXPECT_NE(code, 13) << "a 1 GB wave was not refused as a bad file";
    EXPECT_NE(code, 14) << "a 1 GB module was not refused as a bad file";
    EXPECT_EQ(code, 0);
}

#ifndef _WIN32  // the death tests below fork
// A static that takes its time to die, standing for the rest of the program's teardown: the
// longer the statics take, the longer the audio thread would run over freed state.
struct SlowToDie {
    ~SlowToDie() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }
};

// Music playing and a burst of short effects ending as the process exits through exit().
// With `slowFirst` the slow static exists before the sound system, so it dies after it.
[[noreturn]] void effectsEndingAtExit(bool slowFirst) {
    if (slowFirst) static SlowToDie before;
    writeFile("veri/blip.wav", [] {
        std::vector<uint8_t> wave = tinyWave();  // cut to 5 ms
        const uint32_t bytes = 22050 / 200 * 2;
        wave.resize(44 + bytes);
        for (int i = 0; i < 4; ++i) wave[40 + i] = static_cast<uint8_t>(bytes >> (8 * i));
        return wave;
    }());
    FMOD::System* system = nullptr;
    FMOD::Sound* music = nullptr;
    FMOD::Sound* blip = nullptr;
    FMOD::Channel* channel = nullptr;
    if (FMOD_System_Create(&system) != FMOD_OK ||
        system->init(32, FMOD_INIT_NORMAL, nullptr) != FMOD_OK ||
        system->createStream("veri/fantasy.xm", FMOD_LOOP_NORMAL, nullptr, &music) != FMOD_OK ||
        system->createSound("veri/blip.wav", FMOD_HARDWARE, nullptr, &blip) != FMOD_OK ||
        system->playSound(FMOD_CHANNEL_FREE, music, false, &channel) != FMOD_OK)
        std::_Exit(2);
    if (!slowFirst) static SlowToDie after;
    for (int i = 0; i < 64; ++i) {
        if (system->playSound(FMOD_CHANNEL_FREE, blip, false, &channel) != FMOD_OK) std::_Exit(3);
        if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    std::exit(0);
}

TEST_F(RealSound, EffectsEndingAtExitTouchNothingFreed) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps this test's directory
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EXIT(effectsEndingAtExit(round % 2 == 0), testing::ExitedWithCode(0), "");
    }
}
#endif

std::atomic<int> warmUps{0};
std::atomic<bool> warmUpDone{false};

void slowWarmUp() {
    ++warmUps;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    warmUpDone = true;
}

// The game starts library set-up on a thread of its own at process start: the first module
// waits for it, a second start while it runs adds no thread, and the exit waits too.
TEST_F(RealSound, TheFirstModuleAndTheExitWaitForTheWarmUp) {
    sound::startWarmUp(slowWarmUp);
    sound::startWarmUp(slowWarmUp);
    SoundSystem sound;
    ASSERT_TRUE(sound.init(nullptr));
    EXPECT_TRUE(warmUpDone) << "the music was made while the warm-up ran";
    EXPECT_EQ(warmUps, 1);
    ASSERT_NE(sound.music, nullptr);
    play(sound, 200);
    EXPECT_TRUE(sound.musicPlaying);
    EXPECT_NEAR(sound.musicLengthMs, 960u, 5u);

    warmUpDone = false;
    sound::startWarmUp(slowWarmUp);
    sound::closeSoundOutput();
    EXPECT_TRUE(warmUpDone) << "the exit did not wait for the warm-up";
    EXPECT_EQ(warmUps, 2);
}

TEST_F(RealSound, MissingMusicLeavesTheEffectsWorking) {
    fs::remove("veri/fantasy.xm");
    SoundSystem sound;
    EXPECT_TRUE(sound.init(nullptr));
    EXPECT_EQ(sound.music, nullptr);
    EXPECT_EQ(sound.musicChannel, nullptr);
    ASSERT_NE(sound.hitSound, nullptr);
    sound.update(nullptr);
    sound.playHit(nullptr);
    EXPECT_EQ(sound.lastResult, FMOD_OK);
    EXPECT_NE(sound.effectChannel, nullptr);
}

TEST_F(RealSound, UnusableDeviceFallsBackToSilentOutput) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Sound* music = nullptr;
    ASSERT_EQ(system->createStream("veri/fantasy.xm", FMOD_LOOP_NORMAL, nullptr, &music), FMOD_OK);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, music, false, &channel), FMOD_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    unsigned int position = 0;
    EXPECT_EQ(channel->getPosition(&position, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_GT(position, 0u) << "the silent output still consumes the music";
}

}  // namespace
