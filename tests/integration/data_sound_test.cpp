// The generated music and hit sound through the real sound backend, calls as the game
// makes them, with SDL's disk audio driver standing in for a sound card: what the mixer
// writes is read back and listened to.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "os/fmod.h"
#include "support/no_display.h"

namespace {

const auto* const noDisplay = testing::AddGlobalTestEnvironment(new testsupport::NoDisplayEnvironment);

const std::string DATA = KINESIS_DATA_DIR;

std::vector<int16_t> readPcm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return pcm;
}

// Waits until the disk driver has written `seconds` of 44.1 kHz stereo 16-bit sound to `path`:
// the mix runs on SDL's audio thread, which a busy machine may hold back.
bool mixedAtLeast(const std::string& path, double seconds) {
    const auto wanted = static_cast<std::uintmax_t>(seconds * 44100 * 2 * 2);
    for (int i = 0; i < 600; ++i) {  // up to a minute
        std::error_code error;
        if (std::filesystem::file_size(path, error) >= wanted && !error) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

double rms(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(pcm[i]) * pcm[i];
    return std::sqrt(e / double(std::max<size_t>(1, to - from))) / 32768.0;
}

TEST(DataSound, MusicLoopsAndTheHitPlaysThroughTheRealBackend) {
    const std::string out = "/tmp/kinesis-data-sound-" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    char driver[64] = {};
    if (const char* d = SDL_GetCurrentAudioDriver()) std::snprintf(driver, sizeof driver, "%s", d);
    ASSERT_STREQ(driver, "disk");

    FMOD::Sound* music = nullptr;
    FMOD::Sound* hit = nullptr;
    ASSERT_EQ(system->createStream((DATA + "/fantasy.xm").c_str(), FMOD_HARDWARE | FMOD_2D | FMOD_LOOP_NORMAL,
                                   nullptr, &music),
              FMOD_OK);
    ASSERT_EQ(music->setMode(FMOD_LOOP_NORMAL), FMOD_OK);
    ASSERT_EQ(system->createSound((DATA + "/shoot.wav").c_str(), FMOD_HARDWARE, nullptr, &hit), FMOD_OK);
    ASSERT_EQ(hit->setMode(FMOD_LOOP_OFF), FMOD_OK);

    unsigned int musicMs = 0, hitMs = 0;
    ASSERT_EQ(music->getLength(&musicMs, FMOD_TIMEUNIT_MS), FMOD_OK);
    ASSERT_EQ(hit->getLength(&hitMs, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_GE(musicMs, 30000u);
    EXPECT_LE(musicMs, 120000u);
    EXPECT_GE(hitMs, 20u);
    EXPECT_LE(hitMs, 150u);

    FMOD::Channel* musicChannel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, music, false, &musicChannel), FMOD_OK);
    ASSERT_TRUE(mixedAtLeast(out, 0.6)) << "the mixer wrote less than 0.6 s in a minute";
    FMOD::Channel* hitChannel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, hit, false, &hitChannel), FMOD_OK);
    ASSERT_TRUE(mixedAtLeast(out, 1.3)) << "the mixer wrote less than 1.3 s in a minute";

    bool playing = false;
    unsigned int position = 0;
    ASSERT_EQ(musicChannel->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    ASSERT_EQ(musicChannel->getPosition(&position, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_GT(position, 500u);
    // The click is long over: its channel has finished (or was retired).
    bool hitPlaying = true;
    FMOD_RESULT r = hitChannel->isPlaying(&hitPlaying);
    EXPECT_TRUE(r == FMOD_ERR_INVALID_HANDLE || (r == FMOD_OK && !hitPlaying));

    // What went to the "device": music from the start, never clipped.
    const std::vector<int16_t> pcm = readPcm(out);
    std::remove(out.c_str());
    const size_t rate = 44100 * 2;  // interleaved stereo samples per second
    ASSERT_GT(pcm.size(), rate) << "at least a second was mixed";
    EXPECT_GT(rms(pcm, rate / 5, pcm.size()), 0.02);
    size_t clipped = 0;
    for (int16_t s : pcm)
        if (s == 32767 || s == -32768) ++clipped;
    EXPECT_EQ(clipped, 0u);
    // The click stands out of the music: its bright knock makes the largest sample-to-
    // sample steps by far.
    const size_t window = 441 * 2;  // 10 ms
    std::vector<double> brightness;
    for (size_t w = 0; w + window < pcm.size(); w += window) {
        double e = 0;
        for (size_t i = w + 2; i < w + window; ++i) e += std::pow(double(pcm[i]) - pcm[i - 2], 2);
        brightness.push_back(e);
    }
    std::vector<double> sorted = brightness;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_GT(sorted.back(), 20 * median);
}

}  // namespace
