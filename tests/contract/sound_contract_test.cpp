// The FMOD-shaped sound layer: the system object, sounds made from the game's files, and
// channel references that stay safe to ask after their playback is over.
#include <set>

#include "contract/contract.h"
#include "os/fmod.h"

namespace contract {
namespace {

constexpr FMOD_MODE MUSIC_MODE = FMOD_HARDWARE | FMOD_2D | FMOD_LOOP_NORMAL;

// The output is opened once per process, as the game opens it.
class Sound : public Contract {
protected:
    // gtest runs this once, before the suite's first test. The results are stored rather than
    // asserted, so that SetUp can report them in every test. If creation gives no system, init is
    // skipped and initResult keeps its error value.
    static void SetUpTestSuite() {
        createResult = FMOD_System_Create(&sys);
        if (sys) initResult = sys->init(32, FMOD_INIT_NORMAL, nullptr);
    }
    // A fatal failure here makes gtest skip the test body, so the tests can use sys without
    // checking it again.
    void SetUp() override {
        Contract::SetUp();
        ASSERT_EQ(createResult, FMOD_OK);
        ASSERT_NE(sys, nullptr);
        ASSERT_EQ(initResult, FMOD_OK);
    }
    // Failures are recorded without ending the test, because the function returns a value; the
    // result can be null, and callers assert on it before use.
    FMOD::Sound* load(bool stream, const char* name, FMOD_MODE mode) {
        FMOD::Sound* sound = nullptr;
        FMOD_RESULT r = stream ? sys->createStream(name, mode, nullptr, &sound)
                               : sys->createSound(name, mode, nullptr, &sound);
        EXPECT_EQ(r, FMOD_OK) << name;
        EXPECT_NE(sound, nullptr) << name;
        return sound;
    }

    static inline FMOD::System* sys = nullptr;
    // Both results start as errors, so a step that never ran cannot pass for FMOD_OK.
    static inline FMOD_RESULT createResult = FMOD_ERR_INTERNAL;
    static inline FMOD_RESULT initResult = FMOD_ERR_INTERNAL;
};

TEST_F(Sound, TheSystemReportsAnAcceptedVersionAndIsSetUpOnce) {
    EXPECT_EQ(FMOD_System_Create(nullptr), FMOD_ERR_INVALID_PARAM);
    unsigned int version = 0;
    ASSERT_EQ(sys->getVersion(&version), FMOD_OK);
    // The library may be newer than the header the test was built with, so a higher version is
    // accepted.
    EXPECT_GE(version, FMOD_VERSION);
    EXPECT_EQ(sys->getVersion(nullptr), FMOD_ERR_INVALID_PARAM);
    // The suite's set-up has already called init, so the same arguments are now refused. The
    // update that follows shows the system still works after the refusal.
    EXPECT_EQ(sys->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(sys->update(), FMOD_OK);
}

TEST_F(Sound, FilesThatCannotBeReadGiveNoSound) {
    struct Case {
        const char* name;
        FMOD_RESULT result;
    } cases[] = {
        {"veri/no-such-file.wav", FMOD_ERR_FILE_NOTFOUND},
        {"veri/no-such-folder/fantasy.xm", FMOD_ERR_FILE_NOTFOUND},
        {"veri", FMOD_ERR_FILE_BAD},  // a folder where the file should be
        {nullptr, FMOD_ERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        for (bool stream : {false, true}) {
            // A non-null marker that is never dereferenced: the null check below passes only if
            // the failing call itself cleared the output.
            FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(1);
            FMOD_RESULT r = stream ? sys->createStream(c.name, FMOD_DEFAULT, nullptr, &sound)
                                   : sys->createSound(c.name, FMOD_DEFAULT, nullptr, &sound);
            EXPECT_EQ(r, c.result) << (c.name ? c.name : "null");
            EXPECT_EQ(sound, nullptr);
        }
    }
    // The name is a file that other cases load, which leaves the null output pointer as the reason
    // for the refusal.
    EXPECT_EQ(sys->createSound("veri/shoot.wav", FMOD_HARDWARE, nullptr, nullptr),
              FMOD_ERR_INVALID_PARAM);
}

TEST_F(Sound, TheMusicPlaysAtOnceAndAnswersItsQueries) {
    FMOD::Sound* music = load(true, "veri/fantasy.xm", MUSIC_MODE);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->setMode(FMOD_LOOP_NORMAL), FMOD_OK);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(sys->playSound(FMOD_CHANNEL_FREE, music, false, &channel), FMOD_OK);
    ASSERT_NE(channel, nullptr);
    // Both flags start at the opposite of the expected answer, so a query that returns FMOD_OK
    // without writing is caught. position starts at the largest unsigned value for the same
    // reason.
    bool playing = false, paused = true;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    EXPECT_EQ(channel->getPaused(&paused), FMOD_OK);
    EXPECT_FALSE(paused);
    unsigned int position = ~0u, length = 0;
    EXPECT_EQ(channel->getPosition(&position, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(music->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_LE(position, length);
    EXPECT_EQ(channel->getPosition(&position, 0), FMOD_ERR_INVALID_PARAM) << "no such unit";
    EXPECT_EQ(channel->isPlaying(nullptr), FMOD_ERR_INVALID_PARAM);
}

// A stream plays in one place at a time, so the second playSound takes it over. The old channel
// pointer must remain valid to call and answer FMOD_ERR_INVALID_HANDLE, not report the new
// playback as its own.
TEST_F(Sound, PlayingTheStreamAgainRetiresItsEarlierChannel) {
    FMOD::Sound* music = load(true, "veri/fantasy.xm", MUSIC_MODE);
    ASSERT_NE(music, nullptr);
    FMOD::Channel* first = nullptr;
    FMOD::Channel* second = nullptr;
    ASSERT_EQ(sys->playSound(FMOD_CHANNEL_FREE, music, false, &first), FMOD_OK);
    ASSERT_EQ(sys->playSound(FMOD_CHANNEL_FREE, music, false, &second), FMOD_OK);
    bool playing = false;
    EXPECT_EQ(first->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    unsigned int position = 0;
    EXPECT_EQ(first->getPosition(&position, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(second->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
}

TEST_F(Sound, HitsInQuickSuccessionOverlapOnChannelsOfTheirOwn) {
    FMOD::Sound* hit = load(false, "veri/shoot.wav", FMOD_HARDWARE);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->setMode(FMOD_LOOP_OFF), FMOD_OK);
    // A set drops duplicates, so three entries after three plays prove three different channels.
    // The loop after it then checks that later hits did not cut off the earlier ones.
    std::set<FMOD::Channel*> channels;
    for (int i = 0; i < 3; ++i) {
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(sys->playSound(FMOD_CHANNEL_FREE, hit, false, &channel), FMOD_OK);
        channels.insert(channel);
    }
    EXPECT_EQ(channels.size(), 3u);
    for (FMOD::Channel* channel : channels) {
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
        EXPECT_TRUE(playing);
    }
    // Starts non-null so that the check shows playSound clearing the channel when it refuses a
    // null sound.
    FMOD::Channel* none = reinterpret_cast<FMOD::Channel*>(1);
    EXPECT_EQ(sys->playSound(FMOD_CHANNEL_FREE, nullptr, false, &none), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace contract
