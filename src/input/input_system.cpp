// Keyboard, mouse and joystick: device set-up, acquisition, the per-frame poll, the key
// state machine and the queries.
#include "input/input_system.h"

#include <cstring>
#include <initializer_list>

#include "os/dinput.h"

// Written by enumJoystickCallback and read by initJoystick, which clears it before enumerating and
// releases and clears it again once it has asked for the second interface.
IDirectInputDeviceA* pendingJoystick = nullptr;

namespace {

// The acquire methods start their loops at 1, so this is one first try and up to 50 more, made
// back to back without a pause.
constexpr int ACQUIRE_ATTEMPTS = 51;
// Input arrives only while the window is in front, and other programs may use the device too.
// Losing the focus makes the reads in poll fail, and poll answers that by acquiring again.
constexpr DWORD FOREGROUND_SHARED = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;

// DirectInput marks a key or button as down in the high bit of its byte.
bool isDown(BYTE state) { return (state & 0x80) != 0; }

// Truncates toward zero, as the counts are formed in floating point, and stays within int32
// as the sums do: a device reporting counts near the limits must not overflow the cast.
int32_t scaled(int32_t value, double factor) {
    const double product = value * factor;
    // Zero times an infinite factor is NaN as well. NaN compares false with both limits below, so
    // it would otherwise reach the cast, which is undefined for it.
    if (!(product == product)) return 0;  // NaN from a NaN factor
    if (product >= 2147483647.0) return INT32_MAX;
    if (product <= -2147483648.0) return INT32_MIN;
    // 3 * 1.5 = 4.5 becomes 4 and -4.5 becomes -4, so both directions move alike.
    return static_cast<int32_t>(product);
}

// Multiplies the whole movement, not just the part above a threshold. With the constructor's
// settings 2 stays 2, 3 becomes 4, 6 becomes 9 and 7 becomes 14. The high threshold is tested
// first, so the low factor only comes into play while the low threshold is the smaller one.
int32_t accelerate(int32_t d, int32_t lowThreshold, int32_t highThreshold, double lowFactor,
                   double highFactor) {
    // Widened before negating, as INT32_MIN has no positive counterpart in 32 bits.
    int64_t magnitude = d < 0 ? -static_cast<int64_t>(d) : d;
    if (magnitude > highThreshold) return scaled(d, highFactor);
    if (magnitude > lowThreshold) return scaled(d, lowFactor);
    return d;
}

// Moves a pointer and keeps it in [min, max - 1]; the minimum wins on an empty rectangle.
// Done in 64 bits so a pointer at the edge of the int32 range stops there.
void movePointer(int32_t& x, int32_t& y, int32_t dx, int32_t dy, int32_t minX, int32_t minY,
                 int32_t maxX, int32_t maxY) {
    int64_t nx = static_cast<int64_t>(x) + dx;
    int64_t ny = static_cast<int64_t>(y) + dy;
    if (nx >= maxX) nx = static_cast<int64_t>(maxX) - 1;
    if (ny >= maxY) ny = static_cast<int64_t>(maxY) - 1;
    // The minimum is tested last, which is what makes it win: with both limits at 5, x is first
    // pulled to 4 and then back to 5.
    if (nx <= minX) nx = minX;
    if (ny <= minY) ny = minY;
    x = static_cast<int32_t>(nx);
    y = static_cast<int32_t>(ny);
}

// Running sums wrap rather than overflow.
void addWrapping(int32_t& sum, int32_t value) {
    // Unsigned addition wraps by definition, while signed overflow is undefined.
    sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(value));
}

}  // namespace

BOOL CALLBACK enumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* context) {
    auto directInput = static_cast<IDirectInputA*>(context);
    HRESULT result = directInput->CreateDevice(instance->guidInstance, &pendingJoystick, nullptr);
    if (FAILED(result)) {
        // Null must remain if no candidate can be created, as initJoystick takes that to mean
        // there is no joystick.
        pendingJoystick = nullptr;
        return DIENUM_CONTINUE;
    }
    return DIENUM_STOP;
}

// The null pointers let the destructor run without init and let the acquire methods refuse a
// device that is not there. The rectangles span the int32 range, so the mouse pointer is
// practically unconfined until setMouseRect narrows it.
InputSystem::InputSystem()
    : directInput(nullptr),
      keyboardDevice(nullptr),
      mouseDevice(nullptr),
      joystickDevice(nullptr),
      mouseAcquired(0),
      joystickAcquired(0),
      joystickSubtype(0),
      mouseSensitivity(1.0f),
      joystickSensitivity(1.0f),
      mouseMinX(INT32_MIN),
      mouseMinY(INT32_MIN),
      mouseMaxX(INT32_MAX),
      mouseMaxY(INT32_MAX),
      joystickMinX(INT32_MIN),
      joystickMinY(INT32_MIN),
      joystickMaxX(INT32_MAX),
      joystickMaxY(INT32_MAX),
      mouseX(0),
      mouseY(0),
      mouseTravelX(0),
      mouseTravelY(0),
      mouseDeltaX(0),
      mouseDeltaY(0),
      joystickX(0),
      joystickY(0),
      joystickTravelX(0),
      joystickTravelY(0),
      joystickDeltaX(0),
      joystickDeltaY(0),
      windowHandle(nullptr),
      accelLowThreshold(2),
      accelHighThreshold(6),
      accelLowFactor(1.5),
      accelHighFactor(2.0) {
    clearKeys();
    std::memset(shiftedChar, 0, sizeof(shiftedChar));
    // Zero means no key: poll skips such scan codes, so the keyboard has no effect on the key
    // states until initKeyboard has built the tables.
    std::memset(scanToKey, 0, sizeof(scanToKey));
    std::memset(keyToScan, 0, sizeof(keyToScan));
    std::memset(keyName, 0, sizeof(keyName));
}

// Each device is unacquired, then released, and the DirectInput object that created them goes
// last. Without that object no device can exist, hence the early return.
InputSystem::~InputSystem() {
    if (!directInput) return;
    if (keyboardDevice) {
        unacquireKeyboard();
        keyboardDevice->Release();
        keyboardDevice = nullptr;
    }
    if (mouseDevice) {
        mouseAcquired = 0;
        mouseDevice->Unacquire();
        mouseDevice->Release();
        mouseDevice = nullptr;
    }
    if (joystickDevice) {
        joystickAcquired = 0;
        joystickDevice->Unacquire();
        joystickDevice->Release();
        joystickDevice = nullptr;
    }
    directInput->Release();
    directInput = nullptr;
}

// Stops at the first set-up that fails. What was created before that stays in the members for the
// destructor to release. The window is stored first because each set-up passes it on for the
// cooperative level.
HRESULT InputSystem::init(HINSTANCE instance, HWND window) {
    windowHandle = window;
    HRESULT result = DirectInputCreateA(instance, DIRECTINPUT_VERSION, &directInput, nullptr);
    if (FAILED(result)) {
        directInput = nullptr;
        return result;
    }
    if (FAILED(result = initMouse())) return result;
    if (FAILED(result = initKeyboard())) return result;
    return initJoystick();
}

// A device the system lacks is no failure; one it refuses to hand over (in use elsewhere)
// is taken later, when the window has the focus.
HRESULT InputSystem::initMouse() {
    if (FAILED(directInput->CreateDevice(GUID_SysMouse, &mouseDevice, nullptr))) {
        mouseDevice = nullptr;
        return 0;
    }
    mouseDevice->SetDataFormat(&c_dfDIMouse);
    mouseDevice->SetCooperativeLevel(windowHandle, FOREGROUND_SHARED);
    HRESULT result = acquireMouse();
    if (FAILED(result) && result != E_ACCESSDENIED) return result;
    // The mouse reports only relative counts, so the pointer takes its start from the system
    // cursor, in screen coordinates. If that cannot be read, it stays where it was.
    POINT cursor{mouseX, mouseY};
    if (GetCursorPos(&cursor)) {
        mouseX = cursor.x;
        mouseY = cursor.y;
    }
    return 0;
}

HRESULT InputSystem::initKeyboard() {
    if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &keyboardDevice, nullptr))) {
        keyboardDevice = nullptr;
        return 0;
    }
    keyboardDevice->SetDataFormat(&c_dfDIKeyboard);
    keyboardDevice->SetCooperativeLevel(windowHandle, FOREGROUND_SHARED);
    HRESULT result = acquireKeyboard();
    // Access denied passes as success, so the tables are built even while the keyboard is
    // unavailable, and poll can acquire it later without another set-up.
    if (FAILED(result) && result != E_ACCESSDENIED) return result;
    buildScanToKey();
    buildKeyToScan();
    buildShiftedChars();
    buildKeyNames();
    return 0;
}

// The first attached joystick, through its second interface, its two axes over -1000..1000
// with a tenth of each as dead zone.
HRESULT InputSystem::initJoystick() {
    pendingJoystick = nullptr;
    // The callback runs inside this call, so pendingJoystick is settled when it returns.
    directInput->EnumDevices(DIDEVTYPE_JOYSTICK, enumJoystickCallback, directInput,
                             DIEDFL_ATTACHEDONLY);
    if (!pendingJoystick) return 0;

    // The second interface provides Poll, which poll calls before each joystick read.
    void* second = nullptr;
    HRESULT result = pendingJoystick->QueryInterface(IID_IDirectInputDevice2A, &second);
    // The first interface is not needed either way; keeping it on failure would leak it.
    pendingJoystick->Release();
    pendingJoystick = nullptr;
    if (FAILED(result)) return result;
    joystickDevice = static_cast<IDirectInputDevice2A*>(second);

    joystickDevice->SetDataFormat(&c_dfDIJoystick);
    joystickDevice->SetCooperativeLevel(windowHandle, FOREGROUND_SHARED);

    // The axes are named by their offset in the data format, so the format has to be set first.
    // The properties have to precede acquisition, as DirectInput refuses to change them on an
    // acquired device.
    for (DWORD axis : {DIJOFS_X, DIJOFS_Y}) {
        DIPROPRANGE range{};
        range.diph.dwSize = sizeof(DIPROPRANGE);
        range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
        range.diph.dwObj = axis;
        range.diph.dwHow = DIPH_BYOFFSET;
        range.lMin = -1000;
        range.lMax = 1000;
        result = joystickDevice->SetProperty(DIPROP_RANGE, &range.diph);
        if (FAILED(result)) return result;
    }
    for (DWORD axis : {DIJOFS_X, DIJOFS_Y}) {
        DIPROPDWORD deadZone{};
        deadZone.diph.dwSize = sizeof(DIPROPDWORD);
        deadZone.diph.dwHeaderSize = sizeof(DIPROPHEADER);
        deadZone.diph.dwObj = axis;
        deadZone.diph.dwHow = DIPH_BYOFFSET;
        // Counted in ten-thousandths of the travel from the centre, so 1000 is one tenth.
        deadZone.dwData = 1000;
        result = joystickDevice->SetProperty(DIPROP_DEADZONE, &deadZone.diph);
        if (FAILED(result)) return result;
    }

    result = acquireJoystick();
    if (FAILED(result) && result != E_ACCESSDENIED) return result;

    DIDEVICEINSTANCEA info;
    std::memset(&info, 0, sizeof(info));
    // DirectInput checks the size to tell which version of the record it is to fill.
    info.dwSize = sizeof(info);
    joystickDevice->GetDeviceInfo(&info);
    // The subtype is the second byte of the device type: 0x0304 gives 3.
    joystickSubtype = static_cast<int32_t>((info.dwDevType >> 8) & 0xFF);
    return 0;
}

HRESULT InputSystem::acquireKeyboard() {
    if (!keyboardDevice) return -1;
    HRESULT result = keyboardDevice->Acquire();
    for (int attempt = 1; attempt < ACQUIRE_ATTEMPTS && FAILED(result); ++attempt)
        result = keyboardDevice->Acquire();
    if (FAILED(result)) return result;
    // Releases that happened while the keyboard was away were never seen, so old states would
    // leave keys stuck down. This also resets the mouse and joystick buttons, and a key still held
    // counts as newly pressed at the next poll.
    clearKeys();
    return result;
}

HRESULT InputSystem::acquireMouse() {
    if (!mouseDevice) return -1;
    // The flag tells poll whether to read the mouse, rather than whether it is acquired at this
    // moment.
    mouseAcquired = 1;
    HRESULT result = mouseDevice->Acquire();
    for (int attempt = 1; attempt < ACQUIRE_ATTEMPTS && FAILED(result); ++attempt)
        result = mouseDevice->Acquire();
    // Another program in front is temporary: keep reading so the mouse comes back.
    if (FAILED(result) && result != E_ACCESSDENIED) mouseAcquired = 0;
    return result;
}

HRESULT InputSystem::acquireJoystick() {
    if (!joystickDevice) return -1;
    joystickAcquired = 1;
    HRESULT result = joystickDevice->Acquire();
    for (int attempt = 1; attempt < ACQUIRE_ATTEMPTS && FAILED(result); ++attempt)
        result = joystickDevice->Acquire();
    if (FAILED(result)) joystickAcquired = 0;
    return result;
}

HRESULT InputSystem::unacquireKeyboard() {
    // Done before the device check, so the keys are forgotten even without a keyboard.
    clearKeys();
    if (!keyboardDevice) return -1;
    return keyboardDevice->Unacquire();
}

// Call it once per frame, as each call advances the key states by one step. A failed read triggers
// a new acquisition and ends the call with the read's error, even if acquiring worked; the devices
// after it keep their values until the next call.
HRESULT InputSystem::poll() {
    // Without a keyboard device the mouse and joystick are still read.
    if (keyboardDevice) {
        HRESULT result = keyboardDevice->GetDeviceState(sizeof(keyboardSnapshot), keyboardSnapshot);
        if (FAILED(result)) {
            acquireKeyboard();
            return result;
        }
        for (int scan = 0; scan < 256; ++scan)
            if (scanToKey[scan] != 0) updateKey(scanToKey[scan], isDown(keyboardSnapshot[scan]));
    }

    if (mouseAcquired) {
        DIMOUSESTATE mouse;
        std::memset(&mouse, 0, sizeof(mouse));
        HRESULT result = mouseDevice->GetDeviceState(sizeof(mouse), &mouse);
        if (FAILED(result)) {
            acquireMouse();
            return result;
        }
        // Acceleration comes before sensitivity, so the thresholds apply to raw device counts. A
        // count of 3 at sensitivity 2.0 becomes 4 and then 8.
        int32_t dx = accelerate(mouse.lX, accelLowThreshold, accelHighThreshold, accelLowFactor,
                                accelHighFactor);
        int32_t dy = accelerate(mouse.lY, accelLowThreshold, accelHighThreshold, accelLowFactor,
                                accelHighFactor);
        int32_t sx = scaled(dx, mouseSensitivity);
        int32_t sy = scaled(dy, mouseSensitivity);
        // Travel adds up the movement without the rectangle's limits, so it keeps changing while
        // the pointer is stopped at an edge.
        addWrapping(mouseTravelX, sx);
        addWrapping(mouseTravelY, sy);
        movePointer(mouseX, mouseY, sx, sy, mouseMinX, mouseMinY, mouseMaxX, mouseMaxY);
        mouseDeltaX = sx;
        mouseDeltaY = sy;
        // Handled after the travel is updated, so the position noted for a press includes this
        // frame's movement.
        for (int i = 0; i < 3; ++i) updateKey(KEY_MOUSE_LEFT + i, isDown(mouse.rgbButtons[i]));
        int64_t z = mouse.lZ;
        // The step counts keep their last values here and mean something only while their flag is
        // set.
        if (z == 0) {
            wheelUp = 0;
            wheelDown = 0;
        } else if (z > 0) {
            // One wheel notch is 120, so 240 gives 2 steps.
            wheelUpSteps = static_cast<uint8_t>(z / 120);
            wheelUp = 1;
            wheelDown = 0;
        } else {
            wheelDownSteps = static_cast<uint8_t>(-z / 120);
            wheelDown = 1;
            wheelUp = 0;
        }
    }

    if (joystickAcquired) {
        // The result can be ignored, as a lost device also makes the read below fail.
        joystickDevice->Poll();
        DIJOYSTATE joystick;
        std::memset(&joystick, 0, sizeof(joystick));
        HRESULT result = joystickDevice->GetDeviceState(sizeof(joystick), &joystick);
        if (FAILED(result)) {
            acquireJoystick();
            return result;
        }
        // An axis reports how far the stick is pushed, not a movement, so a held stick keeps the
        // pointer moving: at sensitivity 1.0 a full push adds 1000 per poll.
        int32_t jx = scaled(joystick.lX, joystickSensitivity);
        int32_t jy = scaled(joystick.lY, joystickSensitivity);
        movePointer(joystickX, joystickY, jx, jy, joystickMinX, joystickMinY, joystickMaxX,
                    joystickMaxY);
        addWrapping(joystickTravelX, jx);
        addWrapping(joystickTravelY, jy);
        joystickDeltaX = jx;
        joystickDeltaY = jy;
        for (int i = 0; i < 10; ++i)
            updateKey(KEY_JOY_BUTTON0 + i, isDown(joystick.rgbButtons[i]));
    }
    return 0;
}

uint16_t InputSystem::getKeyState(uint16_t code) {
    // A code outside the table reads as 0, the same value clearKeys stores.
    if (code >= KEY_CODE_COUNT) return 0;
    return keyState[code];
}

void InputSystem::getMousePosition(int32_t& x, int32_t& y) {
    x = mouseX;
    y = mouseY;
}

// The movement of the last successful mouse read, after acceleration and sensitivity but before
// the rectangle's limits, so it can be nonzero while the pointer stands still at an edge.
void InputSystem::getMouseDelta(int32_t& dx, int32_t& dy) {
    dx = mouseDeltaX;
    dy = mouseDeltaY;
}

// Takes two opposite corners in either order. The right and bottom edges are exclusive: 0 and 640
// let x run from 0 to 639. A pointer outside the new rectangle is brought in by the next mouse
// read.
void InputSystem::setMouseRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 < x2) {
        mouseMinX = x1;
        mouseMaxX = x2;
    } else {
        mouseMinX = x2;
        mouseMaxX = x1;
    }
    if (y1 < y2) {
        mouseMinY = y1;
        mouseMaxY = y2;
    } else {
        mouseMinY = y2;
        mouseMaxY = y1;
    }
}

// Mouse and joystick buttons share these arrays and are reset too. Pointer positions and travel
// stay as they are.
void InputSystem::clearKeys() {
    std::memset(keyState, 0, sizeof(keyState));
    std::memset(keyboardSnapshot, 0, sizeof(keyboardSnapshot));
    wheelUp = wheelDown = 0;
    wheelUpSteps = wheelDownSteps = 0;
    std::memset(pressTime, 0, sizeof(pressTime));
    std::memset(pressPosition, 0, sizeof(pressPosition));
}

// Advances one key by one poll. Down, down, up, up from idle gives PRESSED, HELD, RELEASED, IDLE,
// so PRESSED and RELEASED each last a single poll, and a key pressed again right after its release
// skips IDLE.
void InputSystem::updateKey(int32_t code, bool down) {
    // Callers pass table codes; anything else would write outside the arrays.
    if (code < 0 || code >= KEY_CODE_COUNT) return;
    KeyState& state = keyState[code];
    switch (state) {
    case KEY_STATE_IDLE:
    case KEY_STATE_RELEASED:
        if (down) {
            state = KEY_STATE_PRESSED;
            // Time and travel are noted only at the press, so they still describe its start while
            // the key is held and after its release.
            pressTime[code] = timeGetTime();
            pressPosition[code] = {mouseTravelX, mouseTravelY};
        } else {
            state = KEY_STATE_IDLE;
        }
        break;
    case KEY_STATE_PRESSED:
    case KEY_STATE_HELD:
        state = down ? KEY_STATE_HELD : KEY_STATE_RELEASED;
        break;
    default:
        break;
    }
}
