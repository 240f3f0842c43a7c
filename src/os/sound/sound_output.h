// The process entry's hooks into the sound layer (sound_warm_up.cpp, built for every system).
#pragma once

namespace sound {

// Starts the warm-up thread: `first` (if any; a test uses it to make the warm-up slow), then
// libopenmpt's one-time set-up. A second call while the thread runs does nothing.
void startWarmUp(void (*first)());

// Waits for the warm-up thread, then closes the sound output, so the audio thread has stopped
// before the statics go.
void closeSoundOutput();

}  // namespace sound
