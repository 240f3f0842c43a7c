// Looks at the game from inside the Wine session, through the same system calls a Windows
// tool would use:
//   wintool window CLASS TITLE   "CLASS|TITLE|WIDTHxHEIGHT|X,Y" of that top-level window
//   wintool acp                  the ANSI code page
//   wintool oemcp                the console's (OEM) code page
//   wintool running NAME         whether a process whose image is NAME runs (exit 0) or not
//                                (exit 1); only this Wine prefix's processes are seen
// Exit code 1 when no such window exists.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "acp") == 0) {
        std::printf("%u\n", GetACP());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "oemcp") == 0) {
        std::printf("%u\n", GetOEMCP());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "running") == 0) {
        HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (all == INVALID_HANDLE_VALUE) return 2;
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        bool found = false;
        for (BOOL more = Process32First(all, &entry); more && !found;
             more = Process32Next(all, &entry))
            found = lstrcmpiA(entry.szExeFile, argv[2]) == 0;
        CloseHandle(all);
        return found ? 0 : 1;
    }
    if (argc != 4 || std::strcmp(argv[1], "window") != 0) {
        std::fprintf(stderr, "usage: wintool window CLASS TITLE | wintool acp | wintool oemcp | wintool running NAME\n");
        return 2;
    }
    HWND window = FindWindowA(argv[2], argv[3]);
    if (!window) return 1;
    char className[256] = {};
    char title[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%s|%s|%ldx%ld|%ld,%ld\n", className, title, client.right - client.left,
                client.bottom - client.top, origin.x, origin.y);
    return 0;
}
