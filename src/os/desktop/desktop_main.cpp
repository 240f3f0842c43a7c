// The process entry: the game is written against WinMain.
#include "os/win32.h"
#include "sound/sound_output.h"

int main() {
    // Library set-up that the start-up would otherwise wait for, on a thread of its own.
    sound::startWarmUp(nullptr);
    const int result =
        WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    // Before any static is destroyed, whatever the order they die in.
    sound::closeSoundOutput();
    return result;
}
