// Shared between the fake window, GL and clock files: log formatting and window lookup.
#pragma once

#include <cstdint>
#include <string>

#include "fake_control.h"
#include "os/win32.h"

namespace fake::detail {

std::string ptr(const void* p);  // "null" or "0x..."
std::string str(const char* s);  // "null", "#<id>" for integer resource names, or "text"
std::string hex(uint64_t value);

bool windowAlive(HWND window);

// One backend area's state: made on first use (static construction may call in), cleared
// by resetAll, never destroyed (the game's static objects may call in while the process exits).
template <class State>
State& areaState(void (*reset)()) {
    static State& state = *new State;
    static bool registered = (onReset(reset), true);
    (void)registered;
    return state;
}

}  // namespace fake::detail
