// Test-only controls of the fake platform backend. Tests include this header; the game
// never does. Each section belongs to one backend file set (window, input, sound).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/win32.h"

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
// Every MessageBoxA call, in order; none is shown, each answers IDOK.
const std::vector<MessageBoxRecord>& messageBoxes();

// Appends a message to the thread's queue (PeekMessageA takes it, DispatchMessageA sends it).
void queueMessage(const MSG& message);
// Messages still waiting in the queue, oldest first. The quit request is not among them.
const std::deque<MSG>& pendingMessages();
// The exit code of a PostQuitMessage whose WM_QUIT has not been taken yet.
std::optional<int> quitPosted();

// A registered window class (its record as given, class name copied), if any.
struct WindowClassRecord {
    WNDCLASSEXA record;
    std::string name;
};
std::optional<WindowClassRecord> registeredClass(const std::string& name);

// What CreateWindowExA was given and what has happened to the window since.
struct WindowRecord {
    DWORD exStyle;
    std::string className;
    std::string caption;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
    bool alive;      // false after DestroyWindow
    bool visible;    // WS_VISIBLE or ShowWindow
    bool foreground;
    bool focused;
};
std::optional<WindowRecord> windowRecord(HWND window);
// Windows made since the last reset, oldest first (destroyed ones included).
std::vector<HWND> windows();

// The ShowCursor counter (starts at 0; the cursor is visible while it is >= 0).
int cursorShowCount();

// The record of the last ChangeDisplaySettingsA call; nullopt when none was made, or when the
// last call passed no record (restore from the registry).
std::optional<DEVMODEA> lastDisplayMode();
// True while a full-screen mode switched by ChangeDisplaySettingsA is in force.
bool displayModeChanged();

// The module handle GetModuleHandleA(nullptr) answers.
HINSTANCE moduleHandle();

// Performance counter: counts per second (default 1 000 000).
void setPerformanceFrequency(int64_t frequency);
// Readings QueryPerformanceCounter answers next, in order; after the last one the counter
// goes on from it by the step (default 16 667 counts per read: a steady made-up clock).
void queueCounterReadings(const std::vector<int64_t>& readings);
void setCounterStep(int64_t step);
// The current counter value (the last reading given out).
int64_t counterValue();
// timeGetTime answers `value`, then advances by `stepPerRead` on every read (default 1000, 0).
void setMillisecondClock(DWORD value, DWORD stepPerRead = 0);

// Gives the calling test a current 1024 x 768 offscreen GL context (24-bit depth, RGBA8),
// made through GetDC(nullptr) -> ChoosePixelFormat -> SetPixelFormat -> wglCreateContext ->
// wglMakeCurrent (so those calls are logged). Each call replaces the previous one's context
// with a fresh one. False when no offscreen GL is available.
bool makeGLCurrent();
// Whether a GL context made by wglCreateContext is current now.
bool glContextCurrent();
// Number of SwapBuffers calls since the last reset.
int swapCount();
// Called inside every successful SwapBuffers with the swap's number (1, 2, ...); lets a test
// post messages or stop the loop after a given frame. Cleared by resetAll.
void setSwapHook(std::function<void(int swapNumber)> hook);
// RGBA bytes of the current framebuffer, GL order: rows bottom-up from (x, y).
std::vector<uint8_t> readPixels(int x, int y, int width, int height);
// One pixel, (x, y) with y counted up from the bottom row.
std::array<uint8_t, 4> pixelAt(int x, int y);
// Writes the current 1024 x 768 frame, top row first, as a binary PPM; false on failure.
bool writeFramePpm(const std::string& path);

// ---- Input (fake_input.cpp) ----
// Devices are "keyboard", "mouse" and "joystick" (every joystick). Each DirectInput call is
// logged as "Method(device, args)", e.g. "Acquire(mouse)", "GetDeviceState(keyboard, 256)",
// "SetProperty(joystick, RANGE, 0, BYOFFSET, -1000, 1000)", "CreateDevice(GUID_SysMouse)",
// "EnumDevices(4, 1)", "GetCursorPos()". Failures are injected per device with
// failCall("Method:device", hr, times) (e.g. "Acquire:mouse", "CreateDevice:joystick") or for
// every device with failCall("Method", hr, times); "DirectInputCreateA", "EnumDevices",
// "GetCursorPos" (result 0 makes it return FALSE) are single names. Defaults after resetAll:
// keyboard and mouse attached, no joystick, window in front, nothing down, cursor at (0, 0).

// Which system devices exist and how many joysticks are attached (enumeration order = index).
void setKeyboardAttached(bool attached);
void setMouseAttached(bool attached);
void setJoystickCount(int count);
// Device subtype reported in the joysticks' dwDevType (bits 8..15).
void setJoystickSubtype(uint8_t subtype);
// While false, foreground devices lose acquisition: reads fail with DIERR_INPUTLOST (then
// DIERR_NOTACQUIRED) and Acquire answers E_ACCESSDENIED, as with another window in front.
void setInputForeground(bool foreground);

// Live keyboard: a key stays down until released. Keys are DIK_ scan codes.
void setKeyDown(uint8_t scanCode, bool down);
void releaseAllKeys();
// Live mouse: motion (and wheel, 120 per notch) adds up until the next mouse read takes it.
void moveMouse(int32_t dx, int32_t dy, int32_t dz = 0);
void setMouseButton(int button, bool down);
// Live joystick: physical axis readings in -32768..32767, reported through the range, dead
// zone and saturation the game set on the device.
void setJoystickAxes(int32_t x, int32_t y);
void setJoystickButton(int button, bool down);

// Scripted snapshots: each read of that device takes the next queued one as it is; with the
// queue empty the live state above is reported.
void queueKeyboardSnapshot(const uint8_t (&keys)[256]);
void queueMouseState(int32_t dx, int32_t dy, int32_t dz, uint8_t button0 = 0, uint8_t button1 = 0,
                     uint8_t button2 = 0, uint8_t button3 = 0);
void queueJoystickState(int32_t x, int32_t y, uint32_t buttonMask = 0);

// Screen cursor position reported by GetCursorPos.
void setCursorPos(int32_t x, int32_t y);

// DirectInput objects and devices created and not yet released to zero (reset by resetAll).
int liveInputObjects();
// Whether the named device ("keyboard", "mouse", "joystick") most recently created is acquired.
bool inputDeviceAcquired(const std::string& device);

// ---- Sound (fake_sound.cpp) ----
// Calls are logged as "System::playSound(-1, veri/shoot.wav, false)": a sound is named by
// its file, a channel as "channel N" (N counts playbacks from 1). Failures are injected
// with failCall under the logged name (e.g. "System::init"); a failing create or play
// gives no object.

// The version System::getVersion reports (default: the lowest the game accepts).
void setSoundVersion(unsigned int version);
// Values the channel and sound queries answer for valid objects.
void setSoundPositionMs(unsigned int position);
void setSoundLengthMs(unsigned int length);

struct SoundPlayback {
    std::string sound;  // file name of the sound played
    const void* channel;  // the FMOD::Channel given out
    bool valid;
};
// Every successful playSound since the last reset, in order.
std::vector<SoundPlayback> soundPlaybacks();
// Ends a playback: its channel answers FMOD_ERR_INVALID_HANDLE from now on.
void invalidateSoundChannel(const void* channel);

}  // namespace fake
