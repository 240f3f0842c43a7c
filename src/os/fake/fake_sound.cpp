// Test backend of the sound library: no output, a call log, scripted results and channels
// whose end the test decides. Objects are never freed, so references held by the game
// across a reset stay safe to call (they answer as invalid handles).
#include <cstdio>
#include <deque>
#include <string>

#include "common/fmod_file_errors.h"
#include "fake_control.h"
#include "fake_state.h"
#include "os/fmod.h"

namespace {

// Implements the FMOD entry points by recording each call and answering from one shared
// SoundState. A call first goes through logged(), which writes the log entry and takes a failure
// injected under the same name; arguments are checked only afterwards, so a rejected call is
// logged too. Systems, sounds and channels live in the state's deques and go out as FMOD base
// pointers, which the methods cast back to reach the fields. Tests script the answers and inspect
// playbacks through the functions of namespace fake at the end.
struct FakeSystem : FMOD::System {
    // reset() leaves this alone, so a system kept across a reset still refuses a second init.
    bool initialised = false;
};

struct FakeSound : FMOD::Sound {
    std::string name;
    FMOD_MODE mode = FMOD_DEFAULT;
    // Set by createStream; playSound reads it to keep at most one valid channel per stream.
    bool stream = false;
};

struct FakeChannel : FMOD::Channel {
    // Starts again from 1 after a reset, so an old channel and a new one can share a number in the
    // log.
    int number = 0;
    // Only ever goes from true to false; a replay gets a new channel instead.
    bool valid = true;
    // Compared by address, so two sounds made from the same file count as different ones.
    const FakeSound* sound = nullptr;
};

struct SoundState {
    unsigned int version = FMOD_VERSION;
    unsigned int positionMs = 0;
    unsigned int lengthMs = 0;
    int playbackCount = 0;
    // Deques, because emplace_back leaves existing elements where they are. The caller holds raw
    // pointers to them, which a growing vector would break.
    std::deque<FakeSystem> systems;
    std::deque<FakeSound> sounds;
    std::deque<FakeChannel> channels;
    std::vector<fake::SoundPlayback> playbacks;

    // The objects stay (the game may still hold them); their channels end.
    void reset() {
        version = FMOD_VERSION;
        positionMs = 0;
        lengthMs = 0;
        playbackCount = 0;
        playbacks.clear();
        for (auto& channel : channels) channel.valid = false;
    }
};

SoundState& state() { return fake::detail::area<SoundState>(); }

// Logs the call and answers the injected failure, if any.
FMOD_RESULT logged(const std::string& name, const std::string& args) {
    fake::logCall(name + "(" + args + ")");
    // The key is the bare name without arguments, so the failure hits whichever object is used
    // next. With times = 2, two calls fail and the third gets FMOD_OK.
    if (auto failure = fake::takeFailure(name)) return static_cast<FMOD_RESULT>(*failure);
    return FMOD_OK;
}

std::string soundName(const FMOD::Sound* sound) {
    return sound ? static_cast<const FakeSound*>(sound)->name : "null";
}

std::string channelName(const FakeChannel* channel) {
    return "channel " + std::to_string(channel->number);
}

std::string nameOrNull(const void* p) { return p ? "set" : "null"; }

// Nothing is decoded, but a file that cannot be opened gives no sound, as on the real layer.
FMOD_RESULT openable(const char* name) {
    DataFileFault fault = DataFileFault::None;
    // Opened only to learn whether it can be, and closed at once; on failure the reported fault
    // picks the FMOD error.
    std::FILE* file = openDataFile(name, nullptr, &fault);
    if (!file) return oscommon::fmodFileError(fault);
    std::fclose(file);
    return FMOD_OK;
}

FMOD_RESULT createSoundObject(const char* call, const char* name, FMOD_MODE mode,
                              FMOD_CREATESOUNDEXINFO* exinfo, FMOD::Sound** sound, bool stream) {
    std::string file = name ? name : "null";
    FMOD_RESULT result =
        logged(call, file + ", " + std::to_string(mode) + ", " + nameOrNull(exinfo));
    // Checked before the injected result: a null out pointer answers FMOD_ERR_INVALID_PARAM even
    // when a failure was injected, and that failure is used up all the same.
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (result != FMOD_OK) return result;
    if (!name) return FMOD_ERR_INVALID_PARAM;
    if (FMOD_RESULT r = openable(name); r != FMOD_OK) return r;
    // Reached only after every check has passed, so a failed create adds no object and leaves the
    // caller's pointer null.
    FakeSound& made = state().sounds.emplace_back();
    made.name = file;
    made.mode = mode;
    made.stream = stream;
    *sound = &made;
    return FMOD_OK;
}

}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system) {
    FMOD_RESULT result = logged("FMOD_System_Create", "");
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = nullptr;
    if (result != FMOD_OK) return result;
    *system = &state().systems.emplace_back();
    return FMOD_OK;
}

namespace FMOD {

FMOD_RESULT System::getVersion(unsigned int* version) {
    FMOD_RESULT result = logged("System::getVersion", "");
    if (result != FMOD_OK) return result;
    if (!version) return FMOD_ERR_INVALID_PARAM;
    *version = state().version;
    return FMOD_OK;
}

FMOD_RESULT System::init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData) {
    FMOD_RESULT result = logged("System::init", std::to_string(maxChannels) + ", " +
                                                    std::to_string(flags) + ", " +
                                                    nameOrNull(extraDriverData));
    // An injected failure returns before the flag is set, so a later init on the same system can
    // still succeed.
    if (result != FMOD_OK) return result;
    auto self = static_cast<FakeSystem*>(this);
    if (self->initialised) return FMOD_ERR_INITIALIZED;
    self->initialised = true;
    return FMOD_OK;
}

FMOD_RESULT System::createStream(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                 Sound** sound) {
    return createSoundObject("System::createStream", name, mode, exinfo, sound, true);
}

FMOD_RESULT System::createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound) {
    return createSoundObject("System::createSound", name, mode, exinfo, sound, false);
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX channelId, Sound* sound, bool paused,
                              Channel** channel) {
    FMOD_RESULT result =
        logged("System::playSound", std::to_string(static_cast<int>(channelId)) + ", " +
                                        soundName(sound) + ", " + (paused ? "true" : "false"));
    // The out pointer is optional: without it the playback is still made and recorded. Clearing it
    // first means a failed play hands out no stale channel.
    if (channel) *channel = nullptr;
    if (result != FMOD_OK) return result;
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    SoundState& s = state();
    auto played = static_cast<const FakeSound*>(sound);
    // A stream plays once at a time: starting it again ends its earlier playback.
    if (played->stream)
        for (auto& c : s.channels)
            if (c.sound == played) c.valid = false;
    FakeChannel& made = s.channels.emplace_back();
    // Incremented before use, so the first playback is "channel 1"; failed plays take no number.
    made.number = ++s.playbackCount;
    made.sound = played;
    // The address is stored as an FMOD::Channel pointer, the form the caller receives. The true
    // holds only for this moment; soundPlaybacks() looks it up again.
    s.playbacks.push_back({soundName(sound), static_cast<const FMOD::Channel*>(&made), true});
    if (channel) *channel = &made;
    return FMOD_OK;
}

FMOD_RESULT System::update() { return logged("System::update", ""); }

FMOD_RESULT Sound::setMode(FMOD_MODE mode) {
    auto self = static_cast<FakeSound*>(this);
    FMOD_RESULT result = logged("Sound::setMode", self->name + ", " + std::to_string(mode));
    // A failed call keeps the earlier mode.
    if (result == FMOD_OK) self->mode = mode;
    return result;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT unit) {
    auto self = static_cast<FakeSound*>(this);
    FMOD_RESULT result = logged("Sound::getLength", self->name + ", " + std::to_string(unit));
    if (result != FMOD_OK) return result;
    if (!length || unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    *length = state().lengthMs;
    return FMOD_OK;
}

namespace {

// Channel queries: logged, then the injected failure, then the handle check.
FMOD_RESULT channelCall(const char* name, FakeChannel* self, const std::string& extra) {
    // An injected failure wins over the handle check, so it is returned for an ended channel too.
    FMOD_RESULT result = logged(name, channelName(self) + extra);
    if (result != FMOD_OK) return result;
    return self->valid ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

}  // namespace

// A valid channel always reports playing. The end of a playback shows as FMOD_ERR_INVALID_HANDLE,
// with the caller's bool left untouched.
FMOD_RESULT Channel::isPlaying(bool* playing) {
    FMOD_RESULT result = channelCall("Channel::isPlaying", static_cast<FakeChannel*>(this), "");
    if (result != FMOD_OK) return result;
    if (!playing) return FMOD_ERR_INVALID_PARAM;
    *playing = true;
    return FMOD_OK;
}

// Answers false whatever paused flag playSound was given; that flag appears only in the log.
FMOD_RESULT Channel::getPaused(bool* paused) {
    FMOD_RESULT result = channelCall("Channel::getPaused", static_cast<FakeChannel*>(this), "");
    if (result != FMOD_OK) return result;
    if (!paused) return FMOD_ERR_INVALID_PARAM;
    *paused = false;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit) {
    FMOD_RESULT result = channelCall("Channel::getPosition", static_cast<FakeChannel*>(this),
                                     ", " + std::to_string(unit));
    if (result != FMOD_OK) return result;
    if (!position || unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    *position = state().positionMs;
    // One scripted value serves every valid channel; it does not advance by itself.
    return FMOD_OK;
}

}  // namespace FMOD

namespace fake {

void setSoundVersion(unsigned int version) { state().version = version; }
void setSoundPositionMs(unsigned int position) { state().positionMs = position; }
void setSoundLengthMs(unsigned int length) { state().lengthMs = length; }

std::vector<SoundPlayback> soundPlaybacks() {
    // Works on a copy, so the caller's list is a snapshot that later invalidations do not change.
    // Each void pointer goes back through FMOD::Channel, the type it was stored from, before the
    // cast down to FakeChannel.
    std::vector<SoundPlayback> list = state().playbacks;
    for (auto& playback : list)
        playback.valid =
            static_cast<const FakeChannel*>(static_cast<const FMOD::Channel*>(playback.channel))
                ->valid;
    return list;
}

void invalidateSoundChannel(const void* channel) {
    // Searches every channel ever made and compares the same base pointer that playSound gave out;
    // an unknown or null pointer matches nothing and changes nothing.
    for (auto& c : state().channels)
        if (static_cast<const void*>(static_cast<const FMOD::Channel*>(&c)) == channel)
            c.valid = false;
}

}  // namespace fake
