// DirectInput over SDL2: the keyboard snapshot is SDL's keyboard state by scan code, the
// mouse gives raw relative counts (relative mode while acquired) with the wheel gathered
// by an event watch, the joystick is an SDL joystick read through the axis properties.
// Foreground devices read and acquire only while one of our windows has keyboard focus.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "common/dinput_common.h"
#include "sdl/sdl_core.h"
#include "sdl/sdl_host.h"
#include "os/dinput.h"

using oscommon::InputDeviceKind;

namespace {

// SDL scan code to PC scan code; 0 where the PC set has no key.
const std::array<BYTE, SDL_NUM_SCANCODES>& dikFromSdl() {
    // The lambda runs once, on the first call, and the finished table is shared by later calls. It
    // starts out all zero, so a scan code that nothing below fills in stays 0 and readKeyboard
    // skips it.
    static const std::array<BYTE, SDL_NUM_SCANCODES> table = [] {
        std::array<BYTE, SDL_NUM_SCANCODES> t{};
        const BYTE letters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                  DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                  DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
        // SDL numbers A to Z in a row, but the PC codes follow the rows of the keyboard (DIK_A is
        // 0x1E, DIK_B is 0x30), so the letters need a list rather than an offset.
        for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = letters[i];
        // SDL orders 1..9 then 0, as the PC set does.
        for (int i = 0; i < 10; ++i) t[SDL_SCANCODE_1 + i] = static_cast<BYTE>(DIK_1 + i);
        // Listed one by one because the PC codes for F11 and F12 do not follow on from F10.
        const BYTE functions[12] = {DIK_F1, DIK_F2, DIK_F3, DIK_F4, DIK_F5,  DIK_F6,
                                    DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_F11, DIK_F12};
        for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = functions[i];
        // Two SDL keys may share a PC code, as BACKSLASH and NONUSHASH do, or INTERNATIONAL2 and
        // LANG1. The reader only sets keys, so holding either one shows the key as down.
        const struct {
            SDL_Scancode sdl;
            BYTE dik;
        } pairs[] = {
            {SDL_SCANCODE_RETURN, DIK_RETURN},
            {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
            {SDL_SCANCODE_BACKSPACE, DIK_BACK},
            {SDL_SCANCODE_TAB, DIK_TAB},
            {SDL_SCANCODE_SPACE, DIK_SPACE},
            {SDL_SCANCODE_MINUS, DIK_MINUS},
            {SDL_SCANCODE_EQUALS, DIK_EQUALS},
            {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
            {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
            {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
            {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
            {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
            {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
            {SDL_SCANCODE_GRAVE, DIK_GRAVE},
            {SDL_SCANCODE_COMMA, DIK_COMMA},
            {SDL_SCANCODE_PERIOD, DIK_PERIOD},
            {SDL_SCANCODE_SLASH, DIK_SLASH},
            {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
            {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
            {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
            {SDL_SCANCODE_PAUSE, DIK_PAUSE},
            {SDL_SCANCODE_INSERT, DIK_INSERT},
            {SDL_SCANCODE_HOME, DIK_HOME},
            {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
            {SDL_SCANCODE_DELETE, DIK_DELETE},
            {SDL_SCANCODE_END, DIK_END},
            {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
            {SDL_SCANCODE_RIGHT, DIK_RIGHT},
            {SDL_SCANCODE_LEFT, DIK_LEFT},
            {SDL_SCANCODE_DOWN, DIK_DOWN},
            {SDL_SCANCODE_UP, DIK_UP},
            {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
            {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
            {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
            {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
            {SDL_SCANCODE_KP_PLUS, DIK_ADD},
            {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
            {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
            {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
            {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
            {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
            {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
            {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
            {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
            {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
            {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
            {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
            {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
            {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
            {SDL_SCANCODE_APPLICATION, DIK_APPS},
            {SDL_SCANCODE_POWER, DIK_POWER},
            {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
            {SDL_SCANCODE_F13, DIK_F13},
            {SDL_SCANCODE_F14, DIK_F14},
            {SDL_SCANCODE_F15, DIK_F15},
            {SDL_SCANCODE_STOP, DIK_STOP},
            {SDL_SCANCODE_MUTE, DIK_MUTE},
            {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
            {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
            {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
            {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
            {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
            {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
            {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
            {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
            {SDL_SCANCODE_LANG1, DIK_KANA},
            {SDL_SCANCODE_LANG2, DIK_KANJI},
            {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
            {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
            {SDL_SCANCODE_LALT, DIK_LMENU},
            {SDL_SCANCODE_LGUI, DIK_LWIN},
            {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
            {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
            {SDL_SCANCODE_RALT, DIK_RMENU},
            {SDL_SCANCODE_RGUI, DIK_RWIN},
            {SDL_SCANCODE_SLEEP, DIK_SLEEP},
        };
        for (const auto& p : pairs) t[p.sdl] = p.dik;
        return t;
    }();
    return table;
}

// Asks SDL afresh rather than keeping a flag, since video can be shut down while devices still
// exist.
bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Foreground access: one of our windows has the keyboard focus. (The system asks for the
// device's own window; the game has only the one.)
bool inFront() {
    // The test for video comes first, so without it the answer is false and SDL is not asked for a
    // focus window.
    return videoUp() && sdl::host::hasInputFocus(SDL_GetKeyboardFocus());
}

// Joystick instances are named by their SDL instance id inside a fixed GUID pattern.
constexpr uint16_t JOYSTICK_GUID_MARK = 0x4A53;

// The instance id goes into Data1 and the rest is constant, so joystick 3 gives a GUID with Data1
// = 3. The result is the same for as long as SDL keeps that id, whatever the joystick's position
// in the device list.
GUID joystickInstanceGuid(SDL_JoystickID id) {
    return GUID{static_cast<uint32_t>(id), JOYSTICK_GUID_MARK, 0x11EE,
                {0x80, 0x00, 0x4B, 0x49, 0x4E, 0x45, 0x53, 0x49}};
}

// Tells whether a GUID has the joystick form, whatever its id: the id is copied into the pattern
// first, so the comparison rests on the other fields. It does not say that such a joystick is
// connected; CreateDevice searches for that.
bool isJoystickInstanceGuid(REFGUID guid) {
    GUID pattern = joystickInstanceGuid(0);
    pattern.Data1 = guid.Data1;
    return guid == pattern;
}

// SDL types without a case here, such as arcade sticks or throttles, are reported as traditional
// joysticks.
DWORD joystickSubtype(SDL_JoystickType type) {
    switch (type) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER: return DIDEVTYPEJOYSTICK_GAMEPAD;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK: return DIDEVTYPEJOYSTICK_FLIGHTSTICK;
    case SDL_JOYSTICK_TYPE_WHEEL: return 6;  // wheel
    case SDL_JOYSTICK_TYPE_UNKNOWN: return DIDEVTYPEJOYSTICK_UNKNOWN;
    default: return DIDEVTYPEJOYSTICK_TRADITIONAL;
    }
}

// `index` is a position in SDL's current device list, not an instance id. Positions shift as
// joysticks come and go, so it has to be looked up just before the call.
void describeJoystickAt(int index, DIDEVICEINSTANCEA* info) {
    SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(index);
    // The product GUID is SDL's 16 bytes copied as they stand, which needs both types to be the
    // same size.
    static_assert(sizeof(product.data) == sizeof(GUID));
    GUID productGuid;
    std::memcpy(&productGuid, product.data, sizeof(GUID));
    // SDL gives null for a joystick whose name it does not know; the fallback below covers that.
    const char* name = SDL_JoystickNameForIndex(index);
    oscommon::describeJoystick(info, joystickInstanceGuid(SDL_JoystickGetDeviceInstanceID(index)),
                               productGuid, joystickSubtype(SDL_JoystickGetDeviceType(index)),
                               name ? name : "Joystick");
}

// Directions are in hundredths of a degree, clockwise from up, so right-down is 135 degrees, or
// 13500. A centred hat, or a combination that is no direction, gives 0xFFFFFFFF, because 0 already
// means up.
DWORD povFromHat(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFFu;
    }
}

// One class serves all three kinds of device. `rules_` decides whether a call is allowed and what
// it answers, and this class does the SDL work once the answer is DI_OK. SDL's event watches hold
// a raw pointer to the object, so it must live on the heap and take its watches off before it
// goes.
class SdlDevice final : public IDirectInputDevice2A {
public:
    // `joystick` is null for the keyboard and the mouse. An open joystick passed in belongs to the
    // device from here on, and Release closes it.
    SdlDevice(InputDeviceKind kind, SDL_Joystick* joystick)
        : kind_(kind), joystick_(joystick), rules_(kind) {
        if (kind_ == InputDeviceKind::Mouse) SDL_AddEventWatch(watchWheel, this);
        SDL_AddEventWatch(watchFocus, this);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return oscommon::answerQuery(iid, object, static_cast<IDirectInputDevice2A*>(this), refs_,
                                     {&IID_IUnknown, &IID_IDirectInputDeviceA, &IID_IDirectInputDevice2A});
    }

    ULONG AddRef() override { return ++refs_; }

    // The last release undoes the device in order: leave the acquired state while the object is
    // still whole, take off the watches so that SDL cannot call into freed memory, close the
    // joystick, then delete.
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            // Without this, a mouse released while acquired would leave SDL in relative mode.
            if (rules_.acquired()) Unacquire();
            // Safe after SDL_Quit too: the watch list is empty then.
            if (kind_ == InputDeviceKind::Mouse) SDL_DelEventWatch(watchWheel, this);
            SDL_DelEventWatch(watchFocus, this);
            // After SDL_Quit the joystick is closed and freed already.
            if (joystick_ && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(joystick_);
            delete this;
        }
        // The count comes from the local copy, since `refs_` is gone once the object is deleted.
        return left;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override { return rules_.setDataFormat(format); }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        return rules_.setCooperativeLevel(window, flags);
    }

    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override {
        return rules_.setProperty(property, header);
    }

    // A result other than DI_OK returns before the mouse is touched, so its gathered motion and
    // wheel are kept.
    HRESULT Acquire() override {
        HRESULT result = rules_.acquire(attached(), inFront());
        if (result != DI_OK) return result;
        if (kind_ == InputDeviceKind::Mouse) {
            // Relative mode keeps counts coming at the screen edge; start from no movement.
            if (sdl::host::relativeMouseAllowed()) SDL_SetRelativeMouseMode(SDL_TRUE);
            // The order matters. Pumping brings in motion that was still waiting, the read with
            // null pointers throws that motion away, and the wheel is cleared last because pumping
            // can run watchWheel.
            SDL_PumpEvents();
            SDL_GetRelativeMouseState(nullptr, nullptr);
            wheel_ = 0;
        }
        return DI_OK;
    }

    // Relative mode is left only when the rules answer DI_OK to the change.
    HRESULT Unacquire() override {
        HRESULT result = rules_.unacquire();
        if (result == DI_OK) leaveRelativeMode();
        return result;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override {
        // Comes before anything is written: the readers below cast `data` to their own structure
        // and fill it without checking its size again.
        if (HRESULT result = rules_.checkRead(size, data); result != DI_OK) return result;
        // Pumping comes before the focus check, so a focus loss still waiting in the system's
        // queue reaches watchFocus and counts for this read. It also refreshes the keyboard and
        // mouse state read below.
        if (videoUp()) SDL_PumpEvents();
        if (HRESULT result = rules_.keepAcquired(attached(), inFront());
            result != DI_OK) {
            // A device that lost its acquisition must also give the pointer back, or the cursor
            // would stay captured while another program is in front.
            leaveRelativeMode();
            return result;
        }
        switch (kind_) {
        case InputDeviceKind::Keyboard: readKeyboard(static_cast<BYTE*>(data)); break;
        case InputDeviceKind::Mouse: readMouse(static_cast<DIMOUSESTATE*>(data)); break;
        case InputDeviceKind::Joystick: readJoystick(static_cast<DIJOYSTATE*>(data)); break;
        }
        return DI_OK;
    }

    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override {
        if (HRESULT result = rules_.checkInfo(info); result != DI_OK) return result;
        switch (kind_) {
        case InputDeviceKind::Keyboard:
        case InputDeviceKind::Mouse:
            oscommon::describeSystemDevice(kind_, info);
            break;
        case InputDeviceKind::Joystick: {
            // The position is searched for by instance id, because it may have changed since the
            // joystick was opened. If the joystick is no longer listed, `index` stays -1 and the
            // call answers DIERR_INPUTLOST.
            int index = -1;
            SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
            if (index < 0) return DIERR_INPUTLOST;
            describeJoystickAt(index, info);
            break;
        }
        }
        return DI_OK;
    }

    HRESULT Poll() override {
        HRESULT result = rules_.poll();
        // Refreshes the axes, hats and buttons that readJoystick later takes from SDL.
        if (result == DI_OK) SDL_JoystickUpdate();
        return result;
    }

private:
    // Private, so that the object can end only through Release, which takes off the event watches
    // first.
    ~SdlDevice() = default;

    // The keyboard and the mouse have no joystick handle and count as attached.
    bool attached() const { return !joystick_ || SDL_JoystickGetAttached(joystick_); }

    // Does nothing for other kinds, or once video is down, which can be the case when a device is
    // released late.
    void leaveRelativeMode() {
        if (kind_ == InputDeviceKind::Mouse && videoUp()) SDL_SetRelativeMouseMode(SDL_FALSE);
    }

    // SDL calls this as an event arrives, so wheel turns between two reads add up in `wheel_`
    // until readMouse takes them. One notch counts 120: two notches up give 240, and a notch
    // reported as -1 with the flipped direction gives 120. Turns made while the mouse is not
    // acquired are dropped.
    static int SDLCALL watchWheel(void* self, SDL_Event* event) {
        auto device = static_cast<SdlDevice*>(self);
        if (event->type == SDL_MOUSEWHEEL && device->rules_.acquired()) {
            int32_t notches = event->wheel.y;
            if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            device->wheel_ += notches * 120;
        }
        // SDL ignores what an event watch returns; the event stays in the queue either way.
        return 1;
    }

    // Tells the rules of a focus loss as it happens, so one that is followed by a quick return of
    // focus between two reads is not missed.
    static int SDLCALL watchFocus(void* self, SDL_Event* event) {
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            static_cast<SdlDevice*>(self)->rules_.focusLeft();
        return 1;
    }

    // Fills 256 bytes indexed by PC scan code, with the high bit set for a key that is down. With
    // A held, SDL's state[4] is set, the table gives 0x1E, and keys[0x1E] becomes 0x80.
    void readKeyboard(BYTE* keys) {
        std::memset(keys, 0, 256);
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        const auto& table = dikFromSdl();
        // The loop stops at the shorter of SDL's array and our table. The test of table[s] keeps
        // keys without a PC code from marking keys[0].
        for (int s = 0; s < count && s < SDL_NUM_SCANCODES; ++s)
            if (state[s] && table[s]) keys[table[s]] = 0x80;
    }

    void readMouse(DIMOUSESTATE* mouse) {
        int dx = 0, dy = 0;
        Uint32 buttons = 0;
        // When the host supplies motion and buttons, SDL's are left alone; the wheel still comes
        // from `wheel_` below.
        if (!sdl::host::readMouse(&dx, &dy, &buttons)) {
            // Reading also resets SDL's count, so the result is the motion since the last read.
            SDL_GetRelativeMouseState(&dx, &dy);
            // SDL's button state follows the events it was sent; a button let go over another
            // program's window never reaches them and would stay down. The device's real state
            // is the display server's: the three main buttons come from it where we can ask.
            buttons = SDL_GetMouseState(nullptr, nullptr);
            constexpr Uint32 MAIN = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK;
            Uint32 server = 0;
            // The side buttons stay as SDL has them. With left and the first side button down in
            // SDL (1 + 8 = 9) and the server reporting none, 9 & ~7 leaves 8: the stale left
            // button is dropped and the side button is kept.
            if (sdl::host::serverMouseButtons(SDL_GetKeyboardFocus(), &server))
                buttons = (buttons & ~MAIN) | server;
        }
        mouse->lX = dx;
        mouse->lY = dy;
        // The wheel is a relative axis like the other two, so it is handed over once and starts
        // again from zero.
        mouse->lZ = wheel_;
        wheel_ = 0;
        // The platform's button order: left, right, middle, then the first side button.
        const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
        // SDL's bits run left, middle, right, so the masks reorder them: the right button, bit
        // value 4, lands in rgbButtons[1].
        for (int i = 0; i < 4; ++i) mouse->rgbButtons[i] = (buttons & masks[i]) ? 0x80 : 0;
    }

    void readJoystick(DIJOYSTATE* state) {
        std::memset(state, 0, sizeof(*state));
        // SDL's axis number i goes to the i-th entry here, and rules_.axis(i) is taken by the same
        // number, so this order must match the one the rules use.
        LONG* axes[oscommon::JOYSTICK_AXIS_COUNT] = {&state->lX,  &state->lY,  &state->lZ,
                                                     &state->lRx, &state->lRy, &state->lRz,
                                                     &state->rglSlider[0], &state->rglSlider[1]};
        int axisCount = SDL_JoystickNumAxes(joystick_);
        for (int i = 0; i < oscommon::JOYSTICK_AXIS_COUNT; ++i) {
            // An axis the joystick lacks reads as raw 0 and is still scaled, so it rests where a
            // centred axis would under the same properties.
            int32_t raw = i < axisCount ? SDL_JoystickGetAxis(joystick_, i) : 0;
            *axes[i] = oscommon::scaleAxis(raw, rules_.axis(i));
        }
        int hats = SDL_JoystickNumHats(joystick_);
        // All four hats are written: those the joystick lacks must read as centred, and the 0 left
        // by the memset would mean up.
        for (int i = 0; i < 4; ++i)
            state->rgdwPOV[i] = i < hats ? povFromHat(SDL_JoystickGetHat(joystick_, i)) : 0xFFFFFFFFu;
        int buttons = SDL_JoystickNumButtons(joystick_);
        // Buttons past the 32nd are left out, and those the joystick lacks stay 0 from the memset.
        for (int i = 0; i < 32 && i < buttons; ++i)
            state->rgbButtons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
    }

    InputDeviceKind kind_;
    // Null unless the device is a joystick; owned by the device.
    SDL_Joystick* joystick_;
    // Starts at 1: the reference handed to whoever created the object.
    ULONG refs_ = 1;
    // Wheel movement since the last read, 120 to a notch.
    int32_t wheel_ = 0;
    oscommon::DeviceRules rules_;
};

// Finds and makes the devices, and holds the SDL subsystems they need. Its devices keep no
// reference to it, so one may be released after it; that is why their Release asks SDL what is
// still running.
class SdlDirectInput final : public IDirectInputA {
public:
    // `ownsVideo` says that the caller has already started SDL video once on this object's behalf;
    // Release gives that start back.
    explicit SdlDirectInput(bool ownsVideo) : ownsVideo_(ownsVideo) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return oscommon::answerQuery(iid, object, static_cast<IDirectInputA*>(this), refs_,
                                     {&IID_IUnknown, &IID_IDirectInputA});
    }

    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            // SDL counts the starts of a subsystem, so these calls give back this object's own
            // share, and video stays up while another part still holds it.
            if (ownsJoysticks_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            delete this;
        }
        return left;
    }

    // `*device` is cleared before the other checks, so it is null after a failure past that point.
    // On success the caller holds the device's one reference.
    HRESULT CreateDevice(REFGUID guid, IDirectInputDeviceA** device, void* outer) override {
        if (!device) return E_POINTER;
        *device = nullptr;
        if (outer) return static_cast<HRESULT>(0x80040110u);  // no aggregation
        if (guid == GUID_SysKeyboard) {
            *device = new SdlDevice(InputDeviceKind::Keyboard, nullptr);
            return DI_OK;
        }
        if (guid == GUID_SysMouse) {
            *device = new SdlDevice(InputDeviceKind::Mouse, nullptr);
            return DI_OK;
        }
        // The GUID's form is tested first, so an unknown GUID does not start the joystick
        // subsystem.
        if (!isJoystickInstanceGuid(guid) || !joysticksReady()) return DIERR_DEVICENOTREG;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // The list is searched by id because the joystick may have moved since it was
            // enumerated. If it was unplugged meanwhile, the loop finds nothing and the answer is
            // DIERR_DEVICENOTREG.
            if (joystickInstanceGuid(SDL_JoystickGetDeviceInstanceID(i)) != guid) continue;
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            if (!joystick) return DIERR_GENERIC;
            *device = new SdlDevice(InputDeviceKind::Joystick, joystick);
            return DI_OK;
        }
        return DIERR_DEVICENOTREG;
    }

    // Reports the mouse, the keyboard, then the joysticks; a `devType` of 0 asks for all of them.
    // The same `info` is reused from call to call, so a callback must copy what it wants to keep.
    // A callback that stops the enumeration still gets DI_OK.
    HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override {
        if (!callback || (flags & ~DIEDFL_ATTACHEDONLY)) return DIERR_INVALIDPARAM;
        DIDEVICEINSTANCEA info;
        if (devType == 0 || devType == DIDEVTYPE_MOUSE) {
            oscommon::describeSystemDevice(InputDeviceKind::Mouse, &info);
            if (callback(&info, context) == DIENUM_STOP) return DI_OK;
        }
        if (devType == 0 || devType == DIDEVTYPE_KEYBOARD) {
            oscommon::describeSystemDevice(InputDeviceKind::Keyboard, &info);
            if (callback(&info, context) == DIENUM_STOP) return DI_OK;
        }
        // The type is tested first, so asking for just the mouse or the keyboard does not start
        // the joystick subsystem.
        if ((devType == 0 || devType == DIDEVTYPE_JOYSTICK) && joysticksReady()) {
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                describeJoystickAt(i, &info);
                if (callback(&info, context) == DIENUM_STOP) break;
            }
        }
        return DI_OK;
    }

private:
    ~SdlDirectInput() = default;

    // The joystick subsystem starts on first need; a machine where it cannot start simply
    // has no joysticks.
    bool joysticksReady() {
        // Already running, perhaps started elsewhere. `ownsJoysticks_` is left as it is, so
        // Release does not give back a start this object did not make.
        if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
        // One failed attempt is remembered, so later enumerations do not try again through this
        // object.
        if (triedJoysticks_) return false;
        triedJoysticks_ = true;
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
        ownsJoysticks_ = true;
        return true;
    }

    ULONG refs_ = 1;
    bool ownsVideo_;
    bool ownsJoysticks_ = false;
    bool triedJoysticks_ = false;
};

}  // namespace

// Versions from 0x0300 up to DIRECTINPUT_VERSION are accepted. `*directInput` is cleared before
// these checks, so a refused call leaves it null.
HRESULT DirectInputCreateA(HINSTANCE, DWORD version, IDirectInputA** directInput, void* outer) {
    if (!directInput) return E_POINTER;
    *directInput = nullptr;
    if (outer) return static_cast<HRESULT>(0x80040110u);
    if (version > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (version < 0x0300) return DIERR_BETADIRECTINPUTVERSION;
    // Keyboard and mouse come with SDL video; hold a reference so it outlives our devices.
    if (!videoUp()) {
        // Set before video starts, because SDL reads the signal hint as its events come up. With
        // these, SDL installs no handlers for interrupt and terminate signals, and closing the
        // last window does not by itself post a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    }
    // Called even when video is already up: it then just raises SDL's count, which matches the
    // SDL_QuitSubSystem in Release.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return DIERR_NOTINITIALIZED;
    *directInput = new SdlDirectInput(true);
    return DI_OK;
}

BOOL GetCursorPos(POINT* point) {
    // On failure `point` is left untouched.
    if (!point || !videoUp()) return FALSE;
    int x = 0, y = 0;
    // Gives the position on the desktop, not within a window, and works without one of our windows
    // having the focus.
    SDL_GetGlobalMouseState(&x, &y);
    sdl::host::screenToMode(&x, &y);  // in a scaled mode the screen is the mode's size
    point->x = x;
    point->y = y;
    return TRUE;
}
