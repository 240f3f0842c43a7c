// What the backend asks the X server directly: whether a window manager runs, and the pointer
// buttons. libX11 is the library SDL's X11 driver has loaded already; its few functions are
// looked up there, as SDL does itself. Kept apart: Xlib's names (None, Status, Window...)
// would collide with the platform declarations the other files use.
#include "desktop/desktop_x11.h"

#include <SDL_syswm.h>

#include <type_traits>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace desktop {

namespace {

struct Xlib {
    void* library = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                             unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*freeData)(void*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    Bool (*queryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                         unsigned int*) = nullptr;

    bool load() {
        if (library) return true;
        library = SDL_LoadObject("libX11.so.6");
        if (!library) return false;
        auto get = [this](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                SDL_LoadFunction(library, name));
            return fn != nullptr;
        };
        if (get(internAtom, "XInternAtom") && get(getWindowProperty, "XGetWindowProperty") &&
            get(freeData, "XFree") && get(sync, "XSync") &&
            get(setErrorHandler, "XSetErrorHandler") &&
            get(defaultRootWindow, "XDefaultRootWindow") && get(queryPointer, "XQueryPointer"))
            return true;
        SDL_UnloadObject(library);
        library = nullptr;
        return false;
    }
};

Xlib x;
bool xFailed = false;

int noteError(Display*, XErrorEvent*) {
    xFailed = true;
    return 0;
}

// The 32-bit items of a property, or none when it is missing or of another type.
std::vector<unsigned long> property(Display* display, Window window, Atom name, Atom type) {
    std::vector<unsigned long> items;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (x.getWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &format,
                            &count, &after, &data) == Success &&
        data && actualType == type && format == 32) {
        auto* values = reinterpret_cast<unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) x.freeData(data);
    return items;
}

// The X display a window lives on, with the table loaded; null off X.
Display* xDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !x.load())
        return nullptr;
    return info.info.x11.display;
}

}  // namespace

bool onBareXServer(SDL_Window* window) {
    Display* display = xDisplay(window);
    if (!display) return false;
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = x.internAtom(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const Window root = x.defaultRootWindow(display);
    // A manager that has gone leaves its root properties behind: its check window must
    // still name itself. A missing window is an X error, caught here rather than fatal.
    x.sync(display, False);
    xFailed = false;
    XErrorHandler previous = x.setErrorHandler(noteError);
    bool running = false;
    auto child = property(display, root, check, XA_WINDOW);
    if (!child.empty() && child[0]) {
        auto self = property(display, static_cast<Window>(child[0]), check, XA_WINDOW);
        x.sync(display, False);
        if (!xFailed && !self.empty() && self[0] == child[0]) {
            for (unsigned long atom : property(display, root, supported, XA_ATOM))
                if (atom == fullScreen) running = true;
        }
    }
    x.sync(display, False);
    x.setErrorHandler(previous);
    return !running;
}

bool serverMouseButtons(SDL_Window* window, Uint32* buttons) {
    Display* display = buttons ? xDisplay(window) : nullptr;
    if (!display) return false;
    Window root, child;
    int rootX, rootY, windowX, windowY;
    unsigned int mask = 0;
    if (!x.queryPointer(display, x.defaultRootWindow(display), &root, &child, &rootX, &rootY,
                        &windowX, &windowY, &mask))
        return false;
    *buttons = ((mask & Button1Mask) ? SDL_BUTTON_LMASK : 0) |
               ((mask & Button2Mask) ? SDL_BUTTON_MMASK : 0) |
               ((mask & Button3Mask) ? SDL_BUTTON_RMASK : 0);
    return true;
}

}  // namespace desktop
