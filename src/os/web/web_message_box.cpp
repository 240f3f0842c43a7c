// Message boxes as a dialog on the page. The game waits for the answer as it does on Windows:
// the wait gives the browser its turns (ASYNCIFY) until the player clicks OK or presses Return.
#include <emscripten.h>

#include <string>

#include "common/cp1254_utf8.h"
#include "sdl/sdl_core.h"

extern "C" {
// web_page.js: shows the dialog; kinesis_box_open() is true until it is answered.
void kinesis_box_show(const char* title, const char* text, int icon);
int kinesis_box_open();
}

namespace {

constexpr UINT MB_ICONMASK = 0x000000F0u;

}  // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    // A box without a caption is titled "Error", as on the platform the game was written for.
    std::string title = caption ? oscommon::cp1254ToUtf8(caption) : std::string("Error");
    std::string body = oscommon::cp1254ToUtf8(text);
    emscripten_log(EM_LOG_CONSOLE, "%s: %s", title.c_str(), body.c_str());
    kinesis_box_show(title.c_str(), body.c_str(), static_cast<int>(type & MB_ICONMASK));
    while (kinesis_box_open()) emscripten_sleep(20);
    return IDOK;
}
