// In the page the output is the browser's WebAudio, which is always there (it may start
// suspended until the player's first click, and SDL resumes it then).
#include "sound/audio_probe.h"

namespace sdlos {

bool audioOutputMayExist(const std::string&, const EnvLookup&) { return true; }

bool audioOutputMayExist() { return true; }

}  // namespace sdlos
