// The process entry: the game is written against WinMain.
#include "os/win32.h"

namespace sdlos {
void closeSoundOutput();
}

int main() {
    const int result =
        WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    // Before any static is destroyed, whatever the order they die in.
    sdlos::closeSoundOutput();
    return result;
}
