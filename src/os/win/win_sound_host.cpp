// The system's answer to the sound layer (sound/sound_host.h).
#include "sound/sound_host.h"

namespace sound::host {

// The system's audio drivers tell at once whether a device is there: the default driver is
// always tried first.
bool outputMayExist() { return true; }

}  // namespace sound::host
