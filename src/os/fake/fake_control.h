// Test-only controls of the fake platform backend. Tests include this header; the game
// never does. Each section belongs to one backend file set (window, input, sound).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fake {

// ---- Common: call log and failure injection (fake_common.cpp) ----

// Every layer call appends one entry "Name(arg, arg, ...)" in call order.
void logCall(std::string entry);
const std::vector<std::string>& calls();
// The names alone (the text before '('), in order.
std::vector<std::string> callNames();
void clearCalls();

// Makes the next `times` calls of `name` fail with `result` (the call's own failure value:
// 0 or null for Win32, a negative HRESULT for DirectInput, an FMOD_RESULT for sound).
// times < 0 means every call from now on.
void failCall(const std::string& name, int64_t result, int times = 1);
// Backend side: the injected result for this call, consumed, if any.
std::optional<int64_t> takeFailure(const std::string& name);

// Clears the log, the injected failures and every section's scripted state.
void resetAll();
// Backend side: each section registers how to clear its own state.
void onReset(void (*reset)());

// ---- Window, messages, clocks, GL (fake_window.cpp, fake_gl.cpp, fake_clock.cpp) ----

struct MessageBoxRecord {
    void* owner;
    std::string text;
    std::string caption;
    unsigned type;
};
const std::vector<MessageBoxRecord>& messageBoxes();

// ---- Input (fake_input.cpp) ----

// ---- Sound (fake_sound.cpp) ----

}  // namespace fake
