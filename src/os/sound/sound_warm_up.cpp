// libopenmpt's one-time set-up, on a thread of its own at process start.
#include <cstring>
#include <thread>

#include "sound/sound_internal.h"
#include "sound/sound_output.h"

namespace {

// libopenmpt fills its resampling tables when it makes its first module, about 20 ms of
// sines. A tiny module made on the warm-up thread at process start takes that off the
// start-up path. The thread is started and joined only on the game's one thread, and joined
// before any module is made and before the process ends, so the library is never used from
// two threads at once.
std::thread* warmer = nullptr;

void warmModuleLibrary() {
    // A four-channel module of one empty pattern.
    static unsigned char module[1084 + 64 * 4 * 4];
    module[950] = 1;    // song length
    module[951] = 127;  // restart position, unused
    std::memcpy(module + 1080, "M.K.", 4);
    if (openmpt_module* m = openmpt_module_create_from_memory2(
            module, sizeof module, openmpt_log_func_silent, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr))
        openmpt_module_destroy(m);
}

}  // namespace

namespace sound {

void waitForWarmUp() {
    if (!warmer) return;
    warmer->join();
    delete warmer;
    warmer = nullptr;
}

void startWarmUp(void (*first)()) {
    if (warmer) return;
    try {
        warmer = new std::thread([first] {
            if (first) first();
            warmModuleLibrary();
        });
    } catch (const std::exception&) {
        warmer = nullptr;  // no thread to spare: each library warms up on first use
    }
}

void closeSoundOutput() {
    waitForWarmUp();
    closeOutput();
}

}  // namespace sound
