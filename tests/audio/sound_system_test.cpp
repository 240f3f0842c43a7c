/*
 * Checks which sound-library calls SoundSystem makes, in what order, and which message boxes it
 * shows when they fail. The fixture's tests run init, update or playHit against a recording fake,
 * then read back its call log, playbacks and boxes. The fake's state is shared by the whole
 * program, so it is reset before each fixture test and again before each table case. Tests
 * interested only in what follows init clear the call log after it. A last test covers the table
 * of error texts on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "fake/fake_control.h"

namespace {

// An arbitrary value that is only compared, to show that the window passed in becomes the owner of
// each box.
const HWND OWNER = reinterpret_cast<HWND>(0x5150);

// The full log of a successful init. The order is part of the expectation: the first two entries
// are also all that remains when the version is refused, and the music's mode is set before it is
// played.
const std::vector<std::string> INIT_CALLS = {
    "FMOD_System_Create()",
    "System::getVersion()",
    "System::init(32, 0, null)",
    "System::createStream(veri/fantasy.xm, 42, null)",
    "Sound::setMode(veri/fantasy.xm, 2)",
    "System::createSound(veri/shoot.wav, 32, null)",
    "Sound::setMode(veri/shoot.wav, 1)",
    "System::playSound(-1, veri/fantasy.xm, false)",
};

// Library texts used here end in a space, which stays before the newline: code 8 gives "FMOD Hata!
// (8) Out of memory. " and then the line end.
std::string failureText(int code, const char* text) {
    return "FMOD Hata! (" + std::to_string(code) + ") " + text + "\n";
}

class SoundCalls : public ::testing::Test {
protected:
    void SetUp() override { fake::resetAll(); }

    // The sound-library calls only, without the message boxes.
    static std::vector<std::string> soundCalls() {
        std::vector<std::string> list;
        // rfind with position 0 can match only at the start, so this drops entries that begin with
        // MessageBoxA whatever arguments follow.
        for (const auto& c : fake::calls())
            if (c.rfind("MessageBoxA", 0) != 0) list.push_back(c);
        return list;
    }

    // Besides collecting the texts in order, this checks owner, caption and type of each box, so a
    // test that compares texts covers those as well.
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : fake::messageBoxes()) {
            EXPECT_EQ(box.owner, static_cast<void*>(OWNER));
            EXPECT_EQ(box.caption, "Hata");
            EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
            texts.push_back(box.text);
        }
        return texts;
    }

    SoundSystem sound;
};

TEST_F(SoundCalls, InitCreatesLoadsAndStartsTheMusicInOrder) {
    EXPECT_TRUE(sound.init(OWNER));
    // Compares the unfiltered log, so a message box between two calls would also fail here.
    EXPECT_EQ(fake::calls(), INIT_CALLS);
    EXPECT_TRUE(fake::messageBoxes().empty());
    EXPECT_EQ(sound.fmodVersion, 0x40036u);
    EXPECT_EQ(sound.lastResult, FMOD_OK);
    ASSERT_NE(sound.musicChannel, nullptr);
    auto playbacks = fake::soundPlaybacks();
    ASSERT_EQ(playbacks.size(), 1u);
    EXPECT_EQ(playbacks[0].sound, "veri/fantasy.xm");
    EXPECT_EQ(playbacks[0].channel, sound.musicChannel);
    // The shot sound is loaded by init but not played, which is why the music is the only
    // playback.
    EXPECT_EQ(sound.effectChannel, nullptr);
}

struct VersionCase {
    unsigned int version;
    bool accepted;
};

TEST_F(SoundCalls, VersionBelowTheRequiredOneShowsItsBoxAndStartsNothing) {
    // The limit itself is accepted and one below it is not; 0 is what an unanswered version query
    // would leave.
    const VersionCase cases[] = {{0x40035, false}, {0, false}, {0x40036, true}, {0x50000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        fake::resetAll();
        fake::setSoundVersion(c.version);
        // A new system for each case, because the fixture's member would carry its fields from one
        // case to the next.
        SoundSystem s;
        EXPECT_EQ(s.init(OWNER), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(soundCalls(), INIT_CALLS);
            EXPECT_TRUE(fake::messageBoxes().empty());
            continue;
        }
        EXPECT_EQ(soundCalls(), std::vector<std::string>(INIT_CALLS.begin(), INIT_CALLS.begin() + 2));
        char expected[128];
        // The version is printed as eight hex digits with leading zeros, so 0x40035 appears as
        // 00040035.
        std::snprintf(expected, sizeof(expected),
                      "Hata!  Su an eski version bir fmoda sahipsiniz: %08x.  Programin ihtiyaci : "
                      "00040036\n",
                      c.version);
        ASSERT_EQ(fake::messageBoxes().size(), 1u);
        EXPECT_EQ(boxTexts()[0], expected);
        EXPECT_EQ(s.musicChannel, nullptr);

        // Without music an update only does the library's own frame work.
        fake::clearCalls();
        s.update(OWNER);
        EXPECT_EQ(soundCalls(), std::vector<std::string>{"System::update()"});
    }
}

// One arranged failure and its consequences: what init returns, and the boxes of the failing call
// together with those of later calls that suffer from it.
struct FailingStep {
    const char* call;
    FMOD_RESULT result;
    bool initResult;
    std::vector<std::string> boxes;  // in order
};

TEST_F(SoundCalls, FailingStepShowsItsBoxAndInitGoesOn) {
    const std::string version0 =
        "Hata!  Su an eski version bir fmoda sahipsiniz: 00000000.  Programin ihtiyaci : 00040036\n";
    const std::string invalidHandle = failureText(32, "An invalid object handle was used. ");
    // Only the first two steps make init return false, as both leave the version at 0 and so below
    // the required one. Without a system, for example, creation reports 8, the version query 32,
    // and then the version box follows. Sound::setMode is called twice by init but has one box,
    // since the arranged failure hits only the first call.
    const FailingStep cases[] = {
        {"FMOD_System_Create", FMOD_ERR_MEMORY, false,
         {failureText(8, "Out of memory. "), invalidHandle, version0}},
        {"System::getVersion", FMOD_ERR_INTERNAL, false,
         {failureText(7, "Something went wrong inside the sound library. "), version0}},
        {"System::init", FMOD_ERR_OUTPUT_INIT, true,
         {failureText(41, "The output device could not be opened. ")}},
        // A missing music file: the later calls on it report what the library answers.
        {"System::createStream", FMOD_ERR_FILE_NOTFOUND, true,
         {failureText(18, "The file was not found. "), invalidHandle,
          failureText(33, "An invalid parameter was passed. ")}},
        {"Sound::setMode", FMOD_ERR_UNSUPPORTED, true,
         {failureText(4, "This operation is not supported here. ")}},
        {"System::createSound", FMOD_ERR_FORMAT, true,
         {failureText(22, "The sound format is not recognised. "), invalidHandle}},
        {"System::playSound", FMOD_ERR_CHANNEL_ALLOC, true,
         {failureText(10, "No channel could be found to play on. ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        fake::resetAll();
        fake::failCall(c.call, c.result);
        SoundSystem s;
        EXPECT_EQ(s.init(OWNER), c.initResult);
        EXPECT_EQ(boxTexts(), c.boxes);
        // Each box is shown right after the call that failed, before the next call.
        auto log = fake::callNames();
        // Finds the first call of that name, which is the one made to fail. The assertions after
        // it keep the iterator from being read at or past the end of the log.
        auto first = std::find(log.begin(), log.end(), c.call);
        ASSERT_NE(first, log.end());
        ASSERT_NE(first + 1, log.end());
        EXPECT_EQ(*(first + 1), "MessageBoxA");
    }
}

TEST_F(SoundCalls, UpdateRefreshesTheMusicValues) {
    ASSERT_TRUE(sound.init(OWNER));
    fake::setSoundPositionMs(61234);
    fake::setSoundLengthMs(183000);
    // Drops the calls made by init but not the playing music, so the log below holds a single
    // update.
    fake::clearCalls();
    sound.update(OWNER);
    const std::vector<std::string> expected = {
        "System::update()",
        "Channel::isPlaying(channel 1)",
        "Channel::getPaused(channel 1)",
        "Channel::getPosition(channel 1, 1)",
        "Sound::getLength(veri/fantasy.xm, 1)",
    };
    EXPECT_EQ(fake::calls(), expected);
    EXPECT_TRUE(sound.musicPlaying);
    EXPECT_FALSE(sound.musicPaused);
    EXPECT_EQ(sound.musicPositionMs, 61234u);
    EXPECT_EQ(sound.musicLengthMs, 183000u);
    EXPECT_TRUE(fake::messageBoxes().empty());
}

TEST_F(SoundCalls, InvalidMusicChannelIsNoFailureInUpdate) {
    ASSERT_TRUE(sound.init(OWNER));
    fake::invalidateSoundChannel(sound.musicChannel);
    fake::clearCalls();
    sound.update(OWNER);
    // The five are the library update, the three channel queries and the length query. An invalid
    // handle from a channel query is not shown as a failure, and it does not cut the update short
    // either.
    EXPECT_EQ(fake::callNames().size(), 5u) << "all three channel queries are still made";
    EXPECT_TRUE(fake::messageBoxes().empty());
}

TEST_F(SoundCalls, FailingQueryIsShownEveryFrameButTheLibraryUpdateIsNotExamined) {
    ASSERT_TRUE(sound.init(OWNER));
    // The count of -1 keeps both failures in force for the two updates. Two boxes, both with the
    // text of code 7, show that the position query is reported each time and the library update
    // not at all.
    fake::failCall("System::update", FMOD_ERR_UPDATE, -1);
    fake::failCall("Channel::getPosition", FMOD_ERR_INTERNAL, -1);
    sound.update(OWNER);
    sound.update(OWNER);
    const std::string text = failureText(7, "Something went wrong inside the sound library. ");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{text, text}));
    EXPECT_EQ(sound.lastResult, FMOD_OK) << "the length query came last and succeeded";
}

TEST_F(SoundCalls, HitsInOneFrameOverlapAndTheLastIsKept) {
    ASSERT_TRUE(sound.init(OWNER));
    sound.playHit(OWNER);
    sound.playHit(OWNER);
    sound.playHit(OWNER);
    auto playbacks = fake::soundPlaybacks();
    // Entry 0 is the music started by init, so the three hits are entries 1 to 3.
    ASSERT_EQ(playbacks.size(), 4u);
    std::set<const void*> channels;
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(playbacks[i].sound, "veri/shoot.wav");
        EXPECT_TRUE(playbacks[i].valid);
        channels.insert(playbacks[i].channel);
    }
    // The set drops duplicates, so three entries mean that no hit reused another's channel.
    EXPECT_EQ(channels.size(), 3u);
    EXPECT_EQ(sound.effectChannel, playbacks[3].channel);
    EXPECT_TRUE(fake::messageBoxes().empty());
}

TEST_F(SoundCalls, FailingHitIsShownEvenForAnInvalidHandle) {
    ASSERT_TRUE(sound.init(OWNER));
    // Arranged after init so that the music's own playSound is not affected; the count of 2 covers
    // both hits. Unlike the channel queries in update, playing a hit does report an invalid
    // handle.
    fake::failCall("System::playSound", FMOD_ERR_INVALID_HANDLE, 2);
    sound.playHit(OWNER);
    sound.playHit(OWNER);
    const std::string text = failureText(32, "An invalid object handle was used. ");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{text, text}));
    EXPECT_EQ(sound.message, text) << "the box text is kept in the system's message";
    EXPECT_EQ(sound.lastResult, FMOD_ERR_INVALID_HANDLE);
}

TEST_F(SoundCalls, NothingIsCalledOnASystemThatWasNeverCreated) {
    // init is deliberately not run. The two calls together must give one box with code 32, and
    // none of it may come from a call into the library.
    sound.playHit(OWNER);
    sound.update(OWNER);
    EXPECT_TRUE(soundCalls().empty());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{failureText(32, "An invalid object handle was used. ")}));
}

TEST(ResultTexts, EveryKnownCodeHasItsOwnTextAndOthersAreUnknown) {
    std::set<std::string> seen;
    // Codes 0 to 62 are the known range. Inserting into the set fails for a text already seen,
    // which names the later of two codes sharing one.
    for (int code = 0; code <= 62; ++code) {
        std::string text = FMOD_ErrorString(static_cast<FMOD_RESULT>(code));
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text, "Unknown error.") << code;
        EXPECT_TRUE(seen.insert(text).second) << "text of " << code << " repeats";
    }
    EXPECT_STREQ(FMOD_ErrorString(FMOD_ERR_INVALID_HANDLE), "An invalid object handle was used. ");
    // Tries the neighbours just outside the range at both ends, and one far beyond it.
    for (int code : {-1, 63, 1000})
        EXPECT_STREQ(FMOD_ErrorString(static_cast<FMOD_RESULT>(code)), "Unknown error.") << code;
}

}  // namespace
