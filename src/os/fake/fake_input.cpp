// Test backend for DirectInput and the screen cursor: devices keep their own state (format,
// cooperative level, acquisition, axis properties) and report scripted readings.
#include <array>
#include <cstdio>
#include <optional>
#include <cstring>
#include <deque>
#include <string>

#include "common/dinput_common.h"
#include "fake_control.h"
#include "fake_state.h"
#include "os/dinput.h"

using oscommon::InputDeviceKind;

namespace {

// One scripted mouse reading. readMouse hands it out unchanged, so dx, dy and dz stand apart from
// the movement summed in World::motion.
struct MouseReading {
    int32_t dx, dy, dz;
    uint8_t buttons[4];
};

// One scripted joystick reading. x and y go to the caller as they are, without the axis scaling
// that live values get, and bit i of buttons becomes rgbButtons[i].
struct JoystickReading {
    int32_t x, y;
    uint32_t buttons;
};

// The scripted hardware that all fake devices read and the control functions in namespace fake
// change. Devices look at it on each call, so a change shows at the next call on a device that
// already exists.
struct World {
    bool keyboardAttached = true;
    bool mouseAttached = true;
    int joystickCount = 0;
    uint8_t joystickSubtype = DIDEVTYPEJOYSTICK_TRADITIONAL;
    bool foreground = true;
    // A count and not a flag, so that a device notices a loss even when the foreground came back
    // before its next call. Each device compares it with its own seenFocusLosses_.
    unsigned focusLosses = 0;  // times the foreground went away
    std::array<uint8_t, 256> keys{};
    // Relative movement summed by moveMouse. A live mouse read and an Acquire of the mouse that
    // returns DI_OK set it back to zero.
    int32_t motion[3] = {0, 0, 0};
    uint8_t mouseButtons[4] = {0, 0, 0, 0};
    // Raw positions from -32768 to 32767, scaled at read time by the axis settings of the device
    // that reads them.
    int32_t joystickAxes[2] = {0, 0};
    uint32_t joystickButtons = 0;
    // Scripted readings, oldest at the front. A GetDeviceState that gets past its checks uses up
    // one; when the queue of that kind is empty, the live state above is reported.
    std::deque<std::array<uint8_t, 256>> keyboardQueue;
    std::deque<MouseReading> mouseQueue;
    std::deque<JoystickReading> joystickQueue;
    POINT cursor{0, 0};
    // Counts FakeDevice and FakeDirectInput objects together: up in their constructors, down when
    // Release reaches zero.
    int liveObjects = 0;
    // Acquisition of the device of each kind created last.
    const bool* latest[3] = {nullptr, nullptr, nullptr};
};

World& world() { return fake::detail::area<World>(); }

// These words are used in the log, in the keys of injected failures and by inputDeviceAcquired, so
// changing one changes what tests have to write.
const char* kindName(InputDeviceKind kind) {
    switch (kind) {
    case InputDeviceKind::Keyboard: return "keyboard";
    case InputDeviceKind::Mouse: return "mouse";
    case InputDeviceKind::Joystick: return "joystick";
    }
    return "?";
}

// The injected result for this method on this device, or for the method on any device.
std::optional<int64_t> failure(const std::string& method, const std::string& device) {
    // The key for one device is tried first: Acquire on the mouse asks for "Acquire:mouse", and
    // for plain "Acquire" only if that gives nothing.
    if (auto result = fake::takeFailure(method + ":" + device)) return result;
    return fake::takeFailure(method);
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

// Adds the index to the first field, so index 2 gives 0x4B494E02 and each joystick has an id of
// its own. CreateDevice finds the joystick again by comparing against these ids.
GUID joystickGuid(int index) {
    return GUID{0x4B494E00u + static_cast<uint32_t>(index), 0x4A53, 0x11EE,
                {0x80, 0x00, 0x4B, 0x49, 0x4E, 0x45, 0x53, 0x49}};
}

const GUID joystickProduct = {0x4B494EFF, 0x4A53, 0x11EE, {0x80, 0x00, 0x4B, 0x49, 0x4E, 0x45, 0x53, 0x49}};

// A reference-counted device of one kind. Its logged methods write the log entry first, then
// return an injected failure if there is one, and only then ask rules_, so an injected failure
// leaves the device's state as it was.
class FakeDevice final : public IDirectInputDevice2A {
public:
    FakeDevice(InputDeviceKind kind, int index) : kind_(kind), index_(index), rules_(kind) {
        ++world().liveObjects;
        // Stores a pointer into this object's rules_, replacing that of an older device of the
        // same kind. Release has to clear it before the object goes, or inputDeviceAcquired would
        // read freed memory.
        world().latest[static_cast<int>(kind)] = rules_.acquiredFlag();
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        fake::logCall(std::string("QueryInterface(") + name() + ", " + iidName(iid) + ")");
        if (!object) return E_POINTER;
        *object = nullptr;
        if (auto result = failure("QueryInterface", name())) return static_cast<HRESULT>(*result);
        return oscommon::answerQuery(iid, object, static_cast<IDirectInputDevice2A*>(this), refs_,
                                     {&IID_IUnknown, &IID_IDirectInputDeviceA, &IID_IDirectInputDevice2A});
    }

    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override {
        fake::logCall(std::string("Release(") + name() + ")");
        // Kept in a local because refs_ is gone once the object has deleted itself.
        ULONG left = --refs_;
        if (left == 0) {
            // Cleared only if it still points at this device: a newer device of the same kind may
            // have put its own flag there, and that one must stay.
            if (world().latest[static_cast<int>(kind_)] == rules_.acquiredFlag())
                world().latest[static_cast<int>(kind_)] = nullptr;
            --world().liveObjects;
            delete this;
        }
        return left;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        fake::logCall(std::string("SetDataFormat(") + name() + ", " + formatName(format) + ")");
        if (auto result = failure("SetDataFormat", name())) return static_cast<HRESULT>(*result);
        return rules_.setDataFormat(format);
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        fake::logCall(std::string("SetCooperativeLevel(") + name() + ", " +
                      (window ? "window" : "null") + ", " + std::to_string(flags) + ")");
        if (auto result = failure("SetCooperativeLevel", name())) return static_cast<HRESULT>(*result);
        return rules_.setCooperativeLevel(window, flags);
    }

    HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override {
        std::string entry = std::string("SetProperty(") + name() + ", " + propertyName(property);
        if (header) {
            entry += ", " + std::to_string(header->dwObj) + ", " +
                     (header->dwHow == DIPH_BYOFFSET ? "BYOFFSET" : std::to_string(header->dwHow));
            // The size in the header is compared before the cast, so the log reads the range or
            // the value only from a structure that says it is large enough to hold it.
            if (property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE)) {
                auto range = reinterpret_cast<const DIPROPRANGE*>(header);
                entry += ", " + std::to_string(range->lMin) + ", " + std::to_string(range->lMax);
            } else if (header->dwSize == sizeof(DIPROPDWORD)) {
                entry += ", " + std::to_string(reinterpret_cast<const DIPROPDWORD*>(header)->dwData);
            }
        }
        fake::logCall(entry + ")");
        if (auto result = failure("SetProperty", name())) return static_cast<HRESULT>(*result);
        return rules_.setProperty(property, header);
    }

    HRESULT Acquire() override {
        fake::logCall(std::string("Acquire(") + name() + ")");
        if (auto result = failure("Acquire", name())) return static_cast<HRESULT>(*result);
        // Earlier focus losses are passed on before acquiring. Left until later, an old loss would
        // be reported to the rules after the new acquisition, at the next read.
        noteFocusLosses();
        HRESULT result = rules_.acquire(attached(), world().foreground);
        // Only DI_OK goes on to clear the motion. Any other code, even one that is not an error
        // such as S_FALSE, leaves the summed movement for the next read.
        if (result != DI_OK) return result;
        // A freshly acquired mouse reports movement from now on.
        if (kind_ == InputDeviceKind::Mouse) std::memset(world().motion, 0, sizeof(world().motion));
        return DI_OK;
    }

    HRESULT Unacquire() override {
        fake::logCall(std::string("Unacquire(") + name() + ")");
        if (auto result = failure("Unacquire", name())) return static_cast<HRESULT>(*result);
        return rules_.unacquire();
    }

    HRESULT GetDeviceState(DWORD size, void* data) override {
        fake::logCall(std::string("GetDeviceState(") + name() + ", " + std::to_string(size) + ")");
        if (auto result = failure("GetDeviceState", name())) return static_cast<HRESULT>(*result);
        // A read refused here, or by the acquisition check below, returns before the switch, so it
        // uses up no queued reading and loses no mouse movement.
        if (HRESULT result = rules_.checkRead(size, data); result != DI_OK) return result;
        noteFocusLosses();
        // Attachment and foreground are checked again at each read, since either may have changed
        // since Acquire.
        if (HRESULT result = rules_.keepAcquired(attached(), world().foreground); result != DI_OK)
            return result;
        // The casts rely on checkRead having accepted the size and the pointer, so that check has
        // to stay ahead of this switch.
        switch (kind_) {
        case InputDeviceKind::Keyboard: readKeyboard(static_cast<uint8_t*>(data)); break;
        case InputDeviceKind::Mouse: readMouse(static_cast<DIMOUSESTATE*>(data)); break;
        case InputDeviceKind::Joystick: readJoystick(static_cast<DIJOYSTATE*>(data)); break;
        }
        return DI_OK;
    }

    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override {
        fake::logCall(std::string("GetDeviceInfo(") + name() + ")");
        if (auto result = failure("GetDeviceInfo", name())) return static_cast<HRESULT>(*result);
        if (HRESULT result = rules_.checkInfo(info); result != DI_OK) return result;
        describe(kind_, index_, info);
        return DI_OK;
    }

    HRESULT Poll() override {
        fake::logCall(std::string("Poll(") + name() + ")");
        if (auto result = failure("Poll", name())) return static_cast<HRESULT>(*result);
        return rules_.poll();
    }

    // Static, so that EnumDevices can describe a device without creating one. GetDeviceInfo uses
    // it too, which keeps the two descriptions of a device the same.
    static void describe(InputDeviceKind kind, int index, DIDEVICEINSTANCEA* info) {
        if (kind != InputDeviceKind::Joystick) {
            oscommon::describeSystemDevice(kind, info);
            return;
        }
        char name[32];
        // Names count from one: index 0 is "Joystick 1".
        std::snprintf(name, sizeof(name), "Joystick %d", index + 1);
        oscommon::describeJoystick(info, joystickGuid(index), joystickProduct,
                                   DWORD{world().joystickSubtype}, name);
    }

private:
    // Private, so outside code cannot delete a device or put one on the stack; it ends through
    // Release.
    ~FakeDevice() = default;

    const char* name() const { return kindName(kind_); }

    // Tells the rules of every focus loss since this device last looked.
    void noteFocusLosses() {
        // Several losses become one call: with 1 seen and 3 counted, focusLeft runs once and 3 is
        // remembered.
        if (seenFocusLosses_ != world().focusLosses) rules_.focusLeft();
        seenFocusLosses_ = world().focusLosses;
    }

    bool attached() const {
        switch (kind_) {
        case InputDeviceKind::Keyboard: return world().keyboardAttached;
        case InputDeviceKind::Mouse: return world().mouseAttached;
        // Lowering the count detaches the highest indexes first: with a count of 1, index 0 stays
        // attached and index 1 does not. The detached device object lives on until it is released.
        case InputDeviceKind::Joystick: return index_ < world().joystickCount;
        }
        return false;
    }

    static std::string iidName(REFIID iid) {
        if (iid == IID_IDirectInputDevice2A) return "IDirectInputDevice2A";
        if (iid == IID_IDirectInputDeviceA) return "IDirectInputDeviceA";
        if (iid == IID_IUnknown) return "IUnknown";
        return "unknown";
    }

    // Compares addresses, not contents, so a copy of a standard format is logged as "other".
    static std::string formatName(const DIDATAFORMAT* format) {
        if (format == &c_dfDIKeyboard) return "c_dfDIKeyboard";
        if (format == &c_dfDIMouse) return "c_dfDIMouse";
        if (format == &c_dfDIJoystick) return "c_dfDIJoystick";
        return format ? "other" : "null";
    }

    // Compares the pointer itself and never reads a GUID through it, so any pointer value can be
    // logged.
    static std::string propertyName(const GUID* property) {
        if (property == DIPROP_RANGE) return "RANGE";
        if (property == DIPROP_DEADZONE) return "DEADZONE";
        if (property == DIPROP_SATURATION) return "SATURATION";
        return "other";
    }

    void readKeyboard(uint8_t* keys) {
        World& w = world();
        if (!w.keyboardQueue.empty()) {
            std::memcpy(keys, w.keyboardQueue.front().data(), 256);
            w.keyboardQueue.pop_front();
            return;
        }
        std::memcpy(keys, w.keys.data(), 256);
    }

    void readMouse(DIMOUSESTATE* state) {
        World& w = world();
        // A queued reading leaves w.motion alone; movement made with moveMouse waits for the first
        // read after the queue has run empty.
        if (!w.mouseQueue.empty()) {
            const MouseReading& r = w.mouseQueue.front();
            *state = DIMOUSESTATE{r.dx, r.dy, r.dz, {r.buttons[0], r.buttons[1], r.buttons[2], r.buttons[3]}};
            w.mouseQueue.pop_front();
            return;
        }
        *state = DIMOUSESTATE{w.motion[0], w.motion[1], w.motion[2],
                              {w.mouseButtons[0], w.mouseButtons[1], w.mouseButtons[2], w.mouseButtons[3]}};
        // The axes are relative, so movement is reported once: after moveMouse(5, 0, 0) one live
        // read gives 5 and the next gives 0. Buttons are levels and stay.
        std::memset(w.motion, 0, sizeof(w.motion));
    }

    void readJoystick(DIJOYSTATE* state) {
        World& w = world();
        std::memset(state, 0, sizeof(*state));
        // DirectInput reports a centred hat as all bits set; the zero from the memset would mean
        // that it points north.
        for (DWORD& pov : state->rgdwPOV) pov = 0xFFFFFFFFu;
        uint32_t buttons;
        if (!w.joystickQueue.empty()) {
            const JoystickReading& r = w.joystickQueue.front();
            // Queued axes skip scaleAxis, so a test must queue values already in the range the
            // game has set.
            state->lX = r.x;
            state->lY = r.y;
            buttons = r.buttons;
            w.joystickQueue.pop_front();
        } else {
            // Live axes pass through this device's own settings, so the same raw position can read
            // differently after SetProperty.
            state->lX = oscommon::scaleAxis(w.joystickAxes[0], rules_.axis(0));
            state->lY = oscommon::scaleAxis(w.joystickAxes[1], rules_.axis(1));
            buttons = w.joystickButtons;
        }
        // Axes the fake does not move rest at their centre.
        state->lZ = oscommon::scaleAxis(0, rules_.axis(2));
        // The indexes given to axis() follow the order of the fields in DIJOYSTATE: 0 to 2 for lX,
        // lY and lZ, 3 to 5 for the rotations, 6 and 7 for the sliders.
        state->lRx = oscommon::scaleAxis(0, rules_.axis(3));
        state->lRy = oscommon::scaleAxis(0, rules_.axis(4));
        state->lRz = oscommon::scaleAxis(0, rules_.axis(5));
        state->rglSlider[0] = oscommon::scaleAxis(0, rules_.axis(6));
        state->rglSlider[1] = oscommon::scaleAxis(0, rules_.axis(7));
        // The high bit marks a pressed button: a mask of 0x5 sets rgbButtons[0] and rgbButtons[2]
        // to 0x80 and leaves the rest zero.
        for (int i = 0; i < 32; ++i) state->rgbButtons[i] = (buttons >> i) & 1 ? 0x80 : 0;
    }

    InputDeviceKind kind_;
    int index_;
    // Starts at one for the reference that CreateDevice hands to its caller.
    ULONG refs_ = 1;
    // Starts at the present count, so that a new device is not told of losses from before it
    // existed.
    unsigned seenFocusLosses_ = world().focusLosses;
    oscommon::DeviceRules rules_;
};

// The DirectInput object, which makes and lists devices. A device keeps no pointer to it, so
// releasing this object does not affect devices already created.
class FakeDirectInput final : public IDirectInputA {
public:
    FakeDirectInput() { ++world().liveObjects; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        fake::logCall("QueryInterface(directinput)");
        return oscommon::answerQuery(iid, object, static_cast<IDirectInputA*>(this), refs_,
                                     {&IID_IUnknown, &IID_IDirectInputA});
    }

    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override {
        fake::logCall("Release(directinput)");
        ULONG left = --refs_;
        if (left == 0) {
            --world().liveObjects;
            delete this;
        }
        return left;
    }

    HRESULT CreateDevice(REFGUID guid, IDirectInputDeviceA** device, void* outer) override {
        World& w = world();
        // Stays -1 when no joystick that is now attached has this id, so the id of a detached
        // joystick counts as unknown.
        int joystick = -1;
        for (int i = 0; i < w.joystickCount; ++i)
            if (guid == joystickGuid(i)) joystick = i;
        // Any id that is not the mouse or the keyboard ends up as Joystick here, so kind means
        // something only together with known.
        InputDeviceKind kind = guid == GUID_SysMouse        ? InputDeviceKind::Mouse
                               : guid == GUID_SysKeyboard   ? InputDeviceKind::Keyboard
                                                            : InputDeviceKind::Joystick;
        bool known = guid == GUID_SysMouse || guid == GUID_SysKeyboard || joystick >= 0;
        std::string target = guid == GUID_SysMouse      ? "GUID_SysMouse"
                             : guid == GUID_SysKeyboard ? "GUID_SysKeyboard"
                             : joystick >= 0            ? "joystick " + std::to_string(joystick)
                                                        : "unknown";
        fake::logCall("CreateDevice(" + target + ")");
        if (!device) return E_POINTER;
        *device = nullptr;
        // For an unrecognised id the failure key is "CreateDevice:unknown", not the one for
        // joysticks.
        if (auto result = failure("CreateDevice", known ? kindName(kind) : "unknown"))
            return static_cast<HRESULT>(*result);
        if (outer) return static_cast<HRESULT>(0x80040110u);  // no aggregation
        if (!known) return DIERR_DEVICENOTREG;
        // Joysticks need no such test, because the search above covers only attached ones.
        if (kind == InputDeviceKind::Mouse && !w.mouseAttached) return DIERR_DEVICENOTREG;
        if (kind == InputDeviceKind::Keyboard && !w.keyboardAttached) return DIERR_DEVICENOTREG;
        *device = new FakeDevice(kind, joystick < 0 ? 0 : joystick);
        return DI_OK;
    }

    HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override {
        fake::logCall("EnumDevices(" + std::to_string(devType) + ", " + std::to_string(flags) + ")");
        if (auto result = fake::takeFailure("EnumDevices")) return static_cast<HRESULT>(*result);
        // DIEDFL_ATTACHEDONLY is the only flag accepted. It changes nothing in the result, since
        // only attached devices are listed in either case.
        if (!callback || (flags & ~DIEDFL_ATTACHEDONLY)) return DIERR_INVALIDPARAM;
        World& w = world();
        struct Entry {
            InputDeviceKind kind;
            int index;
        };
        // The list is complete before the first callback, so a callback that changes what is
        // attached does not disturb the loop. The order is mouse, keyboard, then joysticks by
        // index.
        std::deque<Entry> entries;
        if ((devType == 0 || devType == DIDEVTYPE_MOUSE) && w.mouseAttached)
            entries.push_back({InputDeviceKind::Mouse, 0});
        if ((devType == 0 || devType == DIDEVTYPE_KEYBOARD) && w.keyboardAttached)
            entries.push_back({InputDeviceKind::Keyboard, 0});
        if (devType == 0 || devType == DIDEVTYPE_JOYSTICK)
            for (int i = 0; i < w.joystickCount; ++i) entries.push_back({InputDeviceKind::Joystick, i});
        for (const Entry& entry : entries) {
            DIDEVICEINSTANCEA info;
            FakeDevice::describe(entry.kind, entry.index, &info);
            // Stopping early is the caller's choice and not an error, so the result is still
            // DI_OK.
            if (callback(&info, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }

private:
    ~FakeDirectInput() = default;
    ULONG refs_ = 1;
};

}  // namespace

HRESULT DirectInputCreateA(HINSTANCE, DWORD version, IDirectInputA** directInput, void* outer) {
    fake::logCall("DirectInputCreateA(" + hex(version) + ")");
    if (!directInput) return E_POINTER;
    *directInput = nullptr;
    if (auto result = fake::takeFailure("DirectInputCreateA")) return static_cast<HRESULT>(*result);
    if (outer) return static_cast<HRESULT>(0x80040110u);
    // A version above the one in the headers is refused, and so is one below 0x0300: 0x0200 gets
    // the beta error, while 0x0300 itself passes that test.
    if (version > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (version < 0x0300) return DIERR_BETADIRECTINPUTVERSION;
    *directInput = new FakeDirectInput();
    return DI_OK;
}

BOOL GetCursorPos(POINT* point) {
    fake::logCall("GetCursorPos()");
    // Only an injected 0 makes the call fail. Any other injected value is taken and the call goes
    // on as usual.
    if (auto result = fake::takeFailure("GetCursorPos"); result && *result == 0) return FALSE;
    if (!point) return FALSE;
    *point = world().cursor;
    return TRUE;
}

namespace fake {

void setKeyboardAttached(bool attached) { world().keyboardAttached = attached; }
void setMouseAttached(bool attached) { world().mouseAttached = attached; }
// A negative count becomes 0.
void setJoystickCount(int count) { world().joystickCount = count < 0 ? 0 : count; }
void setJoystickSubtype(uint8_t subtype) { world().joystickSubtype = subtype; }
void setInputForeground(bool foreground) {
    // Only the change from foreground to background counts, so setting false twice in a row adds
    // one loss, not two.
    if (world().foreground && !foreground) ++world().focusLosses;
    world().foreground = foreground;
}

// DirectInput marks a pressed key by the high bit. The index is a uint8_t, so it cannot leave the
// 256 entries.
void setKeyDown(uint8_t scanCode, bool down) { world().keys[scanCode] = down ? 0x80 : 0; }
void releaseAllKeys() { world().keys.fill(0); }

// Calls add up until the next live read: a dx of 3 and then -1 reads as 2.
void moveMouse(int32_t dx, int32_t dy, int32_t dz) {
    World& w = world();
    w.motion[0] += dx;
    w.motion[1] += dy;
    w.motion[2] += dz;
}

void setMouseButton(int button, bool down) {
    // Button numbers outside 0 to 3 are ignored.
    if (button >= 0 && button < 4) world().mouseButtons[button] = down ? 0x80 : 0;
}

void setJoystickAxes(int32_t x, int32_t y) {
    // Holds the values to the signed 16-bit range: 40000 becomes 32767.
    auto clampRaw = [](int32_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; };
    world().joystickAxes[0] = clampRaw(x);
    world().joystickAxes[1] = clampRaw(y);
}

void setJoystickButton(int button, bool down) {
    if (button < 0 || button >= 32) return;
    // The shift is done on an unsigned value, so button 31 is valid as well; button 3 gives 0x8.
    uint32_t bit = 1u << button;
    if (down) world().joystickButtons |= bit;
    else world().joystickButtons &= ~bit;
}

// The parameter is a reference to an array of exactly 256 bytes, so a buffer of another size does
// not compile. The bytes are copied, and the caller may reuse its buffer at once.
void queueKeyboardSnapshot(const uint8_t (&keys)[256]) {
    std::array<uint8_t, 256> copy;
    std::memcpy(copy.data(), keys, 256);
    world().keyboardQueue.push_back(copy);
}

// The button bytes are reported as given, so a pressed button has to be passed as 0x80, not as 1.
void queueMouseState(int32_t dx, int32_t dy, int32_t dz, uint8_t button0, uint8_t button1,
                     uint8_t button2, uint8_t button3) {
    world().mouseQueue.push_back(MouseReading{dx, dy, dz, {button0, button1, button2, button3}});
}

void queueJoystickState(int32_t x, int32_t y, uint32_t buttonMask) {
    world().joystickQueue.push_back(JoystickReading{x, y, buttonMask});
}

void setCursorPos(int32_t x, int32_t y) { world().cursor = POINT{x, y}; }

int liveInputObjects() { return world().liveObjects; }

bool inputDeviceAcquired(const std::string& device) {
    for (auto kind : {InputDeviceKind::Keyboard, InputDeviceKind::Mouse, InputDeviceKind::Joystick})
        if (device == kindName(kind)) {
            // Answers for the device of this kind created last. It is false if there was none or
            // if that one has been released, even when an older device of the kind is still
            // acquired.
            const bool* flag = world().latest[static_cast<int>(kind)];
            return flag && *flag;
        }
    return false;
}

}  // namespace fake
