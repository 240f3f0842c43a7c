// The sound library's interface, as the game calls it: a system object that opens the
// output, sounds made from files, and channels that play them. Every call answers with an
// FMOD_RESULT. Written from what the game needs; the numbering of the results is ours.
#pragma once

#include <cstdint>

enum FMOD_RESULT : int {
    FMOD_OK = 0,
    // Requests and general state.
    FMOD_ERR_BADCOMMAND = 1,
    FMOD_ERR_ALREADYLOCKED = 2,
    FMOD_ERR_NOTREADY = 3,
    FMOD_ERR_UNSUPPORTED = 4,
    FMOD_ERR_UNIMPLEMENTED = 5,
    FMOD_ERR_VERSION = 6,
    FMOD_ERR_INTERNAL = 7,
    FMOD_ERR_MEMORY = 8,
    FMOD_ERR_MEMORY_LIMIT = 9,
    // Channels.
    FMOD_ERR_CHANNEL_ALLOC = 10,
    FMOD_ERR_CHANNEL_STOLEN = 11,
    FMOD_ERR_CHANNEL_LIMIT = 12,
    FMOD_ERR_CHANNEL_GROUP = 13,
    FMOD_ERR_CHANNEL_PRIORITY = 14,
    // Files.
    FMOD_ERR_FILE_BAD = 15,
    FMOD_ERR_FILE_COULDNOTSEEK = 16,
    FMOD_ERR_FILE_EOF = 17,
    FMOD_ERR_FILE_NOTFOUND = 18,
    FMOD_ERR_FILE_UNWANTED = 19,
    FMOD_ERR_FILE_ACCESS = 20,
    FMOD_ERR_FILE_NAME = 21,
    // Sound formats.
    FMOD_ERR_FORMAT = 22,
    FMOD_ERR_FORMAT_TRUNCATED = 23,
    FMOD_ERR_FORMAT_CHANNELS = 24,
    FMOD_ERR_FORMAT_RATE = 25,
    FMOD_ERR_PLUGIN_MISSING = 26,
    // Set-up.
    FMOD_ERR_INITIALIZATION = 27,
    FMOD_ERR_INITIALIZED = 28,
    FMOD_ERR_UNINITIALIZED = 29,
    FMOD_ERR_NEEDSSOFTWARE = 30,
    FMOD_ERR_NEEDSHARDWARE = 31,
    // Handles and arguments.
    FMOD_ERR_INVALID_HANDLE = 32,
    FMOD_ERR_INVALID_PARAM = 33,
    FMOD_ERR_INVALID_POSITION = 34,
    FMOD_ERR_INVALID_SPEAKER = 35,
    FMOD_ERR_INVALID_ADDRESS = 36,
    // The output device.
    FMOD_ERR_OUTPUT_ALLOCATED = 37,
    FMOD_ERR_OUTPUT_CREATEBUFFER = 38,
    FMOD_ERR_OUTPUT_DRIVERCALL = 39,
    FMOD_ERR_OUTPUT_FORMAT = 40,
    FMOD_ERR_OUTPUT_INIT = 41,
    FMOD_ERR_OUTPUT_NOHARDWARE = 42,
    FMOD_ERR_OUTPUT_NOSOFTWARE = 43,
    FMOD_ERR_OUTPUT_NODRIVERS = 44,
    // Recording.
    FMOD_ERR_RECORD = 45,
    FMOD_ERR_RECORD_DEVICE = 46,
    // Effect units.
    FMOD_ERR_DSP_CONNECTION = 47,
    FMOD_ERR_DSP_FORMAT = 48,
    FMOD_ERR_DSP_NOTFOUND = 49,
    FMOD_ERR_DSP_RUNNING = 50,
    FMOD_ERR_DSP_TOOMANYCONNECTIONS = 51,
    // Network streams.
    FMOD_ERR_NET_CONNECT = 52,
    FMOD_ERR_NET_SOCKET = 53,
    FMOD_ERR_NET_URL = 54,
    FMOD_ERR_NET_TIMEOUT = 55,
    FMOD_ERR_NET_ACCESS = 56,
    // Everything else.
    FMOD_ERR_SUBSOUNDS = 57,
    FMOD_ERR_SUBSOUND_ALLOCATED = 58,
    FMOD_ERR_TAGNOTFOUND = 59,
    FMOD_ERR_TOOMANYCHANNELS = 60,
    FMOD_ERR_REVERB_INSTANCE = 61,
    FMOD_ERR_UPDATE = 62,
};

// A text for every result above; "Unknown error." for any other value.
const char* FMOD_ErrorString(FMOD_RESULT result);

using FMOD_MODE = unsigned int;
constexpr FMOD_MODE FMOD_DEFAULT = 0x00000000u;
constexpr FMOD_MODE FMOD_LOOP_OFF = 0x00000001u;
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x00000002u;
constexpr FMOD_MODE FMOD_2D = 0x00000008u;
constexpr FMOD_MODE FMOD_HARDWARE = 0x00000020u;

using FMOD_INITFLAGS = unsigned int;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x00000000u;

using FMOD_TIMEUNIT = unsigned int;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_MS = 0x00000001u;

enum FMOD_CHANNELINDEX : int {
    FMOD_CHANNEL_FREE = -1,  // any free channel
};

// The lowest library version the game runs with.
constexpr unsigned int FMOD_VERSION = 0x00040036u;

// Extra creation settings; the game always passes none.
struct FMOD_CREATESOUNDEXINFO;

namespace FMOD {

class Sound;
class Channel;

// Objects are made by the library only; the game holds pointers to them.
class System {
public:
    FMOD_RESULT getVersion(unsigned int* version);
    FMOD_RESULT init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData);
    FMOD_RESULT createStream(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                             Sound** sound);
    FMOD_RESULT createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                            Sound** sound);
    FMOD_RESULT playSound(FMOD_CHANNELINDEX channelId, Sound* sound, bool paused,
                          Channel** channel);
    FMOD_RESULT update();

protected:
    System() = default;
    ~System() = default;
};

class Sound {
public:
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT unit);

protected:
    Sound() = default;
    ~Sound() = default;
};

// A channel reference stays safe to call after its playback ended; it then answers
// FMOD_ERR_INVALID_HANDLE.
class Channel {
public:
    FMOD_RESULT isPlaying(bool* playing);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT unit);

protected:
    Channel() = default;
    ~Channel() = default;
};

}  // namespace FMOD

FMOD_RESULT FMOD_System_Create(FMOD::System** system);
