// The music loop and the hit effect. Every failing call is shown and the game goes on; a
// call on an object the library never gave us answers as an invalid handle instead of
// being made.
#include "audio/sound_system.h"

#include <cstdio>

#include "data/data_files.h"

namespace {

constexpr const char* MUSIC_FILE = DATA_MUSIC(DATA_PATH);
constexpr const char* HIT_FILE = DATA_HIT_SOUND(DATA_PATH);
constexpr const char* BOX_CAPTION = "Hata";
constexpr UINT BOX_STYLE = MB_OK | MB_ICONWARNING;

}  // namespace

// Silent on FMOD_OK. Otherwise it overwrites message, cut to fit the buffer, and blocks the caller
// until the box is dismissed.
void SoundSystem::report(HWND window, FMOD_RESULT result) {
    if (result == FMOD_OK) return;
    std::snprintf(message, sizeof(message), "FMOD Hata! (%d) %s\n", static_cast<int>(result),
                  FMOD_ErrorString(result));
    MessageBoxA(window, message, BOX_CAPTION, BOX_STYLE);
}

// The steps depend on each other: system, version, channels, sounds, playback. Only the version
// test returns false; any other failure is reported and the next step is still tried, so true does
// not mean that sound is available.
bool SoundSystem::init(HWND window) {
    lastResult = FMOD_System_Create(&system);
    report(window, lastResult);

    // Without a system the version is not queried. On a first call fmodVersion then still holds 0,
    // so the test below ends init with false.
    lastResult = system ? system->getVersion(&fmodVersion) : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);

    // Compares the library loaded at run time with the headers this was compiled against.
    if (fmodVersion < FMOD_VERSION) {
        std::snprintf(message, sizeof(message),
                      "Hata!  Su an eski version bir fmoda sahipsiniz: %08x.  Programin "
                      "ihtiyaci : %08x\n",
                      fmodVersion, FMOD_VERSION);
        MessageBoxA(window, message, BOX_CAPTION, BOX_STYLE);
        return false;
    }

    // Up to 32 channels can play at once.
    lastResult = system ? system->init(32, FMOD_INIT_NORMAL, nullptr) : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);

    lastResult = system ? system->createStream(MUSIC_FILE, FMOD_HARDWARE | FMOD_2D | FMOD_LOOP_NORMAL,
                                               nullptr, &music)
                        : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);

    lastResult = music ? music->setMode(FMOD_LOOP_NORMAL) : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);

    lastResult = system ? system->createSound(HIT_FILE, FMOD_HARDWARE, nullptr, &hitSound)
                        : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);

    // The effect plays once per call, unlike the music.
    lastResult = hitSound ? hitSound->setMode(FMOD_LOOP_OFF) : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);

    // FMOD_CHANNEL_FREE lets the library pick the channel, and false starts it unpaused. The
    // handle is kept because update queries it.
    lastResult = system ? system->playSound(FMOD_CHANNEL_FREE, music, false, &musicChannel)
                        : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);

    return true;
}

void SoundSystem::update(HWND window) {
    // Comes before the channel test, since the library needs its regular update for effects even
    // when no music is playing.
    if (system) system->update();
    if (!musicChannel) return;

    // A channel that is no longer valid is no failure here.
    auto check = [&](FMOD_RESULT result) {
        // Recorded even when no box is shown, so lastResult may hold FMOD_ERR_INVALID_HANDLE after
        // an ordinary update.
        lastResult = result;
        if (result != FMOD_ERR_INVALID_HANDLE) report(window, result);
    };
    check(musicChannel->isPlaying(&musicPlaying));
    check(musicChannel->getPaused(&musicPaused));
    check(musicChannel->getPosition(&musicPositionMs, FMOD_TIMEUNIT_MS));
    // The length belongs to the sound, not the channel. A null music yields the one result that
    // check passes over silently.
    check(music ? music->getLength(&musicLengthMs, FMOD_TIMEUNIT_MS) : FMOD_ERR_INVALID_HANDLE);
}

// Each hit asks for a free channel, so hits can overlap; effectChannel keeps only the latest one.
void SoundSystem::playHit(HWND window) {
    lastResult = system ? system->playSound(FMOD_CHANNEL_FREE, hitSound, false, &effectChannel)
                        : FMOD_ERR_INVALID_HANDLE;
    report(window, lastResult);
}
