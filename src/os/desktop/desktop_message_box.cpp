// Message boxes: an SDL box with one OK button on a display, standard error without one.
#include <cstdio>
#include <string>

#include "common/cp1254_utf8.h"
#include "desktop/desktop.h"

namespace {

constexpr UINT MB_ICONMASK = 0x000000F0u;
constexpr UINT MB_ICONHAND = 0x00000010u;
constexpr UINT MB_ICONASTERISK = 0x00000040u;

Uint32 iconFlags(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICONASTERISK:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // A box without a caption is titled "Error", as on the platform the game was written for.
    std::string title = caption ? oscommon::cp1254ToUtf8(caption) : std::string("Error");
    std::string body = oscommon::cp1254ToUtf8(text);

    if (sdl::displayPresent()) {
        SDL_MessageBoxButtonData ok{};
        ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        ok.buttonid = IDOK;
        ok.text = "OK";
        SDL_MessageBoxData box{};
        box.flags = iconFlags(type);
        box.window = sdl::sdlWindow(owner);
        box.title = title.c_str();
        box.message = body.c_str();
        box.numbuttons = 1;
        box.buttons = &ok;
        int pressed = 0;
        desktop::setInMessageBox(true);
        int result = SDL_ShowMessageBox(&box, &pressed);
        desktop::setInMessageBox(false);
        if (result == 0) return IDOK;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    std::fflush(stderr);
    return IDOK;
}
