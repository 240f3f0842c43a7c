// The standard data formats, identities and property rules shared by both input backends.
#include <array>
#include <cstdio>
#include <cstring>
#include <cmath>

#include "common/dinput_common.h"

// Supplies the device identities and standard data formats, and decides how a device answers calls
// about format, access, acquisition and axis properties. A device needs its format set before
// acquire succeeds, and must be acquired before checkRead accepts a read. keepAcquired then
// confirms or ends the acquisition. Axis properties stored through setProperty are what scaleAxis
// takes to turn a raw reading into a reported value.
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_Joystick = {0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID IID_IDirectInputA = {0x89521360, 0xAA8A, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IDirectInputDeviceA = {0x5944E680, 0xC92E, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IDirectInputDevice2A = {0x5944E682, 0xC92E, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {

// In a type word the low byte holds the object kind, bits 8 to 23 the instance number, and the top
// bit marks an object the device may lack.
constexpr DWORD DIDFT_ABSAXIS = 0x00000002u;
constexpr DWORD DIDFT_RELAXIS = 0x00000001u;
constexpr DWORD DIDFT_BUTTON = 0x0000000Cu;
constexpr DWORD DIDFT_POV = 0x00000010u;
constexpr DWORD DIDFT_ANYINSTANCE = 0x00FFFF00u;
constexpr DWORD DIDFT_OPTIONAL = 0x80000000u;

// Entry i asks for key instance i and places it at byte i, so a key's scan code is also its index
// in the record. Entry 30 has type 0x80001E0C and offset 30.
constexpr auto keyboardObjects = [] {
    std::array<DIOBJECTDATAFORMAT, 256> objects{};
    for (DWORD i = 0; i < 256; ++i)
        objects[i] = {nullptr, i, DIDFT_BUTTON | DIDFT_OPTIONAL | (i << 8), 0};
    return objects;
}();

// Three axes and four buttons. X, Y and the first two buttons are required; the wheel axis and the
// other buttons are optional, so a plain two-button mouse still fits.
constexpr auto mouseObjects = [] {
    std::array<DIOBJECTDATAFORMAT, 7> objects{};
    objects[0] = {nullptr, DIMOFS_X, DIDFT_RELAXIS | DIDFT_ANYINSTANCE, 0};
    objects[1] = {nullptr, DIMOFS_Y, DIDFT_RELAXIS | DIDFT_ANYINSTANCE, 0};
    objects[2] = {nullptr, DIMOFS_Z, DIDFT_RELAXIS | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0};
    for (DWORD i = 0; i < 4; ++i)
        objects[3 + i] = {nullptr, DIMOFS_BUTTON(i),
                          DIDFT_BUTTON | DIDFT_ANYINSTANCE | (i < 2 ? 0 : DIDFT_OPTIONAL), 0};
    return objects;
}();

// Eight axes, four hats and 32 buttons make the 44 entries, starting at indexes 0, 8 and 12. Axes
// lie four bytes apart, the spacing axisIndexAtOffset relies on.
constexpr auto joystickObjects = [] {
    std::array<DIOBJECTDATAFORMAT, 44> objects{};
    for (DWORD i = 0; i < 8; ++i)
        objects[i] = {nullptr, i * 4, DIDFT_ABSAXIS | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0};
    for (DWORD i = 0; i < 4; ++i)
        objects[8 + i] = {nullptr, DIJOFS_POV(i), DIDFT_POV | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0};
    for (DWORD i = 0; i < 32; ++i)
        objects[12 + i] = {nullptr, DIJOFS_BUTTON(i),
                           DIDFT_BUTTON | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0};
    return objects;
}();

}  // namespace

// The formats point into the arrays above, which have static storage, so the pointers stay valid
// for the whole run.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 256,
                                     static_cast<DWORD>(keyboardObjects.size()), keyboardObjects.data()};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS,
                                  sizeof(DIMOUSESTATE), static_cast<DWORD>(mouseObjects.size()),
                                  mouseObjects.data()};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS,
                                     sizeof(DIJOYSTATE), static_cast<DWORD>(joystickObjects.size()),
                                     joystickObjects.data()};

namespace oscommon {

const DIDATAFORMAT* standardFormat(InputDeviceKind kind) {
    switch (kind) {
    case InputDeviceKind::Keyboard: return &c_dfDIKeyboard;
    case InputDeviceKind::Mouse: return &c_dfDIMouse;
    case InputDeviceKind::Joystick: return &c_dfDIJoystick;
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

HRESULT checkCooperativeLevel(InputDeviceKind kind, HWND window, DWORD flags) {
    bool exclusive = flags & DISCL_EXCLUSIVE, nonExclusive = flags & DISCL_NONEXCLUSIVE;
    bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
    // Equal values mean both flags of a pair were given or neither was; either way the request is
    // ambiguous.
    if (exclusive == nonExclusive || foreground == background) return DIERR_INVALIDPARAM;
    if (kind != InputDeviceKind::Joystick && exclusive && background) return DIERR_UNSUPPORTED;
    if (foreground && !window) return E_HANDLE;
    return DI_OK;
}

HRESULT DeviceRules::setDataFormat(const DIDATAFORMAT* format) {
    if (!format) return E_POINTER;
    // Holding the format fixed during an acquisition keeps the record size that checkRead compares
    // against stable.
    if (acquired_) return DIERR_ACQUIRED;
    // Compares addresses, not contents: a copy of the standard format is refused.
    if (format != standardFormat(kind_)) return DIERR_INVALIDPARAM;
    format_ = format;
    return DI_OK;
}

// Nothing is stored until the check passes, so a refused call leaves the previous level and window
// in force.
HRESULT DeviceRules::setCooperativeLevel(HWND window, DWORD flags) {
    HRESULT result = checkCooperativeLevel(kind_, window, flags);
    if (result != DI_OK) return result;
    cooperation_ = flags;
    window_ = window;
    return DI_OK;
}

HRESULT DeviceRules::setProperty(const GUID* property, const DIPROPHEADER* header) {
    if (kind_ != InputDeviceKind::Joystick) return DIERR_UNSUPPORTED;
    // Only the range is locked while acquired; dead zone and saturation may still change. Property
    // identifiers are compared as pointers and not dereferenced.
    if (acquired_ && property == DIPROP_RANGE) return DIERR_ACQUIRED;
    return setAxisProperty(axes_, property, header);
}

// The format, attachment and focus tests come before the test for an existing acquisition, so a
// repeated call can return an error while acquired_ stays true.
HRESULT DeviceRules::acquire(bool attached, bool inFront) {
    if (!format_) return DIERR_INVALIDPARAM;
    if (!attached) return DIERR_GENERIC;
    if (foregroundOnly() && !inFront) return DIERR_OTHERAPPHASPRIO;
    if (acquired_) return DI_NOEFFECT;
    acquired_ = true;
    // Cleared only by a new acquisition. A repeated acquire returns before this, so it does not
    // erase a focus loss that keepAcquired has yet to report.
    focusLeft_ = false;
    return DI_OK;
}

HRESULT DeviceRules::unacquire() {
    // DI_NOEFFECT is a success code, so releasing twice does not count as a failure.
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
}

HRESULT DeviceRules::checkRead(DWORD size, const void* data) const {
    if (!data) return DIERR_INVALIDPARAM;
    // Must precede the size test: acquire requires a format, so an acquired device has a non-null
    // format_ to dereference.
    if (!acquired_) return DIERR_NOTACQUIRED;
    if (size != format_->dwDataSize) return DIERR_INVALIDPARAM;
    return DI_OK;
}

HRESULT DeviceRules::keepAcquired(bool attached, bool inFront) {
    // A background device only has to be attached. A foreground one fails even with the focus back
    // if focusLeft_ was set meanwhile, and later reads get DIERR_NOTACQUIRED until it is acquired
    // again.
    if (attached && (!foregroundOnly() || (inFront && !focusLeft_))) return DI_OK;
    acquired_ = false;
    return DIERR_INPUTLOST;
}

HRESULT DeviceRules::checkInfo(const DIDEVICEINSTANCEA* info) const {
    if (!info) return E_POINTER;
    // The caller must fill in dwSize before the call.
    if (info->dwSize != sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
    return DI_OK;
}

HRESULT DeviceRules::poll() const {
    if (!acquired_) return DIERR_NOTACQUIRED;
    // Only the joystick is polled; the others report on their own.
    return kind_ == InputDeviceKind::Joystick ? DI_OK : DI_NOEFFECT;
}

int axisIndexAtOffset(DWORD offset) {
    // Offset 20 gives axis 5; 18 is not on an axis boundary and 32 is past the last slider, so
    // both give -1.
    if (offset % 4 != 0 || offset >= JOYSTICK_AXIS_COUNT * 4) return -1;
    return static_cast<int>(offset / 4);
}

// Every check comes before the first write, so a refused call leaves all axes unchanged.
HRESULT setAxisProperty(AxisProperties (&axes)[JOYSTICK_AXIS_COUNT], const GUID* property,
                        const DIPROPHEADER* header) {
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    int first = 0, last = JOYSTICK_AXIS_COUNT - 1;
    if (header->dwHow == DIPH_BYOFFSET) {
        // One axis becomes a range of length one, so the loops below serve both cases; otherwise
        // first and last span all eight.
        first = last = axisIndexAtOffset(header->dwObj);
        if (first < 0) return DIERR_INVALIDPARAM;
    } else if (header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
        return DIERR_INVALIDPARAM;
    }
    if (property == DIPROP_RANGE) {
        // The size must be confirmed before the cast, which reads fields lying beyond the common
        // header.
        if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
        auto range = reinterpret_cast<const DIPROPRANGE*>(header);
        // An empty range is refused too, so min is below max for any stored range.
        if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
        for (int i = first; i <= last; ++i) {
            axes[i].min = range->lMin;
            axes[i].max = range->lMax;
        }
        return DI_OK;
    }
    if (property == DIPROP_DEADZONE || property == DIPROP_SATURATION) {
        if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
        DWORD value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        // The unit is a ten-thousandth of the half range, so 10000 is all of it.
        if (value > 10000) return DIERR_INVALIDPARAM;
        for (int i = first; i <= last; ++i)
            (property == DIPROP_DEADZONE ? axes[i].deadZone : axes[i].saturation) = value;
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

// With range -1000 to 1000, dead zone 1000 and saturation 9000, a raw 16384 is about 0.5 of full
// travel; (0.5 - 0.1) / 0.8 gives 0.5 again, and the result is 500.
LONG scaleAxis(int32_t raw, const AxisProperties& axis) {
    // The negative side has one more step, so separate divisors let -32768 and 32767 both reach
    // exactly full travel.
    double n = raw < 0 ? raw / 32768.0 : raw / 32767.0;
    double magnitude = std::fabs(n);
    double dead = axis.deadZone / 10000.0;
    double saturation = axis.saturation / 10000.0;
    // These two tests also protect the division: it is reached only when the magnitude lies
    // strictly between the limits, so saturation - dead is positive even if the properties are set
    // equal or crossed.
    if (magnitude <= dead) magnitude = 0.0;
    else if (magnitude >= saturation) magnitude = 1.0;
    else magnitude = (magnitude - dead) / (saturation - dead);
    // Widened before subtracting, because the distance between two extreme LONG values overflows a
    // LONG.
    double half = (static_cast<double>(axis.max) - axis.min) / 2.0;
    double centre = (static_cast<double>(axis.max) + axis.min) / 2.0;
    double value = centre + (n < 0 ? -magnitude : magnitude) * half;
    // Halves round away from zero: the default range has its centre at 32767.5, so a raw 0 reports
    // 32768.
    return static_cast<LONG>(std::lround(value));
}

void describeJoystick(DIDEVICEINSTANCEA* info, const GUID& instance, const GUID& product,
                      DWORD subtype, const char* name) {
    // Clears the whole record, including the caller's dwSize, which is why the size is written
    // again next.
    std::memset(info, 0, sizeof(*info));
    info->dwSize = sizeof(*info);
    info->guidInstance = instance;
    info->guidProduct = product;
    info->dwDevType = DIDEVTYPE_JOYSTICK | (subtype << 8);
    // snprintf cuts a name that is too long and still terminates it.
    std::snprintf(info->tszInstanceName, sizeof(info->tszInstanceName), "%s", name);
    std::snprintf(info->tszProductName, sizeof(info->tszProductName), "%s", name);
}

void describeSystemDevice(InputDeviceKind kind, DIDEVICEINSTANCEA* info) {
    // Anything but Keyboard is described as the mouse, so joysticks must go through
    // describeJoystick.
    const bool keyboard = kind == InputDeviceKind::Keyboard;
    std::memset(info, 0, sizeof(*info));
    info->dwSize = sizeof(*info);
    info->guidInstance = info->guidProduct = keyboard ? GUID_SysKeyboard : GUID_SysMouse;
    info->dwDevType = keyboard ? DIDEVTYPE_KEYBOARD : DIDEVTYPE_MOUSE;
    const char* name = keyboard ? "Keyboard" : "Mouse";
    std::snprintf(info->tszInstanceName, sizeof(info->tszInstanceName), "%s", name);
    std::snprintf(info->tszProductName, sizeof(info->tszProductName), "%s", name);
}

}  // namespace oscommon
