// The contract's joystick on the backends over SDL: SDL's virtual joystick with two axes and
// two buttons, attached for the input cases and detached after them.
#pragma once

#include <SDL.h>

namespace contract::sdlstick {

inline SDL_Joystick* stick = nullptr;
inline int virtualIndex = -1;

inline bool attach() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    if (virtualIndex < 0) return false;
    stick = SDL_JoystickOpen(virtualIndex);
    return stick != nullptr;
}

inline void detach() {
    if (stick) SDL_JoystickClose(stick);
    stick = nullptr;
    if (virtualIndex >= 0 && SDL_JoystickIsVirtual(virtualIndex))
        SDL_JoystickDetachVirtual(virtualIndex);
    virtualIndex = -1;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace contract::sdlstick
