// Keyboard, mouse and joystick through DirectInput, polled once per frame.
#pragma once

#include <cstdint>

#include "input/key_codes.h"
#include "os/win32.h"

// Keeps keyboard, mouse and joystick state in one object, with keys and buttons numbered in a
// single engine code space. The build methods fill lookup tables that translate between
// DirectInput scan codes and engine codes, and give codes a shifted character and a name.
// DirectInput types are only forward declared, so including this header does not pull in the
// DirectInput header.
struct IDirectInputA;
struct IDirectInputDeviceA;
struct IDirectInputDevice2A;
struct DIDEVICEINSTANCEA;

struct KeyPressPosition {
    int32_t x;
    int32_t y;
};

class InputSystem {
public:
    InputSystem();
    virtual ~InputSystem();

    HRESULT init(HINSTANCE instance, HWND windowHandle);
    HRESULT poll();

    // init's set-up of each device, once DirectInput is there.
    HRESULT initMouse();
    HRESULT initKeyboard();
    HRESULT initJoystick();

    // Queries.
    uint16_t getKeyState(uint16_t code);
    void getMousePosition(int32_t& x, int32_t& y);
    void getMouseDelta(int32_t& dx, int32_t& dy);
    void setMouseRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void clearKeys();
    void updateKey(int32_t code, bool down);

    // Acquisition.
    HRESULT acquireKeyboard();
    HRESULT acquireMouse();
    HRESULT acquireJoystick();
    HRESULT unacquireKeyboard();

    // Key tables.
    void buildScanToKey();
    void buildKeyToScan();
    void buildShiftedChars();
    void buildKeyNames();

    IDirectInputA* directInput;
    IDirectInputDeviceA* keyboardDevice;
    IDirectInputDeviceA* mouseDevice;
    // Held through the second device interface because Poll, which a joystick may need before its
    // state is read, is not part of the first one.
    IDirectInputDevice2A* joystickDevice;
    int32_t mouseAcquired;
    int32_t joystickAcquired;
    int32_t joystickSubtype;
    float mouseSensitivity;
    float joystickSensitivity;
    int32_t mouseMinX, mouseMinY, mouseMaxX, mouseMaxY;
    int32_t joystickMinX, joystickMinY, joystickMaxX, joystickMaxY;
    int32_t mouseX, mouseY;
    int32_t mouseTravelX, mouseTravelY;
    int32_t mouseDeltaX, mouseDeltaY;
    int32_t joystickX, joystickY;
    int32_t joystickTravelX, joystickTravelY;
    int32_t joystickDeltaX, joystickDeltaY;
    // Indexed by engine code, so mouse buttons (from 256) and joystick buttons (from 260) have
    // slots beside the keys.
    KeyState keyState[KEY_CODE_COUNT];
    // One byte per scan code, the 256-byte size of the standard keyboard format.
    uint8_t keyboardSnapshot[256];
    uint8_t wheelUp, wheelDown;
    uint8_t wheelUpSteps, wheelDownSteps;
    uint32_t pressTime[KEY_CODE_COUNT];
    KeyPressPosition pressPosition[KEY_CODE_COUNT];
    char shiftedChar[KEY_CODE_COUNT];
    int32_t scanToKey[256];
    HWND windowHandle;
    // Indexed by engine code but only 256 long, so mouse and joystick codes must not be used as an
    // index here.
    int32_t keyToScan[256];
    // Eleven characters plus the terminating NUL.
    char keyName[KEY_CODE_COUNT][12];
    int32_t accelLowThreshold;
    int32_t accelHighThreshold;
    double accelLowFactor;
    double accelHighFactor;
};

// Hands the joystick created during enumeration to InputSystem::init.
extern IDirectInputDeviceA* pendingJoystick;
// Enumeration callback: creates the enumerated device on the DirectInput object given as
// context; stops at the first device that could be created.
BOOL CALLBACK enumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* context);
