// Shared between the fake window, GL and clock files: log formatting and window lookup.
#pragma once

#include <cstdint>
#include <string>

#include "fake_control.h"
#include "fake_state.h"
#include "os/win32.h"

namespace fake::detail {

std::string ptr(const void* p);  // "null" or "0x..."
std::string str(const char* s);  // "null", "#<id>" for integer resource names, or "text"
std::string hex(uint64_t value);

bool windowAlive(HWND window);

}  // namespace fake::detail
