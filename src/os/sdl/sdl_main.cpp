// The process entry: the game is written against WinMain.
#include "os/win32.h"

int main() {
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
