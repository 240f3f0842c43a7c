// The check that lets a machine without sound go straight to the silent output: each thing
// one of SDL's drivers could play through counts, in a made-up file tree and environment.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "desktop/desktop_audio_probe.h"
#include "support/no_display.h"

namespace {

// Runs during static initialisation, so the environment is registered before the tests start;
// gtest takes ownership and deletes it.
const auto* const noDisplay = testing::AddGlobalTestEnvironment(new testsupport::NoDisplayEnvironment);

namespace fs = std::filesystem;

// A file tree under the temp directory plus an environment map, both handed to the probe by
// mayExist(). The path depends only on the process id, so two instances must not be alive at once
// in one process: they would share and delete the same tree.
struct Machine {
    fs::path root;
    std::map<std::string, std::string> env{{"HOME", "/home/player"},
                                           {"XDG_RUNTIME_DIR", "/run/user/1000"}};
    Machine() {
        root = fs::temp_directory_path() / ("kinesis-audio-probe-" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root);
        // What a machine without sound still has.
        for (const char* dir : {"dev", "etc", "home/player", "run/user/1000", "tmp", "usr/bin"})
            fs::create_directories(root / dir);
        // The unnamed stream creates an empty file and closes it at once.
        std::ofstream(root / "dev/null");
        std::ofstream(root / "usr/bin/ls");
        fs::create_directories(root / "dev/snd");
        std::ofstream(root / "dev/snd/seq");
        std::ofstream(root / "dev/snd/timer");
    }
    ~Machine() { fs::remove_all(root); }
    void add(const std::string& path) {
        // The leading slash has to go: joining root with an absolute path discards root, so
        // "/dev/dsp" would name the host's own device.
        fs::create_directories((root / path.substr(1)).parent_path());
        std::ofstream(root / path.substr(1));
    }
    bool mayExist() const {
        // Answers as getenv does, null for an unset name; the pointer stays valid while the map
        // entry is unchanged.
        return desktop::audioOutputMayExist(root.string(), [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
};

TEST(AudioProbe, AMachineWithoutSoundHasNothingToOpen) {
    Machine m;
    EXPECT_FALSE(m.mayExist());
    m.env.erase("XDG_RUNTIME_DIR");
    m.env.erase("HOME");
    EXPECT_FALSE(m.mayExist());
}

TEST(AudioProbe, EachPlaceADriverLooksAtCounts) {
    const char* paths[] = {
        "/dev/snd/pcmC0D0p",       "/dev/snd/pcmC1D3p",    "/run/user/1000/pulse/native",
        "/run/user/1000/pipewire-0", "/run/pulse/native",  "/usr/bin/pulseaudio",
        "/etc/asound.conf",        "/home/player/.asoundrc", "/home/player/.config/alsa/asoundrc",
        "/dev/dsp",                "/dev/audio",           "/dev/audio0",
        "/tmp/sndio/sock0"};
    for (const char* path : paths) {
        // A new tree each time, so the one added file alone decides the answer.
        Machine m;
        m.add(path);
        EXPECT_TRUE(m.mayExist()) << path;
    }
}

TEST(AudioProbe, CaptureDevicesAloneDoNotCount) {
    Machine m;
    // ALSA ends capture device names in "c" and playback ones in "p".
    m.add("/dev/snd/pcmC0D0c");
    m.add("/dev/snd/controlC0");
    EXPECT_FALSE(m.mayExist());
}

TEST(AudioProbe, AudioSettingsInTheEnvironmentCount) {
    for (const char* name : {"SDL_AUDIODRIVER", "AUDIODEV", "PULSE_SERVER", "PIPEWIRE_REMOTE",
                             "AUDIODEVICE", "ALSA_CONFIG_PATH", "ALSA_CARD"}) {
        Machine m;
        m.env[name] = "x";
        EXPECT_TRUE(m.mayExist()) << name;
        m.env[name] = "";
        EXPECT_FALSE(m.mayExist()) << name << " set but empty";
    }
}

TEST(AudioProbe, TheRuntimeDirectoryFollowsTheEnvironment) {
    Machine m;
    m.add("/srv/rt/pulse/native");
    // The variable still names /run/user/1000, so the socket goes unnoticed.
    EXPECT_FALSE(m.mayExist());
    m.env["XDG_RUNTIME_DIR"] = "/srv/rt";
    EXPECT_TRUE(m.mayExist());
}

}  // namespace
