// Whether a machine has anything SDL could play sound through, judged from the device nodes,
// sockets, configuration files and settings its audio drivers look at, without starting one.
#pragma once

#include <functional>
#include <string>

namespace desktop {

using EnvLookup = std::function<const char*(const char*)>;

// False only when none of SDL's drivers could find an output: no ALSA playback device or
// configuration, no PulseAudio or PipeWire server (running or startable), no OSS or sndio
// device, and no audio setting in the environment. `root` prefixes every path (tests).
bool audioOutputMayExist(const std::string& root, const EnvLookup& env);
bool audioOutputMayExist();

}  // namespace desktop
