// Opening SDL's default audio driver on a machine without sound and then shutting it down
// for the silent one costs up to 100 ms (the ALSA driver's device watcher sleeps in steps of
// that length and is waited for). A handful of file checks tell the same up front.
#include "desktop/desktop_audio_probe.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool set(const EnvLookup& env, const char* name) {
    const char* v = env(name);
    return v && *v;
}

// An entry of `dir` whose name starts with `prefix` and, when given, ends with `suffix`.
bool anyEntry(const std::string& dir, const char* prefix, const char* suffix) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        const size_t n = std::strlen(e->d_name), p = std::strlen(prefix),
                     s = suffix ? std::strlen(suffix) : 0;
        if (n >= p + s && std::strncmp(e->d_name, prefix, p) == 0 &&
            (!suffix || std::strcmp(e->d_name + n - s, suffix) == 0)) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

bool audioOutputMayExist(const std::string& root, const EnvLookup& env) {
    // A driver or server named by the user is theirs to try.
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_AUDIO_DRIVER", "AUDIODEV", "PULSE_SERVER",
                             "PIPEWIRE_REMOTE", "AUDIODEVICE", "ALSA_CONFIG_PATH", "ALSA_CARD"})
        if (set(env, name)) return true;
    // Sound servers listening, or one that a client would start on demand.
    std::string runtime = set(env, "XDG_RUNTIME_DIR") ? env("XDG_RUNTIME_DIR")
                                                      : "/run/user/" + std::to_string(getuid());
    for (const std::string& path :
         {runtime + "/pulse/native", runtime + "/pipewire-0", std::string("/run/pulse/native"),
          std::string("/var/run/pulse/native"), std::string("/usr/bin/pulseaudio"),
          std::string("/tmp/sndio")})
        if (exists(root + path)) return true;
    // ALSA: a playback device, or a configuration that may define a software one.
    if (anyEntry(root + "/dev/snd", "pcmC", "p")) return true;
    std::string home = set(env, "HOME") ? env("HOME") : "";
    if (exists(root + "/etc/asound.conf") ||
        (!home.empty() && (exists(root + home + "/.asoundrc") ||
                           exists(root + home + "/.config/alsa/asoundrc"))))
        return true;
    // OSS and sndio devices.
    if (exists(root + "/dev/dsp") || anyEntry(root + "/dev", "audio", nullptr)) return true;
    return false;
}

bool audioOutputMayExist() {
    return audioOutputMayExist("", [](const char* name) { return std::getenv(name); });
}

}  // namespace desktop
