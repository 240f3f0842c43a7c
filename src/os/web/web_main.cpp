// The process entry in the page: the game is written against WinMain. The page calls main
// once the player has clicked (so that audio may start) and the data package is loaded.
#include <emscripten.h>

#include "os/win32.h"
#include "sound/sound_output.h"

int main() {
    const int result =
        WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    sound::closeSoundOutput();
    // Tells the page the game has ended: it says so and offers to play again.
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, result);
    return result;
}
